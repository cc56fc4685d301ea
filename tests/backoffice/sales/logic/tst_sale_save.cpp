// The retail and wholesale sale saves, by their effect on the tables: stock per warehouse and in
// total, the month ledger, statistics, day totals, cash journal and account, counters and log;
// and what a refusal or a failure at any step leaves behind: nothing.
#include "tests/backoffice/sales/sale_fixture.h"

#include "common/docno.h"
#include "platform/db/transaction.h"

#include <QtTest>

using sales::SaleKind;
using salestest::SaleFixture;

// QtTest runs the private slots in declaration order, and each test builds its own SaleFixture, so
// no test depends on rows another one left. Most tests follow one path: addLine puts working lines
// into tmp and reserves their stock, entry describes the window's fields, saveSale books them, and
// plain queries then read the tables back. The expected figures are worked out by hand from the
// fixture's opening state, 10 pieces of G1 at cost 4 and 100 in cash. The last test calls bookSale
// directly, inside a transaction of its own.
class tst_SaleSave : public QObject
{
    Q_OBJECT
  private slots:
    void retailSaleWithADiscount();
    // A slot ending in _data fills the table for the slot of the same name, which then runs once
    // per row; renaming one without the other breaks the link.
    void retailDiscountAndCash_data();
    void retailDiscountAndCash();
    void wholesaleSaleOnCredit();
    void totalsAsEachWindowShowsThem_data();
    void totalsAsEachWindowShowsThem();
    void oneGoodsItemOnTwoLines();
    void ledgerRowOfAnotherMonthAndWarehouse();
    void aTakenNumberIsDrawnAgain();
    void everyWorkingLineOfTheNumberGoes();
    void refusals_data();
    void refusals();
    void failureAtEveryStep_data();
    void failureAtEveryStep();
    void bookingWithoutHandlerOrLedgerSales();
};

