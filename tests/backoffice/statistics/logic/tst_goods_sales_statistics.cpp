// The statements of the goods sales statistics (Form27) and the goods sales ranking (Form28),
// run on a small shop: each list compared with the rows it must give, per filter.
#include "tests/support/testshop.h"

#include "backoffice/statistics/logic/goods_sales_ranking.h"
#include "backoffice/statistics/logic/goods_sales_statistics.h"
#include "common/books/stock_book.h"
#include "common/sales_digest/sales_digest.h"
#include "platform/db/transaction.h"

#include <QtTest>

using statistics::DocumentKinds;
using testing::TestShop;

namespace
{

// Both ends of the month belong to the period: P1, dated 2026-03-31, is expected in the detail
// list, while rows dated 2026-02-28 or 2026-04-01 are not.
const QDate March1(2026, 3, 1);
const QDate March31(2026, 3, 31);

QString rowsOf(TestShop &shop, const lists::Statement &s)
{
    return shop.joinedRows(s.sql, s.params);
}

// Goods X (purchase price 6, supplier 甲, category 饮料), Y (price 6, no supplier, category 饮料),
// Z (price 6, supplier 乙, root category); warehouses 主仓 and W; customers 张三 and 李四;
// handlers 王五 and 赵六.
struct SalesShop {
    // Declared first because the initialisers below call it, and members are initialised in the
    // order of declaration. Moving it down would use the shop before it exists.
    TestShop shop;
    qint64 main = shop.defaultWarehouse();
    qint64 w = shop.addWarehouse(QStringLiteral("W"));
    qint64 supplierA = shop.addSupplier(QStringLiteral("甲"));
    qint64 supplierB = shop.addSupplier(QStringLiteral("乙"));
    qint64 zhang = shop.addCustomer(QStringLiteral("张三"));
    qint64 li = shop.addCustomer(QStringLiteral("李四"));
    qint64 wang = shop.addEmployee(QStringLiteral("王五"));
    qint64 zhao = shop.addEmployee(QStringLiteral("赵六"));
    // Set in the constructor body, since the category has to be inserted before its id can be
    // read.
    qint64 drinks = -1;
    SalesShop()
    {
        shop.exec(QStringLiteral("INSERT INTO lb (name, parentid) VALUES ('饮料', :p)"),
                  {{"p", shop.defaultCategory()}});
        // This runs before a test can add a second category named 饮料; the tests that do so read
        // the new id with max(id) instead.
        drinks = shop.value(QStringLiteral("SELECT id FROM lb WHERE name = '饮料'")).toLongLong();
        shop.addGoods(QStringLiteral("X"), QStringLiteral("X"), 10, 6, drinks);
        shop.addGoods(QStringLiteral("Y"), QStringLiteral("Y"), 10, 6, drinks);
        // Without a category argument Z stays in the default category. The price of 6 is the cost
        // behind the expected profits: three X sold at 10 give 30 - 3 × 6 = 12, a margin of 40
        // percent.
        shop.addGoods(QStringLiteral("Z"), QStringLiteral("Z"), 10, 6);
        // Y is passed over, so lists that keep goods without a supplier show its supplier as NULL,
        // which joinedRows() writes as "-".
        shop.exec(QStringLiteral("UPDATE spxx SET zhghs = :g WHERE id = 'X'"), {{"g", supplierA}});
        shop.exec(QStringLiteral("UPDATE spxx SET zhghs = :g WHERE id = 'Z'"), {{"g", supplierB}});
        shop.exec(QStringLiteral("UPDATE spxx SET sccs = '厂' WHERE id = 'X'"));
    }
    // A document of `header` ("lsxsd", "pfxsd", "xsthd") with its lines (goods, price,
    // quantity; the amount price × quantity).
    void document(const QString &header, const QString &id, const QString &date, qint64 ck, qint64 kh, qint64 jbr,
                  const QVector<std::tuple<QString, double, double>> &lines)
    {
        // The table name goes in through arg() because SQL cannot bind an identifier; the values
        // are bound. The two header totals stay 0, as the amounts the detail list is checked for
        // stand in the lines.
        shop.exec(QStringLiteral("INSERT INTO %1 (id, kh, ck, xsrq, yfje, sfje, jbr) VALUES (:id, :kh, :ck, :d, 0, 0, "
                                 ":jbr)")
                      .arg(header),
                  {{"id", id}, {"kh", kh}, {"ck", ck}, {"d", date}, {"jbr", jbr}});
        // Each header table has its own line table. A header other than the first two falls
        // through to xsthsp, the lines of customer returns, so a new kind of document needs a
        // branch here.
        const QString table = header == QLatin1String("lsxsd")   ? QStringLiteral("lsxssp")
                              : header == QLatin1String("pfxsd") ? QStringLiteral("pfxssp")
                                                                 : QStringLiteral("xsthsp");
        // Returns are passed with a positive quantity as well: T1 stores 1 piece for 10, and the
        // detail list is expected to turn it into -1 and -10.
        for (const auto &[spid, dj, sl] : lines)
            shop.exec(
                QStringLiteral("INSERT INTO %1 (xsid, spid, dj, sl, zje) VALUES (:x, :s, :dj, :sl, :zje)").arg(table),
                {{"x", id}, {"s", spid}, {"dj", dj}, {"sl", sl}, {"zje", dj * sl}});
    }
    // A statistics row: kind, date, goods, quantity, amount, profit, warehouse name, customer.
    void stat(const QString &bz, const QString &date, const QString &spid, double sl, double zje, double lr,
              const QString &ck = QStringLiteral("主仓"), const QString &ywf = QStringLiteral("张三"))
    {
        // The document number is kind plus date, so two rows of one kind and day share it, and the
        // goods name is the id. The price is derived: 30 for 3 pieces gives 10, and a quantity of
        // 0 gives price 0 in place of a division by zero. Warehouse and customer are plain names
        // here, not ids.
        shop.exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, dw, dj, sl, zje, lr, jbr, ck, ywf) "
                                 "VALUES (:bz, :djh, :d, :s, :s, '个', :dj, :sl, :zje, :lr, '王五', :ck, :ywf)"),
                  {{"bz", bz},
                   {"djh", bz + date},
                   {"d", date},
                   {"s", spid},
                   {"dj", sl == 0 ? 0 : zje / sl},
                   {"sl", sl},
                   {"zje", zje},
                   {"lr", lr},
                   {"ck", ck},
                   {"ywf", ywf}});
    }
    // The statistics summaries of the rows written by stat(), as the saves keep them.
    void summarise()
    {
        // Rebuilds the summaries from the rows present at this moment, in one transaction. The
        // customer tests therefore call it after their last insert into or update of tempxsph and
        // before they read a page.
        db::Transaction t(shop.db());
        stock::rebuildStatisticsSummaries(shop.db());
        t.commit();
    }
};

