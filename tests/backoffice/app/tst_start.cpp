// The back office as it starts in a shop where another back office was killed in the middle of
// its documents: the unsaved lines are given back before the login window shows.
#include "backoffice/app/start.h"
#include "tests/backoffice/core/lines_program.h"
#include "tests/support/testshop.h"

#include <QApplication>
#include <QtTest>

using testing::LinesProgram;
using testing::TestShop;

class tst_Start : public QObject
{
    Q_OBJECT
  private slots:
    void givesBackTheLinesOfAKilledBackOffice();
};

void tst_Start::givesBackTheLinesOfAKilledBackOffice()
{
    TestShop shop;
    shop.addGoods(QStringLiteral("G1"), QStringLiteral("矿泉水"), 2, 1);
    shop.exec(QStringLiteral("UPDATE spxx SET kc = 10"));
    QString receipt;
    {
        LinesProgram killed(shop, QStringLiteral("CJ:in:G1:4"));
        receipt = killed.numbers().first();
    }
    QCOMPARE(shop.value(QStringLiteral("SELECT kc FROM spxx WHERE id = 'G1'")).toDouble(), 14.0);

    BackOfficeStart start(*qApp);
    QVERIFY(start.loginWindow().isVisible());
    QCOMPARE(shop.value(QStringLiteral("SELECT kc FROM spxx WHERE id = 'G1'")).toDouble(), 10.0);
    QCOMPARE(shop.count(QStringLiteral("tmp")), 0);
    QCOMPARE(shop.count(QStringLiteral("dhyl")), 0);
    QCOMPARE(shop.count(QStringLiteral("rz"), QStringLiteral("nr LIKE :text"), {{"text", "%" + receipt + "%"}}), 1);
}

int main(int argc, char *argv[])
{
    if (const std::optional<int> other = testing::runLinesProgram(argc, argv))
        return *other;
    QApplication app(argc, argv);
    tst_Start test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_start.moc"
