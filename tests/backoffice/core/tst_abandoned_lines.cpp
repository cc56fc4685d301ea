// The working lines of a back office that stopped without saving (killed, power lost): given
// back by the next start, read back from spxx, tmp, dhyl and rz. The stopped program is another
// process, really killed.
#include "backoffice/core/logic/working_lines.h"
#include "common/docno.h"
#include "common/running_program.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "tests/backoffice/core/lines_program.h"
#include "tests/backoffice/core/two_goods.h"
#include "tests/support/testshop.h"

#include <QApplication>
#include <QtTest>

using testing::LinesProgram;
using testing::TestShop;

namespace
{

struct Fixture : testing::TwoGoods {
    // The documents that have working lines, and the numbers held, each in order.
    QString linesOf()
    {
        return shop.value(QStringLiteral("SELECT group_concat(dh) FROM (SELECT DISTINCT dh FROM tmp ORDER BY dh)"))
            .toString();
    }
    QString held()
    {
        return shop.value(QStringLiteral("SELECT group_concat(dh) FROM (SELECT dh FROM dhyl ORDER BY dh)")).toString();
    }
    // A document this program's window enters: a shown number and one line under it.
    QString enter(const shop::DocumentKind &kind, const QString &spid, double quantity, lines::Direction direction)
    {
        lines::NewLine l;
        l.dh = shop::previewDocumentNumber(shop.db(), kind);
        l.spid = spid;
        l.spmc = spid;
        l.quantity = quantity;
        l.price = 2;
        l.rq = QDate(2026, 3, 15);
        l.czy = QStringLiteral("李四");
        lines::addLine(shop.db(), l, direction);
        return l.dh;
    }
};

QString sorted(QStringList numbers)
{
    numbers.sort();
    return numbers.join(QLatin1Char(','));
}

} // namespace

class tst_AbandonedLines : public QObject
{
    Q_OBJECT
  private slots:
    void documentNumbersTellTheirDirection_data();
    void documentNumbersTellTheirDirection();
    void linesOfAKilledProgramAreGivenBack();
    void holdsThatNameNoProgramAreLeft();
    void aFailureLeavesEverything();
};

void tst_AbandonedLines::documentNumbersTellTheirDirection_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("direction"); // -1: no kind that keeps working lines
    QTest::newRow("purchase receipt") << "CJ20260315102030" << int(lines::Direction::StockIn);
    QTest::newRow("purchase return") << "CT26031510203045" << int(lines::Direction::StockOut);
    QTest::newRow("retail sale") << "LS26031510203045" << int(lines::Direction::StockOut);
    QTest::newRow("wholesale sale") << "PF26031510203045" << int(lines::Direction::StockOut);
    QTest::newRow("retail return") << "XT26031510203045" << int(lines::Direction::StockIn);
    QTest::newRow("wholesale return") << "PT26031510203045" << int(lines::Direction::StockIn);
    QTest::newRow("lower case") << "cj20260315102030" << int(lines::Direction::StockIn);
    QTest::newRow("loss") << "BS20260315102030" << int(lines::Direction::Unreserved);
    QTest::newRow("overflow") << "BY20260315102030" << int(lines::Direction::Unreserved);
    QTest::newRow("supplier payment") << "GF26031510203045" << -1;
    QTest::newRow("empty") << "" << -1;
}

void tst_AbandonedLines::documentNumbersTellTheirDirection()
{
    QFETCH(QString, number);
    QFETCH(int, direction);
    const std::optional<lines::Direction> found = lines::directionOfDocument(number);
    QCOMPARE(found ? int(*found) : -1, direction);
}