// G1 3 × 6 (jj 4) and G2 2 × 3 (jj 2), 24 receivable, 20 received with 优惠处理. G2 has no stock
// row in the warehouse: it gets one, below zero.
void tst_SaleSave::retailSaleWithADiscount()
{
    SaleFixture f;
    // The day row exists before the sale so that the test can tell adding from overwriting. Its
    // purchase figures, 2 and 8, must come out unchanged.
    f.shop.exec(QStringLiteral("INSERT INTO tempyyfx (rq, xssl, xsje, xscb, xslr, cgsl, cgje) "
                               "VALUES ('2026-03-15', 1, 10, 5, 5, 2, 8)"));
    f.addLine(SaleKind::Retail, QStringLiteral("G1"), 3, 6);
    f.addLine(SaleKind::Retail, QStringLiteral("G2"), 2, 3);
    QCOMPARE(f.total(QStringLiteral("G1")), 7.0); // 10 in stock, 3 reserved by the line
    // Nothing is in stock for G2, so reserving 2 takes the total below zero; a line is not stopped
    // by missing stock.
    QCOMPARE(f.total(QStringLiteral("G2")), -2.0);

    const shop::SaveResult saved =
        sales::saveSale(f.shop.db(), f.entry(SaleKind::Retail, QStringLiteral("20"), stock::Shortfall::Discount));
    QVERIFY2(saved.ok(), qPrintable(saved.message));
    QCOMPARE(saved.number, f.retailNumber);

    // The receivable of 24 is the sum of the lines, 18 + 6. With 20 received and the discount
    // chosen, the remaining 4 goes to yhje and nothing stays owed.
    QCOMPARE(f.row(QStringLiteral("SELECT id, kh, ck, jbr, xsrq, yfje, sfje, yhje, bz, czy, bid FROM lsxsd")),
             QStringLiteral("%1|%2|%3|%4|2026-03-15|24|20|4|门市|系统管理员|Y-1")
                 .arg(f.retailNumber)
                 .arg(f.customer)
                 .arg(f.main)
                 .arg(f.handler));
    // The rows are ordered in a subquery before they are joined, so that the text follows the
    // order of insertion and can be compared as one string.
    QCOMPARE(f.row(QStringLiteral("SELECT group_concat(r, ' ') FROM (SELECT xsid || ':' || spid || ':' || dj || ':' "
                                  "|| sl || ':' || zje || ':' || dzl || ':' || zhje || ':' || czy AS r FROM lsxssp "
                                  "ORDER BY rowid)")),
             QStringLiteral("%1:G1:6.0:3.0:18.0:1.0:18.0:系统管理员 %1:G2:3.0:2.0:6.0:1.0:6.0:系统管理员")
                 .arg(f.retailNumber));
    // Stock of the warehouse, both lines; the total stock stays as the lines left it and matches
    // the rows again.
    QCOMPARE(f.row(QStringLiteral("SELECT sl, cbj, xssl FROM kc WHERE spid = 'G1' AND ck = :ck"), {{"ck", f.main}}),
             QStringLiteral("7|4|3"));
    // The new row starts from nothing: 0 - 2 = -2, with a cost price of 0 and 2 sold.
    QCOMPARE(f.row(QStringLiteral("SELECT sl, cbj, xssl FROM kc WHERE spid = 'G2' AND ck = :ck"), {{"ck", f.main}}),
             QStringLiteral("-2|0|2"));
    // Adding a line lowers only the total, and the save then lowers the warehouse row by the same
    // quantity. Lowering the total a second time in the save would break this equality.
    for (const QString spid : {QStringLiteral("G1"), QStringLiteral("G2")})
        QCOMPARE(f.total(spid), f.stockRows(spid));
    QCOMPARE(f.total(QStringLiteral("G1")), 7.0);
    // The month's ledger row: the warehouse's stock now, and the sale.
    QCOMPARE(f.row(QStringLiteral("SELECT sl, zje, xssl, xsje, xscb, xslr, cgsl FROM kcjs WHERE rq = '2026-03' AND "
                                  "ck = :ck"),
                   {{"ck", f.main}}),
             QStringLiteral("5|28|5|24|16|8|0"));
    QCOMPARE(f.shop.count(QStringLiteral("kcjs")), 1);
    // The day's totals are added to.
    QCOMPARE(f.row(QStringLiteral("SELECT xssl, xsje, xscb, xslr, cgsl, cgje FROM tempyyfx")),
             QStringLiteral("6|34|21|13|2|8"));
    QCOMPARE(f.row(QStringLiteral("SELECT rq, spid, spmc, cg, ct, xs, xt, czy FROM tempspbd WHERE spid = 'G1'")),
             QStringLiteral("2026-03-15|G1|矿泉水|0|0|3|0|系统管理员"));
    // The statistics' profit is taken at the list price.
    QCOMPARE(f.row(QStringLiteral("SELECT bz, djh, kdrq, spid, spmc, jm, dw, ggxh, ys, dj, sl, zje, lr, jbr, czy, ck, "
                                  "ywf FROM tempxsph WHERE spid = 'G1'")),
             QStringLiteral("xs|%1|2026-03-15|G1|矿泉水|KQS|个|500ml|蓝色|6|3|18|6|小李|系统管理员|主仓库|甲客户")
                 .arg(f.retailNumber));
    QCOMPARE(f.row(QStringLiteral("SELECT lr, ys FROM tempxsph WHERE spid = 'G2'")), QStringLiteral("2|"));
    // Money: what was received.
    QCOMPARE(f.row(QStringLiteral("SELECT rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz FROM xjyh")),
             QStringLiteral("2026-03-15|%1|商品销售|20|小李|甲客户|主仓库|现金|门市").arg(f.retailNumber));
    QCOMPARE(f.cash(), 120.0);
    // Counters, log, no working line left.
    QCOMPARE(f.shop.value(QStringLiteral("SELECT pl FROM khxx WHERE id = :id"), {{"id", f.customer}}).toInt(), 1);
    QCOMPARE(f.shop.value(QStringLiteral("SELECT xss FROM ygxx WHERE id = :id"), {{"id", f.handler}}).toInt(), 1);
    // The number in the log text counts the lines of the sale.
    QCOMPARE(f.row(QStringLiteral("SELECT sj, czy, nr FROM rz")),
             QStringLiteral("2026-03-15 10:20:30|系统管理员|增加销售单%1,共2种商品.").arg(f.retailNumber));
    QCOMPARE(f.shop.count(QStringLiteral("tmp")), 0);
}

// Receivable 24: what the amount received and the choice book.
void tst_SaleSave::retailDiscountAndCash_data()
{
    QTest::addColumn<QString>("received");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("yhje"); // "-" for NULL
    QTest::addColumn<double>("cash");  // 现金 after, from 100
    // The enum values travel through the data table as int and are cast back in the test, which
    // spares registering the enum as a meta type.
    const int none = int(stock::Shortfall::None), discount = int(stock::Shortfall::Discount),
              debt = int(stock::Shortfall::Debt);
    // Paid in full, yhje is NULL, which differs from the 0 booked when a shortfall is left as a
    // debt.
    QTest::newRow("in full") << "24" << none << "-" << 124.0;
    // A choice left over from an earlier, smaller amount has no effect once the amount covers the
    // sum due. The amount is compared as a number, so 24.00 equals 24.
    QTest::newRow("in full, a debt chosen before") << "24.00" << debt << "-" << 124.0;
    QTest::newRow("less, as a debt") << "20" << debt << "0" << 120.0;
    // 24 - 20.5 = 3.5 is given as the discount, and the cash rises by the 20.5 received.
    QTest::newRow("less, as a discount") << "20.5" << discount << "3.5" << 120.5;
    // An empty amount counts as zero and is not refused as a malformed number.
    QTest::newRow("nothing (empty), as a debt") << "" << debt << "0" << 100.0;
}

