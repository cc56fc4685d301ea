// The profit kept per sales document (document_profit): after every write of sales lines or of a
// goods item's purchase price, by any statement or any save of both programs, it equals the
// total over the document's lines that the reports used to read; a failed save leaves it as it
// was; an upgraded shop gets it from the lines it already holds. The footers that read the sums
// kept per document (salesman sales documents, goods sales detail) equal the footers over the
// lists' own rows, for every filter, after every kind of change.
#include "backoffice/admin/logic/maintenance_save.h"
#include "backoffice/goods/logic/goods_save.h"
#include "backoffice/sales/logic/customer_account_save.h"
#include "backoffice/statistics/logic/goods_sales_statistics.h"
#include "backoffice/statistics/logic/salesman_sales_statistics.h"
#include "common/schema.h"
#include "platform/db/error.h"
#include "tests/backoffice/sales/return_fixture.h"
#include "tests/support/document_profits.h"
#include "till/logic/bill_save.h"
#include "till/logic/checkout_save.h"
#include "till/logic/return_save.h"

#include <QtTest>

using salestest::ReturnFixture;
using testing::TestShop;

namespace
{

// Reads sales profits and footers in two ways and requires equal text: from document_profit, which
// triggers keep up to date, and from the sales lines joined with the goods' purchase prices.
// Fixture turns step words into real saves of the shop and till code, while other tests run plain
// SQL scripts, and after the changes kept, listedProfits and footersOf read the figures back.
// Failing saves must leave the table as it was, and the upgrade tests rebuild an older schema by
// hand before upgrading it. Figures are rounded to six places, so the order of additions cannot
// cause a difference.
const QString Cashier = QStringLiteral("张三");
// The till steps share this number: tillReturn and the step deleteTill look for the bill that
// tillCheckout wrote, so the step till has to run before them.
const QString TillBill = QStringLiteral("XS26031510203001");

// Gives texts such as "lsxsd|LS1|10.800000": the header table, the document number and the profit
// to six places. The flag picks the source, false for the stored rows and true for the lines;
// fromLines gives the same format, so the two lists compare directly.
QStringList kept(TestShop &shop)
{
    return testing::documentProfits(shop, false);
}

QStringList fromLines(TestShop &shop)
{
    return testing::documentProfits(shop, true);
}

// The profit of a row `d` of the salesman statistics list worked out from its document's lines,
// as the list did before it read the kept profit.
QString profitFromLines()
{
    // The inner join drops lines whose goods are unknown. A NULL purchase price makes the product
    // NULL, which total() skips, and total() over no rows gives 0.0 instead of NULL. A line of 3
    // at 10 with purchase price 6 and rate 0.9 gives (10 - 6) × 3 × 0.9 = 10.8.
    const QString lines = QStringLiteral("(SELECT total((l.dj - spxx.jj) * l.sl * l.dzl) FROM %1 l "
                                         "INNER JOIN spxx ON spxx.id = l.spid WHERE l.xsid = d.id)");
    // The text refers to d.djsm and d.id, so the query using it must give the list the alias d.
    // Returns are negated here, as their lines hold positive quantities, and payments fall into
    // ELSE with 0.
    return QStringLiteral("CASE d.djsm WHEN '零售销售' THEN %1 WHEN '批发销售' THEN %2 "
                          "WHEN '商品退货' THEN -%3 ELSE 0 END")
        .arg(lines.arg(QStringLiteral("lsxssp")), lines.arg(QStringLiteral("pfxssp")),
             lines.arg(QStringLiteral("xsthsp")));
}

// "djsm|id|ml" of every document the salesman statistics list over the year, and the footer's
// sum of ml: as listed, or with ml worked out from each document's lines as the list did before
// it read the kept profit.
QStringList listedProfits(TestShop &shop, bool fromLines)
{
    // The three empty values are the customer, warehouse and handler filters, so the list holds
    // every document dated in the year.
    const lists::Statement list = statistics::salesmanDocuments(
        {QDate(2026, 1, 1), QDate(2026, 12, 31), {}, {}, {}, statistics::SalesmanSalesKind::All});
    const QString ml = fromLines ? profitFromLines() : QStringLiteral("d.ml");
    QStringList out;
    double sum = 0;
    // Both texts go in through one arg call, so a percent mark inside the first is not taken for a
    // placeholder when the second is inserted. The fixed order makes the two readings comparable
    // entry by entry.
    for (const QVariantList &r : shop.rows(
             QStringLiteral("SELECT d.djsm, d.id, %1 FROM (%2) d ORDER BY 1, 2").arg(ml, list.sql), list.params)) {
        // Adding 0.0 turns a negative zero into plain zero. A return without profit is negated to
        // -0.0, which would otherwise print as "-0.000000" and differ from the other reading.
        out << QStringLiteral("%1|%2|%3")
                   .arg(r[0].toString(), r[1].toString(),
                        QString::number(std::round(r[2].toDouble() * 1e6) / 1e6 + 0.0, 'f', 6));
        sum += r[2].toDouble();
    }
    // For the kept profit the sum of the rows is replaced by what the footer statement returns.
    // The last entry therefore compares the footer with a row-by-row addition of the profits
    // worked out from the lines.
    if (!fromLines) {
        const lists::Statement footer = lists::footerOf(list, {QStringLiteral("ml")});
        sum = shop.value(QStringLiteral("SELECT ml FROM (%1)").arg(footer.sql), footer.params).toDouble();
    }
    out << QString::number(std::round(sum * 1e6) / 1e6 + 0.0, 'f', 6);
    return out;
}

// The first row of a statement, each value to six places, joined by "|".
QString roundedRow(TestShop &shop, const QString &sql, const lists::Params &params)
{
    QStringList out;
    // A statement without rows yields an empty list from value(0) and so an empty text, while a
    // NULL column counts as 0.
    for (const QVariant &v : shop.rows(sql, params).value(0))
        out << QString::number(std::round(v.toDouble() * 1e6) / 1e6 + 0.0, 'f', 6);
    return out.join(QLatin1Char('|'));
}

// The footers of the lists over a period, "n|sums": as the windows read them (from the sums kept
// per document), and from the lists' own rows with the profit worked out from the lines. Every
// combination of the kinds and the name filters (the names given, or none).
struct Footers {
    // The two lists run in parallel: entry i of both carries the same label, so a failed
    // comparison names the list, the kind and the filter.
    QStringList kept, fromLines;
};

Footers footersOf(TestShop &shop, const QDate &from, const QDate &to, const QString &customer, const QString &warehouse,
                  const QString &handler)
{
    Footers f;
    // A list's footer as read, and the oracle: `rows` with the list in place of %1.
    const auto add = [&](const QString &label, const lists::Statement &list, const QStringList &sums,
                         const QString &rows) {
        // The footer brings its own parameters, which need not be those of the list. The
        // line-based query wraps the list unchanged and therefore uses the list's parameters.
        const lists::Statement footer = lists::footerOf(list, sums);
        f.kept << label + roundedRow(shop, footer.sql, footer.params);
        f.fromLines << label + roundedRow(shop, rows.arg(list.sql), list.params);
    };
    // The second argument puts a literal %1 back in place of %2. The result is a template whose
    // one open placeholder later takes the SQL of each list.
    const QString salesmanRows = QStringLiteral("SELECT count(*), total(d.yfje), total(d.sfje), total(%1) FROM (%2) d")
                                     .arg(profitFromLines(), QStringLiteral("%1"));
    const QString detailRows = QStringLiteral("SELECT count(*), total(sl), total(zje), total(lr) FROM (%1)");
    // Two choices for each of three filters make 8 combinations. With 4 salesman kinds and 3
    // detail kinds, one call compares 8 × 7 = 56 footers.
    const QStringList customers{QString(), customer}, warehouses{QString(), warehouse}, handlers{QString(), handler};
    for (const QString &c : customers)
        for (const QString &w : warehouses)
            for (const QString &h : handlers) {
                const QString filter = QStringLiteral("[%1,%2,%3]").arg(c, w, h);
                // Kinds are cast from plain numbers, so a kind with a higher value is not tested
                // until the bound is raised. The same holds for the detail loop below.
                for (int kind = 0; kind < 4; ++kind)
                    add(QStringLiteral("salesman kind %1 %2: ").arg(kind).arg(filter),
                        statistics::salesmanDocuments({from, to, c, w, h, statistics::SalesmanSalesKind(kind)}),
                        {QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("ml")}, salesmanRows);
                // Here the kind comes before the three names, whereas salesmanDocuments takes it
                // last.
                for (int kind = 0; kind < 3; ++kind)
                    add(QStringLiteral("detail kind %1 %2: ").arg(kind).arg(filter),
                        statistics::salesDetail({from, to, statistics::DocumentKinds(kind), c, w, h}),
                        {QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("lr")}, detailRows);
            }
    return f;
}

// Goods A (jj 6) and B (jj 2.5), no lines.
void addGoods(TestShop &shop)
{
    shop.addGoods(QStringLiteral("A"), QStringLiteral("苹果"), 10, 6);
    shop.addGoods(QStringLiteral("B"), QStringLiteral("香蕉"), 5, 2.5);
}

// Adds what the till and the goods dialog need to the return fixture, above all stock of G2. The
// steps use fixed document numbers and build on each other: a return or deletion needs the sale it
// names to have been saved before. Checks inside a step leave that step alone, so the caller has
// to ask whether the test has failed.
struct Fixture : ReturnFixture {
    Fixture() { shop.setStock(QStringLiteral("G2"), main, 20, 2); }