// The supplier page and a supplier's lines as the statistics lines themselves give them: every
// line joined with its goods item, its supplier and (for a category) its category, grouped
// per supplier name. The page and the lines must give exactly these rows.
lists::Statement plainSupplierPage(const QDate &from, const QDate &to, const QString &category, const QString &supplier)
{
    // The dates are compared as text. A line stamped 2026-03-20 09:30:00 sorts after the bound
    // 2026-03-20, so with that day as the end it stays out, while the same time on an earlier day
    // of the period counts.
    QString where = QStringLiteral("t.kdrq BETWEEN :D1 AND :D2");
    lists::Params params{{QStringLiteral("D1"), from.toString(Qt::ISODate)},
                         {QStringLiteral("D2"), to.toString(Qt::ISODate)}};
    // Inner joins drop the lines of goods missing from spxx and of goods whose supplier is not
    // given or gone, so they make no row on the page.
    QString joins = QStringLiteral("FROM tempxsph t INNER JOIN spxx ON t.spid = spxx.id "
                                   "INNER JOIN ghsxx ON spxx.zhghs = ghsxx.id ");
    // The category is joined only when it filters. Joined regardless, it would drop S, whose
    // category 999 does not exist, from the unfiltered page.
    if (!category.isEmpty()) {
        joins += QStringLiteral("INNER JOIN lb ON spxx.lbid = lb.id ");
        where += QStringLiteral(" AND lb.name = :lbid");
        params << qMakePair(QStringLiteral("lbid"), QVariant(category));
    }
    // The filter and the grouping go by name, so two suppliers called 乙 give one row with their
    // lines added together.
    if (!supplier.isEmpty()) {
        where += QStringLiteral(" AND ghsxx.ghsmc = :ghsmc");
        params << qMakePair(QStringLiteral("ghsmc"), QVariant(supplier));
    }
    // The sales half takes whatever is not a purchase or a purchase return, with NULL in the
    // purchase columns. A line of the unknown kind zz passes here and in the purchases half, so it
    // counts on both sides; a line of kind NULL passes neither, as NOT IN gives NULL for it.
    const QString sales =
        QStringLiteral("SELECT ghsxx.ghsmc AS ghs, NULL AS jhsl, NULL AS jhje, sum(t.sl) AS xssl, sum(t.zje) AS xsje, "
                       "sum(t.lr) AS lr ") +
        joins + QStringLiteral("WHERE ") + where + QStringLiteral(" AND t.bz NOT IN ('cj', 'ct') GROUP BY ghsxx.ghsmc");
    // Mirror of the sales half: the same joins and filters, the sums in the purchase columns and
    // NULL in the others, so that the two line up column by column under UNION ALL.
    const QString purchases =
        QStringLiteral("SELECT ghsxx.ghsmc AS ghs, sum(t.sl) AS jhsl, sum(t.zje) AS jhje, NULL AS xssl, NULL AS xsje, "
                       "NULL AS lr ") +
        joins + QStringLiteral("WHERE ") + where + QStringLiteral(" AND t.bz NOT IN ('xs', 'xt') GROUP BY ghsxx.ghsmc");
    // Folds the two halves into one row per name; sum() skips the NULLs. With 4 sold and 10
    // bought, wcl is 4 / 10 × 100 = 40. A divisor of 0 becomes 1.0, but a supplier without
    // purchases has a NULL sum, which makes wcl NULL. Both halves use the same named parameters,
    // given once.
    return {QStringLiteral("SELECT u.ghs AS ghs, sum(u.jhsl) AS jhsl, sum(u.jhje) AS jhje, sum(u.xssl) AS xssl, "
                           "sum(u.xsje) AS xsje, sum(u.xssl) / (CASE WHEN sum(u.jhsl) = 0 THEN 1.0 ELSE sum(u.jhsl) "
                           "END) * 100 AS wcl, sum(u.lr) AS lr, sum(u.lr) / (CASE WHEN sum(u.xsje) = 0 THEN 1.0 ELSE "
                           "sum(u.xsje) END) * 100 AS lrl FROM (") +
                sales + QStringLiteral(" UNION ALL ") + purchases + QStringLiteral(") u GROUP BY u.ghs"),
            params};
}

// Gives one row per line, without a period. Its one parameter is :ghsmc, so the tests can run it
// with the parameters of supplierLines(), and its columns have to stand in the order of that list
// because the two are compared with SELECT *.
QString plainSupplierLines()
{
    return QStringLiteral(
        "SELECT t.djh AS djh, t.kdrq AS kdrq, t.spid AS spid, t.spmc AS spmc, t.dj AS dj, t.sl AS sl, "
        "t.zje AS zje, t.lr AS lr, t.lr / (CASE WHEN t.zje = 0 THEN 1.0 ELSE t.zje END) * 100 AS lrl, "
        "spxx.dw AS dw, spxx.ggxh AS ggxh, spxx.ys AS ys, t.ck AS ck, t.jbr AS jbr, t.ywf AS ywf "
        "FROM tempxsph t INNER JOIN spxx ON t.spid = spxx.id INNER JOIN ghsxx ON spxx.zhghs = "
        "ghsxx.id WHERE ghsxx.ghsmc = :ghsmc AND t.bz NOT IN ('cj', 'ct')");
}

// The periods the digest-based pages are compared over (whole March, days cut by the period's
// ends, one day; with `withEmpty` a month without sales), each with the days packed into the
// sales digest before none, some or all of them.
struct PackedPeriod {
    QString name;
    // packedBefore is handed to refreshSalesDigest(); from and to are the inclusive bounds of the
    // page.
    QDate packedBefore, from, to;
};

// Crosses the periods with three packing dates: 2026-01-01 lies before the lines of
// writeSupplierLines(), 2026-03-12 within them and 2026-05-01 after them. That makes nine cases,
// or twelve with the empty month.
QList<PackedPeriod> packedPeriods(bool withEmpty)
{
    // With the days before 2026-03-12 packed, March and the cut period take in packed and unpacked
    // days, and the 13th falls wholly on the unpacked side.
    QList<std::pair<const char *, std::pair<QDate, QDate>>> periods = {
        {"March", {QDate(2026, 3, 1), QDate(2026, 3, 31)}},
        {"cut", {QDate(2026, 3, 5), QDate(2026, 3, 20)}},
        {"one day", {QDate(2026, 3, 13), QDate(2026, 3, 13)}}};
    // Asked for by the category page test alone; the supplier page test requires rows for its
    // existing suppliers, which a month without lines could not give.
    if (withEmpty)
        periods.append({"no sales", {QDate(2025, 1, 1), QDate(2025, 1, 31)}});
    QList<PackedPeriod> out;
    for (const auto &[packedName, packed] :
         {std::pair("nothing packed", QDate(2026, 1, 1)), std::pair("packed in part", QDate(2026, 3, 12)),
          std::pair("all packed", QDate(2026, 5, 1))})
        for (const auto &[periodName, period] : periods)
            out.append({QStringLiteral("%1, %2").arg(QLatin1String(packedName), QLatin1String(periodName)), packed,
                        period.first, period.second});
    return out;
}

// Goods and lines for the supplier pages, over SalesShop's goods: P of 乙 in a second category
// named 饮料; R of a second supplier named 乙; S of 甲 in a category that is gone; Q naming a
// supplier that is gone. Lines from 2026-02-25 into April of every kind (sales, customer
// returns, purchases and purchase returns written in either case, a kind of no name and an
// unknown one), lines written with a time on their day, lines without a date, a goods item
// written in lower case, goods not in the goods table, quantities and profits not given;
// amounts in quarters, so that every sum is exact in any order.
void writeSupplierLines(SalesShop &s)
{
    // Placed under the first 饮料 and given the same name, so a filter by name has to take in two
    // categories with different ids.
    s.shop.exec(QStringLiteral("INSERT INTO lb (name, parentid) VALUES ('饮料', :p)"), {{"p", s.drinks}});
    // The row just inserted has the highest id; a lookup by name would find two.
    const qint64 otherDrinks = s.shop.value(QStringLiteral("SELECT max(id) FROM lb")).toLongLong();
    const qint64 secondB = s.shop.addSupplier(QStringLiteral("乙"));
    s.shop.addGoods(QStringLiteral("P"), QStringLiteral("P"), 10, 6, otherDrinks);
    s.shop.addGoods(QStringLiteral("R"), QStringLiteral("R"), 10, 6, s.drinks);
    // No category has the id 999, so S counts where the supplier alone matters and drops out where
    // the category is joined.
    s.shop.addGoods(QStringLiteral("S"), QStringLiteral("S"), 10, 6, 999);
    s.shop.addGoods(QStringLiteral("Q"), QStringLiteral("Q"), 10, 6);
    // One statement sets the four suppliers: P to 乙, R to the second 乙, S to 甲 and, through ELSE,
    // Q to 999, which no supplier has.
    s.shop.exec(QStringLiteral("UPDATE spxx SET zhghs = CASE id WHEN 'P' THEN :b WHEN 'R' THEN :b2 WHEN 'S' THEN :a "
                               "ELSE 999 END WHERE id IN ('P', 'R', 'S', 'Q')"),
                {{"a", s.supplierA}, {"b", s.supplierB}, {"b2", secondB}});
    // Eleven kinds and eleven goods ids. The kind moves on with every line and the goods id with
    // every second one, so the pairs repeat after 22 lines and each entry of this list meets two
    // entries of goodsIds.
    const char *const kinds[] = {"xs", "xs", "XS", "xt", "cj", "CJ", "ct", "xs", "zz", nullptr, "Xt"};
    const char *const goodsIds[] = {"X", "Y", "Z", "P", "x", "R", "S", "Q", "NONE", "X", "Z"};
    // 220 lines make ten rounds of the 22 pairs; the other divisors below spread them over
    // different days, quantities and amounts.
    for (int line = 0; line < 220; ++line) {
        const char *kind = kinds[line % 11];
        const QString spid = QString::fromLatin1(goodsIds[(line / 2) % 11]);
        // Customer returns are negative in quantity, amount and profit, in either spelling of the
        // kind. The null check comes first because one entry of kinds is a null pointer.
        const double sign =
            kind && QString::fromLatin1(kind).compare(QLatin1String("xt"), Qt::CaseInsensitive) == 0 ? -1 : 1;
        // The remainder by 41 runs the dates from 2026-02-25 to 2026-04-06, so lines fall on both
        // sides of March.
        QVariant date = QDate(2026, 2, 25).addDays(line % 41).toString(Qt::ISODate);
        // A time of day makes the text sort after the plain date of the same day, which matters
        // when that day ends a period.
        if (line % 17 == 0)
            date = date.toString() + QStringLiteral(" 09:30:00");
        if (line % 53 == 0)
            date = QVariant();
        s.shop.exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, dj, sl, zje, lr, ck, jbr, ywf) "
                                   "VALUES (:bz, :djh, :d, :s, :n, 2.5, :sl, :zje, :lr, '主仓', '王五', '张三')"),
                    {{"bz", kind ? QVariant(QString::fromLatin1(kind)) : QVariant()},
                     {"djh", QStringLiteral("D%1").arg(line)},
                     {"d", date},
                     {"s", spid},
                     {"n", line % 7 == 0 ? QStringLiteral("别名") : spid},
                     {"sl", line % 19 == 0 ? QVariant() : QVariant(sign * (1 + line % 4))},
                     {"zje", sign * (2.5 + line % 9 * 0.25)},
                     {"lr", line % 13 == 0 ? QVariant() : QVariant(sign * (line % 5 - 1) * 0.75)}});
    }
}

} // namespace

