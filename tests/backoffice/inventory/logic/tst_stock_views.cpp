// The statements of the stock views (stock list, stock search, period summary, page 3 goods
// lists, movement ledger, stock level lines) run on a small shop and compared with what the
// tables hold; the minimum stock change by its effect on spxx.
#include "tests/support/testshop.h"

#include "backoffice/inventory/logic/stock_views.h"
#include "platform/sys/clock.h"
#include "tests/backoffice/inventory/stock_shop.h"

#include <QtTest>

using inventory::LedgerKind;

namespace
{

// The period most tests ask for runs from this day to Today. Both are fixed, so the expected rows
// do not depend on the day the tests run.
const QDate MarchFirst(2026, 3, 1);
const QDate Today(2026, 3, 15);

} // namespace

class tst_StockViews : public QObject
{
    Q_OBJECT
  private slots:
    // QtTest calls init before each test function and again for each data row, so a shop built in
    // a test body already sees this fixed time.
    void init() { sys::Clock::set(QDateTime(Today, QTime(10, 20, 30, 45))); }

    void stockList_data();
    void stockList();
    void aNameTwoWarehousesShare();
    void redRows_data();
    void redRows();
    void stockSearch_data();
    void stockSearch();
    void periodSummary_data();
    void periodSummary();
    void goodsLists();
    void ledger_data();
    void ledger();
    void ledgerWithoutMovement();
    void salesTotals();
    void stockLevelLines();
    void minimumStock_data();
    void minimumStock();
    void minimumStockFailing();
};

// Rows read spid|sl|aima and the footer n|sl|aima. An empty warehouse or text sets no filter.
void tst_StockViews::stockList_data()
{
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("category"); // "", "drinks", "other"
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("footer");
    // Four stock rows, two of them G1's in two warehouses. The footer adds up 4 + 0 + 2 + 7 = 13
    // pieces and 20 + 0 + 8 + 14 = 42 in value.
    QTest::newRow("everything") << ""
                                << ""
                                << ""
                                << "G1|4|20 / G1|0|0 / G2|2|8 / G3|7|14"
                                << "4|13|42";
    // A row with quantity 0 is still listed and counted, so n is 2 although only G3 has stock
    // here.
    QTest::newRow("one warehouse") << "W仓"
                                   << ""
                                   << ""
                                   << "G1|0|0 / G3|7|14"
                                   << "2|7|14";
    // The stored name is X12饼干, so upper and lower case must not matter in the search.
    QTest::newRow("three characters of the name") << ""
                                                  << ""
                                                  << "x12饼"
                                                  << "G3|7|14"
                                                  << "1|7|14";
    QTest::newRow("text anywhere in the name") << ""
                                               << ""
                                               << "12"
                                               << "G3|7|14"
                                               << "1|7|14";
    // The name 矿泉水 does not contain these letters; the match comes from the goods' short code.
    QTest::newRow("short code") << ""
                                << ""
                                << "kq"
                                << "G1|4|20 / G1|0|0"
                                << "2|4|20";
    // Taken as a LIKE pattern this would match all four rows. No name contains a percent sign, so
    // the list is empty and the footer shows zeros, not NULL.
    QTest::newRow("a wildcard is a plain character") << ""
                                                     << ""
                                                     << "%"
                                                     << ""
                                                     << "0|0|0";
    // Two categories share a name. Filtering by the name would list G2 as well, which belongs to
    // the other one.
    QTest::newRow("category by its id, not by its name") << ""
                                                         << "drinks"
                                                         << ""
                                                         << "G1|4|20 / G1|0|0"
                                                         << "2|4|20";
    QTest::newRow("the other category of that name") << ""
                                                     << "other"
                                                     << ""
                                                     << "G2|2|8"
                                                     << "1|2|8";
    // The filters are combined with AND: G3 is in W仓 but fails the other two, and G1's row in the
    // main warehouse fails the first.
    QTest::newRow("all three") << "W仓"
                               << "drinks"
                               << "水"
                               << "G1|0|0"
                               << "1|0|0";
}