    // A till bill of G1 2 × 6 and G2 1 × 3 at the rate 0.9, checked out paid.
    void tillCheckout()
    {
        db::Connection &c = shop.db();
        QCOMPARE(till::writeLine(c, {TillBill, QStringLiteral("G1"), 6, QStringLiteral("2"), 1, Cashier}).message,
                 QString());
        QCOMPARE(till::writeLine(c, {TillBill, QStringLiteral("G2"), 3, QStringLiteral("1"), 0.9, Cashier}).message,
                 QString());
        // The bill comes to 2 × 6 + 1 × 3 × 0.9 = 14.7; with 20 paid, the change is 5.3. The
        // amounts passed here have to agree with the lines written above.
        QCOMPARE(till::saveCheckout(
                     c, {TillBill, Cashier, QStringLiteral("小李"), QStringLiteral("主仓库"), {}, 20, 5.3, {}})
                     .message,
                 QString());
    }

    // One G1 of the till bill taken back at the till.
    void tillReturn()
    {
        db::Connection &c = shop.db();
        // The till return names a line by its id and not by its goods, so the id of the first G1
        // line is read from the bill.
        const qint64 line =
            shop.value(QStringLiteral("SELECT min(id) FROM posxssp WHERE xsid = :b AND spid = 'G1'"), {{"b", TillBill}})
                .toLongLong();
        const QString number = QStringLiteral("XT26031510203001");
        // Picking comes first and submitting second, under the same return number. One of the two
        // pieces sold is taken back, so part of the bill's profit stays.
        QCOMPARE(till::pickReturnLine(c, {number, TillBill, line, 1, Cashier}, true).message, QString());
        QCOMPARE(
            till::submitReturn(c, {number, TillBill, Cashier, QStringLiteral("小李"), QStringLiteral("主仓库"), {}})
                .message,
            QString());
    }

    void remove(const QString &number)
    {
        // Sales, returns and till bills all go through this one call, which is given the number
        // and no kind.
        const shop::SaveResult r = sales::deleteCustomerDocument(shop.db(), number, QStringLiteral("管理员"));
        QVERIFY2(r.ok(), qPrintable(r.message));
    }