// The tests fall into two sorts: those with expected rows written out by hand, and those that run
// a plain SQL grouping over the same lines and compare. A test that reads the database builds its
// own SalesShop for each data row, so no test depends on the rows of another.
class tst_GoodsSalesStatistics : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    void detailByKindsAndFilters_data();
    void detailByKindsAndFilters();
    void detailMargin_data();
    void detailMargin();
    void summaryAndCategory();
    void supplierPage_data();
    void supplierPage();
    void supplierLinesOfEveryDate();
    void categoryPageEqualsTheGoodsTotals_data();
    void categoryPageEqualsTheGoodsTotals();
    void supplierPageEqualsThePlainGrouping_data();
    void supplierPageEqualsThePlainGrouping();
    void supplierLinesEqualTheLines_data();
    void supplierLinesEqualTheLines();
    void customerPage_data();
    void customerPage();
    void customerPageAsTheLinesGiveIt_data();
    void customerPageAsTheLinesGiveIt();
    void customerPageOfACategoryAsTheLinesGiveIt_data();
    void customerPageOfACategoryAsTheLinesGiveIt();
    void ranking_data();
    void ranking();
    void rankingEqualsThePlainGrouping_data();
    void rankingEqualsThePlainGrouping();
};

void tst_GoodsSalesStatistics::detailByKindsAndFilters_data()
{
    QTest::addColumn<int>("kinds");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("rows");
    // dh, spid, ghsmc, sl, zje, lr, lrl, ygmc, ckmc, khmc
    const QString r1 = QStringLiteral("R1|X|甲|3|30|12|40|王五|主仓库|张三");
    // Y has no supplier, hence "-". Two at 10 give 20, less 2 × 6 leaves 8, and 8 / 20 is 40
    // percent.
    const QString r1b = QStringLiteral("R1|Y|-|2|20|8|40|王五|主仓库|张三");
    // Two equal lines in one document must stay two rows; a list that merged duplicates would fail
    // here.
    const QString r1c = r1b; // the same line twice
    // Amount 0 less the cost of 6 is -6. The margin divides by 1 in place of 0, which gives -600.
    const QString p1 = QStringLiteral("P1|Y|-|1|0|-6|-600|赵六|W|李四");
    // The return is stored with quantity 1 and listed with the signs turned: -1, -10 and a profit
    // of -10 + 6 = -4, so the margin stays at 40.
    const QString t1 = QStringLiteral("T1|Y|-|-1|-10|-4|40|王五|W|张三");
    // The rows are expected in the order of the document number, P1 before R1 before T1, because
    // the test sorts them that way.
    QTest::newRow("所有单据") << int(DocumentKinds::All) << ""
                              << ""
                              << "" << QStringList{p1, r1, r1b, r1c, t1}.join(QStringLiteral(" / "));
    QTest::newRow("销售单") << int(DocumentKinds::Sales) << ""
                            << ""
                            << "" << QStringList{p1, r1, r1b, r1c}.join(QStringLiteral(" / "));
    QTest::newRow("退货单") << int(DocumentKinds::Returns) << ""
                            << ""
                            << "" << t1;
    QTest::newRow("one customer") << int(DocumentKinds::All) << "李四"
                                  << ""
                                  << "" << p1;
    QTest::newRow("one warehouse") << int(DocumentKinds::All) << ""
                                   << "W"
                                   << "" << QStringList{p1, t1}.join(QStringLiteral(" / "));
    QTest::newRow("warehouse and handler") << int(DocumentKinds::All) << ""
                                           << "W"
                                           << "王五" << t1;
    // A name nobody has must give an empty list, not fall back to the unfiltered one.
    QTest::newRow("unknown customer") << int(DocumentKinds::All) << "无名"
                                      << ""
                                      << ""
                                      << "";
}

void tst_GoodsSalesStatistics::detailByKindsAndFilters()
{
    QFETCH(int, kinds);
    QFETCH(QString, customer);
    QFETCH(QString, warehouse);
    QFETCH(QString, handler);
    QFETCH(QString, rows);
    SalesShop s;
    s.document(QStringLiteral("lsxsd"), QStringLiteral("R1"), QStringLiteral("2026-03-02"), s.main, s.zhang, s.wang,
               {{QStringLiteral("X"), 10, 3}, {QStringLiteral("Y"), 10, 2}, {QStringLiteral("Y"), 10, 2}});
    // A wholesale line given away, and a return, both of goods without a supplier.
    s.document(QStringLiteral("pfxsd"), QStringLiteral("P1"), QStringLiteral("2026-03-31"), s.w, s.li, s.zhao,
               {{QStringLiteral("Y"), 0, 1}});
    s.document(QStringLiteral("xsthd"), QStringLiteral("T1"), QStringLiteral("2026-03-05"), s.w, s.zhang, s.wang,
               {{QStringLiteral("Y"), 10, 1}});
    // Dated the day before the period, so its nine X must appear in none of the lists.
    s.document(QStringLiteral("lsxsd"), QStringLiteral("R0"), QStringLiteral("2026-02-28"), s.main, s.zhang, s.wang,
               {{QStringLiteral("X"), 10, 9}});
    // Filled by position: period, kinds, customer, warehouse, handler. The last three are strings,
    // so swapping two of them would compile and filter by the wrong column; an empty one filters
    // nothing.
    statistics::DetailFilter f{March1, March31, DocumentKinds(kinds), customer, warehouse, handler};
    const lists::Statement st = statistics::salesDetail(f);
    // The statement runs as a subquery so that the test can pick columns, round the margin and set
    // an order. The two equal R1 lines tie in that order, which does not matter as their texts are
    // the same.
    QCOMPARE(s.shop.joinedRows(QStringLiteral("SELECT dh, spid, ghsmc, sl, zje, lr, round(lrl, 4), ygmc, ckmc, khmc "
                                              "FROM (") +
                                   st.sql + QStringLiteral(") ORDER BY dh, spid"),
                               st.params),
             rows);
}

void tst_GoodsSalesStatistics::detailMargin_data()
{
    QTest::addColumn<double>("profit");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("30%") << 9.0 << 30.0 << "30";
    // 1 / 3 is expected to be cut to 0.3333 before it becomes a percentage, hence 33.33.
    QTest::newRow("four places") << 1.0 << 3.0 << "33.33";
    QTest::newRow("no profit") << 0.0 << 30.0 << "0";
    // An amount of 0 gives 0 here, unlike the lrl column of the SQL lists, where the divisor of 1
    // would make 500 of it.
    QTest::newRow("no amount") << 5.0 << 0.0 << "0";
    // 0.004 of 30 would round to 0.01 percent; the expected 0 means that a profit under a cent
    // counts as none.
    QTest::newRow("below a cent") << 0.004 << 30.0 << "0";
    QTest::newRow("loss") << -6.0 << 24.0 << "-25";
}

void tst_GoodsSalesStatistics::detailMargin()
{
    QFETCH(double, profit);
    QFETCH(double, amount);
    QFETCH(QString, text);
    QCOMPARE(statistics::detailMargin(profit, amount), text);
}