// Every row sells the same two lines worth 24, so the amount and the choice are all that varies.
void tst_SaleSave::retailDiscountAndCash()
{
    QFETCH(QString, received);
    QFETCH(int, choice);
    QFETCH(double, cash);
    SaleFixture f;
    f.addLine(SaleKind::Retail, QStringLiteral("G1"), 3, 6);
    f.addLine(SaleKind::Retail, QStringLiteral("G2"), 2, 3);
    const shop::SaveResult saved =
        sales::saveSale(f.shop.db(), f.entry(SaleKind::Retail, received, stock::Shortfall(choice)));
    QVERIFY2(saved.ok(), qPrintable(saved.message));
    QTEST(f.row(QStringLiteral("SELECT yhje FROM lsxsd")), "yhje");
    QCOMPARE(f.cash(), cash);
    // The cash account opens at 100, so the expected balance less 100 is the amount received; the
    // journal and the header's sfje must both show it.
    QCOMPARE(f.shop.value(QStringLiteral("SELECT je FROM xjyh")).toDouble(), cash - 100);
    QCOMPARE(f.shop.value(QStringLiteral("SELECT sfje FROM lsxsd")).toDouble(), cash - 100);
    // Whatever was received, the header, the ledger and the day count the whole sale.
    QCOMPARE(f.row(QStringLiteral("SELECT yfje FROM lsxsd")), QStringLiteral("24"));
    QCOMPARE(f.row(QStringLiteral("SELECT xssl, xsje FROM tempyyfx")), QStringLiteral("5|24"));
    QCOMPARE(f.row(QStringLiteral("SELECT xssl, xsje FROM kcjs")), QStringLiteral("5|24"));
}

// 应付 as typed, 实付 less: the header keeps both, the money received moves the cash, the rest
// is the customer's debt. The statistics' profit is taken at the wholesale list price.
void tst_SaleSave::wholesaleSaleOnCredit()
{
    SaleFixture f;
    f.addLine(SaleKind::Wholesale, QStringLiteral("G1"), 4, 5.5);
    f.addLine(SaleKind::Wholesale, QStringLiteral("G2"), 10, 2.5);
    sales::SaleEntry e = f.entry(SaleKind::Wholesale, QStringLiteral("30"));
    // One less than the lines' sum of 47, so the checks below can tell which tables take the typed
    // figure and which take the lines.
    e.payable = QStringLiteral("46");
    // The shortfall of 16 needs no choice here: a wholesale sale saves as a debt, where a retail
    // sale is refused until a choice is made.
    const shop::SaveResult saved = sales::saveSale(f.shop.db(), e);
    QVERIFY2(saved.ok(), qPrintable(saved.message));
    QCOMPARE(saved.number, f.wholesaleNumber);

    QCOMPARE(f.row(QStringLiteral("SELECT id, kh, ck, jbr, xsrq, yfje, sfje, bz, czy FROM pfxsd")),
             QStringLiteral("%1|%2|%3|%4|2026-03-15|46|30|门市|系统管理员")
                 .arg(f.wholesaleNumber)
                 .arg(f.customer)
                 .arg(f.main)
                 .arg(f.handler));
    // Retail and wholesale have header and line tables of their own; the other kind's header table
    // must stay empty.
    QCOMPARE(f.shop.count(QStringLiteral("lsxsd")), 0);
    QCOMPARE(f.row(QStringLiteral("SELECT spid, dj, sl, zje, dzl, zhje, czy FROM pfxssp WHERE spid = 'G2'")),
             QStringLiteral("G2|2.5|10|25|1|25|系统管理员"));
    QCOMPARE(f.row(QStringLiteral("SELECT sl, xssl FROM kc WHERE spid = 'G1' AND ck = :ck"), {{"ck", f.main}}),
             QStringLiteral("6|4"));
    // Lines 22 + 25 = 47, cost 16 + 20 = 36, profit 11; the ledger and the day count the lines,
    // whatever was typed as payable.
    QCOMPARE(f.row(QStringLiteral("SELECT xssl, xsje, xscb, xslr FROM kcjs")), QStringLiteral("14|47|36|11"));
    QCOMPARE(f.row(QStringLiteral("SELECT xssl, xsje, xscb, xslr FROM tempyyfx")), QStringLiteral("14|47|36|11"));
    // G1 was sold at 5.5 and books (5.5 - 4) × 4 = 6.
    QCOMPARE(f.row(QStringLiteral("SELECT dj, lr FROM tempxsph WHERE spid = 'G1'")), QStringLiteral("5.5|6"));
    // G2 was sold at 2.5, yet its profit is (2.8 - 2) × 10 = 8, from the list price. The
    // statistics therefore sum to 14 while the ledger shows 11, and the two are not meant to
    // agree.
    QCOMPARE(f.row(QStringLiteral("SELECT dj, lr FROM tempxsph WHERE spid = 'G2'")), QStringLiteral("2.5|8"));
    QCOMPARE(f.row(QStringLiteral("SELECT did, dlx, je, kmmc FROM xjyh")),
             QStringLiteral("%1|商品销售|30|现金").arg(f.wholesaleNumber));
    QCOMPARE(f.cash(), 130.0);
    QCOMPARE(f.row(QStringLiteral("SELECT nr FROM rz")),
             QStringLiteral("增加销售单%1,共2种商品.").arg(f.wholesaleNumber));
    QCOMPARE(f.shop.value(QStringLiteral("SELECT pl FROM khxx WHERE id = :id"), {{"id", f.customer}}).toInt(), 1);
    QCOMPARE(f.shop.value(QStringLiteral("SELECT xss FROM ygxx WHERE id = :id"), {{"id", f.handler}}).toInt(), 1);
    QCOMPARE(f.shop.count(QStringLiteral("tmp")), 0);
}