    // G1's purchase price changed in the price window.
    shop::SaveResult changePrice(const QString &jj)
    {
        // The window saves the whole price record, so the other prices are filled in along with
        // the new one. The result is handed back unchecked because one caller expects success and
        // another a failure.
        goods::PriceChange p;
        p.id = QStringLiteral("G1");
        p.spmc = QStringLiteral("矿泉水");
        p.jj = jj;
        p.jjEdited = true;
        p.sj = QStringLiteral("6");
        p.dzll = QStringLiteral("1");
        p.tj = QStringLiteral("0");
        p.hyj = QStringLiteral("0");
        return goods::savePriceChange(shop.db(), p);
    }

    // G2 edited in the goods dialog with another purchase price.
    void modifyG2(const QString &jj)
    {
        goods::GoodsEntry e;
        e.id = QStringLiteral("G2");
        // The category's name is read from the shop, so that it matches the id set as the picked
        // category.
        e.categoryName =
            shop.value(QStringLiteral("SELECT name FROM lb WHERE id = :id"), {{"id", shop.defaultCategory()}})
                .toString();
        e.pickedCategory = shop.defaultCategory();
        e.spmc = QStringLiteral("面包");
        e.dw = QStringLiteral("个");
        e.jj = jj;
        e.sj = QStringLiteral("3");
        e.pf = QStringLiteral("2.8");
        const shop::SaveResult r = goods::modifyGoods(shop.db(), e);
        QVERIFY2(r.ok(), qPrintable(r.message));
    }

    // The documents of 2026-03-15 deleted by the data maintenance. Throws db::Error.
    void deleteToday()
    {
        admin::InitRequest r;
        r.mode = admin::DateRange;
        // Both ends are the same day, which leaves the sale of the step retailEarlier, dated
        // 2026-03-10, in place with its profit.
        r.from = QDate(2026, 3, 15);
        r.to = QDate(2026, 3, 15);
        r.operatorName = QStringLiteral("管理员");
        admin::initializeData(shop.db(), r);
    }

    shop::SaveResult wholeReturn()
    {
        // The number is the one the step retail saves under, so that step has to come first.
        return sales::returnWholeSale(shop.db(), returnEntry(sales::SaleKind::Retail, QStringLiteral("24")),
                                      QStringLiteral("LS26031510203001"));
    }