void tst_GoodsSalesStatistics::summaryAndCategory()
{
    SalesShop s;
    // The stored profit is 0, so the 20 expected for X has to come from the purchase price, 50 - 5
    // × 6, and not from the lr of the lines.
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-03-02"), QStringLiteral("X"), 3, 30, 0);
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-03-03"), QStringLiteral("X"), 2, 20, 0);
    // A kind written in capitals has to count as a sale as well; without it Z would have no row.
    s.stat(QStringLiteral("XS"), QStringLiteral("2026-03-04"), QStringLiteral("Z"), 1, 10, 0);
    // Not counted: a return, a purchase, a sale outside the period.
    s.stat(QStringLiteral("xt"), QStringLiteral("2026-03-04"), QStringLiteral("X"), -1, -10, -4);
    s.stat(QStringLiteral("cj"), QStringLiteral("2026-03-04"), QStringLiteral("X"), 10, 60, 0);
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-04-01"), QStringLiteral("X"), 7, 70, 0);
    const lists::Statement summary = statistics::salesSummary(March1, March31);
    // Z ends with an empty text for sccs and not with "-", because the list gives an empty text
    // there, not NULL.
    QCOMPARE(s.shop.joinedRows(QStringLiteral("SELECT * FROM (") + summary.sql + QStringLiteral(") ORDER BY spid"),
                               summary.params),
             QStringLiteral("X|X|甲|5|50|20|40|厂 / Z|Z|乙|1|10|4|40|"));
    // The footer gives the row count and then the named sums in their order: 2 rows, 50 + 10 = 60
    // and 20 + 4 = 24.
    const lists::Statement footer = lists::footerOf(summary, {QStringLiteral("zje"), QStringLiteral("lr")});
    QCOMPARE(s.shop.joinedRows(footer.sql, footer.params), QStringLiteral("2|60|24"));
    const lists::Statement category = statistics::salesByCategory(March1, March31);
    // Sorting by name = '饮料' puts the other category first, since false sorts as 0. The root
    // category's name is read from lb, so the test does not depend on what the shop calls it.
    QCOMPARE(
        s.shop.joinedRows(QStringLiteral("SELECT * FROM (") + category.sql + QStringLiteral(") ORDER BY name = '饮料'"),
                          category.params),
        s.shop.joinedRows(QStringLiteral("SELECT name || '|1|10|4|40 / 饮料|5|50|20|40' FROM lb WHERE id = :r"),
                          {{"r", s.shop.defaultCategory()}}));
}

// For 甲: bought 12 - 2 = 10 for 72 - 12 = 60, sold 5 - 1 = 4 for 40 with a profit of 16, so wcl is
// 4 / 10 = 40 percent and lrl 16 / 40 = 40 percent. 乙 has no purchases, so those columns and wcl
// are NULL. 乙 sorts before 甲 by character code.
void tst_GoodsSalesStatistics::supplierPage_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("rows");
    // ghs, jhsl, jhje, xssl, xsje, wcl, lr, lrl
    QTest::newRow("every supplier") << ""
                                    << ""
                                    << "乙|-|-|1|10|-|4|40 / 甲|10|60|4|40|40|16|40";
    QTest::newRow("one supplier") << ""
                                  << "乙"
                                  << "乙|-|-|1|10|-|4|40";
    QTest::newRow("one category") << "饮料"
                                  << ""
                                  << "甲|10|60|4|40|40|16|40";
    // 乙 supplies Z alone, which lies in the root category, so the two filters together leave
    // nothing.
    QTest::newRow("nothing") << "饮料"
                             << "乙"
                             << "";
}

void tst_GoodsSalesStatistics::supplierPage()
{
    QFETCH(QString, category);
    QFETCH(QString, supplier);
    QFETCH(QString, rows);
    SalesShop s;
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-03-02"), QStringLiteral("X"), 5, 50, 20);
    s.stat(QStringLiteral("xt"), QStringLiteral("2026-03-03"), QStringLiteral("X"), -1, -10, -4);
    s.stat(QStringLiteral("CJ"), QStringLiteral("2026-03-03"), QStringLiteral("X"), 12, 72, 0);
    s.stat(QStringLiteral("ct"), QStringLiteral("2026-03-04"), QStringLiteral("X"), -2, -12, 0);
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-03-04"), QStringLiteral("Z"), 1, 10, 4);
    // Goods without a supplier have no row on this page.
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-03-04"), QStringLiteral("Y"), 1, 10, 4);
    // Outside the period; counted, it would raise the quantity of 乙 from 1 to 2.
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-02-04"), QStringLiteral("Z"), 1, 10, 4);
    // Rows another back office left in the scratch table count for nothing.
    s.shop.exec(QStringLiteral("INSERT INTO tj (ghs, xssl, xsje, lr, tag) VALUES ('甲', 100, 100, 100, 99)"));
    const lists::Statement st = statistics::salesBySupplier(March1, March31, category, supplier);
    QCOMPARE(s.shop.joinedRows(QStringLiteral("SELECT ghs, jhsl, jhje, xssl, xsje, round(wcl, 4), lr, round(lrl, 4) "
                                              "FROM (") +
                                   st.sql + QStringLiteral(") ORDER BY ghs"),
                               st.params),
             rows);
    // The page must leave tj as it found it: the foreign row is still there and none was added.
    QCOMPARE(s.shop.count(QStringLiteral("tj")), 1);
}

// The list takes no period: the line of 2025 has to appear beside the one of 2026, while the
// purchase stays out.
void tst_GoodsSalesStatistics::supplierLinesOfEveryDate()
{
    SalesShop s;
    s.stat(QStringLiteral("xs"), QStringLiteral("2025-03-02"), QStringLiteral("X"), 5, 50, 20);
    s.stat(QStringLiteral("xt"), QStringLiteral("2026-03-03"), QStringLiteral("X"), -1, -10, -4);
    s.stat(QStringLiteral("cj"), QStringLiteral("2026-03-03"), QStringLiteral("X"), 12, 72, 0);
    // An amount of 0 with a profit of 4 makes the margin 4 / 1 × 100 = 400, the zero divisor being
    // replaced by 1.
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-03-04"), QStringLiteral("Z"), 1, 0, 4);
    const lists::Statement a = statistics::supplierLines(QStringLiteral("甲"));
    QCOMPARE(s.shop.joinedRows(QStringLiteral("SELECT kdrq, spid, sl, zje, lr, lrl, dw FROM (") + a.sql +
                                   QStringLiteral(") ORDER BY kdrq"),
                               a.params),
             QStringLiteral("2025-03-02|X|5|50|20|40|个 / 2026-03-03|X|-1|-10|-4|40|个"));
    const lists::Statement b = statistics::supplierLines(QStringLiteral("乙"));
    QCOMPARE(s.shop.joinedRows(QStringLiteral("SELECT spid, lr, lrl FROM (") + b.sql + QStringLiteral(")"), b.params),
             QStringLiteral("Z|4|400"));
}

void tst_GoodsSalesStatistics::categoryPageEqualsTheGoodsTotals_data()
{
    QTest::addColumn<QDate>("packedBefore"); // the digest packs the days before it
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    // Twelve data rows; the empty month checks that page and grouping agree on an empty result
    // too.
    for (const PackedPeriod &p : packedPeriods(true))
        QTest::newRow(qPrintable(p.name)) << p.packedBefore << p.from << p.to;
}

// The category page goes through each category's goods; it must give the rows of the period's
// goods totals joined with their goods and category (two categories of one name make one row,
// goods of a category that is gone or not in the goods table none), after a later sale too.
void tst_GoodsSalesStatistics::categoryPageEqualsTheGoodsTotals()
{
    QFETCH(QDate, packedBefore);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    SalesShop s;
    writeSupplierLines(s);
    // Has to follow writeSupplierLines(), so that the lines are there when their days are packed.
    shop::refreshSalesDigest(s.shop.db(), packedBefore);

    const lists::Statement st = statistics::salesByCategory(from, to);
    // The reference goes goods item by goods item: profit is the amount less purchase price times
    // quantity, so 2 pieces of P for 4.5 give 4.5 - 12 = -7.5. It names its bounds :D1 and :D2
    // because it is run with the parameters of the page. total() counts missing quantities as 0.
    const QString byGoods =
        QStringLiteral("SELECT lb.name AS name, total(g.sl) AS sl, total(g.zje) AS zje, "
                       "total(g.zje - spxx.jj * g.sl) AS lr FROM line_totals('tempxsph', :D1, :D2) g "
                       "INNER JOIN spxx ON spxx.id = g.spid INNER JOIN lb ON spxx.lbid = lb.id GROUP BY lb.name");
    // Rounded to six places because the two sides may add up their numbers in a different order.
    const QString ordered =
        QStringLiteral("SELECT name, round(sl, 6), round(zje, 6), round(lr, 6) FROM (%1) ORDER BY name");
    // QCOMPARE returns from the lambda, not from the test, so after a mismatch the checks below
    // still run; the test is reported as failed all the same.
    const auto compare = [&] {
        QCOMPARE(s.shop.joinedRows(ordered.arg(st.sql), st.params), s.shop.joinedRows(ordered.arg(byGoods), st.params));
    };
    compare();
    // Two empty lists would compare equal, so the periods of 2026 must show rows; the month of
    // 2025 has none at this point.
    if (from.year() == 2026)
        QVERIFY2(!s.shop.joinedRows(ordered.arg(st.sql), st.params).isEmpty(), "no rows");
    // Falls on the first day of the period, which in some data rows is a packed day, so the second
    // comparison checks that the page takes in a line added after the digest was packed.
    s.stat(QStringLiteral("xs"), from.toString(Qt::ISODate), QStringLiteral("P"), 2, 4.5, 1.25);
    compare();
}

