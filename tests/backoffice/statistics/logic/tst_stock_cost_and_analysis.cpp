// The statements of the stock cost statistics (Form23) and the sales business analysis
// (Form29), run on a small shop: the month ledger per month, the composite figures of a period
// and the day and month views.
#include "tests/support/testshop.h"

#include "backoffice/statistics/logic/sales_analysis.h"
#include "backoffice/statistics/logic/stock_cost_statistics.h"

#include "common/numbers.h"
#include "common/sales_digest/sales_digest.h"
#include "platform/db/error.h"

#include <QtTest>
#include <map>

using testing::TestShop;

namespace
{

// Warehouses W1 and W2 and one that is gone (id 999); goods X (purchase price 6).
struct LedgerShop {
    // Declared before the warehouse ids because members are initialised in declaration order, and
    // w1 and w2 call into this shop.
    TestShop shop;
    qint64 w1 = shop.addWarehouse(QStringLiteral("W1"));
    qint64 w2 = shop.addWarehouse(QStringLiteral("W2"));
    LedgerShop() { shop.addGoods(QStringLiteral("X"), QStringLiteral("X"), 10, 6); }
    // Writes one month row of one warehouse. Purchases are fixed at 1 piece for 2 and the sold
    // quantity at 3, so a summed row shows how many ledger rows went into it: two rows give 2, 4
    // and 6. The sales cost isn't passed in but derived as amount minus profit, so 30 with profit
    // 9 stores 21.
    void ledger(const QString &month, qint64 ck, double sl, double zje, double xsje = 0, double xslr = 0)
    {
        shop.exec(QStringLiteral("INSERT INTO kcjs (rq, ck, sl, zje, cgsl, cgje, xssl, xsje, xscb, xslr) "
                                 "VALUES (:rq, :ck, :sl, :zje, 1, 2, 3, :xsje, :xscb, :xslr)"),
                  {{"rq", month},
                   {"ck", ck},
                   {"sl", sl},
                   {"zje", zje},
                   {"xsje", xsje},
                   {"xscb", xsje - xslr},
                   {"xslr", xslr}});
    }
    // Runs the analysis and gathers what it reports, keyed by label. A label that isn't reported
    // has no entry, and one reported twice would keep its last text. If the analysis throws, the
    // map is lost with the call.
    std::map<QString, QString> composite(const QDate &from, const QDate &to)
    {
        std::map<QString, QString> out;
        statistics::compositeAnalysis(
            shop.db(), from, to, [&](const char *label, const QString &text) { out[QLatin1String(label)] = text; });
        return out;
    }
};

// Passed in as the period instead of reading the clock, so the document dates written in the tests
// stay inside it. It is a Sunday.
const QDate Today(2026, 3, 15);

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data isn't a test: it
// fills the table for the slot of the same name, which then runs once per row. Each test that
// needs data builds its own LedgerShop, so the changes made by one don't reach the next.
class tst_StockCostAndAnalysis : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    void months_data();
    void months();
    void stockCost_data();
    void stockCost();
    void compositeSale();
    void compositeGroupRules();
    void compositeSalesFiguresEqualTheLines();
    void compositeMargin_data();
    void compositeMargin();
    void compositeFailureKeepsWhatWasRead();
    void dailyAndMonthly();
    void weekday_data();
    void weekday();
};

// The month is padded to two digits because months are stored and compared as text: without the
// zero, "2026-5" would sort after "2026-11".
void tst_StockCostAndAnalysis::months_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("text");
    QTest::newRow("one digit") << "2026"
                               << "5"
                               << "2026-05";
    QTest::newRow("two digits") << "2026"
                                << "11"
                                << "2026-11";
    QTest::newRow("already padded") << "2025"
                                    << "01"
                                    << "2025-01";
}

void tst_StockCostAndAnalysis::months()
{
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, text);
    QCOMPARE(statistics::monthText(year, month), text);
}

