/*
 * Runs the purchase statistics against a fixture database and compares what comes back: goods
 * purchase lines with their footer, and purchase documents by employee with the lines behind a
 * document. A test builds its own TestShop, has Shop add the purchases, asks a builder function
 * for a Statement, runs it and compares the result as one string, with | between columns and " / "
 * between rows. The two filter tests take their cases from the _data slot of the same name. No
 * database outlives its test run, so no slot depends on an earlier one.
 */
#include "backoffice/statistics/logic/purchase_statistics.h"
#include "platform/db/query.h"
#include "tests/backoffice/statistics/statistics_fixture.h"

#include <QtTest>

using namespace statistics;
using namespace statisticstest;
using testing::TestShop;

namespace
{

// Unpacks a Statement into its SQL and parameters for the fixture's helper. The inner call must
// stay qualified: inside this namespace the plain name finds this four-argument overload first and
// hides the five-argument one.
QString rowsOf(TestShop &shop, const Statement &s, const QString &columns, const QString &order)
{
    return statisticstest::rowsOf(shop, s.sql, s.params, columns, order);
}

// The footer of a list as the grids read it: "rows|Σ a|Σ b".
QString footerOf(TestShop &shop, const Statement &s, const QStringList &columns)
{
    // The footer is built from the list statement itself, so it covers the same filtered rows. The
    // outer SELECT only fixes the column order, n first and then the columns as passed.
    const Statement footer = lists::footerOf(s, columns);
    QStringList parts{QStringLiteral("n")};
    parts << columns;
    // Both values go into one arg call, so a % sequence inside the footer's SQL is not taken for a
    // placeholder. The wrapper adds no parameters, which is why footer.params is enough.
    return shop.joinedRows(QStringLiteral("SELECT %1 FROM (%2)").arg(parts.join(QLatin1Char(',')), footer.sql),
                           footer.params);
}

} // namespace