// The supplier page as the plain grouping of the statistics lines gives it, per filter and
// period (whole days and days cut by a period's end), whether the days are packed into the
// sales digest or not, and again after a sale of the period.
void tst_GoodsSalesStatistics::supplierPageEqualsThePlainGrouping_data()
{
    QTest::addColumn<QDate>("packedBefore"); // the digest packs the days before it
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("supplier");
    // Filters: the row's name, the category, the supplier.
    const char *const filters[][3] = {{"no filter", "", ""},
                                      {"category of two of one name", "饮料", ""},
                                      {"supplier", "", "甲"},
                                      {"two suppliers of one name", "", "乙"},
                                      {"category and supplier", "饮料", "乙"},
                                      {"no such supplier", "", "丁"}};
    // Nine periods by six filters make 54 rows. The filter texts go through fromUtf8() because
    // some hold Chinese characters, which fromLatin1() would garble.
    for (const PackedPeriod &p : packedPeriods(false))
        for (const auto &f : filters)
            QTest::newRow(qPrintable(p.name + QStringLiteral(", ") + QString::fromUtf8(f[0])))
                << p.packedBefore << p.from << p.to << QString::fromUtf8(f[1]) << QString::fromUtf8(f[2]);
}

void tst_GoodsSalesStatistics::supplierPageEqualsThePlainGrouping()
{
    QFETCH(QDate, packedBefore);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, category);
    QFETCH(QString, supplier);
    SalesShop s;
    writeSupplierLines(s);
    shop::refreshSalesDigest(s.shop.db(), packedBefore);

    // Built once and run twice: the same statement has to give the new sums after lines are added,
    // so its text and parameters may not depend on the rows present now.
    const lists::Statement st = statistics::salesBySupplier(from, to, category, supplier);
    const lists::Statement plain = plainSupplierPage(from, to, category, supplier);
    // One row per supplier name makes this order complete. The sums need no rounding, since
    // amounts in quarters add up exactly.
    const QString ordered = QStringLiteral("SELECT * FROM (%1) ORDER BY ghs");
    const QString expected = s.shop.joinedRows(ordered.arg(plain.sql), plain.params);
    // No supplier is called 丁, so that filter must give an empty page; for the others an empty
    // reference would make the comparison worthless.
    if (supplier != QStringLiteral("丁"))
        QVERIFY2(!expected.isEmpty(), "no rows");
    QCOMPARE(s.shop.joinedRows(ordered.arg(st.sql), st.params), expected);
    // Read again after a sale and a purchase of the period (the kept totals are dropped).
    s.stat(QStringLiteral("xs"), from.toString(Qt::ISODate), QStringLiteral("P"), 2, 4.5, 1.25);
    // A purchase on the last day next to a sale on the first, so that both halves of the page and
    // both ends of the period change.
    s.stat(QStringLiteral("cj"), to.toString(Qt::ISODate), QStringLiteral("X"), 4, 24, 0);
    QCOMPARE(s.shop.joinedRows(ordered.arg(st.sql), st.params),
             s.shop.joinedRows(ordered.arg(plain.sql), plain.params));
}

// A supplier's lines of every date, and their footer, as the statistics lines give them, whether
// the days are packed or not.
void tst_GoodsSalesStatistics::supplierLinesEqualTheLines_data()
{
    QTest::addColumn<QDate>("packedBefore");
    QTest::addColumn<QString>("supplier");
    for (const auto &[packedName, packed] :
         {std::pair("nothing packed", QDate(2026, 1, 1)), std::pair("packed in part", QDate(2026, 3, 12)),
          std::pair("all packed", QDate(2026, 5, 1))}) {
        // 甲 has the goods X and S, 乙 stands for two suppliers with Z, P and R, and 丁 for a name no
        // supplier has, whose list must come out empty.
        for (const char *supplier : {"甲", "乙", "丁"})
            QTest::newRow(
                qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(packedName), QString::fromUtf8(supplier))))
                << packed << QString::fromUtf8(supplier);
    }
}

void tst_GoodsSalesStatistics::supplierLinesEqualTheLines()
{
    QFETCH(QDate, packedBefore);
    QFETCH(QString, supplier);
    SalesShop s;
    writeSupplierLines(s);
    shop::refreshSalesDigest(s.shop.db(), packedBefore);

    lists::Statement st = statistics::supplierLines(supplier);
    // The document numbers D0 to D219 are unique, so sorting by them settles the order of the
    // rows.
    const QString ordered = QStringLiteral("SELECT * FROM (%1) ORDER BY djh");
    // Run with the parameters of the list under test, so both statements have to call the supplier
    // :ghsmc.
    const QString expected = s.shop.joinedRows(ordered.arg(plainSupplierLines()), st.params);
    if (supplier != QStringLiteral("丁"))
        QVERIFY(!expected.isEmpty());
    QCOMPARE(s.shop.joinedRows(ordered.arg(st.sql), st.params), expected);
    // The footer: the lines counted and summed as the list gives them.
    const QStringList sums{QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("lr")};
    const lists::Statement footer = lists::footerOf(st, sums);
    // Pins the way the footer is built: through line_totals, not by summing the rows of the list.
    // Without this check a footer summed from the rows would pass the comparison unnoticed.
    QVERIFY(footer.sql.contains(QLatin1String("line_totals")));
    // total() gives 0 where sum() would give NULL, so the footer for 丁 is compared as zeros.
    const QString plainFooter = QStringLiteral("SELECT count(*), total(sl), total(zje), total(lr) FROM (%1)");
    QCOMPARE(s.shop.joinedRows(footer.sql, footer.params),
             s.shop.joinedRows(plainFooter.arg(plainSupplierLines()), st.params));
}

void tst_GoodsSalesStatistics::customerPage_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("rows");
    // The lines of 张三 are asked for whatever the customer filter is, and the X he bought lies in
    // 饮料, so the expected lines are the same in the three rows.
    QTest::addColumn<QString>("linesOfZhang");
    // 张三 has 5 - 1 = 4 pieces for 50 - 10 = 40 with a profit of 20 - 4 = 16, which is 40 percent.
    // 李四 bought one Z for 10.
    QTest::newRow("all") << ""
                         << ""
                         << "张三|4|40|16|40 / 李四|1|10|4|40"
                         << "2026-03-02|X|5 / 2026-03-03|X|-1";
    QTest::newRow("one customer") << ""
                                  << "李四"
                                  << "李四|1|10|4|40"
                                  << "2026-03-02|X|5 / 2026-03-03|X|-1";
    // Z is in the root category, so 李四 drops out.
    QTest::newRow("one category") << "饮料"
                                  << ""
                                  << "张三|4|40|16|40"
                                  << "2026-03-02|X|5 / 2026-03-03|X|-1";
}

void tst_GoodsSalesStatistics::customerPage()
{
    QFETCH(QString, category);
    QFETCH(QString, customer);
    QFETCH(QString, rows);
    QFETCH(QString, linesOfZhang);
    SalesShop s;
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-03-02"), QStringLiteral("X"), 5, 50, 20);
    s.stat(QStringLiteral("xt"), QStringLiteral("2026-03-03"), QStringLiteral("X"), -1, -10, -4);
    // A purchase under the name of 张三: neither his totals nor his lines may show it.
    s.stat(QStringLiteral("cj"), QStringLiteral("2026-03-03"), QStringLiteral("X"), 12, 72, 0, QStringLiteral("主仓"),
           QStringLiteral("张三"));
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-03-04"), QStringLiteral("Z"), 1, 10, 4, QStringLiteral("主仓"),
           QStringLiteral("李四"));
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-04-04"), QStringLiteral("X"), 1, 10, 4);
    s.summarise();
    const lists::Statement st = statistics::salesByCustomer(March1, March31, category, customer);
    QCOMPARE(
        s.shop.joinedRows(QStringLiteral("SELECT * FROM (") + st.sql + QStringLiteral(") ORDER BY ywf"), st.params),
        rows);
    const lists::Statement lines = statistics::customerLines(March1, March31, QStringLiteral("张三"), category);
    QCOMPARE(s.shop.joinedRows(QStringLiteral("SELECT kdrq, spid, sl FROM (") + lines.sql +
                                   QStringLiteral(") ORDER BY kdrq"),
                               lines.params),
             linesOfZhang);
}