void tst_StockCostAndAnalysis::stockCost_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("rows");
    // With no warehouse given, a month is one row over the warehouses under a collective name.
    // April is 10 + 4 = 14 pieces for 100 + 50 = 150, with the fixed 1, 2 and 3 doubled; May has a
    // single ledger row and shows them once.
    QTest::newRow("all warehouses") << "2026-04"
                                    << "2026-05"
                                    << ""
                                    << "2026-04|所有仓库|14|150|2|4|6|0|0 / 2026-05|所有仓库|1|7|1|2|3|0|0";
    // W2 has no ledger row in May, so that month is left out instead of being shown with zeros.
    QTest::newRow("one warehouse") << "2026-04"
                                   << "2026-05"
                                   << "W2"
                                   << "2026-04|W2|4|50|1|2|3|0|0";
    QTest::newRow("one month") << "2026-05"
                               << "2026-05"
                               << ""
                               << "2026-05|所有仓库|1|7|1|2|3|0|0";
    // An empty result comes back from joinedRows as an empty string.
    QTest::newRow("no rows") << "2024-01"
                             << "2024-12"
                             << ""
                             << "";
}

void tst_StockCostAndAnalysis::stockCost()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, warehouse);
    QFETCH(QString, rows);
    LedgerShop s;
    s.ledger(QStringLiteral("2026-04"), s.w1, 10, 100);
    s.ledger(QStringLiteral("2026-04"), s.w2, 4, 50);
    s.ledger(QStringLiteral("2026-05"), s.w1, 1, 7);
    // A warehouse that no longer exists, and a month outside.
    s.ledger(QStringLiteral("2026-04"), 999, 100, 1000);
    // Lies just past the latest upper bound used, so a range open at the top would add a June row.
    s.ledger(QStringLiteral("2026-06"), s.w1, 1, 1);
    // This only builds the SQL and its parameters; the query runs in joinedRows on the next line,
    // after the ledger has been filled.
    const lists::Statement st = statistics::stockCost(from, to, warehouse);
    QCOMPARE(s.shop.joinedRows(st.sql, st.params), rows);
}

// One sale of 3 at 10, followed through to the margin: cost 3 × 7 = 21, profit 30 - 21 = 9, and 9
// of 30 is 30%. The stock value covers both warehouses.
void tst_StockCostAndAnalysis::compositeSale()
{
    LedgerShop s;
    const qint64 w = s.w1;
    const qint64 kh = s.shop.addCustomer(QStringLiteral("张三"));
    // X stocked in both warehouses at different cost prices; sold from W1 only.
    s.shop.setStock(QStringLiteral("X"), w, 20, 7);
    // The different cost price shows which stock row the sale is costed with: W2's 9 would give a
    // cost of 27, and joining both rows would count the line twice.
    s.shop.setStock(QStringLiteral("X"), s.w2, 5, 9);
    s.shop.exec(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, jbr) VALUES ('R1', :kh, :ck, "
                               "'2026-03-15', 30, 25, 1)"),
                {{"kh", kh}, {"ck", w}});
    s.shop.exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje, dzl) VALUES ('R1', 'X', 10, 3, 30, 1)"));
    // Not const, because the map is filled again for the second day and operator[] needs a mutable
    // map.
    auto f = s.composite(Today, Today);
    QCOMPARE(f["lbe14"], QStringLiteral("1"));
    QCOMPARE(f["lbe18"], QStringLiteral("3"));
    QCOMPARE(f["lbe20"], QStringLiteral("30"));
    QCOMPARE(f["lbe60"], QStringLiteral("21"));
    QCOMPARE(f["lbe62"], QStringLiteral("9"));
    QCOMPARE(f["lbe64"], QStringLiteral("30%"));
    QCOMPARE(f["lbe44"], QStringLiteral("25"));
    // Stock value at each warehouse's own cost price: 20 × 7 + 5 × 9 = 185.
    QCOMPARE(f["lbe46"], QStringLiteral("185"));
    // Customer figures: the sale's payable and paid, no payment document.
    QCOMPARE(f["lbe54"], QStringLiteral("0"));
    // Payable 30 and paid 25 come from the sale's header, which is why they differ while the line
    // amount is 30.
    QCOMPARE(f["lbe56"], QStringLiteral("30"));
    QCOMPARE(f["lbe58"], QStringLiteral("25"));
    // Another day: no sale, cost and profit empty, the margin "%" alone.
    f = s.composite(Today.addDays(1), Today.addDays(1));
    QCOMPARE(f["lbe14"], QStringLiteral("0"));
    QCOMPARE(f["lbe20"], QStringLiteral("0"));
    QCOMPARE(f["lbe60"], QString());
    QCOMPARE(f["lbe62"], QString());
    QCOMPARE(f["lbe64"], QStringLiteral("%"));
    QCOMPARE(f["lbe56"], QStringLiteral("0"));
}