    // Turns a word from the test data into the save it stands for. A misspelt word ends in QFAIL;
    // if it were passed over, a row would look tested without having done anything.
    void run(const QString &step)
    {
        if (step == QLatin1String("retail"))
            saveSale(sales::SaleKind::Retail, QStringLiteral("LS26031510203001"));
        else if (step == QLatin1String("retailEarlier"))
            saveSale(sales::SaleKind::Retail, QStringLiteral("LS26031010203001"), QDate(2026, 3, 10));
        else if (step == QLatin1String("wholesale"))
            saveSale(sales::SaleKind::Wholesale, QStringLiteral("PF26031510203001"));
        else if (step == QLatin1String("lineReturn"))
            QVERIFY(saveTypicalReturn().ok());
        else if (step == QLatin1String("wholesaleLineReturn")) {
            // The returned line is 1 × 5.5, and the entry below has to state the same amount of
            // 5.5.
            addReturnLine(sales::SaleKind::Wholesale, QStringLiteral("G1"), 1, 5.5);
            QVERIFY(
                sales::saveLineReturn(shop.db(), returnEntry(sales::SaleKind::Wholesale, QStringLiteral("5.5"))).ok());
        } else if (step == QLatin1String("wholeReturn"))
            QVERIFY(wholeReturn().ok());
        else if (step == QLatin1String("till"))
            tillCheckout();
        else if (step == QLatin1String("tillReturn"))
            tillReturn();
        else if (step == QLatin1String("deleteRetail"))
            remove(QStringLiteral("LS26031510203001"));
        else if (step == QLatin1String("deleteWholesale"))
            remove(QStringLiteral("PF26031510203001"));
        else if (step == QLatin1String("deleteReturn"))
            remove(retailReturn);
        else if (step == QLatin1String("deleteTill"))
            remove(TillBill);
        else if (step == QLatin1String("price"))
            QVERIFY(changePrice(QStringLiteral("4.5")).ok());
        else if (step == QLatin1String("goodsEdited"))
            modifyG2(QStringLiteral("1.2"));
        else if (step == QLatin1String("deleteToday"))
            deleteToday();
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
};

} // namespace

// Each test function call builds a shop of its own, so the data rows do not depend on one another
// or on their order.
class tst_DocumentProfit : public QObject
{
    Q_OBJECT
  private slots:
    void followsTheLinesAndPrices_data();
    void followsTheLinesAndPrices();
    void keptByEverySave_data();
    void keptByEverySave();
    void aFailedSaveLeavesThemAsTheyWere_data();
    void aFailedSaveLeavesThemAsTheyWere();
    void madeOnUpgradeFromTheLines();
    void footersEqualTheLines_data();
    void footersEqualTheLines();
    void sumsMadeOnUpgradeFromTheLinesAndHeaders();
};

// Statements on the line tables and the goods, each compared with the total over the lines.
void tst_DocumentProfit::followsTheLinesAndPrices_data()
{
    QTest::addColumn<QString>("script");
    // Expected entries have to be written in the order in which they are read back, by header
    // table and then by number.
    QTest::addColumn<QStringList>("profits");
    // With A bought at 6 and B at 2.5, this line earns (10 - 6) × 3 × 0.9 = 10.8 and the next one
    // (5 - 2.5) × 2 = 5. Together they give the 15.8 that recurs in the tests below.
    const QString lsA = QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje, dzl) VALUES ('LS1', 'A', 10, 3, "
                                       "27, 0.9);");
    const QString lsB = QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje, dzl) VALUES ('LS1', 'B', 5, 2, "
                                       "10, 1);");
    QTest::newRow("sale line with a discount rate: (10 - 6) × 3 × 0.9")
        << lsA << QStringList{QStringLiteral("lsxsd|LS1|10.800000")};
    QTest::newRow("two identical lines both count") << lsA + lsA << QStringList{QStringLiteral("lsxsd|LS1|21.600000")};
    QTest::newRow("wholesale line")
        << QStringLiteral("INSERT INTO pfxssp (xsid, spid, dj, sl, zje, dzl) VALUES ('PF1', 'B', 5, 4, 20, 1);")
        << QStringList{QStringLiteral("pfxsd|PF1|10.000000")};
    // The kept value stays positive, (10 - 6) × 2 = 8. The minus sign of a return is applied by
    // the list that reads it.
    QTest::newRow("return line, kept as its lines give it")
        << QStringLiteral("INSERT INTO xsthsp (xsid, spid, dj, sl, zje, dzl) VALUES ('XT1', 'A', 10, 2, 20, 1);")
        << QStringList{QStringLiteral("xsthd|XT1|8.000000")};
    // LS1 is used as a number in two tables. The stored row is found by kind and number together,
    // so the two profits must not be added up.
    QTest::newRow("one kind's number apart from another's")
        << lsA + QStringLiteral("INSERT INTO xsthsp (xsid, spid, dj, sl, zje, dzl) VALUES ('LS1', 'B', 5, 1, 5, 1);")
        << QStringList{QStringLiteral("lsxsd|LS1|10.800000"), QStringLiteral("xsthd|LS1|2.500000")};
    QTest::newRow("one line deleted") << lsA + lsB + QStringLiteral("DELETE FROM lsxssp WHERE spid = 'A';")
                                      << QStringList{QStringLiteral("lsxsd|LS1|5.000000")};
    // A document that has lost its last line must vanish from the table; a row left with 0 would
    // fail against the empty list.
    QTest::newRow("every line deleted: no row") << lsA + QStringLiteral("DELETE FROM lsxssp;") << QStringList{};
    // The profit becomes (8 - 6) × 5 × 1 = 10. The amount zje stays at 27, which shows that the
    // profit follows price, quantity and rate.
    QTest::newRow("line edited") << lsA + QStringLiteral("UPDATE lsxssp SET sl = 5, dj = 8, dzl = 1;")
                                 << QStringList{QStringLiteral("lsxsd|LS1|10.000000")};
    // One statement changes two documents: the old one has to lose the 5 and the new one has to
    // get a row of its own.
    QTest::newRow("line moved to another document")
        << lsA + lsB + QStringLiteral("UPDATE lsxssp SET xsid = 'LS2' WHERE spid = 'B';")
        << QStringList{QStringLiteral("lsxsd|LS1|10.800000"), QStringLiteral("lsxsd|LS2|5.000000")};
    // A price change reaches back to lines already sold: (10 - 7) × 3 × 0.9 = 8.1, and with the 5
    // of B this makes 13.1.
    QTest::newRow("purchase price changed after the sale")
        << lsA + lsB + QStringLiteral("UPDATE spxx SET jj = 7 WHERE id = 'A';")
        << QStringList{QStringLiteral("lsxsd|LS1|13.100000")};
    QTest::newRow("no purchase price: the line adds nothing")
        << lsA + lsB + QStringLiteral("UPDATE spxx SET jj = NULL WHERE id = 'B';")
        << QStringList{QStringLiteral("lsxsd|LS1|10.800000")};
    // The lines keep the code A, which no goods item has any longer, so the 10.8 drops out and the
    // 5 of B remains.
    QTest::newRow("goods code changed: its lines meet no goods")
        << lsA + lsB + QStringLiteral("UPDATE spxx SET id = 'A9' WHERE id = 'A';")
        << QStringList{QStringLiteral("lsxsd|LS1|5.000000")};
    // Adding goods must also look for earlier lines with that code: (4 - 1) × 2 = 6 appears
    // although no line changed after the insert.
    QTest::newRow("line of unknown goods, the goods added later")
        << QStringLiteral("INSERT INTO pfxssp (xsid, spid, dj, sl, zje, dzl) VALUES ('PF1', 'C', 4, 2, 8, 1);"
                          "INSERT INTO spxx (id, spmc, jj) VALUES ('C', '梨', 1);")
        << QStringList{QStringLiteral("pfxsd|PF1|6.000000")};
    QTest::newRow("line of unknown goods alone: no row")
        << QStringLiteral("INSERT INTO pfxssp (xsid, spid, dj, sl, zje, dzl) VALUES ('PF1', 'C', 4, 2, 8, 1);")
        << QStringList{};
    QTest::newRow("goods deleted") << lsA + lsB + QStringLiteral("DELETE FROM spxx WHERE id = 'B';")
                                   << QStringList{QStringLiteral("lsxsd|LS1|10.800000")};
    // LS1 and ls1 fall together as 10.8 + 5 = 15.8, shown under the spelling written first.
    QTest::newRow("a number written in another case is the same document")
        << lsA + QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje, dzl) VALUES ('ls1', 'B', 5, 2, 10, 1);")
        << QStringList{QStringLiteral("lsxsd|LS1|15.800000")};
}

void tst_DocumentProfit::followsTheLinesAndPrices()
{
    QFETCH(QString, script);
    QFETCH(QStringList, profits);
    TestShop shop;
    addGoods(shop);
    shop.db().execScript(script);
    // Both readings are held against a figure worked out by hand, so an error common to the two
    // cannot pass as agreement.
    QCOMPARE(kept(shop), profits);
    QCOMPARE(fromLines(shop), profits);
}