// Checks the rows and the footer from one statement, so the footer cannot follow other filters
// than the list.
void tst_StockViews::stockList()
{
    QFETCH(QString, warehouse);
    QFETCH(QString, category);
    QFETCH(QString, text);
    QFETCH(QString, rows);
    QFETCH(QString, footer);
    testing::StockShop s;
    // The ids are known once the shop is built, so the data rows use words for them. −1 stands for
    // no category.
    const qint64 id = category == QLatin1String("drinks")  ? s.drinks
                      : category == QLatin1String("other") ? s.otherDrinks
                                                           : -1;
    const inventory::ListStatement list = inventory::stockChangeRows(s.shop.db(), {warehouse, id, text});
    QCOMPARE(s.rows(list.statement, QStringLiteral("spid, sl, aima")), rows);
    // Wraps the list statement and sums the named columns; n is the number of rows.
    const lists::Statement totals = lists::footerOf(list.statement, {QStringLiteral("sl"), QStringLiteral("aima")});
    QCOMPARE(s.rows(totals, QStringLiteral("n, sl, aima")), footer);
}

// A warehouse name is looked up when the list is made: one warehouse of that name is read
// through its own rows, a name two warehouses share lists the stock of both.
void tst_StockViews::aNameTwoWarehousesShare()
{
    testing::StockShop s;
    const qint64 twin = s.shop.addWarehouse(QStringLiteral("W仓"));
    // Gives the second warehouse goods the first one lacks, so its row can be recognised in the
    // result.
    s.shop.setStock(QStringLiteral("G2"), twin, 3, 1);
    const inventory::ListStatement list = inventory::stockChangeRows(s.shop.db(), {QStringLiteral("W仓"), -1, {}});
    QCOMPARE(s.rows(list.statement, QStringLiteral("spid, sl, aima")), QStringLiteral("G1|0|0 / G3|7|14 / G2|3|3"));
    const lists::Statement totals = lists::footerOf(list.statement, {QStringLiteral("sl"), QStringLiteral("aima")});
    // Rows of both warehouses are added: 0 + 7 + 3 = 10 pieces, 0 + 14 + 3 = 17 in value.
    QCOMPARE(s.rows(totals, QStringLiteral("n, sl, aima")), QStringLiteral("3|10|17"));
}

// A quantity is short unless it is above zero. NULL counts as short, and half a piece does not, so
// the value must not be cut to a whole number before the comparison.
void tst_StockViews::redRows_data()
{
    QTest::addColumn<QVariant>("quantity");
    QTest::addColumn<bool>("red");
    QTest::newRow("zero") << QVariant(0.0) << true;
    QTest::newRow("negative") << QVariant(-2.0) << true;
    QTest::newRow("none") << QVariant() << true;
    QTest::newRow("a half") << QVariant(0.5) << false;
    QTest::newRow("three") << QVariant(3) << false;
}

void tst_StockViews::redRows()
{
    QFETCH(QVariant, quantity);
    QFETCH(bool, red);
    QCOMPARE(inventory::isShortOfStock(quantity), red);
}

// The comparison is an index: −1 none, 0 =, 1 >=, 2 <=, 3 <>. The rows column holds the expected
// message where the search is refused.
void tst_StockViews::stockSearch_data()
{
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<int>("comparison");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("rows"); // or the message
    QTest::newRow("nothing set") << "" << -1 << "0"
                                 << ""
                                 << "G1|4 / G1|0 / G2|2 / G3|7";
    QTest::newRow("supplier") << "供货甲" << -1 << "0"
                              << ""
                              << "G1|4 / G1|0";
    // G1's row with quantity 0 drops out while its row with 4 stays: the comparison looks at each
    // warehouse row, not at the goods' total.
    QTest::newRow(">= 1") << "" << 1 << "1"
                          << ""
                          << "G1|4 / G2|2 / G3|7";
    // G3 has 7 pieces but no supplier, and G1 has the supplier but at most 4 pieces, so nothing is
    // left.
    QTest::newRow("supplier and >= 5: goods without a supplier never show") << "供货甲" << 1 << "5"
                                                                            << ""
                                                                            << "";
    QTest::newRow("supplier, = 0, warehouse") << "供货甲" << 0 << "0"
                                              << "W仓"
                                              << "G1|0";
    QTest::newRow("warehouse") << "" << -1 << "0"
                               << "W仓"
                               << "G1|0 / G3|7";
    // Of the two rows in W仓, G1 with 0 falls out and G3 stays.
    QTest::newRow("<> 0 in a warehouse") << "" << 3 << "0"
                                         << "W仓"
                                         << "G3|7";
    // The quantity may be a decimal: 0 and 2 lie below 2.5, 4 and 7 above.
    QTest::newRow("<= 2.5") << "" << 2 << "2.5"
                            << ""
                            << "G1|0 / G2|2";
    QTest::newRow("no comparison ignores the quantity (outside the old table)") << "" << -1 << "5"
                                                                                << ""
                                                                                << "G1|4 / G1|0 / G2|2 / G3|7";
    // Without a comparison the quantity is not even checked, so an empty field is no reason to
    // refuse.
    QTest::newRow("no comparison, an empty quantity") << "" << -1 << ""
                                                      << "W仓"
                                                      << "G1|0 / G3|7";
    QTest::newRow("supplier and warehouse ignore the quantity") << "供货甲" << -1 << "5"
                                                                << "W仓"
                                                                << "G1|0";
    // With a comparison chosen the quantity is required, and there is no statement to run.
    QTest::newRow("a comparison without a quantity") << "" << 0 << ""
                                                     << ""
                                                     << "查询的库存量不能为空，请重新设置数量。";
    // The text starts with a digit but is no number as a whole. It must be refused, not cut to 1
    // and not carried into the statement.
    QTest::newRow("a comparison with a text") << "" << 0 << "1 or 1=1"
                                              << ""
                                              << "查询的库存量不能为空，请重新设置数量。";
}