// A quantity of three places: the retail footer shows two, and the retail save books two; the
// wholesale save books it as it is.
void tst_SaleSave::totalsAsEachWindowShowsThem_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("quantity");
    // 1.125 is rounded up to 1.13 for the ledger and the day totals.
    QTest::newRow("retail") << int(SaleKind::Retail) << "1.13";
    QTest::newRow("wholesale") << int(SaleKind::Wholesale) << "1.125";
}

// Both kinds sell 1.125 × 8 = 9, so the amounts are the same and only the booked quantity can
// differ.
void tst_SaleSave::totalsAsEachWindowShowsThem()
{
    QFETCH(int, kind);
    SaleFixture f;
    const auto k = SaleKind(kind);
    f.addLine(k, QStringLiteral("G1"), 1.125, 8);
    sales::SaleEntry e = f.entry(k, QStringLiteral("9"));
    e.payable = QStringLiteral("9");
    const shop::SaveResult saved = sales::saveSale(f.shop.db(), e);
    QVERIFY2(saved.ok(), qPrintable(saved.message));
    // QTEST compares with the data column of that name, which spares fetching it into a variable.
    QTEST(f.row(QStringLiteral("SELECT xssl FROM kcjs")), "quantity");
    QTEST(f.row(QStringLiteral("SELECT xssl FROM tempyyfx")), "quantity");
    // The lines keep what was typed.
    QCOMPARE(f.row(QStringLiteral("SELECT xs FROM tempspbd")), QStringLiteral("1.125"));
    // The warehouse moves by the exact quantity for both kinds, 10 - 1.125 = 8.875. Only the
    // summed quantities of a retail sale are rounded.
    QCOMPARE(f.row(QStringLiteral("SELECT sl FROM kc WHERE spid = 'G1' AND ck = :ck"), {{"ck", f.main}}),
             QStringLiteral("8.875"));
}

// One goods item on two lines: the stock row moves by both, and each line is booked.
void tst_SaleSave::oneGoodsItemOnTwoLines()
{
    SaleFixture f;
    f.addLine(SaleKind::Retail, QStringLiteral("G1"), 2, 6);
    f.addLine(SaleKind::Retail, QStringLiteral("G2"), 1, 3);
    // The second G1 line has another price, 5 instead of 6, and is not next to the first, so
    // merging lines by goods item would show in the counts and the sums below.
    f.addLine(SaleKind::Retail, QStringLiteral("G1"), 5, 5);
    QCOMPARE(f.total(QStringLiteral("G1")), 3.0);
    QVERIFY(sales::saveSale(f.shop.db(), f.entry(SaleKind::Retail, QStringLiteral("40"))).ok());
    // Both lines move the same row: 10 - 2 - 5 = 3 left and 2 + 5 = 7 sold.
    QCOMPARE(f.row(QStringLiteral("SELECT sl, xssl FROM kc WHERE spid = 'G1' AND ck = :ck"), {{"ck", f.main}}),
             QStringLiteral("3|7"));
    QCOMPARE(f.total(QStringLiteral("G1")), f.stockRows(QStringLiteral("G1")));
    QCOMPARE(f.shop.count(QStringLiteral("lsxssp")), 3);
    QCOMPARE(f.shop.count(QStringLiteral("tempxsph")), 3);
    QCOMPARE(f.shop.count(QStringLiteral("tempspbd")), 3);
    // 12 + 3 + 25 = 40; cost 8 + 2 + 20 = 30.
    QCOMPARE(f.row(QStringLiteral("SELECT yfje, sfje, yhje FROM lsxsd")), QStringLiteral("40|40|-"));
    // Stock is 3 for G1 and -1 for G2, which makes 2.
    QCOMPARE(f.row(QStringLiteral("SELECT sl, xssl, xsje, xscb, xslr FROM kcjs")), QStringLiteral("2|8|40|30|10"));
    // The log counts three although only two different goods were sold, because it counts lines.
    QCOMPARE(f.row(QStringLiteral("SELECT nr FROM rz")), QStringLiteral("增加销售单%1,共3种商品.").arg(f.retailNumber));
}