// Fixes how groups of figures behave when a part of their documents is absent: some fall to 0
// although a header exists, others still count a header that has no lines.
void tst_StockCostAndAnalysis::compositeGroupRules()
{
    LedgerShop s;
    // A transfer without lines, two losses with lines, receipts without purchase returns.
    s.shop.exec(QStringLiteral("INSERT INTO kcdbd (id, dbrq) VALUES ('D1', '2026-03-15')"));
    s.shop.exec(QStringLiteral("INSERT INTO bsd (id, bsrq) VALUES ('B1', '2026-03-15'), ('B2', '2026-03-14')"));
    s.shop.exec(QStringLiteral("INSERT INTO bssp (bsid, spid, sl) VALUES ('B1', 'X', 2), ('B2', 'X', 1)"));
    // J2 has no lines. It still counts as a receipt and adds to payable and paid, while the
    // received quantity comes from J1's line alone.
    s.shop.exec(QStringLiteral("INSERT INTO jhd (id, jhrq, yfje, sfje) VALUES ('J1', '2026-03-15', 100, 60), "
                               "('J2', '2026-03-15', 50, 50)"));
    s.shop.exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, sl, zje) VALUES ('J1', 'X', 10, 100)"));
    s.shop.exec(QStringLiteral("INSERT INTO ghsfk (id, fkrq) VALUES ('F1', '2026-03-15')"));
    // The period starts a day early to take in loss B2. The map is const, so the checks use at(),
    // which throws on a label that wasn't reported instead of yielding an empty text.
    const auto f = s.composite(QDate(2026, 3, 14), Today);
    // Transfer D1 is in the period but has no lines, and the figure is 0, not 1.
    QCOMPARE(f.at("lbe26"), QStringLiteral("0"));
    QCOMPARE(f.at("lbe30"), QStringLiteral("0"));
    QCOMPARE(f.at("lbe28"), QStringLiteral("2"));
    QCOMPARE(f.at("lbe36"), QStringLiteral("3"));
    // The loss lines carry no price, so the value comes from the purchase price of X: (2 + 1) × 6
    // = 18.
    QCOMPARE(f.at("lbe38"), QStringLiteral("18"));
    QCOMPARE(f.at("lbe34"), QStringLiteral("0"));
    QCOMPARE(f.at("lbe2"), QStringLiteral("2"));
    QCOMPARE(f.at("lbe6"), QStringLiteral("10"));
    QCOMPARE(f.at("lbe10"), QStringLiteral("0"));
    QCOMPARE(f.at("lbe48"), QStringLiteral("1"));
    // Payable is 100 + 50 = 150 and paid is 60 + 50 = 110, although there is no purchase return in
    // the period.
    QCOMPARE(f.at("lbe50"), QStringLiteral("150"));
    QCOMPARE(f.at("lbe52"), QStringLiteral("110"));
    // Guards the whole set of labels: one added or dropped shows up here even if no check above
    // names it.
    QCOMPARE(f.size(), size_t(32));
}