void tst_StockViews::stockSearch()
{
    QFETCH(QString, supplier);
    QFETCH(int, comparison);
    QFETCH(QString, quantity);
    QFETCH(QString, warehouse);
    QFETCH(QString, rows);
    testing::StockShop s;
    const inventory::StockSearchStatement search = inventory::stockSearch({supplier, comparison, quantity, warehouse});
    // A refused search has no list, and reading the statement would then be invalid, so this
    // branch has to return.
    if (!search.list) {
        QCOMPARE(search.message, rows);
        return;
    }
    // A list and a message exclude each other.
    QVERIFY(search.message.isEmpty());
    QCOMPARE(s.rows(search.list->statement, QStringLiteral("spid, sl")), rows);
}

// Rows read spid|spmc|kc|cg|ct|jhhj|xs|xt|xshj. jhhj is cg − ct and xshj is xs − xt, summed over
// the days of the period.
void tst_StockViews::periodSummary_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rows");
    // G1 sums three days: cg 10, ct 1, so 9; xs 3 + 2 = 5, xt 1, so 4. G3 has no entry in the
    // period and is left out.
    QTest::newRow("the month") << MarchFirst << Today << ""
                               << "G1|矿泉水|4|10|1|9|5|1|4 / G2|面包|2|0|0|0|3|0|3";
    QTest::newRow("by code") << MarchFirst << Today << "G2"
                             << "G2|面包|2|0|0|0|3|0|3";
    QTest::newRow("by the stored name, exactly") << MarchFirst << Today << "矿泉水"
                                                 << "G1|矿泉水|4|10|1|9|5|1|4";
    // Unlike the stock list, this text must equal the code or the whole name.
    QTest::newRow("a part of the name is no match") << MarchFirst << Today << "矿泉"
                                                    << "";
    // Just the 2 sold on that day count, yet kc is still 4: it is the present stock, not one
    // worked out for the period.
    QTest::newRow("the last day whole") << QDate(2026, 3, 15) << QDate(2026, 3, 15) << ""
                                        << "G1|矿泉水|4|0|0|0|2|0|2";
}

void tst_StockViews::periodSummary()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, text);
    QFETCH(QString, rows);
    testing::StockShop s;
    // The 99 of 28 February lies one day before the period and would stand out in cg at once if
    // the lower bound slipped.
    s.shop.exec(QStringLiteral(
        "INSERT INTO tempspbd (rq, spid, spmc, cg, ct, xs, xt) VALUES ('2026-03-01', 'G1', '矿泉水', 10, 0, 0, 0), "
        "('2026-03-04', 'G1', '矿泉水', 0, 1, 3, 1), ('2026-03-15', 'G1', '矿泉水', 0, 0, 2, 0), "
        "('2026-02-28', 'G1', '矿泉水', 99, 0, 0, 0), ('2026-03-05', 'G2', '面包', 0, 0, 3, 0)"));
    QCOMPARE(
        s.rows(inventory::periodSummary(from, to, text), QStringLiteral("spid, spmc, kc, cg, ct, jhhj, xs, xt, xshj")),
        rows);
}

