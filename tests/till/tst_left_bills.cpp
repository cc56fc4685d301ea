// The bills a stopped till leaves behind (lines in posxssp under a number that no header in
// posxsd names) read back among paid, suspended and resumed bills, and dropped with their log
// row, all or nothing.
#include "platform/db/error.h"
#include "tests/support/testshop.h"
#include "till/logic/bill_save.h"
#include "till/logic/checkout_save.h"

#include <QtTest>

using testing::TestShop;

namespace
{

const QString Cashier = QStringLiteral("张三");

// Goods A (10.00) in the main warehouse and, written in this order: XS1 paid, XS2 suspended,
// XS3 suspended and then resumed (the current bill of a till stopped after resuming it), XS4
// two lines that were never paid nor suspended, XS5 paid and its sale deleted by the back
// office (its till header stays), then one more line of XS3.
struct Shop {
    TestShop shop;

    Shop()
    {
        shop.addGoods(QStringLiteral("A"), QStringLiteral("可乐"), 10, 6);
        shop.setStock(QStringLiteral("A"), shop.defaultWarehouse(), 50, 6);
        line(QStringLiteral("XS1"), QStringLiteral("1"));
        QCOMPARE(till::saveCheckout(shop.db(), {QStringLiteral("XS1"), Cashier, QString(), QStringLiteral("主仓库"),
                                                QString(), 10, 0, QString()})
                     .message,
                 QString());
        line(QStringLiteral("XS2"), QStringLiteral("1"));
        till::suspendBill(shop.db(), QStringLiteral("XS2"), Cashier);
        line(QStringLiteral("XS3"), QStringLiteral("1"));
        till::suspendBill(shop.db(), QStringLiteral("XS3"), Cashier);
        QVERIFY(till::resumeBill(shop.db(), QStringLiteral("XS3")));
        line(QStringLiteral("XS4"), QStringLiteral("2"));
        line(QStringLiteral("XS4"), QStringLiteral("0.5"), 0.9);
        line(QStringLiteral("XS5"), QStringLiteral("1"));
        QCOMPARE(till::saveCheckout(shop.db(), {QStringLiteral("XS5"), Cashier, QString(), QStringLiteral("主仓库"),
                                                QString(), 10, 0, QString()})
                     .message,
                 QString());
        shop.exec(QStringLiteral("DELETE FROM lsxsd WHERE id = 'XS5'"));
        line(QStringLiteral("XS3"), QStringLiteral("3"));
    }
    void line(const QString &bill, const QString &quantity, double rate = 1)
    {
        QVERIFY(till::writeLine(shop.db(), {bill, QStringLiteral("A"), 10, quantity, rate, Cashier}).ok());
    }
    QStringList tables()
    {
        QStringList all;
        for (const char *t : {"posxssp", "posxsd", "lsxsd", "lsxssp", "rz", "spxx", "kc", "yhzh", "xjyh"})
            all << QString::fromLatin1(t) << shop.dump(QString::fromLatin1(t));
        return all;
    }
};

bool sameBills(const QVector<till::LeftBill> &a, const QVector<till::LeftBill> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].number != b[i].number || a[i].lines != b[i].lines || a[i].amount != b[i].amount)
            return false;
    return true;
}

} // namespace

class TestLeftBills : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // Only the bills without a header are left, the one begun first first, with their lines
    // and their sum: XS3 (4 lines' worth 40, its suspension taken back) and XS4 (20 + 4.5).
    void onlyBillsWithoutAHeaderAreLeft()
    {
        Shop s;
        QVERIFY(sameBills(till::leftBills(s.shop.db()), {{"XS3", 2, 40}, {"XS4", 2, 24.5}}));
        // A header of either kind takes a bill off the list.
        till::suspendBill(s.shop.db(), QStringLiteral("XS3"), Cashier);
        QVERIFY(sameBills(till::leftBills(s.shop.db()), {{"XS4", 2, 24.5}}));
    }

    // Dropping deletes the bill's lines and logs it with the cashier, nothing else; a bill that
    // is not left (paid, suspended, its sale deleted, already dropped, never there) is not
    // touched.
    void dropping_data()
    {
        QTest::addColumn<QString>("bill");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("a left bill") << "XS4" << true;
        QTest::newRow("a resumed bill left") << "XS3" << true;
        QTest::newRow("paid") << "XS1" << false;
        QTest::newRow("suspended") << "XS2" << false;
        QTest::newRow("its sale deleted") << "XS5" << false;
        QTest::newRow("no lines") << "XS6" << false;
    }
    void dropping()
    {
        QFETCH(QString, bill);
        QFETCH(bool, dropped);
        Shop s;
        const QStringList before = s.tables();
        const int lines = s.shop.count("posxssp", "xsid = :x", {{"x", bill}});
        const int logRows = s.shop.count("rz");
        QCOMPARE(till::dropLeftBill(s.shop.db(), bill, QStringLiteral("李四")), dropped);
        QVERIFY(!s.shop.db().inTransaction());
        if (!dropped) {
            QCOMPARE(s.tables(), before);
            return;
        }
        QCOMPARE(s.shop.count("posxssp", "xsid = :x", {{"x", bill}}), 0);
        QCOMPARE(s.shop.count("posxssp"), 7 - lines);
        QCOMPARE(s.shop.count("rz"), logRows + 1);
        QCOMPARE(s.shop.rows(QStringLiteral("SELECT czy, nr FROM rz ORDER BY rowid DESC LIMIT 1")),
                 (QVector<QVariantList>{{"李四", QStringLiteral("删除未结帐的前台销售单 %1 共2条记录").arg(bill)}}));
        // Dropped once: a second time finds nothing.
        const QStringList after = s.tables();
        QVERIFY(!till::dropLeftBill(s.shop.db(), bill, QStringLiteral("李四")));
        QCOMPARE(s.tables(), after);
    }

    // A failure in the middle (the log row refused) leaves the lines where they were.
    void aFailingDropLeavesNothing()
    {
        Shop s;
        s.shop.db().execScript(QStringLiteral(
            "CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.rz BEGIN SELECT RAISE(ABORT, 'injected'); END"));
        const QStringList before = s.tables();
        QVERIFY_THROWS_EXCEPTION(db::Error, till::dropLeftBill(s.shop.db(), QStringLiteral("XS4"), Cashier));
        QVERIFY(!s.shop.db().inTransaction());
        QCOMPARE(s.tables(), before);
    }
};

QTEST_GUILESS_MAIN(TestLeftBills)
#include "tst_left_bills.moc"