// Over every category the page reads the statistics summaries: per period and customer it shows
// what a grouping of the statistics lines themselves gives.
void tst_GoodsSalesStatistics::customerPageAsTheLinesGiveIt_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("rows");
    // Quantity 1.5 + 0.5 + 1 - 0.5 = 2.5, amount 15 + 5 + 7.5 - 3 = 24.5, profit 6 + 2 + 0.2 - 0.8
    // = 7.4 and margin 7.4 / 24.5 × 100, kept to ten places.
    const QString zhang = QStringLiteral("张三|2.5|24.5|7.4|30.2040816327");
    // A return alone: amount and profit are both negative, so the margin comes out positive, 1 /
    // 3.
    const QString li = QStringLiteral("李四|-1|-3|-1|33.3333333333");
    // 王二 received goods for nothing: amount 0 and profit -2 give -2 / 1 × 100 = -200.
    QTest::newRow("the month: sales, returns, two handlers and warehouses, no purchases")
        << March1 << March31 << QString() << QStringLiteral("%1 / %2 / 王二|1|0|-2|-200").arg(zhang, li);
    QTest::newRow("one customer") << March1 << March31 << QStringLiteral("李四") << li;
    // Both bounds are the same day, which would give nothing if either were exclusive: 1.5 + 0.5 =
    // 2 pieces on 2 March, from two warehouses.
    QTest::newRow("both ends of the period included")
        << QDate(2026, 3, 2) << QDate(2026, 3, 2) << QString() << QStringLiteral("张三|2|20|8|40");
    QTest::newRow("a customer without sales in the period") << March1 << March31 << QStringLiteral("赵四") << QString();
    QTest::newRow("a day without sales") << QDate(2026, 3, 20) << QDate(2026, 3, 20) << QString() << QString();
}

void tst_GoodsSalesStatistics::customerPageAsTheLinesGiveIt()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, customer);
    QFETCH(QString, rows);
    SalesShop s;
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-03-02"), QStringLiteral("X"), 1.5, 15, 6);
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-03-02"), QStringLiteral("Y"), 0.5, 5, 2, QStringLiteral("W"));
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-03-05"), QStringLiteral("Z"), 1, 7.5, 0.2);
    s.stat(QStringLiteral("xt"), QStringLiteral("2026-03-06"), QStringLiteral("X"), -0.5, -3, -0.8);
    s.stat(QStringLiteral("xt"), QStringLiteral("2026-03-07"), QStringLiteral("X"), -1, -3, -1, QStringLiteral("主仓"),
           QStringLiteral("李四"));
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-03-08"), QStringLiteral("Y"), 1, 0, -2, QStringLiteral("W"),
           QStringLiteral("王二"));
    s.stat(QStringLiteral("CJ"), QStringLiteral("2026-03-02"), QStringLiteral("X"), 10, 60, 0);
    s.stat(QStringLiteral("ct"), QStringLiteral("2026-03-05"), QStringLiteral("X"), -2, -12, 0);
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-02-28"), QStringLiteral("X"), 1, 10, 4);
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-04-01"), QStringLiteral("X"), 1, 10, 4);
    // Gives the line of Z another handler before the summaries are built, so 张三 has lines under
    // two handlers that the page has to add up into one row.
    s.shop.exec(QStringLiteral("UPDATE tempxsph SET jbr = '赵六' WHERE spid = 'Z'"));
    s.summarise();
    const lists::Statement page = statistics::salesByCustomer(from, to, QString(), customer);
    // Rounding takes off the last digits left by binary fractions such as 0.2 and 0.8, so that the
    // texts can equal the literals in the data rows.
    const QString columns =
        QStringLiteral("SELECT ywf, round(sl, 6), round(zje, 6), round(lr, 6), round(lrl, 10) FROM (%1) ORDER BY ywf");
    QCOMPARE(s.shop.joinedRows(columns.arg(page.sql), page.params), rows);
    // The statistics lines grouped per customer, as the page read them before.
    lists::Params params{{QStringLiteral("D1"), from.toString(Qt::ISODate)},
                         {QStringLiteral("D2"), to.toString(Qt::ISODate)}};
    // NOT IN lets sales and returns through. The expected rows leave out the purchase written CJ
    // too, so bz has to compare without regard to case.
    QString lines = QStringLiteral("SELECT t.ywf AS ywf, sum(t.sl) AS sl, sum(t.zje) AS zje, sum(t.lr) AS lr, "
                                   "sum(t.lr) / (CASE WHEN sum(t.zje) = 0 THEN 1.0 ELSE sum(t.zje) END) * 100 AS lrl "
                                   "FROM tempxsph t WHERE t.kdrq BETWEEN :D1 AND :D2 AND t.bz NOT IN ('cj', 'ct')");
    // The name is bound only when the condition that uses it is in the statement.
    if (!customer.isEmpty()) {
        lines += QStringLiteral(" AND t.ywf = :ywf");
        params << qMakePair(QStringLiteral("ywf"), QVariant(customer));
    }
    // Page and grouping are held against the same literal rows, so a mistake shared by both would
    // still show.
    QCOMPARE(s.shop.joinedRows(columns.arg(lines + QStringLiteral(" GROUP BY t.ywf")), params), rows);
}

// Of a category the page and the footer of the customer's lines read the sums per customer and
// goods category: per filter, period and change of the goods afterwards they show what the
// statements over the lines themselves gave (kept here as they were).
void tst_GoodsSalesStatistics::customerPageOfACategoryAsTheLinesGiveIt_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("customer");
    struct Filter {
        const char *name;
        QDate from, to;
        const char *category, *customer;
    };
    // The filter 没有 matches no category until the change that renames one to it, and then it has
    // to show the sales of W.
    const Filter filters[] = {
        {"the month, every category", March1, March31, "", ""},
        {"the month, 饮料 (two categories of that name)", March1, March31, "饮料", ""},
        {"the month, the root category", March1, March31, "商品类别", ""},
        {"the month, 饮料, one customer", March1, March31, "饮料", "李四"},
        {"the month, 饮料 typed in another case, one customer", March1, March31, "饮料", "ZHANG"},
        {"one day, both ends", QDate(2026, 3, 2), QDate(2026, 3, 2), "饮料", ""},
        {"one day: returns, and a sale dated with a time", QDate(2026, 3, 6), QDate(2026, 3, 6), "饮料", ""},
        {"a category without sales", March1, March31, "没有", ""},
        {"a customer without sales", March1, March31, "", "王二"},
    };
    // Changes of the goods after the lines were written (kept by the triggers on spxx).
    const char *const changes[] = {"none",         "X moved to the root category", "Y deleted",
                                   "W renumbered", "V given a category",           "a category renamed"};
    // Six changes by nine filters make 54 rows, each with a shop of its own, so one change cannot
    // affect another.
    for (const char *change : changes)
        for (const Filter &f : filters)
            QTest::newRow(
                qPrintable(QStringLiteral("%1; %2").arg(QString::fromUtf8(change), QString::fromUtf8(f.name))))
                << QString::fromUtf8(change) << f.from << f.to << QString::fromUtf8(f.category)
                << QString::fromUtf8(f.customer);
}