void tst_DocumentProfit::keptByEverySave_data()
{
    QTest::addColumn<QStringList>("steps");
    // Steps are separated by single spaces and run from left to right; the words are those that
    // Fixture::run knows.
    const auto steps = [](const char *text) { return QString::fromLatin1(text).split(QLatin1Char(' ')); };
    QTest::newRow("retail sale, its line return, both deleted") << steps("retail lineReturn deleteReturn deleteRetail");
    QTest::newRow("retail sale returned whole, the return deleted") << steps("retail wholeReturn deleteReturn");
    QTest::newRow("wholesale and retail sales on two days, one deleted")
        << steps("wholesale retailEarlier deleteWholesale");
    QTest::newRow("wholesale sale and a wholesale line return") << steps("wholesale wholesaleLineReturn");
    QTest::newRow("till bill with a discount rate, its return at the till, the bill deleted")
        << steps("till tillReturn deleteTill");
    QTest::newRow("purchase prices changed after the sales")
        << steps("retail wholesale till lineReturn price goodsEdited");
    QTest::newRow("a day's documents deleted by the maintenance")
        << steps("retailEarlier retail wholesale lineReturn deleteToday");
}

void tst_DocumentProfit::keptByEverySave()
{
    QFETCH(QStringList, steps);
    Fixture f;
    for (const QString &step : std::as_const(steps)) {
        f.run(step);
        // A failed check inside run returns from run alone. Without this test the loop would go on
        // comparing a shop in which the step was half done.
        if (QTest::currentTestFailed())
            return;
        // The comparison is made after every step, so an error that a later deletion would wipe
        // out is still seen.
        QCOMPARE(kept(f.shop), fromLines(f.shop));
        QCOMPARE(listedProfits(f.shop, false), listedProfits(f.shop, true));
        // The names are taken from rows the shop holds, so that the filters meet real customers
        // and employees; the year covers the sales of both days.
        const Footers footers =
            footersOf(f.shop, QDate(2026, 1, 1), QDate(2026, 12, 31),
                      f.shop.value(QStringLiteral("SELECT min(khmc) FROM khxx")).toString(), QStringLiteral("主仓库"),
                      f.shop.value(QStringLiteral("SELECT min(ygmc) FROM ygxx")).toString());
        QCOMPARE(footers.kept, footers.fromLines);
    }
}

// A save that fails after writing its lines leaves the profits as they were.
void tst_DocumentProfit::aFailedSaveLeavesThemAsTheyWere_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("failOn");
    // The literals become QString when they are streamed, which is the type declared for these
    // columns. Each failing statement is one that the save reaches while other writes of the same
    // save can already have changed the profits.
    QTest::newRow("retail sale") << "wholesale"
                                 << "retail"
                                 << "INSERT ON rz";
    QTest::newRow("line return") << "retail"
                                 << "lineReturn"
                                 << "INSERT ON rz";
    QTest::newRow("whole return") << "retail"
                                  << "wholeReturn"
                                  << "DELETE ON lsxsd";
    QTest::newRow("till checkout") << "retail"
                                   << "till"
                                   << "INSERT ON xjyh";
    QTest::newRow("deletion") << "retail lineReturn"
                              << "deleteRetail"
                              << "DELETE ON lsxsd";
    QTest::newRow("price change") << "retail wholesale"
                                  << "price"
                                  << "UPDATE ON spxx";
    QTest::newRow("maintenance") << "retail lineReturn"
                                 << "deleteToday"
                                 << "DELETE ON xsthd";
}

void tst_DocumentProfit::aFailedSaveLeavesThemAsTheyWere()
{
    QFETCH(QString, before);
    QFETCH(QString, step);
    QFETCH(QString, failOn);
    Fixture f;
    for (const QString &done : before.split(QLatin1Char(' ')))
        f.run(done);
    const QStringList profits = kept(f.shop);
    // Without a profit to lose, the comparisons at the end would hold whatever the failed save had
    // done.
    QVERIFY(!profits.isEmpty());
    // The dump keeps the table's rows beyond the rounded profit, so a change in one of the other
    // sums is noticed as well.
    const QStringList sums = f.shop.dump(QStringLiteral("document_profit"));
    // The failure is switched on after the preparing steps, which have to succeed.
    f.shop.failOn(failOn);
    // The steps are written out here because those of run treat a failure as an error of the test.
    // The till line itself must be saved; 2 × 6 = 12 with 20 paid gives 8 change, and the checkout
    // is what has to fail.
    if (step == QLatin1String("till")) {
        QCOMPARE(
            till::writeLine(f.shop.db(), {TillBill, QStringLiteral("G1"), 6, QStringLiteral("2"), 1, Cashier}).message,
            QString());
        QVERIFY(!till::saveCheckout(
                     f.shop.db(), {TillBill, Cashier, QStringLiteral("小李"), QStringLiteral("主仓库"), {}, 20, 8, {}})
                     .ok());
    } else if (step == QLatin1String("retail")) {
        // The one line of 3 × 6 matches the 18 stated as paid and payable, so the amounts give the
        // save no reason of their own to fail.
        f.addLine(sales::SaleKind::Retail, QStringLiteral("G1"), 3, 6);
        sales::SaleEntry e = f.entry(sales::SaleKind::Retail, QStringLiteral("18"));
        e.payable = QStringLiteral("18");
        QCOMPARE(int(sales::saveSale(f.shop.db(), e).status), int(shop::SaveResult::Status::Failed));
    } else if (step == QLatin1String("lineReturn")) {
        QCOMPARE(int(f.saveTypicalReturn().status), int(shop::SaveResult::Status::Failed));
    } else if (step == QLatin1String("wholeReturn")) {
        QCOMPARE(int(f.wholeReturn().status), int(shop::SaveResult::Status::Failed));
    } else if (step == QLatin1String("deleteRetail")) {
        QVERIFY(
            !sales::deleteCustomerDocument(f.shop.db(), QStringLiteral("LS26031510203001"), QStringLiteral("管理员"))
                 .ok());
    } else if (step == QLatin1String("price")) {
        QVERIFY(!f.changePrice(QStringLiteral("1")).ok());
    } else {
        // Any step without a branch above ends up here, so a new data row needs its own branch
        // unless it is the maintenance, which reports failure by an exception and not by a result.
        QVERIFY_THROWS_EXCEPTION(db::Error, f.deleteToday());
    }
    f.shop.stopFailing();
    QCOMPARE(kept(f.shop), profits);
    QCOMPARE(fromLines(f.shop), profits);
    QCOMPARE(f.shop.dump(QStringLiteral("document_profit")), sums);
}