// The category list takes an id, with −1 for all goods; the search takes one text for several
// fields.
void tst_StockViews::goodsLists()
{
    testing::StockShop s;
    // The barcode is set here so that one goods item can be found by it and by nothing else.
    s.shop.exec(QStringLiteral("UPDATE spxx SET tm = '6901' WHERE id = 'G2'"));
    QCOMPARE(s.rows(inventory::goodsOfCategory(-1).statement, QStringLiteral("id")), QStringLiteral("G1 / G2 / G3"));
    QCOMPARE(s.rows(inventory::goodsOfCategory(s.otherDrinks).statement, QStringLiteral("id")), QStringLiteral("G2"));
    // A part of the barcode is enough: 690 finds 6901.
    QCOMPARE(s.rows(inventory::goodsFound(s.shop.db(), QStringLiteral("690")).statement, QStringLiteral("id")),
             QStringLiteral("G2"));
    // The same search also looks inside the name, and the row carries both prices.
    QCOMPARE(
        s.rows(inventory::goodsFound(s.shop.db(), QStringLiteral("12")).statement, QStringLiteral("id, spmc, jj, sj")),
        QStringLiteral("G3|X12饼干|4|6"));
}

// One row per kind of movement, all for G1. The rks column counts in and cks out, so a wrong sign
// shows up as a swapped pair.
void tst_StockViews::ledger_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("rows");
    // djh|sm|GhsKh|rks|cks|ckmc|jbr; MAIN stands for the default warehouse's name, "-" for none.
    QTest::newRow("receipts") << int(LedgerKind::Receipts) << ""
                              << "CJ1|进货入库|供货甲|10|0|MAIN|张三";
    QTest::newRow("purchase returns") << int(LedgerKind::PurchaseReturns) << ""
                                      << "CT1|退货出库|供货甲|0|1|MAIN|张三";
    // Retail and wholesale are merged into one kind and appear in order of time, not grouped: PF1
    // stands between the two retail sales.
    QTest::newRow("sales: retail and wholesale, a till sale without handler") << int(LedgerKind::Sales) << ""
                                                                              << "LS1|零售销售|客户甲|0|2|MAIN|张三 / "
                                                                                 "PF1|批发销售|客户甲|0|3|W仓|张三 / "
                                                                                 "LS2|零售销售|客户甲|0|1|MAIN|-";
    // Without a warehouse the transfer moves nothing in total, so 5 in and 5 out stand on one row
    // under the sending warehouse.
    QTest::newRow("transfers, all warehouses: one row both ways") << int(LedgerKind::Transfers) << ""
                                                                  << "DB1|从MAIN调拨到W仓||5|5|MAIN|张三";
    QTest::newRow("customer returns") << int(LedgerKind::CustomerReturns) << ""
                                      << "XT1|退货入库|客户甲|1|0|MAIN|张三";
    // The document's remark follows the colon. The overflow below has none and keeps the bare
    // "报溢:", so an empty remark must not blank the whole text.
    QTest::newRow("losses") << int(LedgerKind::Losses) << ""
                            << "BS1|报损:破损||0|1|MAIN|张三";
    QTest::newRow("overflows") << int(LedgerKind::Overflows) << ""
                               << "BY1|报溢:||2|0|MAIN|张三";
    // G1 is a component in CF1 and comes in, but the main goods in CF2 and goes out. The ledger
    // has to look in both the header and the lines.
    QTest::newRow("splits: produced and consumed") << int(LedgerKind::Splits) << ""
                                                   << "CF1|拆分入库||6|0|MAIN|张三 / CF2|拆分出库||0|2|MAIN|张三";
    // The reverse of the split: as main goods G1 comes in, as a component it goes out.
    QTest::newRow("bundles: produced and consumed") << int(LedgerKind::Bundles) << ""
                                                    << "KB1|捆绑增加||1|0|MAIN|张三 / KB2|捆绑减少||0|5|MAIN|张三";
    // Seen from W仓 the same transfer is a receipt of 5 and names W仓 as its warehouse.
    QTest::newRow("the receiving warehouse: the transfer counts in") << int(LedgerKind::All) << "W仓"
                                                                     << "PF1|批发销售|客户甲|0|3|W仓|张三 / "
                                                                        "DB1|从MAIN调拨到W仓||5|0|W仓|张三";
    // Seen from the sender it is an issue of 5. Together with the two rows above this covers the
    // three views of one transfer.
    QTest::newRow("the sending warehouse: the transfer counts out") << int(LedgerKind::Transfers) << "MAIN"
                                                                    << "DB1|从MAIN调拨到W仓||0|5|MAIN|张三";
}