// Qt Test finds the tests through the private slots. A slot ending in _data is not run as a test;
// it fills the table for the slot it is named after, which then runs once per row.
class TestPurchaseStatistics : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // The four filters and three kinds of the goods purchase statistics: every combination adds
    // exactly its conditions to both parts, returns count negative and net out in the footer.
    void goodsLines_data()
    {
        // The values streamed into a row must follow the order of these columns, and QFETCH finds
        // them by these names. An empty filter string means no condition.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("ids");
        QTest::addColumn<QString>("footer");
        // CJ2 holds two equal lines of 5 pieces for 15. The footer is 10+5+5-2 = 18 pieces and
        // 100+15+15-20 = 110. A statement that merged duplicate rows would list CJ2 once and give
        // 3|13|95.
        QTest::newRow("every document, identical lines both count") << 0 << ""
                                                                    << ""
                                                                    << ""
                                                                    << ""
                                                                    << "CJ1 / CJ2 / CJ2 / CT1"
                                                                    << "4|18|110";
        QTest::newRow("receipts") << 1 << ""
                                  << ""
                                  << ""
                                  << ""
                                  << "CJ1 / CJ2 / CJ2"
                                  << "3|20|130";
        QTest::newRow("returns: one row, negative") << 2 << ""
                                                    << ""
                                                    << ""
                                                    << ""
                                                    << "CT1"
                                                    << "1|-2|-20";
        // Both documents of this supplier remain: 10-2 = 8 pieces and 100-20 = 80.
        QTest::newRow("supplier: receipt 10 and return 2 net out") << 0 << "甲供货商"
                                                                   << ""
                                                                   << ""
                                                                   << ""
                                                                   << "CJ1 / CT1"
                                                                   << "2|8|80";
        QTest::newRow("supplier and returns") << 2 << "甲供货商"
                                              << ""
                                              << ""
                                              << ""
                                              << "CT1"
                                              << "1|-2|-20";
        QTest::newRow("handler") << 0 << ""
                                 << "李四"
                                 << ""
                                 << ""
                                 << "CJ2 / CJ2"
                                 << "2|10|30";
        // 记本 is the tail of 笔记本, so the match on the name must be open at the front.
        QTest::newRow("warehouse and part of a name") << 0 << ""
                                                      << ""
                                                      << "一号库"
                                                      << "记本"
                                                      << "CJ1 / CT1"
                                                      << "2|8|80";
        // The same filter also searches the goods number. B00 is the start of B002, so here the
        // match must be open at the end.
        QTest::newRow("part of a goods number") << 0 << ""
                                                << ""
                                                << ""
                                                << "B00"
                                                << "CJ2 / CJ2"
                                                << "2|10|30";
        // As a LIKE wildcard, % would match all four lines. The empty list shows that it is
        // searched for as a plain character. The footer of an empty list is still one row, with
        // sums of 0 rather than empty values.
        QTest::newRow("search characters match themselves") << 0 << ""
                                                            << ""
                                                            << ""
                                                            << "%"
                                                            << ""
                                                            << "0|0|0";
        // Each filter here fits CJ2, so a condition bound to the wrong column would empty the
        // list.
        QTest::newRow("all four filters") << 1 << "乙供货商"
                                          << "李四"
                                          << "二号库"
                                          << "钢"
                                          << "CJ2 / CJ2"
                                          << "2|10|30";
        QTest::newRow("a supplier of nothing") << 0 << "无此供货商"
                                               << ""
                                               << ""
                                               << ""
                                               << ""
                                               << "0|0|0";
    }
    void goodsLines()
    {
        // QFETCH looks a column up by name and type, so a renamed or retyped column has to change
        // in both slots.
        QFETCH(int, kind);
        QFETCH(QString, supplier);
        QFETCH(QString, handler);
        QFETCH(QString, warehouse);
        QFETCH(QString, goods);
        QFETCH(QString, ids);
        QFETCH(QString, footer);
        TestShop shop;
        Shop fixture(shop);
        fixture.addPurchases();
        // The members are filled by position. Supplier, handler and warehouse are all strings, so
        // swapping two of them still compiles and only shows in the results. The cast ties the
        // kind numbers of the table to the enum values: 0 for all, 1 for receipts, 2 for returns.
        const Statement s = goodsPurchaseLines(
            {MonthStart, Today, supplier, handler, warehouse, static_cast<GoodsPurchaseKind>(kind), goods});
        // Ordering by id makes the string predictable. The two CJ2 lines tie, but they print the
        // same id.
        QCOMPARE(rowsOf(shop, s, QStringLiteral("id"), QStringLiteral("id")), ids);
        QCOMPARE(footerOf(shop, s, {QStringLiteral("sl"), QStringLiteral("zje")}), footer);
    }

    // A line shows the goods' preset purchase price, the names of its document and the
    // document's date; a return its quantity and amount negated.
    void goodsLineValues()
    {
        TestShop shop;
        Shop fixture(shop);
        fixture.addPurchases();
        // {} passes a null string where the table above passes an empty one; both must leave the
        // filter off.
        const Statement s =
            goodsPurchaseLines({MonthStart, Today, {}, {}, {}, GoodsPurchaseKind::All, QStringLiteral("A001")});
        // The amount does not come from jj: 10 pieces give 100 although jj is 6. The return shows
        // the same jj unnegated beside -2 and -20.
        QCOMPARE(
            rowsOf(shop, s, QStringLiteral("id, rq, ghsmc, spmc, ckmc, dw, jj, sl, zje, ygmc"), QStringLiteral("id")),
            QStringLiteral("CJ1|2026-03-05|甲供货商|笔记本|一号库|个|6|10|100|张三 / "
                           "CT1|2026-03-06|甲供货商|笔记本|一号库|个|6|-2|-20|张三"));
    }

    // The employee purchase statistics: the combination rule of warehouse and employee, the
    // vouchers never limited by a warehouse.
    void employeeDocuments_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QString>("rows");
        // This list has one row per document, unlike the goods list: the two CJ2 lines of 15
        // appear as a single 30. The voucher GF1 has 0 in yfje and its 50 in sfje.
        QTest::newRow("every document of the period")
            << 0 << ""
            << ""
            << ""
            << "CJ1|采购进货|100|60 / CJ2|采购进货|30|30 / CT1|采购退货|-20|-20 / GF1|现金|0|50";
        QTest::newRow("warehouse: its documents and every voucher")
            << 0 << ""
            << "一号库"
            << ""
            << "CJ1|采购进货|100|60 / CT1|采购退货|-20|-20 / GF1|现金|0|50";
        QTest::newRow("employee") << 0 << ""
                                  << ""
                                  << "张三"
                                  << "CJ1|采购进货|100|60 / CT1|采购退货|-20|-20 / GF1|现金|0|50";
        // 张三 has no document in 二号库, and CJ2 there belongs to 李四, so both conditions must hold for
        // goods documents. GF1 stays because only the employee condition applies to it.
        QTest::newRow("warehouse and employee") << 0 << ""
                                                << "二号库"
                                                << "张三"
                                                << "GF1|现金|0|50";
        QTest::newRow("receipts") << 1 << ""
                                  << ""
                                  << ""
                                  << "CJ1|采购进货|100|60 / CJ2|采购进货|30|30";
        QTest::newRow("receipts of a warehouse") << 1 << ""
                                                 << "二号库"
                                                 << ""
                                                 << "CJ2|采购进货|30|30";
        QTest::newRow("returns") << 2 << ""
                                 << ""
                                 << ""
                                 << "CT1|采购退货|-20|-20";
        QTest::newRow("payments ignore the warehouse") << 3 << ""
                                                       << "一号库"
                                                       << ""
                                                       << "GF1|现金|0|50";
        // GF1 belongs to 张三. The empty result shows that vouchers, though free of the warehouse
        // condition, still obey the employee condition.
        QTest::newRow("payments of an employee") << 3 << ""
                                                 << ""
                                                 << "李四"
                                                 << "";
        QTest::newRow("supplier") << 0 << "乙供货商"
                                  << ""
                                  << ""
                                  << "CJ2|采购进货|30|30 / GF1|现金|0|50";
    }
    void employeeDocuments()
    {
        QFETCH(int, kind);
        QFETCH(QString, supplier);
        QFETCH(QString, warehouse);
        QFETCH(QString, employee);
        QFETCH(QString, rows);
        TestShop shop;
        Shop fixture(shop);
        fixture.addPurchases();
        // The order differs from the goods filter: warehouse comes before employee, and the kind
        // is last. The strings are again filled by position, so a mix-up would compile.
        const Statement s = employeePurchaseDocuments(
            {MonthStart, Today, supplier, warehouse, employee, static_cast<EmployeePurchaseKind>(kind)});
        QCOMPARE(rowsOf(shop, s, QStringLiteral("dh, ywlx, yfje, sfje"), QStringLiteral("dh")), rows);
    }

    // The lines of a receipt or return; a voucher has none.
    void employeeLines()
    {
        TestShop shop;
        Shop fixture(shop);
        fixture.addPurchases();
        // The type text selects which kind of document is read, and the id selects the document.
        // The text is the same one the document list shows in ywlx.
        const Statement receipt = employeePurchaseLines(QStringLiteral("采购进货"), QStringLiteral("CJ2"));
        // The SQL runs without an outer SELECT, so its own columns and their order are checked
        // too, including the two empty ones before the document id.
        QCOMPARE(shop.joinedRows(receipt.sql, receipt.params),
                 QStringLiteral("B002|钢笔|个|3|5|15|||CJ2 / B002|钢笔|个|3|5|15|||CJ2"));
        // Quantity and amount are positive here, 2 and 20, while the goods list and the document
        // list show the same return as negative.
        const Statement back = employeePurchaseLines(QStringLiteral("采购退货"), QStringLiteral("CT1"));
        QCOMPARE(shop.joinedRows(back.sql, back.params), QStringLiteral("A001|笔记本|个|6|2|20|||CT1"));
        // Empty SQL is the signal that a document has no lines, so a caller has to test for it
        // before running the statement.
        QVERIFY(employeePurchaseLines(QStringLiteral("现金"), QStringLiteral("GF1")).sql.isEmpty());
    }
};

// A guiless main creates a QCoreApplication, so the test needs no display. The moc include has to
// follow the class because Q_OBJECT is used in a .cpp file.
QTEST_GUILESS_MAIN(TestPurchaseStatistics)
#include "tst_purchase_statistics.moc"