// A shop of the version before: the lines it holds give the profits, and the triggers keep
// them from then on.
void tst_DocumentProfit::madeOnUpgradeFromTheLines()
{
    TestShop shop;
    addGoods(shop);
    // The triggers are removed before the table. They sit on other tables, and one left behind
    // would still write to document_profit and make the inserts below fail. The escape is needed
    // because an underscore matches any character in LIKE.
    for (const QVariantList &trigger : shop.rows(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'document!_profit!_%' ESCAPE '!'")))
        shop.db().execScript(QStringLiteral("DROP TRIGGER ") + trigger[0].toString());
    shop.exec(QStringLiteral("DROP TABLE document_profit"));
    QCOMPARE(shop.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE 'document!_profit%' "
                                       "ESCAPE '!'"))
                 .toInt(),
             0);
    // The lines go in while nothing keeps the profits. LS2 has unknown goods alone and one return
    // line has no number, so neither may get a row. The version is set last and tells the upgrade
    // where to begin.
    shop.db().execScript(QStringLiteral(
        "INSERT INTO lsxssp (xsid, spid, dj, sl, zje, dzl) VALUES ('LS1', 'A', 10, 3, 27, 0.9), "
        "('LS1', 'B', 5, 2, 10, 1), ('LS2', 'C', 1, 1, 1, 1);"
        "INSERT INTO pfxssp (xsid, spid, dj, sl, zje, dzl) VALUES ('PF1', 'B', 5, 4, 20, 1);"
        "INSERT INTO xsthsp (xsid, spid, dj, sl, zje, dzl) VALUES ('XT1', 'A', 10, 2, 20, 1), (NULL, 'A', 1, 1, 1, 1);"
        "PRAGMA user_version = 15;"));
    QVERIFY(shop::upgradeShopDatabase(shop.db()).isEmpty());
    QCOMPARE(shop.value(QStringLiteral("PRAGMA user_version")).toInt(), shop::schemaVersion());
    const QStringList profits{QStringLiteral("lsxsd|LS1|15.800000"), QStringLiteral("pfxsd|PF1|10.000000"),
                              QStringLiteral("xsthd|XT1|8.000000")};
    QCOMPARE(kept(shop), profits);
    QCOMPARE(fromLines(shop), profits);
    // This line adds (8 - 6) × 1 × 0.5 = 1 to the 10 of PF1. The 11 can come about only if the
    // upgrade also created the triggers.
    shop.exec(QStringLiteral("INSERT INTO pfxssp (xsid, spid, dj, sl, zje, dzl) VALUES ('PF1', 'A', 8, 1, 8, 0.5)"));
    QCOMPARE(kept(shop).value(1), QStringLiteral("pfxsd|PF1|11.000000"));
    QCOMPARE(kept(shop), fromLines(shop));
}

// Documents of every kind by two handlers, warehouses and customers over March, and the changes
// that move their footers; each footer over every filter equals the one over the lists' rows.
void tst_DocumentProfit::footersEqualTheLines_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("as written") << QString();
    QTest::newRow("line added") << QStringLiteral(
        "INSERT INTO lsxssp (xsid, spid, dj, sl, zje, dzl) VALUES ('LS1', 'B', 6, 1, 6, 1);");
    QTest::newRow("line deleted") << QStringLiteral("DELETE FROM lsxssp WHERE xsid = 'LS1' AND spid = 'B';");
    QTest::newRow("line edited") << QStringLiteral("UPDATE pfxssp SET sl = 7, dj = 4, zje = 28 WHERE spid = 'B';");
    // The profit stays the same here, but the sum of the line amounts changes, so the kept sums
    // must follow zje as well.
    QTest::newRow("line amount edited alone") << QStringLiteral("UPDATE lsxssp SET zje = 25 WHERE spid = 'A';");
    // LS3 has a header and no lines so far; the move gives it its first one, in another warehouse
    // than LS1.
    QTest::newRow("line moved to another document")
        << QStringLiteral("UPDATE lsxssp SET xsid = 'LS3' WHERE xsid = 'LS1' AND spid = 'A';");
    QTest::newRow("handler, warehouse and customer of a sale changed")
        << QStringLiteral("UPDATE lsxsd SET jbr = :e2, ck = :w2, kh = :k2 WHERE id = 'LS1';");
    QTest::newRow("a return's date moved out of the period")
        << QStringLiteral("UPDATE xsthd SET xsrq = '2026-02-28' WHERE id = 'XT1';");
    // XT1 lies in March already, on the 12th. The period it enters is the single day of the 15th,
    // which the test reads as its second footer set.
    QTest::newRow("a return's date moved into the period")
        << QStringLiteral("UPDATE xsthd SET xsrq = '2026-03-15' WHERE id = 'XT1';");
    // The lines stay behind under LS2 without a header, while LS7 is a header without lines.
    QTest::newRow("header renumbered, its lines left")
        << QStringLiteral("UPDATE lsxsd SET id = 'LS7' WHERE id = 'LS2';");
    QTest::newRow("header and lines renumbered")
        << QStringLiteral("UPDATE lsxsd SET id = 'LS7' WHERE id = 'LS2'; UPDATE lsxssp SET xsid = 'LS7' WHERE xsid = "
                          "'LS2';");
    QTest::newRow("header deleted") << QStringLiteral("DELETE FROM pfxsd WHERE id = 'PF1';");
    // A line for LS9 is in the base data without a header. The header written here has to pick up
    // its (9 - 2.5) × 1 = 6.5.
    QTest::newRow("header written after its lines")
        << QStringLiteral("INSERT INTO lsxsd (id, xsrq, jbr, ck, kh, yfje, sfje) VALUES ('LS9', '2026-03-15', :e1, "
                          ":w1, :k1, 9, 9);");
    QTest::newRow("purchase price changed") << QStringLiteral("UPDATE spxx SET jj = 7.25 WHERE id = 'A';");
    QTest::newRow("purchase price removed") << QStringLiteral("UPDATE spxx SET jj = NULL WHERE id = 'B';");
    QTest::newRow("goods deleted") << QStringLiteral("DELETE FROM spxx WHERE id = 'A';");
    QTest::newRow("goods renumbered") << QStringLiteral("UPDATE spxx SET id = 'A9' WHERE id = 'A';");
    // PF1 holds a line of X from the start, which begins to count once the goods exist.
    QTest::newRow("unknown goods added") << QStringLiteral("INSERT INTO spxx (id, spmc, jj) VALUES ('X', '梨', 1);");
    // Two employees then share one name, so a filter by that name has to take in the documents of
    // both.
    QTest::newRow("handler renamed to the other's name")
        << QStringLiteral("UPDATE ygxx SET ygmc = '王五' WHERE id = :e2;");
    QTest::newRow("customer deleted") << QStringLiteral("DELETE FROM khxx WHERE id = :k2;");
    QTest::newRow("every line of a sale deleted") << QStringLiteral("DELETE FROM lsxssp WHERE xsid = 'LS1';");
}