void tst_StockViews::ledger()
{
    QFETCH(int, kind);
    QFETCH(QString, warehouse);
    QFETCH(QString, rows);
    testing::StockShop s;
    // Adds the documents; a shop without this call has stock but no movements to list.
    s.documents();
    const QString main = s.mainName;
    // The default warehouse's name is known once the shop exists, so the placeholder is filled in
    // both the filter and the expected rows.
    warehouse.replace(QStringLiteral("MAIN"), main);
    rows.replace(QStringLiteral("MAIN"), main);
    const lists::Statement ledger =
        inventory::goodsLedger(QStringLiteral("G1"), MarchFirst, Today, warehouse, LedgerKind(kind));
    QCOMPARE(s.rows(ledger, QStringLiteral("djh, sm, GhsKh, rks, cks, ckmc, jbr")), rows);
}

void tst_StockViews::ledgerWithoutMovement()
{
    testing::StockShop s;
    s.documents();
    // Every kind over the month: 13 lines of G1; none of a goods item without documents, and
    // none of G1 before the period.
    const lists::Statement all = inventory::goodsLedger(QStringLiteral("G1"), MarchFirst, Today, {}, LedgerKind::All);
    // In: 10 + 5 + 1 + 2 + 6 + 1 = 25. Out: 1 + 6 + 5 + 1 + 2 + 5 = 20. These are the rows of
    // ledger_data without a warehouse, with the transfer counted once.
    QCOMPARE(
        s.rows(lists::footerOf(all, {QStringLiteral("rks"), QStringLiteral("cks")}), QStringLiteral("n, rks, cks")),
        QStringLiteral("13|25|20"));
    QCOMPARE(
        s.rows(inventory::goodsLedger(QStringLiteral("G1"), QDate(2026, 2, 1), QDate(2026, 2, 28), {}, LedgerKind::All),
               QStringLiteral("djh")),
        QString());
    // An unknown id gives an empty list, not an error.
    QCOMPARE(s.rows(inventory::goodsLedger(QStringLiteral("G9"), MarchFirst, Today, {}, LedgerKind::All),
                    QStringLiteral("djh")),
             QString());
}

// Amounts are quantity times selling price: retail 2 × 8 + 1 × 9 = 25, wholesale 3 × 7 = 21. The
// profit takes off 5 per piece.
void tst_StockViews::salesTotals()
{
    testing::StockShop s;
    s.documents();
    // Retail: LS1 2 × (8 − 5), LS2 1 × (9 − 5); wholesale PF1 3 × (7 − 5). LS0 lies outside.
    const inventory::SalesTotals t = inventory::salesTotals(s.shop.db(), QStringLiteral("G1"), MarchFirst, Today);
    QCOMPARE(t.retailAmount.toDouble(), 25.0);
    QCOMPARE(t.retailProfit.toDouble(), 10.0);
    QCOMPARE(t.wholesaleAmount.toDouble(), 21.0);
    QCOMPARE(t.wholesaleProfit.toDouble(), 6.0);
    const inventory::SalesTotals none = inventory::salesTotals(s.shop.db(), QStringLiteral("G3"), MarchFirst, Today);
    QVERIFY(none.retailAmount.isNull() && none.retailProfit.isNull() && none.wholesaleAmount.isNull() &&
            none.wholesaleProfit.isNull());
    // A warehouse row with quantity 0 is listed too.
    QCOMPARE(s.rows(inventory::stockPerWarehouse(QStringLiteral("G1")), QStringLiteral("ckmc, sl")),
             s.mainName + QStringLiteral("|4 / W仓|0"));
}