// A sale dated in an earlier month from the second warehouse: that month's row of that
// warehouse, existing already, has its stock recomputed and the sale added.
void tst_SaleSave::ledgerRowOfAnotherMonthAndWarehouse()
{
    SaleFixture f;
    f.shop.setStock(QStringLiteral("G2"), f.second, 20, 2);
    // The stock figures 99 and 999 match no stock there is, so they show whether the row is
    // recomputed. The purchase and sales figures are small known values to add to.
    f.shop.exec(QStringLiteral("INSERT INTO kcjs (rq, ck, sl, zje, cgsl, cgje, xssl, xsje, xscb, xslr) "
                               "VALUES ('2026-02', :ck, 99, 999, 20, 40, 1, 3, 2, 1)"),
                {{"ck", f.second}});
    f.addLine(SaleKind::Wholesale, QStringLiteral("G2"), 5, 2.8);
    sales::SaleEntry e = f.entry(SaleKind::Wholesale, QStringLiteral("14"));
    e.warehouse = QStringLiteral("二号库");
    e.date = QDate(2026, 2, 27);
    e.payable = QStringLiteral("14");
    QVERIFY(sales::saveSale(f.shop.db(), e).ok());
    // Stock is 20 - 5 = 15, worth 15 × 2 = 30, replacing 99 and 999. Purchases stay at 20 and 40.
    // Sales grow by the line of 5 × 2.8 = 14 with cost 10 and profit 4: 6, 17, 12 and 5.
    QCOMPARE(f.row(QStringLiteral("SELECT rq, sl, zje, cgsl, cgje, xssl, xsje, xscb, xslr FROM kcjs")),
             QStringLiteral("2026-02|15|30|20|40|6|17|12|5"));
    // Every dated row takes the date of the sale, including the day totals; today's date appears
    // in none of them.
    QCOMPARE(f.row(QStringLiteral("SELECT rq, xssl FROM tempyyfx")), QStringLiteral("2026-02-27|5"));
    QCOMPARE(f.row(QStringLiteral("SELECT xsrq, ck FROM pfxsd")), QStringLiteral("2026-02-27|%1").arg(f.second));
    QCOMPARE(f.row(QStringLiteral("SELECT kdrq, ck FROM tempxsph")), QStringLiteral("2026-02-27|二号库"));
    QCOMPARE(f.row(QStringLiteral("SELECT rq, ckmc FROM xjyh")), QStringLiteral("2026-02-27|二号库"));
    QCOMPARE(f.row(QStringLiteral("SELECT rq FROM tempspbd")), QStringLiteral("2026-02-27"));
    // The main warehouse's stock is untouched.
    QCOMPARE(f.row(QStringLiteral("SELECT sl, xssl FROM kc WHERE spid = 'G1' AND ck = :ck"), {{"ck", f.main}}),
             QStringLiteral("10|0"));
}

// Another program saved a sale under the number shown meanwhile: this one gets a new number,
// with its own lines.
void tst_SaleSave::aTakenNumberIsDrawnAgain()
{
    SaleFixture f;
    f.addLine(SaleKind::Retail, QStringLiteral("G1"), 1, 6);
    // The row goes in after the line was added, so the working line still carries the number that
    // has just been taken.
    f.shop.exec(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje) VALUES (:id, 11, 1, '2026-03-15', 1, "
                               "1)"),
                {{"id", f.retailNumber}});
    const shop::SaveResult saved = sales::saveSale(f.shop.db(), f.entry(SaleKind::Retail, QStringLiteral("6")));
    QVERIFY2(saved.ok(), qPrintable(saved.message));
    QVERIFY(saved.number != f.retailNumber);
    // The new number is built from the clock again, LS followed by 26-03-15 10:20; only the rest
    // is left open here.
    QVERIFY(saved.number.startsWith(QStringLiteral("LS2603151020")));
    // The line must be filed under the new number. Keeping the old one would attach it to the
    // other program's sale.
    QCOMPARE(f.row(QStringLiteral("SELECT count(*), group_concat(xsid) FROM lsxssp")),
             QStringLiteral("1|") + saved.number);
    QCOMPARE(f.row(QStringLiteral("SELECT yfje FROM lsxsd WHERE id = :id"), {{"id", saved.number}}),
             QStringLiteral("6"));
    QCOMPARE(f.row(QStringLiteral("SELECT group_concat(DISTINCT did) FROM xjyh")), saved.number);
    QCOMPARE(f.shop.count(QStringLiteral("tmp")), 0);
}

// A line still pending (a picker that never closed) is part of the document: it is booked and
// leaves the working table with the others; lines of other documents stay.
void tst_SaleSave::everyWorkingLineOfTheNumberGoes()
{
    SaleFixture f;
    f.addLine(SaleKind::Retail, QStringLiteral("G1"), 1, 6);
    f.addLine(SaleKind::Retail, QStringLiteral("G2"), 1, 3);
    // This runs before the wholesale line is added, so only the retail line of G2 becomes pending.
    f.shop.exec(QStringLiteral("UPDATE tmp SET tag = 0 WHERE spid = 'G2'"));
    f.addLine(SaleKind::Wholesale, QStringLiteral("G2"), 4, 2.8);
    // The 9 received equals 6 + 3. It would exceed the sum due and be refused if the pending line
    // were left out.
    QVERIFY(sales::saveSale(f.shop.db(), f.entry(SaleKind::Retail, QStringLiteral("9"))).ok());
    QCOMPARE(f.shop.count(QStringLiteral("lsxssp")), 2);
    QCOMPARE(f.row(QStringLiteral("SELECT dh, sl FROM tmp")), f.wholesaleNumber + QStringLiteral("|4"));
    QCOMPARE(f.row(QStringLiteral("SELECT sl, xssl FROM kc WHERE spid = 'G2' AND ck = :ck"), {{"ck", f.main}}),
             QStringLiteral("-1|1"));
    // G2: one sold from the rows, four still reserved by the wholesale document's line.
    QCOMPARE(f.total(QStringLiteral("G2")), f.stockRows(QStringLiteral("G2")) - 4);
}