void tst_GoodsSalesStatistics::customerPageOfACategoryAsTheLinesGiveIt()
{
    QFETCH(QString, change);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, category);
    QFETCH(QString, customer);
    SalesShop s;
    // A second category named 饮料 (W), goods without a category (V), a customer written in
    // two cases.
    s.shop.exec(QStringLiteral("INSERT INTO lb (name, parentid) VALUES ('饮料', NULL)"));
    // Two categories bear the name now; the newer one has the higher id.
    const qint64 drinks2 = s.shop.value(QStringLiteral("SELECT max(id) FROM lb WHERE name = '饮料'")).toLongLong();
    s.shop.addGoods(QStringLiteral("W"), QStringLiteral("W"), 10, 6, drinks2);
    s.shop.addGoods(QStringLiteral("V"), QStringLiteral("V"));
    // Set to NULL afterwards, since an item added without a category lands in the default one.
    s.shop.exec(QStringLiteral("UPDATE spxx SET lbid = NULL WHERE id = 'V'"));
    // Gives the root category the name that the filter in the data rows uses.
    s.shop.exec(QStringLiteral("UPDATE lb SET name = '商品类别' WHERE id = :id"), {{"id", s.shop.defaultCategory()}});
    const QString zhang = QStringLiteral("zhang");
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-03-02"), QStringLiteral("X"), 1.5, 15, 6, "主仓", zhang);
    // zhang and Zhang are one customer: the page has to add their lines together, and the filter
    // ZHANG has to find both.
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-03-02"), QStringLiteral("Y"), 0.5, 5, 2, "W", "Zhang");
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-03-02"), QStringLiteral("W"), 2, 30, 11, "W", "李四");
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-03-05"), QStringLiteral("Z"), 1, 7.5, 0.2, "主仓", zhang);
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-03-05"), QStringLiteral("V"), 3, 12, 3, "主仓", zhang);
    // No goods item GONE exists, so the join with spxx drops this line from the reference sums.
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-03-05"), QStringLiteral("GONE"), 3, 12, 3, "主仓", zhang);
    s.stat(QStringLiteral("xt"), QStringLiteral("2026-03-06"), QStringLiteral("X"), -0.5, -3, -0.8, "主仓", zhang);
    s.stat(QStringLiteral("xt"), QStringLiteral("2026-03-06"), QStringLiteral("W"), -1, -15, -5.5, "主仓", "李四");
    s.stat(QStringLiteral("XS"), QStringLiteral("2026-03-08"), QStringLiteral("Y"), 1, 0, -2, "W", "李四");
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-03-08"), QStringLiteral("X"), 1, 10, 4, "W", QString());
    // Sold at 18:30 on a day that is the last one of a filter. It has to count there, although its
    // date text sorts after the plain date.
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-03-06 18:30:00"), QStringLiteral("W"), 1, 12.5, 5, "W", zhang);
    s.stat(QStringLiteral("CJ"), QStringLiteral("2026-03-02"), QStringLiteral("X"), 10, 60, 0, "主仓", "甲");
    s.stat(QStringLiteral("ct"), QStringLiteral("2026-03-05"), QStringLiteral("W"), -2, -12, 0, "主仓", "甲");
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-02-28"), QStringLiteral("X"), 1, 10, 4, "主仓", zhang);
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-04-01"), QStringLiteral("W"), 1, 10, 4, "主仓", zhang);
    // Lines without a customer hold NULL after this, not an empty text, and they have to be in
    // that form before the summaries are built.
    s.shop.exec(QStringLiteral("UPDATE tempxsph SET ywf = NULL WHERE ywf = ''"));
    // The summaries are built before the goods change, so the comparisons below show whether they
    // follow the change; rebuilding them later would hide it.
    s.summarise();
    // The change none matches no branch and leaves the goods as they were. Giving V a category
    // brings its 3 pieces for 12 into 饮料, while moving X takes its lines out.
    if (change == QLatin1String("X moved to the root category"))
        s.shop.exec(QStringLiteral("UPDATE spxx SET lbid = :lb WHERE id = 'X'"), {{"lb", s.shop.defaultCategory()}});
    else if (change == QLatin1String("Y deleted"))
        s.shop.exec(QStringLiteral("DELETE FROM spxx WHERE id = 'Y'"));
    else if (change == QLatin1String("W renumbered"))
        s.shop.exec(QStringLiteral("UPDATE spxx SET id = 'W2' WHERE id = 'W'"));
    else if (change == QLatin1String("V given a category"))
        s.shop.exec(QStringLiteral("UPDATE spxx SET lbid = :lb WHERE id = 'V'"), {{"lb", drinks2}});
    else if (change == QLatin1String("a category renamed"))
        s.shop.exec(QStringLiteral("UPDATE lb SET name = '没有' WHERE id = :lb"), {{"lb", drinks2}});

    // The whole last day, also a line dated with a time.
    const lists::Params period{{QStringLiteral("D1"), from.toString(Qt::ISODate)},
                               {QStringLiteral("D2"), to.toString(Qt::ISODate) + QStringLiteral(" 99")}};
    // The end of the period has " 99" added: 2026-03-06 18:30:00 sorts before 2026-03-06 99, as no
    // hour starts with 9, so a line with a time on the last day is taken in. Goods without a
    // category drop out at the join with lb.
    const QString lineJoins = QStringLiteral("FROM tempxsph t INNER JOIN spxx ON t.spid = spxx.id INNER JOIN lb "
                                             "ON spxx.lbid = lb.id WHERE t.kdrq BETWEEN :D1 AND :D2 AND "
                                             "t.bz NOT IN ('cj', 'ct')");
    // The page over every category has a test of its own, so data rows without a category check
    // the footer alone.
    if (!category.isEmpty()) {
        // The page per customer of a category.
        const lists::Statement page = statistics::salesByCustomer(from, to, category, customer);
        // A copy, so that the names bound for the page do not reach the reference of the footer
        // below.
        lists::Params params = period;
        QString lines = QStringLiteral("SELECT t.ywf AS ywf, sum(t.sl) AS sl, sum(t.zje) AS zje, sum(t.lr) AS lr, "
                                       "sum(t.lr) / (CASE WHEN sum(t.zje) = 0 THEN 1.0 ELSE sum(t.zje) END) * 100 "
                                       "AS lrl ") +
                        lineJoins + QStringLiteral(" AND lb.name = :lbid");
        params << qMakePair(QStringLiteral("lbid"), QVariant(category));
        if (!customer.isEmpty()) {
            lines += QStringLiteral(" AND t.ywf = :ywf");
            params << qMakePair(QStringLiteral("ywf"), QVariant(customer));
        }
        // A line without a customer shows under the empty name.
        const QString columns = QStringLiteral("SELECT lower(ifnull(ywf, '')), round(sl, 6), round(zje, 6), "
                                               "round(lr, 6), round(lrl, 8) FROM (%1) ORDER BY 1");
        // For 李四 in March under 饮料, with the goods unchanged: W 2 - 1 and Y 1 make 2 pieces, 30 -
        // 15 + 0 = 15 and 11 - 5.5 - 2 = 3.5, a margin of 23.33 percent. lower() evens out which
        // spelling of a customer a group happens to show.
        const QString expected = s.shop.joinedRows(columns.arg(lines + QStringLiteral(" GROUP BY t.ywf")), params);
        QCOMPARE(s.shop.joinedRows(columns.arg(page.sql), page.params), expected);
    }
    // The footer of a customer's lines (of the category, when one is named).
    const QStringList customers =
        customer.isEmpty() ? QStringList{zhang, QStringLiteral("李四"), QString()} : QStringList{customer};
    // Without a customer filter three names are tried, the empty one standing for the lines that
    // have no customer.
    for (const QString &name : customers) {
        const lists::Statement list = statistics::customerLines(from, to, name, category);
        const QString sums = QStringLiteral("SELECT n, round(sl, 6), round(zje, 6), round(lr, 6) FROM (%1)");
        // The columns asked for here have to be the ones sums reads, which also expects the row
        // count under the name n.
        const lists::Statement footer = lists::footerOf(list, {"sl", "zje", "lr"});
        const QString shown = s.shop.joinedRows(sums.arg(footer.sql), footer.params);
        // Counted over the list's own rows.
        lists::Statement overRows = list;
        // With its footerSql emptied, the copy makes footerOf() add up the rows of the list, while
        // the original keeps its own statement. The comparison ties the two ways together.
        overRows.footerSql.clear();
        const lists::Statement rowsFooter = lists::footerOf(overRows, {"sl", "zje", "lr"});
        QCOMPARE(shown, s.shop.joinedRows(sums.arg(rowsFooter.sql), rowsFooter.params));
        // The reference below compares the name with =, which does not find NULL, so for the empty
        // name the check against the list's own rows has to do.
        if (name.isEmpty())
            continue;
        // The lines as they were read before.
        lists::Params params = period;
        // For zhang in March, with no category named and the goods unchanged: X, Y, Z, the return
        // of X and the evening sale of W make five lines with 3.5 pieces for 37 and a profit of
        // 12.4. The joins leave out GONE, which is no goods item, and V, which has no category.
        QString lines = QStringLiteral("SELECT count(*) AS n, total(t.sl) AS sl, total(t.zje) AS zje, "
                                       "total(t.lr) AS lr ") +
                        lineJoins + QStringLiteral(" AND t.ywf = :ywf");
        params << qMakePair(QStringLiteral("ywf"), QVariant(name));
        if (!category.isEmpty()) {
            lines += QStringLiteral(" AND lb.name = :lbid");
            params << qMakePair(QStringLiteral("lbid"), QVariant(category));
        }
        QCOMPARE(shown, s.shop.joinedRows(sums.arg(lines), params));
    }
}

void tst_GoodsSalesStatistics::ranking_data()
{
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("goods");
    // The rows stand in ranking order, by falling profit and not by amount: X with 16, then Y with
    // 6 although it sold for 100, then Z with 5. Z has no amount, so its margin is 5 / 1 × 100 =
    // 500.
    QTest::addColumn<QString>("rows");
    // spid, ghsmc, sl, zje, lr, lrl, sccs
    QTest::newRow("all") << ""
                         << ""
                         << "X|-|4|40|16|40|- / Y|-|1|100|6|6|- / Z|-|0|0|5|500|-";
    QTest::newRow("one warehouse") << "W"
                                   << ""
                                   << "X|-|2|20|8|40|-";
    QTest::newRow("one goods name") << ""
                                    << "Y"
                                    << "Y|-|1|100|6|6|-";
    // Y was sold from 主仓 alone, so W and Y together leave no row.
    QTest::newRow("both") << "W"
                          << "Y"
                          << "";
}