// These lines cover purchases, sales and their returns. Transfers, losses, splits and bundles of
// the same goods do not appear, and the wording differs from the ledger's, so the two statements
// cannot be swapped.
void tst_StockViews::stockLevelLines()
{
    testing::StockShop s;
    s.documents();
    const QString m = s.mainName;
    // From the first day given (the old form started 30 days before it): LS0 lies outside.
    QCOMPARE(s.rows(inventory::stockLevelLines(QStringLiteral("G1"), MarchFirst, Today),
                    QStringLiteral("djh, sm, ghskh, rks, cks, ckmc, ygmc")),
             QStringLiteral("CJ1|采购进货|供货甲|10|0|%1|张三 / LS1|零售销售|客户甲|0|2|%1|张三 / "
                            "PF1|批发销售|客户甲|0|3|W仓|张三 / CT1|采购退货|供货甲|0|1|%1|张三 / "
                            "XT1|销售退货|客户甲|1|0|%1|张三 / LS2|零售销售|客户甲|0|1|%1|-")
                 .arg(m));
    // January finds LS0, so it exists and was left out above because of its date alone.
    QCOMPARE(s.rows(inventory::stockLevelLines(QStringLiteral("G1"), QDate(2026, 1, 1), QDate(2026, 1, 31)),
                    QStringLiteral("djh")),
             QStringLiteral("LS0"));
}

// The last column is the minimum stock expected afterwards: the typed value if saved, the starting
// 3 if refused. Zero is a valid minimum, a negative one is not.
void tst_StockViews::minimumStock_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("zdkc");
    QTest::newRow("a whole number") << "12" << true << "12";
    QTest::newRow("a fraction") << "2.5" << true << "2.5";
    QTest::newRow("zero") << "0" << true << "0";
    QTest::newRow("a text") << "abc" << false << "3";
    QTest::newRow("empty") << "" << false << "3";
    QTest::newRow("negative") << "-1" << false << "3";
}

void tst_StockViews::minimumStock()
{
    QFETCH(QString, typed);
    QFETCH(bool, saved);
    QFETCH(QString, zdkc);
    testing::StockShop s;
    // Gives all goods a known start, so that a change to the wrong goods or a refused value that
    // was stored after all becomes visible.
    s.shop.exec(QStringLiteral("UPDATE spxx SET zdkc = 3"));
    const QStringList before = s.shop.dump(QStringLiteral("spxx"));
    const shop::SaveResult r = inventory::changeMinimumStock(s.shop.db(), QStringLiteral("G2"), typed);
    QCOMPARE(r.ok(), saved);
    // Bad input and a failed statement share this message, so the text does not tell the user
    // which it was.
    if (!saved)
        QCOMPARE(r.message, QStringLiteral("更新最低库存失败。"));
    // The third column is 1 when the value is not stored as text. A typed "12" bound as text could
    // look right here and yet compare wrongly with numbers. G1 and G3 must keep 3.
    QCOMPARE(s.shop.joinedRows(QStringLiteral("SELECT id, zdkc, typeof(zdkc) != 'text' FROM spxx")),
             QStringLiteral("G1|3|1 / G2|%1|1 / G3|3|1").arg(zdkc));
    if (!saved)
        QCOMPARE(s.shop.dump(QStringLiteral("spxx")), before);
}

// Covers the two ways the update can come to nothing: the statement fails, or it runs and finds no
// goods item.
void tst_StockViews::minimumStockFailing()
{
    testing::StockShop s;
    const QStringList before = s.shop.dump(QStringLiteral("spxx"));
    s.shop.failOn(QStringLiteral("UPDATE ON spxx"));
    const shop::SaveResult r = inventory::changeMinimumStock(s.shop.db(), QStringLiteral("G1"), QStringLiteral("4"));
    // Must be lifted before the second call, whose outcome should come from the unknown id and not
    // from the forced failure.
    s.shop.stopFailing();
    QVERIFY(r.failed());
    QCOMPARE(r.message, QStringLiteral("更新最低库存失败。"));
    QCOMPARE(s.shop.dump(QStringLiteral("spxx")), before);
    // A goods item that is gone changes nothing.
    QVERIFY(!inventory::changeMinimumStock(s.shop.db(), QStringLiteral("G9"), QStringLiteral("4")).ok());
    QCOMPARE(s.shop.dump(QStringLiteral("spxx")), before);
}

// Statements and results are checked without widgets, so no GUI application is started. The moc
// include below belongs to the Q_OBJECT class defined in this source file.
QTEST_GUILESS_MAIN(tst_StockViews)
#include "tst_stock_views.moc"