// The retail figures and the finance part read the lines summed per goods item and warehouse;
// they give what the lines themselves give (the old statements below), packed or not, and
// after the changes that move a line's cost or profit.
void tst_StockCostAndAnalysis::compositeSalesFiguresEqualTheLines()
{
    LedgerShop s;
    // Entered in lower case here and in upper case in the stock below, so the figures match only
    // if goods ids are compared without regard to case.
    s.shop.addGoods(QStringLiteral("y"), QStringLiteral("Y"), 10, 6);
    s.shop.setStock(QStringLiteral("X"), s.w1, 20, 7);
    // Prices, quantities and discounts in this test are multiples of a quarter or a half, which
    // doubles hold exactly. Sums therefore don't depend on the order of adding, and grouped and
    // ungrouped totals can be compared strictly.
    s.shop.setStock(QStringLiteral("X"), s.w2, 5, 9.5);
    s.shop.setStock(QStringLiteral("Y"), s.w1, 8, 2.25);
    // Per day of March 2026 retail sales from W1, W2, no warehouse, and a warehouse without
    // stock rows; lines of X, Y (written in either case), a goods item without stock, NULL
    // prices, quantities and discounts, discounts, returns.
    const QVariant noWarehouse(QMetaType(QMetaType::Int));
    // A null QVariant that still has a type binds as SQL NULL, not as 0.
    const QVariant none(QMetaType(QMetaType::Double));
    // Runs on across documents and days, 7 × 4 × 3 = 84 lines in all. With three lines per
    // document and four goods, the goods shift from one document to the next, so they meet
    // different warehouses.
    int line = 0;
    for (int day = 10; day <= 16; ++day) {
        const QVariant warehouses[] = {s.w1, s.w2, noWarehouse, 999};
        for (int doc = 0; doc < 4; ++doc) {
            // Day and document number form the id: R120 is the first document of the 12th, sold
            // from W1. The changes further down pick documents by these ids.
            const QString id = QStringLiteral("R%1%2").arg(day).arg(doc);
            s.shop.exec(QStringLiteral("INSERT INTO lsxsd (id, ck, xsrq) VALUES (:id, :ck, :d)"),
                        {{"id", id}, {"ck", warehouses[doc]}, {"d", QStringLiteral("2026-03-%1").arg(day)}});
            for (int i = 0; i < 3; ++i, ++line) {
                const char *const goods[] = {"X", "y", "Y", "gone"};
                s.shop.exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje, dzl) "
                                           "VALUES (:id, :spid, :dj, :sl, :zje, :dzl)"),
                            {{"id", id},
                             {"spid", QString::fromLatin1(goods[line % 4])},
                             {"dj", line % 9 == 0 ? none : QVariant(8 + line % 5 * 0.25)},
                             {"sl", line % 11 == 0 ? none : QVariant(line % 7 == 0 ? -1 : 1 + line % 3)},
                             {"zje", line % 13 == 0 ? none : QVariant(10.5 + line % 4)},
                             {"dzl", line % 10 == 0 ? none : QVariant(line % 3 == 0 ? 0.5 : 1.0)}});
            }
        }
    }
    // The reference result, straight from the lines. Quantity and amount count lines whatever
    // their warehouse; cost and profit need a stock row, so lines without one drop out there. A
    // line with a NULL price is skipped in the profit but still counts in the cost. The text
    // 'none' marks a sum that had nothing to add.
    const auto expected = [&](const QDate &from, const QDate &to) {
        const testing::Params period{{"D1", from.toString(Qt::ISODate)}, {"D2", to.toString(Qt::ISODate)}};
        return s.shop.joinedRows(
                   QStringLiteral(
                       "SELECT ifnull(sum(l.sl), 0), ifnull(sum(l.zje), 0) FROM lsxsd d INNER JOIN lsxssp l ON "
                       "l.xsid = d.id WHERE d.xsrq BETWEEN :D1 AND :D2"),
                   period) +
               QStringLiteral(" / ") +
               s.shop.joinedRows(QStringLiteral("SELECT ifnull(round(sum(l.sl * kc.cbj), 2), 'none'), "
                                                "ifnull(round(sum((l.dj - kc.cbj) * l.sl * l.dzl), 2), 'none') "
                                                "FROM lsxsd d "
                                                "INNER JOIN lsxssp l ON l.xsid = d.id INNER JOIN kc ON kc.spid = "
                                                "l.spid AND kc.ck = d.ck WHERE d.xsrq BETWEEN :D1 AND :D2"),
                                 period);
    };
    // Checks the current state of the data over several periods; the state's name goes into the
    // failure message, since the same check runs after each step.
    const auto compare = [&](const char *state) {
        // The whole month, three days ending on the date of the first refresh, a single day, and a
        // month without sales, where cost and profit must be empty and not 0.
        const QDate periods[][2] = {{QDate(2026, 3, 1), QDate(2026, 3, 31)},
                                    {QDate(2026, 3, 12), QDate(2026, 3, 14)},
                                    {QDate(2026, 3, 13), QDate(2026, 3, 13)},
                                    {QDate(2026, 4, 1), QDate(2026, 4, 30)}};
        for (const auto &p : periods) {
            const auto f = s.composite(p[0], p[1]);
            // Brings both sides to one notation, so that a difference in trailing zeros or
            // decimals doesn't fail the test. An empty text and 'none' both become empty, which
            // keeps "no value" apart from 0.
            const auto number = [](const QString &text) {
                return text.isEmpty() || text == QLatin1String("none") ? QString()
                                                                       : QString::number(text.toDouble(), 'g', 15);
            };
            const QString actual = number(f.at("lbe18")) + QLatin1Char('|') + number(f.at("lbe20")) +
                                   QStringLiteral(" / ") + number(f.at("lbe60")) + QLatin1Char('|') +
                                   number(f.at("lbe62"));
            QString want;
            {
                const QStringList halves = expected(p[0], p[1]).split(QStringLiteral(" / "));
                QStringList parts;
                for (const QString &half : halves) {
                    QStringList values;
                    for (const QString &v : half.split(QLatin1Char('|')))
                        values << number(v);
                    parts << values.join(QLatin1Char('|'));
                }
                want = parts.join(QStringLiteral(" / "));
            }
            QVERIFY2(actual == want, qPrintable(QStringLiteral("%1, %2..%3: %4, not %5")
                                                    .arg(QLatin1String(state), p[0].toString(Qt::ISODate),
                                                         p[1].toString(Qt::ISODate), actual, want)));
        }
    };
    compare("nothing packed");
    // The 14th falls among the sales of the 10th to the 16th, so a period can span days before and
    // after it and its figures have to come from both sources without a gap or an overlap.
    shop::refreshSalesDigest(s.shop.db(), QDate(2026, 3, 14));
    compare("packed in part");
    // Later than the last sale, so no day is left over.
    shop::refreshSalesDigest(s.shop.db(), QDate(2026, 12, 31));
    compare("packed");
    // Applied one after another, each to the data the previous one left. In R120 the X line, 1
    // piece at 9 with cost 7, goes from profit 1 to 1.5 when its discount changes from 0.5 to
    // 0.75, while its cost stays 7. R140 moves to the 20th, leaving the shorter periods but not
    // March.
    const char *const changes[] = {
        "UPDATE lsxssp SET dzl = 0.75 WHERE xsid = 'R120'",
        "UPDATE lsxsd SET ck = (SELECT id FROM ckxx WHERE ckmc = 'W2') WHERE id = 'R131'",
        "UPDATE lsxsd SET xsrq = '2026-03-20' WHERE id = 'R140'",
        "UPDATE kc SET cbj = 3.5 WHERE spid = 'X'",
        "DELETE FROM lsxssp WHERE xsid = 'R150' AND spid = 'X'",
        "DELETE FROM lsxsd WHERE id = 'R111'",
        "UPDATE lsxssp SET dj = NULL WHERE xsid = 'R160'",
    };
    for (const char *change : changes) {
        s.shop.exec(QString::fromLatin1(change));
        // Compared before the refresh, to show that figures packed earlier aren't reported once
        // their lines have changed, and again after it, to show that repacking gives the same
        // result.
        compare(change);
        shop::refreshSalesDigest(s.shop.db(), QDate(2026, 12, 31));
        compare(change);
    }
    // 客户付款情况 adds the retail documents' amounts to the customer returns'; nothing without
    // a retail sale in the period, whatever the returns and payments.
    s.shop.exec(QStringLiteral("UPDATE lsxsd SET yfje = 10.25 * (rowid % 3), sfje = CASE WHEN rowid % 5 = 0 THEN NULL "
                               "ELSE 7.5 END"));
    // T2, like payment K2 below, falls in April, where there is no retail sale, so its amounts
    // must not appear in that month's figures.
    s.shop.exec(QStringLiteral("INSERT INTO xsthd (id, xsrq, yfje, sfje) VALUES ('T1', '2026-03-13', -4.5, -4), "
                               "('T2', '2026-04-02', -3, -3)"));
    s.shop.exec(QStringLiteral("INSERT INTO khfk (id, fkrq) VALUES ('K1', '2026-03-12'), ('K2', '2026-04-03')"));
    const QDate periods[][2] = {{QDate(2026, 3, 1), QDate(2026, 3, 31)},
                                {QDate(2026, 3, 13), QDate(2026, 3, 13)},
                                {QDate(2026, 4, 1), QDate(2026, 4, 30)}};
    for (const auto &p : periods) {
        const auto f = s.composite(p[0], p[1]);
        // HAVING drops the single total row when the period has no retail document, so the result
        // is then empty. total() counts NULL as 0 and gives 0 for no rows, so a missing paid
        // amount doesn't wipe out the sum.
        const QString old = s.shop.joinedRows(
            QStringLiteral("SELECT (SELECT count(*) FROM khfk WHERE fkrq BETWEEN :D1 AND :D2), "
                           "total(lsxsd.yfje) + (SELECT total(yfje) FROM xsthd WHERE xsrq BETWEEN :D1 AND :D2), "
                           "total(lsxsd.sfje) + (SELECT total(sfje) FROM xsthd WHERE xsrq BETWEEN :D1 AND :D2) "
                           "FROM lsxsd WHERE lsxsd.xsrq BETWEEN :D1 AND :D2 HAVING count(*) > 0"),
            {{"D1", p[0].toString(Qt::ISODate)}, {"D2", p[1].toString(Qt::ISODate)}});
        QStringList want;
        // An empty result stands for three zeros. The values then go through moneyText so that
        // they are compared in the form the analysis shows.
        for (const QString &v : old.isEmpty() ? QStringList{"0", "0", "0"} : old.split(QLatin1Char('|')))
            want << shop::moneyText(v.toDouble());
        QCOMPARE(QStringList({f.at("lbe54"), f.at("lbe56"), f.at("lbe58")}), want);
    }
}