// Each row changes one field of an otherwise valid entry, so the message and the field to focus
// can come only from that change.
void tst_SaleSave::refusals_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    const int retail = int(SaleKind::Retail), wholesale = int(SaleKind::Wholesale);
    const QString customer = QStringLiteral("请选择正确的客户名称。");
    QTest::newRow("no customer") << retail << "customerName"
                                 << "" << customer << int(sales::Field::Customer);
    // The name is still filled in here; the id alone decides that the customer no longer exists.
    QTest::newRow("customer gone") << wholesale << "customerId"
                                   << "99999" << customer << int(sales::Field::Customer);
    QTest::newRow("no warehouse") << retail << "warehouse"
                                  << " "
                                  << "请选择出货仓库" << int(sales::Field::Warehouse);
    QTest::newRow("unknown warehouse") << wholesale << "warehouse"
                                       << "无此仓库"
                                       << "请选择出货仓库" << int(sales::Field::Warehouse);
    QTest::newRow("no handler") << retail << "handler"
                                << ""
                                << "经办人不能为空。" << int(sales::Field::Handler);
    QTest::newRow("unknown handler") << retail << "handler"
                                     << "无此人"
                                     << "经办人不能为空。" << int(sales::Field::Handler);
    QTest::newRow("received is not a number") << retail << "received"
                                              << "."
                                              << "“实收金额”必须是数字，请重新输入。" << int(sales::Field::Received);
    QTest::newRow("paid is not a number") << wholesale << "received"
                                          << "1,5"
                                          << "“实付金额”必须是数字，请重新输入。" << int(sales::Field::Received);
    QTest::newRow("payable is not a number") << wholesale << "payable"
                                             << "abc"
                                             << "“应付金额”必须是数字，请重新输入。" << int(sales::Field::Payable);
    // Figures whose cents a money column cannot hold: refused as no number, before the
    // comparison with what is due.
    QTest::newRow("received twenty nines") << retail << "received"
                                           << "99999999999999999999"
                                           << "“实收金额”必须是数字，请重新输入。" << int(sales::Field::Received);
    QTest::newRow("paid a barcode") << wholesale << "received"
                                    << "6901234567890"
                                    << "“实付金额”必须是数字，请重新输入。" << int(sales::Field::Received);
    // The bound itself is already refused, so the largest accepted amount lies below 100000000000.
    QTest::newRow("payable at the money bound") << wholesale << "payable"
                                                << "100000000000"
                                                << "“应付金额”必须是数字，请重新输入。" << int(sales::Field::Payable);
    // As the till refuses it: the back office gives no change.
    QTest::newRow("received above receivable") << retail << "received"
                                               << "30"
                                               << "实收金额不能大于应收金额。" << int(sales::Field::Received);
    // One cent over 24 is enough to refuse; the comparison has no tolerance.
    QTest::newRow("received a cent above receivable") << retail << "received"
                                                      << "24.01"
                                                      << "实收金额不能大于应收金额。" << int(sales::Field::Received);
    QTest::newRow("paid above payable") << wholesale << "received"
                                        << "30"
                                        << "实付金额不能大于应付金额。" << int(sales::Field::Received);
    // Paid is 24 and payable 23.5. The focus goes to the amount paid, although payable is the
    // field that was changed.
    QTest::newRow("payable typed below paid") << wholesale << "payable"
                                              << "23.5"
                                              << "实付金额不能大于应付金额。" << int(sales::Field::Received);
    // One cent short already needs a choice, and the focus goes to that choice and not to the
    // amount.
    QTest::newRow("received below receivable without a choice")
        << retail << "received"
        << "23.99"
        << "实收金额小于应收金额，请选择处理方式。" << int(sales::Field::Shortfall);
    // The working lines are found by document number, so an entry with a number that has none is
    // an empty sale. No input field can mend that, hence no focus.
    QTest::newRow("no lines") << retail << "number"
                              << "LS1"
                              << "请先添加商品。" << int(sales::Field::None);
}