// A back office killed with documents of both directions open: its lines go and their
// reservations come back, each the way it went (a receipt's raised stock is lowered again, a
// sale's lowered stock raised), its numbers are no longer held, and the log names each
// document. The lines of a back office that still runs, and this program's own, stay.
void tst_AbandonedLines::linesOfAKilledProgramAreGivenBack()
{
    Fixture f;
    LinesProgram killed(f.shop, QStringLiteral("CJ:in:G1:3;LS:out:G2:2;XT:in:G2:5"));
    LinesProgram running(f.shop, QStringLiteral("CT:out:G1:1"));
    const QString own = f.enter(shop::documents::PurchaseReceipt, QStringLiteral("G2"), 4, lines::Direction::StockIn);
    QCOMPARE(f.total(QStringLiteral("G1")), 102.0);
    QCOMPARE(f.total(QStringLiteral("G2")), 107.0);
    const QStringList runningAndOwn = running.numbers() + QStringList{own};
    QCOMPARE(f.held(), sorted(killed.numbers() + runningAndOwn));
    // Each hold names its program.
    QCOMPARE(f.shop
                 .value(QStringLiteral("SELECT jcid || '|' || jcqd || '|' || cx FROM dhyl WHERE dh = :dh"),
                        {{"dh", killed.numbers().first()}})
                 .toString(),
             QStringLiteral("%1|%2|POS").arg(killed.pid()).arg(shop::processStart(killed.pid())));

    // While both run nothing is given back.
    QCOMPARE(lines::giveBackAbandonedLines(f.shop.db()).documents, 0);
    QCOMPARE(f.total(QStringLiteral("G1")), 102.0);

    killed.kill();
    const lines::Abandoned given = lines::giveBackAbandonedLines(f.shop.db());
    QCOMPARE(given.documents, 3);
    QCOMPARE(given.lines, 3);
    QCOMPARE(f.total(QStringLiteral("G1")), 99.0);  // 100 − 1 (the running return)
    QCOMPARE(f.total(QStringLiteral("G2")), 104.0); // 100 + 4 (this program's receipt)
    QCOMPARE(f.linesOf(), sorted(runningAndOwn));
    QCOMPARE(f.held(), sorted(runningAndOwn));
    const QVector<QVariantList> log = f.shop.rows(QStringLiteral("SELECT czy, nr FROM rz ORDER BY rowid"));
    QCOMPARE(log.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(log[i][0].toString(), QStringLiteral("张三"));
        QCOMPARE(log[i][1].toString(),
                 QStringLiteral("程序POS（进程号 %1）停止时未保存的单据%2共1行已删除，其预留的库存已退回。")
                     .arg(killed.pid())
                     .arg(sorted(killed.numbers()).split(QLatin1Char(',')).at(i)));
    }

    // The other back office stops too: its return's stock comes back up.
    running.kill();
    QCOMPARE(lines::giveBackAbandonedLines(f.shop.db()).documents, 1);
    QCOMPARE(f.total(QStringLiteral("G1")), 100.0);
    QCOMPARE(f.linesOf(), own);
    QCOMPARE(f.held(), own);
    QCOMPARE(f.shop.count(QStringLiteral("rz")), 4);
}

// Whose program cannot be told, lines stay as they are: a hold made before holds named their
// program, one of another computer, lines under no hold at all. A hold of a stopped program
// without lines (a window that showed a number and nothing more) is let go without a log row.
void tst_AbandonedLines::holdsThatNameNoProgramAreLeft()
{
    Fixture f;
    const QString before =
        f.enter(shop::documents::PurchaseReceipt, QStringLiteral("G1"), 3, lines::Direction::StockIn);
    f.shop.exec(QStringLiteral("UPDATE dhyl SET jsj = NULL, jcid = NULL, jcqd = NULL, cx = NULL"));
    const QString elsewhere = f.enter(shop::documents::RetailSale, QStringLiteral("G2"), 2, lines::Direction::StockOut);
    f.shop.exec(QStringLiteral("UPDATE dhyl SET jsj = 'another-computer', jcid = 1, jcqd = 'x/1' WHERE dh = :dh"),
                {{"dh", elsewhere}});
    const QString unheld =
        f.enter(shop::documents::PurchaseReturn, QStringLiteral("G1"), 1, lines::Direction::StockOut);
    f.shop.exec(QStringLiteral("DELETE FROM dhyl WHERE dh = :dh"), {{"dh", unheld}});
    {
        LinesProgram shown(f.shop, QStringLiteral("CJ"));
    }
    const QStringList state = f.shop.dump(QStringLiteral("tmp")) + f.shop.dump(QStringLiteral("spxx"));
    QCOMPARE(lines::giveBackAbandonedLines(f.shop.db()).documents, 0);
    QCOMPARE(f.shop.dump(QStringLiteral("tmp")) + f.shop.dump(QStringLiteral("spxx")), state);
    QCOMPARE(f.held(), sorted({before, elsewhere}));
    QCOMPARE(f.shop.count(QStringLiteral("rz")), 0);
}

// All or nothing: when a step fails (here the log row of the second document), every line,
// reservation, hold and log row is as it was.
void tst_AbandonedLines::aFailureLeavesEverything()
{
    Fixture f;
    {
        LinesProgram killed(f.shop, QStringLiteral("CJ:in:G1:3;CT:out:G2:2"));
    }
    f.shop.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_second BEFORE INSERT ON rz WHEN (SELECT count(*) FROM rz) "
                               ">= 1 BEGIN SELECT RAISE(ABORT, 'log refused'); END"));
    const auto everything = [&] {
        return f.shop.dump(QStringLiteral("tmp")) + f.shop.dump(QStringLiteral("spxx")) +
               f.shop.dump(QStringLiteral("dhyl")) + f.shop.dump(QStringLiteral("rz"));
    };
    const QStringList before = everything();
    QCOMPARE(f.total(QStringLiteral("G1")), 103.0);
    QVERIFY_THROWS_EXCEPTION(db::Error, lines::giveBackAbandonedLines(f.shop.db()));
    QCOMPARE(everything(), before);
    // Once the log takes rows again, the next start gives both back.
    f.shop.exec(QStringLiteral("DROP TRIGGER refuse_second"));
    QCOMPARE(lines::giveBackAbandonedLines(f.shop.db()).documents, 2);
    QCOMPARE(f.total(QStringLiteral("G1")), 100.0);
    QCOMPARE(f.total(QStringLiteral("G2")), 100.0);
}

int main(int argc, char *argv[])
{
    if (const std::optional<int> other = testing::runLinesProgram(argc, argv))
        return *other;
    QApplication app(argc, argv);
    tst_AbandonedLines test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_abandoned_lines.moc"