// The margin is profit divided by profit plus cost, in percent with at most two decimals: 1 / (1 +
// 2) gives 33.33%.
void tst_StockCostAndAnalysis::compositeMargin_data()
{
    QTest::addColumn<QVariant>("profit");
    QTest::addColumn<QVariant>("cost");
    QTest::addColumn<QString>("text");
    // NULL sums mean nothing was sold, and the percent sign stands alone; sums that exist but are
    // zero give "0%" further down.
    QTest::newRow("no sales") << QVariant() << QVariant() << "%";
    QTest::newRow("30%") << QVariant(9.0) << QVariant(21.0) << "30%";
    // 5 + (-5) = 0 would be the divisor, so this case yields 0% without dividing.
    QTest::newRow("profit plus cost 0") << QVariant(5.0) << QVariant(-5.0) << "0%";
    QTest::newRow("given away") << QVariant(0.0) << QVariant(0.0) << "0%";
    QTest::newRow("two places") << QVariant(1.0) << QVariant(2.0) << "33.33%";
}

void tst_StockCostAndAnalysis::compositeMargin()
{
    QFETCH(QVariant, profit);
    QFETCH(QVariant, cost);
    QFETCH(QString, text);
    QCOMPARE(statistics::compositeMargin(profit, cost), text);
}