// The valid entry has 24 due and 24 received for both kinds. Payable is set for retail too, so
// that the setup needs no branch.
void tst_SaleSave::refusals()
{
    QFETCH(int, kind);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, focus);
    SaleFixture f;
    const auto k = SaleKind(kind);
    f.addLine(k, QStringLiteral("G1"), 3, 6);
    f.addLine(k, QStringLiteral("G2"), 2, 3);
    sales::SaleEntry e = f.entry(k, QStringLiteral("24"));
    e.payable = QStringLiteral("24");
    if (field == QLatin1String("customerName"))
        e.customerName = value;
    else if (field == QLatin1String("customerId"))
        e.customerId = value.toLongLong();
    else if (field == QLatin1String("warehouse"))
        e.warehouse = value;
    else if (field == QLatin1String("handler"))
        e.handler = value;
    else if (field == QLatin1String("received"))
        e.received = value;
    else if (field == QLatin1String("payable"))
        e.payable = value;
    else
        e.number = value;
    // The snapshot is taken after the lines were added, so their reservations must survive the
    // refusal as well; the user can correct the field and save again.
    const QStringList before = f.everything();
    const shop::SaveResult saved = sales::saveSale(f.shop.db(), e);
    QCOMPARE(int(saved.status), int(shop::SaveResult::Status::Refused));
    QTEST(saved.message, "message");
    QCOMPARE(int(saved.field), focus);
    QCOMPARE(f.everything(), before);
    // A refusal must not leave a transaction open, since later work on the connection would then
    // run inside it.
    QVERIFY(!f.shop.db().inTransaction());
}

// A trigger that aborts on one table stands for a failure of the step that writes it.
void tst_SaleSave::failureAtEveryStep_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("code");
    const int r = int(SaleKind::Retail), w = int(SaleKind::Wholesale);
    // Each step names the trigger event and the error code expected per kind. The codes are not
    // unique: the retail steps from the day totals on share 070014, and the wholesale ledger steps
    // share 070003.
    const struct {
        const char *name, *event, *retail, *wholesale;
    } steps[] = {
        {"stock row", "UPDATE ON kc", "070002", "070002"},
        {"new stock row", "INSERT ON kc", "070002", "070002"},
        {"warehouse totals", "UPDATE ON kchz", "070002", "070002"},
        {"ledger row", "INSERT ON kcjs", "070006", "070003"},
        {"ledger sales", "UPDATE OF xssl ON kcjs", "070007", "070003"},
        {"customer count", "UPDATE ON khxx", "070008", "070004"},
        {"header", "INSERT ON lsxsd", "070009", ""},
        {"header", "INSERT ON pfxsd", "", "070005"},
        {"lines", "INSERT ON lsxssp", "070010", ""},
        {"lines", "INSERT ON pfxssp", "", "070006"},
        {"log", "INSERT ON rz", "070011", "070007"},
        {"goods movements", "INSERT ON tempspbd", "070012", "070008"},
        {"statistics lines", "INSERT ON tempxsph", "070013", "070009"},
        {"day totals", "INSERT ON tempyyfx", "070014", "070010"},
        {"cash journal", "INSERT ON xjyh", "070014", "070011"},
        {"cash account", "UPDATE ON yhzh", "070014", "070011"},
        {"handler count", "UPDATE ON ygxx", "070014", "070012"},
        {"working lines", "DELETE ON tmp", "070014", "070014"},
    };
    // A step without a code for a kind does not occur in that kind's save and gets no row; such a
    // trigger would never fire.
    for (const auto &s : steps) {
        if (*s.retail)
            QTest::addRow("retail: %s", s.name) << r << s.event << s.retail;
        if (*s.wholesale)
            QTest::addRow("wholesale: %s", s.name) << w << s.event << s.wholesale;
    }
}

