/*
 * Runs the salesman sales statistics against a fixture database: the document list with profit and
 * margin, the lines and kind text of a document, and a salesman's performance in total and per
 * customer. The list tests use the sales that the fixture adds as a set, while the performance
 * tests write their own documents, so that each figure can be worked out from the slot itself.
 * Statements are built first, then run on the same TestShop, and their rows are compared as one
 * joined string. Each test run starts with a new database.
 */
#include "backoffice/statistics/logic/salesman_sales_statistics.h"
#include "tests/backoffice/statistics/statistics_fixture.h"

#include <QtTest>

using namespace statistics;
using namespace statisticstest;
using testing::TestShop;

namespace
{

// Lets the tests pass a Statement whole. The qualified name reaches the fixture's helper, which
// this overload would otherwise hide.
QString rowsOf(TestShop &shop, const Statement &s, const QString &columns, const QString &order)
{
    return statisticstest::rowsOf(shop, s.sql, s.params, columns, order);
}

} // namespace

// Slots with a _data partner run once per table row; the others run once with fixed figures.
class TestSalesmanSalesStatistics : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // The kinds and conditions of the document list.
    void documents_data()
    {
        // Row values are streamed in this column order. An empty customer, warehouse or salesman
        // sets no condition.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("salesman");
        QTest::addColumn<QString>("ids");
        QTest::newRow("every document") << 0 << ""
                                        << ""
                                        << ""
                                        << "KF1 / LS1 / LS2 / PF1 / XT1";
        QTest::newRow("sales: retail and wholesale") << 1 << ""
                                                     << ""
                                                     << ""
                                                     << "LS1 / LS2 / PF1";
        QTest::newRow("returns") << 2 << ""
                                 << ""
                                 << ""
                                 << "XT1";
        QTest::newRow("payments") << 3 << ""
                                  << ""
                                  << ""
                                  << "KF1";
        // PF1 drops out because it belongs to 二号库. KF1 has no warehouse and must still be listed,
        // so the condition may only apply to sales and returns.
        QTest::newRow("a warehouse keeps every payment") << 0 << ""
                                                         << "一号库"
                                                         << ""
                                                         << "KF1 / LS1 / LS2 / XT1";
        QTest::newRow("payments ignore the warehouse") << 3 << ""
                                                       << "一号库"
                                                       << ""
                                                       << "KF1";
        // Unlike the warehouse, the salesman does limit payments: KF1 is listed because it is 李四's
        // own.
        QTest::newRow("salesman, payments included") << 0 << ""
                                                     << ""
                                                     << "李四"
                                                     << "KF1 / XT1";
        QTest::newRow("customer") << 0 << "乙客户"
                                  << ""
                                  << ""
                                  << "KF1 / PF1";
        // Kind 1 leaves out XT1, which shares the customer and warehouse of LS1 and LS2.
        QTest::newRow("customer, warehouse and salesman") << 1 << "甲客户"
                                                          << "一号库"
                                                          << "张三"
                                                          << "LS1 / LS2";
    }
    void documents()
    {
        QFETCH(int, kind);
        QFETCH(QString, customer);
        QFETCH(QString, warehouse);
        QFETCH(QString, salesman);
        QFETCH(QString, ids);
        TestShop shop;
        Shop fixture(shop);
        fixture.addSales();
        // Customer, warehouse and salesman are strings filled by position, so a swap would compile
        // and only show in the ids. The kind numbers of the table must match the enum values.
        const Statement s =
            salesmanDocuments({MonthStart, Today, customer, warehouse, salesman, static_cast<SalesmanSalesKind>(kind)});
        QCOMPARE(rowsOf(shop, s, QStringLiteral("id"), QStringLiteral("id")), ids);
    }

    // Profit at the preset purchase price and margin on the amount received: dj 10, sl 3,
    // dzl 1, jj 6, sfje 30 gives 12 and 40; sfje 0 gives 1200; a return negative on its negative
    // amount; a payment 0 and 0.
    void profitAndMargin()
    {
        TestShop shop;
        Shop fixture(shop);
        fixture.addSales();
        const Statement s = salesmanDocuments({MonthStart, Today, {}, {}, {}, SalesmanSalesKind::All});
        // Profit is (dj - jj) times the quantity: LS1 (10-6)*3 = 12, PF1 4*5 = 20, XT1 -(4*2) =
        // -8. The margin is profit / sfje * 100: 12/30 gives 40, and -8/-20 gives 40 again,
        // positive because both signs cancel. With sfje 0, LS2 comes out as if divided by 1, which
        // gives 1200 instead of a division by zero.
        QCOMPARE(rowsOf(shop, s, QStringLiteral("id, rq, ygmc, ckmc, djsm, yfje, sfje, ml, mll, khmc"),
                        QStringLiteral("id")),
                 QStringLiteral("KF1|2026-03-09|李四||现金|0|40|0|0|乙客户 / "
                                "LS1|2026-03-05|张三|一号库|零售销售|30|30|12|40|甲客户 / "
                                "LS2|2026-03-06|张三|一号库|零售销售|30|0|12|1200|甲客户 / "
                                "PF1|2026-03-07|张三|二号库|批发销售|50|50|20|40|乙客户 / "
                                "XT1|2026-03-08|李四|一号库|商品退货|-20|-20|-8|40|甲客户"));
    }

    // The lines and the kind text of each kind; a payment has none.
    void documentLines_data()
    {
        // An empty lines value marks a kind that has no lines.
        QTest::addColumn<QString>("djsm");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("kindText");
        QTest::addColumn<QString>("lines");
        QTest::newRow("retail") << "零售销售"
                                << "LS1"
                                << "商品零售销售"
                                << "A001|笔记本|个|10|3|30";
        QTest::newRow("wholesale") << "批发销售"
                                   << "PF1"
                                   << "商品批发销售"
                                   << "A001|笔记本|个|10|5|50";
        // The lines of a return stay positive, 2 pieces for 20, although the document list shows
        // -20 for it.
        QTest::newRow("return") << "商品退货"
                                << "XT1"
                                << "商品零售或批发退货"
                                << "A001|笔记本|个|10|2|20";
        QTest::newRow("payment") << "现金"
                                 << "KF1"
                                 << "客户现金支付"
                                 << "";
    }
    void documentLines()
    {
        QFETCH(QString, djsm);
        QFETCH(QString, id);
        QFETCH(QString, kindText);
        QFETCH(QString, lines);
        TestShop shop;
        Shop fixture(shop);
        fixture.addSales();
        // The kind text depends on djsm alone, so it is also checked for the payment, before the
        // early return below.
        QCOMPARE(salesmanDocumentKindText(djsm), kindText);
        const Statement s = salesmanDocumentLines(djsm, id);
        // For a payment the builder returns empty SQL. Wrapping that in the SELECT below would
        // give invalid SQL, so the test stops here.
        if (lines.isEmpty()) {
            QVERIFY(s.sql.isEmpty());
            return;
        }
        // The outer SELECT picks the compared columns by name, so the order of the statement's own
        // columns does not matter here.
        QCOMPARE(shop.joinedRows(QStringLiteral("SELECT spid, spmc, dw, dj, sl, zje FROM (%1)").arg(s.sql), s.params),
                 lines);
    }

    // Sale 100/60, return −20/−20, receipt 30: 100, 20, 80, 70, 10; per customer 销售收入 80/40/40
    // and 客户付款 0/30/−30. A wholesale sale, another salesman's documents and another period
    // change nothing.
    void performance()
    {
        TestShop shop;
        Shop f(shop);
        // The two amounts are what was due and what was received. The return is passed with both
        // already negative, yet the summary shows it as a positive 20.
        f.sale("lsxsd", "LS1", f.c1, f.w1, "2026-03-05", 100, 60, f.zhang);
        f.sale("xsthd", "XT1", f.c1, f.w1, "2026-03-06", -20, -20, f.zhang);
        f.customerReceipt("KF1", f.c1, "2026-03-07", 30, f.zhang);
        f.sale("pfxsd", "PF1", f.c1, f.w1, "2026-03-07", 500, 100, f.zhang);
        // These two documents belong to 李四 and another customer. If the salesman condition failed,
        // 乙客户 would appear in the customer list.
        f.sale("lsxsd", "LS2", f.c2, f.w1, "2026-03-05", 70, 70, f.li);
        f.customerReceipt("KF2", f.c2, "2026-03-07", 9, f.li);
        // This is a retail sale of the same salesman and customer, so only the period keeps it
        // out; counted, it would raise the sales from 100 to 140.
        f.sale("lsxsd", "LS3", f.c1, f.w1, "2026-02-05", 40, 0, f.zhang);
        const Statement summary = salesmanPerformance(QStringLiteral("张三"), MonthStart, Today);
        // After the name come sales 100, returns 20, net 100-20 = 80, received 60-20+30 = 70 and
        // still open 80-70 = 10.
        QCOMPARE(shop.joinedRows(summary.sql, summary.params), QStringLiteral("张三|100|20|80|70|10"));
        const Statement customers = salesmanCustomerPerformance(QStringLiteral("张三"), MonthStart, Today);
        // The sales row nets the return: 100-20 = 80 due, 60-20 = 40 received, 40 open. The
        // payment row has nothing due, so its 30 leaves -30. Together the rows give 80, 70 and 10,
        // as in the summary. Both rows have the same customer, so only bz can fix their order.
        QCOMPARE(rowsOf(shop, customers, QStringLiteral("khmc, xsje, yhsje, whsje, bz"), QStringLiteral("bz DESC")),
                 QStringLiteral("甲客户|80|40|40|销售收入 / 甲客户|0|30|-30|客户付款"));
    }

    // Without a retail sale in the period there is no summary row; the customers of the returns
    // and payments are still listed.
    void performanceWithoutRetailSale()
    {
        TestShop shop;
        Shop f(shop);
        f.sale("xsthd", "XT1", f.c1, f.w1, "2026-03-06", -20, -20, f.zhang);
        f.customerReceipt("KF1", f.c2, "2026-03-07", 30, f.zhang);
        // A wholesale sale must not stand in for the retail sale. If it counted, the summary would
        // have a row and 甲客户 would show 480 and 80.
        f.sale("pfxsd", "PF1", f.c1, f.w1, "2026-03-07", 500, 100, f.zhang);
        const Statement summary = salesmanPerformance(QStringLiteral("张三"), MonthStart, Today);
        // A result without rows joins to an empty string; the summary does not fall back to a row
        // of zeros.
        QCOMPARE(shop.joinedRows(summary.sql, summary.params), QString());
        const Statement customers = salesmanCustomerPerformance(QStringLiteral("张三"), MonthStart, Today);
        // The return alone gives -20 due and -20 received, so -20-(-20) = 0 stays open. The
        // customers differ here, so khmc is enough to fix the order.
        QCOMPARE(rowsOf(shop, customers, QStringLiteral("khmc, xsje, yhsje, whsje, bz"), QStringLiteral("khmc")),
                 QStringLiteral("乙客户|0|30|-30|客户付款 / 甲客户|-20|-20|0|销售收入"));
    }
};

// No widgets are used, so a main with a QCoreApplication is enough. The moc include must stay
// below the class it belongs to.
QTEST_GUILESS_MAIN(TestSalesmanSalesStatistics)
#include "tst_salesman_sales_statistics.moc"