// Figures are handed over as they are read, so an error halfway leaves the earlier ones in place
// and is still passed on to the caller.
void tst_StockCostAndAnalysis::compositeFailureKeepsWhatWasRead()
{
    LedgerShop s;
    s.shop.exec(QStringLiteral("INSERT INTO lsxsd (id, xsrq) VALUES ('R1', '2026-03-15')"));
    // Makes the transfer query fail, which comes after the retail count and before the cost
    // figures.
    s.shop.exec(QStringLiteral("DROP TABLE kcdbd"));
    std::map<QString, QString> out;
    bool failed = false;
    try {
        // Called directly and not through composite(), whose map would be lost when the exception
        // leaves it.
        statistics::compositeAnalysis(s.shop.db(), Today, Today,
                                      [&](const char *l, const QString &t) { out[QLatin1String(l)] = t; });
    } catch (const db::Error &) {
        failed = true;
    }
    QVERIFY(failed);
    QCOMPARE(out["lbe14"], QStringLiteral("1"));
    // count() looks without inserting; operator[] would create the missing entry.
    QVERIFY(!out.count("lbe26"));
    QVERIFY(!out.count("lbe60"));
}

void tst_StockCostAndAnalysis::dailyAndMonthly()
{
    LedgerShop s;
    // Entered out of date order, to show that the daily view sorts by date; the April row lies
    // outside the period. The first of March has profit but no sales amount.
    s.shop.exec(QStringLiteral("INSERT INTO tempyyfx (rq, cgsl, cgje, xssl, xsje, xscb, xslr) VALUES "
                               "('2026-03-02', 1, 6, 3, 30, 21, 9), ('2026-03-01', 0, 0, 1, 0, 6, -6), "
                               "('2026-04-01', 0, 0, 1, 10, 6, 4)"));
    // The last column is the margin in percent, 9 / 30 = 30. With a sales amount of 0 the profit
    // is taken times 100 instead, so -6 gives -600.
    const lists::Statement daily = statistics::dailyAnalysis(QDate(2026, 3, 1), QDate(2026, 3, 31));
    QCOMPARE(s.shop.joinedRows(daily.sql, daily.params),
             QStringLiteral("2026-03-01|0|0|1|0|6|-6|-600 / 2026-03-02|1|6|3|30|21|9|30"));
    // The two warehouses merge into one row for March: cost 21 + 19 = 40, profit 9 + 1 = 10, and
    // the margin comes from the sums, 10 / 50 = 20, not from averaging 30 and 5.
    s.ledger(QStringLiteral("2026-03"), s.w1, 10, 100, 30, 9);
    s.ledger(QStringLiteral("2026-03"), s.w2, 4, 50, 20, 1);
    // Inside the range from 2025-01 to 2026-12, while 2027-01 is just beyond it. With sales 0 and
    // profit 5 the helper stores cost -5, and the margin shows as 500.
    s.ledger(QStringLiteral("2025-12"), s.w1, 1, 1, 0, 5);
    s.ledger(QStringLiteral("2027-01"), s.w1, 1, 1, 0, 5);
    const lists::Statement monthly =
        statistics::monthlyAnalysis(statistics::monthText(QStringLiteral("2025"), QStringLiteral("1")),
                                    statistics::monthText(QStringLiteral("2026"), QStringLiteral("12")));
    QCOMPARE(s.shop.joinedRows(monthly.sql, monthly.params),
             QStringLiteral("2025-12|1|1|1|2|3|0|-5|5|500 / 2026-03|14|150|2|4|6|50|40|10|20"));
}

void tst_StockCostAndAnalysis::weekday_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("text");
    QTest::newRow("Monday") << QDate(2026, 3, 16) << "星期一";
    // Sunday is day 7 for QDate, but its name ends in 日 and not in a numeral as the other days do.
    QTest::newRow("Sunday") << QDate(2026, 3, 15) << "星期日";
    QTest::newRow("Wednesday") << QDate(2026, 3, 18) << "星期三";
}

void tst_StockCostAndAnalysis::weekday()
{
    QFETCH(QDate, day);
    QFETCH(QString, text);
    // Set to English so that the Chinese name can't come from the default locale. The setting
    // holds for the whole process, and this is the last test to run.
    QLocale::setDefault(QLocale(QLocale::English));
    QCOMPARE(statistics::chineseWeekday(day), text);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_StockCostAndAnalysis)
#include "tst_stock_cost_and_analysis.moc"