void tst_DocumentProfit::footersEqualTheLines()
{
    QFETCH(QString, change);
    TestShop shop;
    addGoods(shop);
    shop.addGoods(QStringLiteral("C"), QStringLiteral("葡萄"), 4, 0);
    shop.exec(QStringLiteral("UPDATE spxx SET jj = NULL WHERE id = 'C'"));
    // Names and ids are matched by position, so the two lists must be kept in the same order.
    const QStringList names{QStringLiteral("e1"), QStringLiteral("e2"), QStringLiteral("w1"),
                            QStringLiteral("w2"), QStringLiteral("k1"), QStringLiteral("k2")};
    const QList<qint64> ids{shop.addEmployee(QStringLiteral("王五")),  shop.addEmployee(QStringLiteral("赵六")),
                            shop.addWarehouse(QStringLiteral("东库")), shop.addWarehouse(QStringLiteral("西库")),
                            shop.addCustomer(QStringLiteral("甲")),    shop.addCustomer(QStringLiteral("乙"))};
    // A script with the keys above in place of :e1 … :k2.
    const auto withKeys = [&](QString script) {
        // The keys are put in as text because the script runs without bound parameters. No name is
        // the beginning of another, so the replacements cannot spoil each other.
        for (int i = 0; i < names.size(); ++i)
            script.replace(QLatin1Char(':') + names[i], QString::number(ids[i]));
        return script;
    };
    // The rows sit on the edges: LS1 and LS3 on the first and last day of March, LS5 and XT2 just
    // outside it. LS3 has no lines, LS4 names a customer that is not in the shop, one line writes
    // ls2 in small letters, and LS9 has a line but no header. FK1 is a payment, which has no goods
    // at all.
    shop.db().execScript(withKeys(QStringLiteral(
        "INSERT INTO lsxsd (id, xsrq, jbr, ck, kh, yfje, sfje) VALUES "
        "('LS1', '2026-03-01', :e1, :w1, :k1, 37, 30), ('LS2', '2026-03-15', :e2, :w2, :k2, 28, 28), "
        "('LS3', '2026-03-31', :e1, :w2, :k1, 5, 5), ('LS4', '2026-03-20', :e1, :w1, 999, 10, 10), "
        "('LS5', '2026-04-01', :e1, :w1, :k1, 6, 6);"
        "INSERT INTO lsxssp (xsid, spid, dj, sl, zje, dzl) VALUES ('LS1', 'A', 10, 3, 27, 0.9), "
        "('LS1', 'B', 5, 2, 10, 1), ('LS2', 'A', 8, 1, 8, 1), ('ls2', 'A', 8, 1, 8, 1), ('LS2', 'C', 4, 3, 12, 1), "
        "('LS4', 'A', 10, 1, 10, 1), ('LS5', 'A', 6, 1, 6, 1), ('LS9', 'B', 9, 1, 9, 1);"
        "INSERT INTO pfxsd (id, xsrq, jbr, ck, kh, yfje, sfje) VALUES ('PF1', '2026-03-10', :e2, :w1, :k2, 41, 30);"
        "INSERT INTO pfxssp (xsid, spid, dj, sl, zje, dzl) VALUES ('PF1', 'B', 5, 4, 20, 1), "
        "('PF1', 'X', 1, 1, 1, 1), ('PF1', 'A', 7.3, 2.5, 18.25, 1);"
        "INSERT INTO xsthd (id, xsrq, jbr, ck, kh, yfje, sfje) VALUES ('XT1', '2026-03-12', :e2, :w1, :k1, 20, 20), "
        "('XT2', '2026-02-27', :e1, :w2, :k2, 3, 3);"
        "INSERT INTO xsthsp (xsid, spid, dj, sl, zje, dzl) VALUES ('XT1', 'A', 10, 2, 20, 1), "
        "('XT2', 'B', 3, 1, 3, 1);"
        "INSERT INTO khfk (id, fkrq, jbr, kh, fkje) VALUES ('FK1', '2026-03-05', :e1, :k1, 15);")));
    shop.db().execScript(withKeys(change));
    const QDate from(2026, 3, 1), to(2026, 3, 31);
    const Footers month =
        footersOf(shop, from, to, QStringLiteral("甲"), QStringLiteral("东库"), QStringLiteral("王五"));
    QCOMPARE(month.kept, month.fromLines);
    // If a search found nothing, both lists would hold zeros and agree. The first entry, without
    // filters, must therefore show something.
    QVERIFY2(month.kept.first() != QLatin1String("salesman kind 0 [,,]: 0.000000|0.000000|0.000000|0.000000"),
             qPrintable(month.kept.first()));
    // LS2 is dated on this day and belongs to these names, so the narrow period also has a
    // document that passes all three filters.
    const Footers day = footersOf(shop, QDate(2026, 3, 15), QDate(2026, 3, 15), QStringLiteral("乙"),
                                  QStringLiteral("西库"), QStringLiteral("赵六"));
    QCOMPARE(day.kept, day.fromLines);
}