void tst_GoodsSalesStatistics::ranking()
{
    QFETCH(QString, warehouse);
    QFETCH(QString, goods);
    QFETCH(QString, rows);
    SalesShop s;
    // No goods item names a supplier here.
    s.shop.exec(QStringLiteral("UPDATE spxx SET zhghs = NULL, sccs = NULL"));
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-03-02"), QStringLiteral("X"), 3, 30, 12);
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-03-03"), QStringLiteral("X"), 2, 20, 8, QStringLiteral("W"));
    s.stat(QStringLiteral("xt"), QStringLiteral("2026-03-04"), QStringLiteral("X"), -1, -10, -4);
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-03-04"), QStringLiteral("Y"), 1, 100, 6);
    // Quantity and amount are 0 but the profit is 5: the item still has to be ranked.
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-03-04"), QStringLiteral("Z"), 0, 0, 5);
    // Bought only, or outside the period: not ranked.
    s.stat(QStringLiteral("CJ"), QStringLiteral("2026-03-04"), QStringLiteral("X"), 50, 300, 0);
    s.stat(QStringLiteral("ct"), QStringLiteral("2026-03-04"), QStringLiteral("X"), -5, -30, 0);
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-04-01"), QStringLiteral("Y"), 1, 100, 50);
    const lists::Statement st = statistics::salesRanking(March1, March31, warehouse, goods);
    // No ORDER BY is added outside, so the comparison also covers the order the ranking itself
    // gives.
    QCOMPARE(s.shop.joinedRows(QStringLiteral("SELECT spid, ghsmc, sl, zje, lr, round(lrl, 4), sccs FROM (") + st.sql +
                                   QStringLiteral(")"),
                               st.params),
             rows);
}

// The ranking as the plain grouping of the statistics lines gives it (equal profits in the
// order of goods item and name), whether their days are packed into the sales digest or not.
void tst_GoodsSalesStatistics::rankingEqualsThePlainGrouping_data()
{
    QTest::addColumn<QDate>("packedBefore"); // the digest packs the days before it
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("goods");
    // Filters: the row's name, the warehouse, the goods name.
    const char *const filters[][3] = {{"all", "", ""},           {"W", "W", ""},
                                      {"主仓", "主仓", ""},      {"goods name", "", "y"},
                                      {"W and name", "w", "甲"}, {"no such warehouse", "V", ""}};
    // Three packings by six filters make 18 rows. Some filters are typed in another case than the
    // lines, y for Y and w for W, and must find them still.
    for (const auto &[name, packed] :
         {std::pair("nothing packed", QDate(2026, 1, 1)), std::pair("packed in part", QDate(2026, 3, 12)),
          std::pair("all packed", QDate(2026, 5, 1))}) {
        for (const auto &f : filters)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(name), QString::fromUtf8(f[0]))))
                << packed << QString::fromUtf8(f[1]) << QString::fromUtf8(f[2]);
    }
}

void tst_GoodsSalesStatistics::rankingEqualsThePlainGrouping()
{
    QFETCH(QDate, packedBefore);
    QFETCH(QString, warehouse);
    QFETCH(QString, goods);
    SalesShop s;
    // With no supplier, Y has to stay in the ranking through the left join, with NULL as the
    // supplier's name.
    s.shop.exec(QStringLiteral("UPDATE spxx SET zhghs = NULL WHERE id = 'Y'"));
    // Lines over March and into April: sales and returns in two warehouses (one written in two
    // cases), purchases, a goods item under two names, a profit not given, goods not in the
    // goods table; amounts in quarters, so that every sum is exact in any order. X and Z end on
    // the same profit.
    const char *const kinds[] = {"xs", "xs", "XS", "xt", "cj", "ct", "xs"};
    // Q is not in spxx in this test, so its lines must not be ranked.
    const char *const goodsIds[] = {"X", "Y", "Z", "X", "Q", "Y", "Z"};
    const char *const warehouses[] = {"主仓", "W", "w", "主仓", "W"};
    // The kind changes with every line, the goods id with every third and the warehouse in rounds
    // of five, so the combinations keep shifting. The dates run from 2026-03-01 to 2026-04-09.
    for (int line = 0; line < 140; ++line) {
        const QString kind = QString::fromLatin1(kinds[line % 7]);
        const QString spid = QString::fromLatin1(goodsIds[(line / 3) % 7]);
        const double sign = kind.compare(QLatin1String("xt"), Qt::CaseInsensitive) == 0 ? -1 : 1;
        s.shop.exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, sl, zje, lr, ck) "
                                   "VALUES (:bz, :djh, :d, :s, :n, :sl, :zje, :lr, :ck)"),
                    {{"bz", kind},
                     {"djh", QStringLiteral("D%1").arg(line)},
                     {"d", QDate(2026, 3, 1).addDays(line % 40).toString(Qt::ISODate)},
                     {"s", spid},
                     {"n", line % 11 == 0 ? QStringLiteral("甲") : spid},
                     {"sl", sign * (1 + line % 4)},
                     {"zje", sign * (2.5 + line % 9 * 0.25)},
                     {"lr", line % 13 == 0 ? QVariant() : QVariant(sign * (line % 5 - 1) * 0.75)},
                     {"ck", QString::fromUtf8(warehouses[line % 5])}});
    }
    // X and Z on the same profit, made so by a line of each.
    const QString profitOf = QStringLiteral("SELECT total(lr) FROM tempxsph WHERE spid = :s AND bz NOT IN "
                                            "('ct', 'cj') AND kdrq BETWEEN '2026-03-01' AND '2026-03-31'");
    // The amount by which X's profit over March exceeds Z's, below zero if Z is ahead. The profits
    // are multiples of 0.75, so the difference is exact and no rounding is left between the two
    // sums.
    const double gap =
        s.shop.value(profitOf, {{"s", "X"}}).toDouble() - s.shop.value(profitOf, {{"s", "Z"}}).toDouble();
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-03-05"), QStringLiteral("Z"), 1, 10, gap, QStringLiteral("W"));
    // V's lines give no profit: ranked last. U's profit is below zero.
    s.shop.addGoods(QStringLiteral("V"), QStringLiteral("V"), 10, 6);
    s.shop.addGoods(QStringLiteral("U"), QStringLiteral("U"), 10, 6);
    // sum() over NULL profits is NULL, and SQLite sorts NULL as the smallest value, so with
    // falling profit V comes after U and its -1.5.
    s.shop.exec(QStringLiteral("INSERT INTO tempxsph (bz, kdrq, spid, spmc, sl, zje, lr, ck) VALUES "
                               "('xs', '2026-03-06', 'V', 'V', 1, 10, NULL, 'W'), "
                               "('xs', '2026-03-20', 'V', 'V', 2, 20, NULL, '主仓'), "
                               "('xs', '2026-03-06', 'U', 'U', 1, 5, -1.5, 'W')"));
    // Called after the last of the lines above, V's and U's included, so that they are there when
    // their days are packed.
    shop::refreshSalesDigest(s.shop.db(), packedBefore);

    const lists::Statement st = statistics::salesRanking(March1, March31, warehouse, goods);
    // The statistics lines themselves, grouped.
    QString where = QStringLiteral("t.bz NOT IN ('ct', 'cj') AND t.kdrq BETWEEN :D1 AND :D2");
    if (!warehouse.isEmpty())
        where += QStringLiteral(" AND t.ck = :ck");
    if (!goods.isEmpty())
        where += QStringLiteral(" AND t.spmc = :spmc");
    // The left join keeps goods without a supplier, the inner join drops those not in spxx.
    // Grouping by id and name gives a goods item sold under two names two rows. The parameters are
    // named as in salesRanking(), because its parameters are used for both statements.
    const QString plain =
        QStringLiteral("SELECT t.spid AS spid, t.spmc AS spmc, ghsxx.ghsmc AS ghsmc, sum(t.sl) AS sl, "
                       "sum(t.zje) AS zje, sum(t.lr) AS lr, "
                       "sum(t.lr) / (CASE WHEN sum(t.zje) = 0 THEN 1.0 ELSE sum(t.zje) END) * 100 AS lrl, "
                       "spxx.sccs AS sccs FROM tempxsph t INNER JOIN spxx ON t.spid = spxx.id "
                       "LEFT JOIN ghsxx ON spxx.zhghs = ghsxx.id WHERE ") +
        where +
        QStringLiteral(" GROUP BY t.spid, t.spmc, ghsxx.ghsmc, spxx.sccs ORDER BY sum(t.lr) DESC, t.spid, t.spmc");
    const QString expected = s.shop.joinedRows(plain, st.params);
    // V is a goods item here but no warehouse, so that filter has to give an empty ranking.
    if (warehouse != QLatin1String("V"))
        QVERIFY(!expected.isEmpty());
    // Both statements run without a sort around them, so the order is compared too. The reference
    // settles equal profits by goods id and then by name; without that, tied rows could come in
    // either order.
    QCOMPARE(s.shop.joinedRows(st.sql, st.params), expected);
    // Read again after a sale of the period (the kept totals are dropped).
    s.stat(QStringLiteral("xs"), QStringLiteral("2026-03-07"), QStringLiteral("Y"), 2, 4.5, 1.25, QStringLiteral("w"));
    // The statement built before the sale is run again. The sale is written with warehouse w, so
    // the filter W has to count it as well.
    QCOMPARE(s.shop.joinedRows(st.sql, st.params), s.shop.joinedRows(plain, st.params));
}

// No widget is created here, so the tests run with a plain core application and need no display.
QTEST_GUILESS_MAIN(tst_GoodsSalesStatistics)
#include "tst_goods_sales_statistics.moc"