// Both kinds have 24 due and 20 received as a debt, so the cash steps are reached with an amount
// that is not zero.
void tst_SaleSave::failureAtEveryStep()
{
    QFETCH(int, kind);
    QFETCH(QString, event);
    QFETCH(QString, code);
    SaleFixture f;
    const auto k = SaleKind(kind);
    f.addLine(k, QStringLiteral("G1"), 3, 6);
    f.addLine(k, QStringLiteral("G2"), 2, 3);
    sales::SaleEntry e = f.entry(k, QStringLiteral("20"), stock::Shortfall::Debt);
    e.payable = QStringLiteral("24");
    const QStringList before = f.everything();
    // The trigger is created after the lines, because adding them writes to some of the same
    // tables. RAISE(ABORT) undoes only the failing statement and leaves the transaction open, so
    // undoing the earlier steps is up to the save itself. Being temporary, the trigger stays out
    // of the main database's schema.
    f.shop.db().execScript(
        QStringLiteral("CREATE TEMP TRIGGER injected AFTER %1 BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
            .arg(event));

    const shop::SaveResult saved = sales::saveSale(f.shop.db(), e);
    QCOMPARE(int(saved.status), int(shop::SaveResult::Status::Failed));
    QCOMPARE(saved.message, QStringLiteral("错误号：0x") + code);
    // Every table as it was: the lines, their reservations, the stock, the books.
    QCOMPARE(f.everything(), before);
    QVERIFY(!f.shop.db().inTransaction());

    // The number is still free: once the fault is gone the same sale saves under it.
    f.shop.db().execScript(QStringLiteral("DROP TRIGGER temp.injected"));
    // The same entry is used again unchanged. It can succeed only if the working lines are still
    // there under their number.
    const shop::SaveResult again = sales::saveSale(f.shop.db(), e);
    QVERIFY2(again.ok(), qPrintable(again.message));
    QCOMPARE(again.number, f.number(k));
}

// The booking as the sale made from lent goods uses it: no handler, the ledger row only
// recomputed (in another month than the sale), the day row of another date and its operator.
void tst_SaleSave::bookingWithoutHandlerOrLedgerSales()
{
    SaleFixture f;
    sales::Booking b;
    b.kind = SaleKind::Retail;
    b.number = QStringLiteral("LS2631510203");
    b.parties.customerId = f.customer;
    b.parties.customerName = QStringLiteral("甲客户");
    b.parties.warehouseId = f.main;
    b.parties.warehouseName = QStringLiteral("主仓库");
    // Without a handler, jbr in the header is NULL while the statistics and the journal hold an
    // empty text, and no employee's sales counter moves.
    b.withHandler = false;
    b.date = QDate(2026, 3, 10);
    b.payable = b.received = 12;
    // The discount is set to 0 and is booked as 0, not as the NULL of a sale paid in full through
    // saveSale.
    b.discount = 0;
    b.reference = QStringLiteral("JH1");
    b.remark = QStringLiteral("销售：借转销 ");
    b.journalRemark = QString();
    b.operatorName = QStringLiteral("系统管理员");
    // The sale, the ledger and the day totals each have a date of their own: the sale is of 10
    // March, the other two of 2 April.
    b.ledgerDate = QDate(2026, 4, 2);
    b.ledgerSales = false;
    b.dayTotalsDate = QDate(2026, 4, 2);
    b.dayTotalsOperator = QStringLiteral("系统管理员");
    // The caller supplies the sums, here 2 × 6 = 12 less 2 × 4 = 8, which leaves 4. They must
    // match the line passed along with them.
    b.figures.xssl = 2;
    b.figures.xsje = 12;
    b.figures.xscb = 8;
    b.figures.xslr = 4;
    sales::BookedLine line;
    line.spid = QStringLiteral("G1");
    line.spmc = QStringLiteral("矿泉水");
    line.dj = 6;
    line.sl = 2;
    line.zje = 12;
    line.lr = 4;
    line.czy = QStringLiteral("系统管理员");
    // Read before the booking, so the check at the end covers the counters of all employees and
    // not just one.
    const QString xss = f.row(QStringLiteral("SELECT group_concat(xss) FROM ygxx"));
    {
        // bookSale works inside the caller's transaction, which is committed here before any check
        // reads the tables.
        db::Transaction t(f.shop.db());
        db::Steps steps;
        const QString text = QStringLiteral("Error Code: 0x1190001");
        // The caller supplies the error texts, one for each place in the list; the same text is
        // enough here because no step fails. The lines come as an argument too, so no working line
        // has to exist in tmp.
        sales::bookSale(f.shop.db(), steps, {text, text, text, text, text, text, text, text, text}, b, {line});
        t.commit();
    }
    QCOMPARE(f.row(QStringLiteral("SELECT id, jbr, xsrq, yfje, sfje, yhje, bz, bid FROM lsxsd")),
             QStringLiteral("LS2631510203|-|2026-03-10|12|12|0|销售：借转销 |JH1"));
    // The April row is created with the stock as it stands, 10 pieces worth 40, and its sales stay
    // at 0 because ledgerSales is off.
    QCOMPARE(f.row(QStringLiteral("SELECT rq, sl, zje, xssl, xsje FROM kcjs")), QStringLiteral("2026-04|10|40|0|0"));
    // The day totals still count the sale although the ledger does not.
    QCOMPARE(f.row(QStringLiteral("SELECT rq, xssl, xsje, xscb, xslr, czy FROM tempyyfx")),
             QStringLiteral("2026-04-02|2|12|8|4|系统管理员"));
    QCOMPARE(f.row(QStringLiteral("SELECT kdrq, jbr, lr FROM tempxsph")), QStringLiteral("2026-03-10||4"));
    QCOMPARE(f.row(QStringLiteral("SELECT rq, je, jbr, bz FROM xjyh")), QStringLiteral("2026-03-10|12||"));
    QCOMPARE(f.cash(), 112.0);
    QCOMPARE(f.row(QStringLiteral("SELECT group_concat(xss) FROM ygxx")), xss);
    // Stock does not move: the goods left with the loan.
    QCOMPARE(f.row(QStringLiteral("SELECT sl, xssl FROM kc WHERE spid = 'G1'")), QStringLiteral("10|0"));
}

// The saves need no window, so the main function creates an application object without a GUI. The
// moc include after it is required because the Q_OBJECT class is declared in a source file and not
// in a header.
QTEST_GUILESS_MAIN(tst_SaleSave)
#include "tst_sale_save.moc"