// A shop of version 18 kept the profit alone: the upgrade makes the table again with the line sums
// and the header's date and keys, and its triggers keep them from then on; the retail sales' date
// index gets the warehouse and handler.
void tst_DocumentProfit::sumsMadeOnUpgradeFromTheLinesAndHeaders()
{
    TestShop shop;
    addGoods(shop);
    const qint64 employee = shop.addEmployee(QStringLiteral("王五"));
    const qint64 customer = shop.addCustomer(QStringLiteral("甲"));
    const qint64 warehouse = shop.defaultWarehouse();
    const QString columns = QStringLiteral(
        "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master WHERE name LIKE 'document!_profit%' "
        "ESCAPE '!' ORDER BY name)");
    // The names of the table and its triggers are noted from a new shop before anything is
    // removed, as the measure for the upgraded one.
    const QString fresh = shop.value(columns).toString();
    const QString dateIndex = QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'idx_lsxsd_xsrq'");
    const QString freshDateIndex = shop.value(dateIndex).toString();
    shop.exec(QStringLiteral("DROP INDEX idx_lsxsd_xsrq"));
    // The old index has the same name as the new one but other columns, so the upgrade must
    // replace it and cannot stop at finding the name in place.
    shop.exec(QStringLiteral("CREATE INDEX idx_lsxsd_xsrq ON lsxsd (xsrq, id, yfje, sfje, yhje, kh)"));
    for (const QVariantList &trigger : shop.rows(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'document!_profit!_%' ESCAPE '!'")))
        shop.db().execScript(QStringLiteral("DROP TRIGGER ") + trigger[0].toString());
    shop.exec(QStringLiteral("DROP TABLE document_profit"));
    shop.exec(QStringLiteral("CREATE TABLE document_profit (kind TEXT NOT NULL COLLATE NOCASE, id TEXT NOT NULL "
                             "COLLATE NOCASE, profit REAL NOT NULL DEFAULT 0, PRIMARY KEY (kind, id))"));
    // This leftover trigger writes a profit of 0 for each retail line. After the inserts below LS1
    // stands at 0, so the 15.8 expected later shows that the upgrade worked the profit out again
    // and did not carry the old value over.
    shop.exec(QStringLiteral("CREATE TRIGGER document_profit_lsxssp_insert AFTER INSERT ON lsxssp BEGIN "
                             "INSERT OR REPLACE INTO document_profit (kind, id, profit) VALUES ('lsxsd', new.xsid, 0); "
                             "END"));
    shop.exec(QStringLiteral("INSERT INTO lsxsd (id, xsrq, jbr, ck, kh, yfje, sfje) VALUES ('LS1', '2026-03-01', :e, "
                             ":w, :k, 37, 30)"),
              {{"e", employee}, {"w", warehouse}, {"k", customer}});
    shop.db().execScript(
        QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje, dzl) VALUES ('LS1', 'A', 10, 3, 27, 0.9), "
                       "('LS1', 'B', 5, 2, 10, 1);"
                       "INSERT INTO xsthsp (xsid, spid, dj, sl, zje, dzl) VALUES ('XT1', 'A', 10, 2, 20, 1);"
                       "PRAGMA user_version = 18;"));
    QVERIFY(shop::upgradeShopDatabase(shop.db()).isEmpty());
    QCOMPARE(shop.value(QStringLiteral("PRAGMA user_version")).toInt(), shop::schemaVersion());
    QCOMPARE(shop.value(columns).toString(), fresh);
    QCOMPARE(shop.value(dateIndex).toString(), freshDateIndex);
    // The comparison of the three keys gives 1 when all match and NULL when the header is missing,
    // which is read back as "-".
    const QString rows = QStringLiteral("SELECT kind, id, round(profit, 6), xsrq, jbr = :e AND ck = :w AND kh = :k, "
                                        "lines, sl, zje, round(lr, 6) FROM document_profit ORDER BY kind, id");
    const testing::Params keys{{"e", employee}, {"w", warehouse}, {"k", customer}};
    // LS1 has two values: profit is 10.8 + 5 = 15.8 with the discount rate, lr is the amount less
    // the purchase cost, (27 - 18) + (10 - 5) = 14. XT1 has lines but no header yet, so its date
    // and keys are empty while its sums are there.
    QCOMPARE(shop.joinedRows(rows, keys),
             QStringLiteral("lsxsd|LS1|15.8|2026-03-01|1|2|5|37|14 / xsthd|XT1|8|-|-|1|2|20|8"));
    // Writing the header now has to fill in the date and keys of XT1 and leave its sums alone.
    shop.exec(QStringLiteral("INSERT INTO xsthd (id, xsrq, jbr, ck, kh, yfje, sfje) VALUES ('XT1', '2026-03-02', :e, "
                             ":w, :k, 20, 20)"),
              keys);
    // One more A at 8 adds 2 to both profit and lr, 8 to the amount and 1 each to the quantity and
    // the line count.
    shop.exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje, dzl) VALUES ('LS1', 'A', 8, 1, 8, 1)"));
    QCOMPARE(shop.joinedRows(rows, keys),
             QStringLiteral("lsxsd|LS1|17.8|2026-03-01|1|3|6|45|16 / xsthd|XT1|8|2026-03-02|1|1|2|20|8"));
}

// The tests use no widgets, so they run without a GUI application.
QTEST_GUILESS_MAIN(tst_DocumentProfit)
#include "tst_document_profit.moc"
