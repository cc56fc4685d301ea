/*
 * Builds the finance window's lists, statements and charts from the booked data and changes
 * nothing. List functions only return SQL with its bound values for the caller to run, while
 * figures, balance rows and bars query the connection at once. Periods are compared as text,
 * either as a range of days or as month keys with an exclusive end, so both depend on dates stored
 * year first. The row labels of the business statement also serve as keys: businessDetail takes
 * the label of a row and returns the list behind it.
 */
#include "backoffice/finance/logic/finance_statements.h"
#include "common/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace finance
{

namespace
{

// A range of days as the bound values D1 and D2: the end bound holds the whole last day, so a
// column holding a date and a time compares like one holding the date alone.
lists::Params range(const QDate &from, const QDate &to)
{
    // For March 2026 the bounds are "2026-03-01" and "2026-03-31 23:59:59". Both "2026-03-31" and
    // "2026-03-31 18:20:00" fall inside; with the bare day as the end, the second would sort after
    // it and be lost.
    return {{QStringLiteral("D1"), from.toString(QStringLiteral("yyyy-MM-dd"))},
            {QStringLiteral("D2"), to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59")}};
}

// For statements that yield one value. The sums use SQLite's total(), which gives 0.0 and not null
// when no row matches, so an empty period reads as zero.
double number(db::Connection &c, const QString &sql, const lists::Params &params = {})
{
    return db::scalar(c, sql, params).toDouble();
}

// The month after "yyyy-mm" as its text ("2026-13" after December: it still sorts after every
// day of the year).
QString nextMonthKey(const QString &month)
{
    // Takes the year from the first four characters and the month from the two after the dash, so
    // "2026-03" becomes "2026-04". The key has to be in the form monthKey writes.
    const int year = month.left(4).toInt();
    const int m = month.mid(5, 2).toInt();
    return monthKey(year, m + 1);
}

QString money(double value)
{
    return shop::moneyText(value);
}

// The cost the sales booked when they were saved, less that of customer returns (which book it
// negative), from the day totals: a later change of a cost price rewrites no past figure.
const char *SalesCostSql = "SELECT total(xscb) FROM tempyyfx";
// %1 stands in both halves and takes the same WHERE clause, or an empty text for all time. The two
// totals are added, so whatever sign a return has in xsthd carries into the sum.
const char *SalesIncomeSql = "SELECT (SELECT total(yfje) FROM lsxsd%1) + (SELECT total(yfje) FROM xsthd%1)";

// Puts one bar computed by the caller in front of one bar per type of the given direction, over
// all time. The three lists of Bars run in parallel, so each bar must append to all of them.
Bars typeBars(db::Connection &c, const QString &direction, const QString &first, double firstValue, int firstColour)
{
    Bars bars;
    bars.labels << first;
    bars.values << firstValue;
    bars.colours << firstColour;
    db::Query q(c, QStringLiteral("SELECT lx, total(je) AS je FROM yyfy WHERE sc = :sc GROUP BY lx ORDER BY lx"));
    q.bind(QStringLiteral("sc"), direction);
    q.open();
    int colour = 150;
    while (q.next()) {
        bars.labels << q.text(QStringLiteral("lx"));
        bars.values << q.number(QStringLiteral("je"));
        bars.colours << colour;
        // The type bars get 150, 200, 250 and so on in name order, regardless of the first bar's
        // colour. A new type can therefore shift the colours of those sorted after it.
        colour += 50;
    }
    return bars;
}

} // namespace

// Pads the year to four digits and the month to two, so (2026, 3) gives "2026-03". Without the
// zero, "2026-10" would sort before "2026-3". The month is not checked, and nextMonthKey relies on
// 13 passing through.
QString monthKey(int year, int month)
{
    return QStringLiteral("%1-%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

// ---- lists

lists::Statement typeSummary(const QDate &from, const QDate &to)
{
    // One fylx row per name (its first remark): a type named twice doubles nothing, and the rows
    // of a deleted type still count.
    return {QStringLiteral("SELECT y.lx AS lx, total(y.je) AS zje, y.sc AS sc, "
                           "(SELECT min(f.bz) FROM fylx f WHERE f.lxmc = y.lx) AS bz FROM yyfy y "
                           "WHERE y.rq BETWEEN :D1 AND :D2 AND y.sc IN ('费用', '收入') GROUP BY y.lx, y.sc "
                           "ORDER BY CASE y.sc WHEN '费用' THEN 0 ELSE 1 END, y.lx"),
            range(from, to)};
}

lists::Statement typeDetail(const QDate &from, const QDate &to, const QString &type, const QString &direction)
{
    lists::Params params = range(from, to);
    params.append({QStringLiteral("lx"), type});
    params.append({QStringLiteral("sc"), direction});
    // Shared by the list and the query that returns the amounts alone, so both cover the same
    // entries with the same bound values. Both must therefore call the table y. The rowid keeps
    // entries of one day in a fixed order.
    const QString where =
        QStringLiteral(" WHERE y.lx = :lx AND y.sc = :sc AND y.rq BETWEEN :D1 AND :D2 ORDER BY y.rq, y.rowid");
    // The left join keeps an entry whose handler is no longer in ygxx; its jbr is then null
    // instead of the row missing.
    return {QStringLiteral("SELECT y.rq AS rq, y.je AS je, g.ygmc AS jbr, y.czy AS czy, y.bz AS bz FROM yyfy y "
                           "LEFT JOIN ygxx g ON g.id = y.jbr") +
                where,
            params, QStringLiteral("SELECT y.je AS je FROM yyfy y") + where};
}

lists::Statement accountList()
{
    return {QStringLiteral("SELECT id, kmmc, zje, bz FROM yhzh ORDER BY id"), {}};
}

// Selects by account name, not by id. This finds earlier rows after a rename only because
// renameAccount rewrites kmmc in the journal.
lists::Statement accountJournal(const QDate &from, const QDate &to, const QString &account)
{
    lists::Params params = range(from, to);
    params.append({QStringLiteral("kmmc"), account});
    return {QStringLiteral("SELECT rq, did, dlx, je, jbr, gkmc, bz FROM xjyh "
                           "WHERE kmmc = :kmmc AND rq BETWEEN :D1 AND :D2 ORDER BY rq, rowid"),
            params};
}

lists::Statement assetJournal(const QDate &from, const QDate &to)
{
    return {QStringLiteral("SELECT rq, lx, je, jbr, bz FROM zcmx WHERE rq BETWEEN :D1 AND :D2 ORDER BY rq, rowid"),
            range(from, to)};
}

// Without row 1, before anything was booked, the result is a default AssetTotals and not an error.
AssetTotals assetTotals(db::Connection &c)
{
    AssetTotals totals;
    const db::Rows rows = db::readAll(c, QStringLiteral("SELECT qcje, ljje FROM gdzc WHERE id = 1"));
    if (!rows.isEmpty()) {
        totals.opening = rows.first().number(QStringLiteral("qcje"));
        totals.total = rows.first().number(QStringLiteral("ljje"));
    }
    return totals;
}

// Suppliers and customers share one column layout, with the names taken from the first SELECT. The
// supplier's lwje changes sign, so -500 there shows as 500 in yfje, while a customer's lwje goes
// to ysje unchanged; the other column is 0.
lists::Statement partnerList()
{
    return {QStringLiteral("SELECT ghsmc AS wldw, '供货商' AS dwlx, 0 AS ysje, -ifnull(lwje, 0) AS yfje FROM ghsxx "
                           "UNION ALL SELECT khmc, '客户', ifnull(lwje, 0), 0 FROM khxx"),
            {}};
}

// Any kind other than "供货商" is treated as a customer. Partners are matched by name through IN, so
// if two share a name the documents of both are listed.
lists::Statement partnerDocuments(const QString &kind, const QString &name, const QDate &from, const QDate &to)
{
    lists::Params params = range(from, to);
    params.append({QStringLiteral("name"), name});
    if (kind == QStringLiteral("供货商"))
        return {QStringLiteral("SELECT d.jhrq AS rq, d.id AS id, '进货支付' AS zy, d.yfje AS yfje, d.sfje AS sfje, "
                               "d.czy AS czy, g.ygmc AS jbr, d.bz AS bz FROM jhd d LEFT JOIN ygxx g ON g.id = d.jbr "
                               "WHERE d.ghs IN (SELECT id FROM ghsxx WHERE ghsmc = :name) "
                               "AND d.jhrq BETWEEN :D1 AND :D2 ORDER BY d.jhrq, d.id"),
                params};
    return {QStringLiteral("SELECT d.xsrq AS rq, d.id AS id, '商品销售付款' AS zy, d.yfje AS yfje, d.sfje AS sfje, "
                           "d.czy AS czy, g.ygmc AS jbr, d.bz AS bz FROM lsxsd d LEFT JOIN ygxx g ON g.id = d.jbr "
                           "WHERE d.kh IN (SELECT id FROM khxx WHERE khmc = :name) "
                           "AND d.xsrq BETWEEN :D1 AND :D2 ORDER BY d.xsrq, d.id"),
            params};
}

// ---- statements

BusinessFigures businessFigures(db::Connection &c, const QDate &from, const QDate &to)
{
    const lists::Params r = range(from, to);
    BusinessFigures f;
    f.salesIncome =
        number(c, QString::fromUtf8(SalesIncomeSql).arg(QStringLiteral(" WHERE xsrq BETWEEN :D1 AND :D2")), r);
    // The filter is left empty for the all-time figure, so no D1 or D2 may be bound; the same goes
    // for the other figures ending in All.
    f.salesIncomeAll = number(c, QString::fromUtf8(SalesIncomeSql).arg(QString()));
    const QString yyfy = QStringLiteral("SELECT total(je) FROM yyfy WHERE sc = :sc");
    const QString inRange = QStringLiteral(" AND rq BETWEEN :D1 AND :D2");
    // Income and expense each extend their own copy of the range with sc. Appending to r itself
    // would pass an extra value to the sales cost query further down, which has no :sc.
    lists::Params income = r;
    income.append({QStringLiteral("sc"), QStringLiteral("收入")});
    lists::Params expense = r;
    expense.append({QStringLiteral("sc"), QStringLiteral("费用")});
    f.otherIncome = number(c, yyfy + inRange, income);
    f.otherIncomeAll = number(c, yyfy, {{QStringLiteral("sc"), QStringLiteral("收入")}});
    // Expenses are stored negative by saveIncomeExpense, so -120.5 becomes 120.5 here and stands
    // beside the sales cost as a positive amount.
    f.otherExpense = -number(c, yyfy + inRange, expense);
    f.otherExpenseAll = -number(c, yyfy, {{QStringLiteral("sc"), QStringLiteral("费用")}});
    f.salesCost = number(c, QString::fromUtf8(SalesCostSql) + QStringLiteral(" WHERE rq BETWEEN :D1 AND :D2"), r);
    f.salesCostAll = number(c, QString::fromUtf8(SalesCostSql));
    return f;
}

// The labels, including their three leading blanks, are compared literally by businessDetail.
// Changing one here without changing it there leaves that row without a detail list. Headings have
// no amounts.
QVector<StatementRow> businessRows(const BusinessFigures &f)
{
    return {{QStringLiteral("[收入类]"), {}, {}},
            {QStringLiteral("   销售收入"), money(f.salesIncome), money(f.salesIncomeAll)},
            {QStringLiteral("   其它收入"), money(f.otherIncome), money(f.otherIncomeAll)},
            {QStringLiteral("[支出类]"), {}, {}},
            {QStringLiteral("   销售成本"), money(f.salesCost), money(f.salesCostAll)},
            {QStringLiteral("   其它费用"), money(f.otherExpense), money(f.otherExpenseAll)},
            {QStringLiteral("   利润"), money(f.profit()), money(f.profitAll())}};
}

// Headings, the profit row and unknown labels give nullopt, which tells the caller that there is
// no list to show.
std::optional<lists::Statement> businessDetail(const QString &row, const QDate &from, const QDate &to)
{
    lists::Params params = range(from, to);
    if (row == QStringLiteral("   销售收入") || row == QStringLiteral("   销售成本")) {
        // Documents of one day with the same handler and remark merge into one line: 100 and 50 on
        // 2026-03-05 show as 150. substr cuts off a time of day, which would otherwise split the
        // group.
        const QString part = QStringLiteral(
            "SELECT substr(d.xsrq, 1, 10) AS rq, '%2' AS sm, total(d.yfje) AS je, g.ygmc AS ygmc, d.bz AS bz "
            "FROM %1 d LEFT JOIN ygxx g ON g.id = d.jbr WHERE d.xsrq BETWEEN :D1 AND :D2 "
            "GROUP BY substr(d.xsrq, 1, 10), g.ygmc, d.bz");
        // The sort goes by column position and stands after the second part, so it orders sales
        // and returns together by day and then by description.
        return lists::Statement{
            part.arg(QStringLiteral("lsxsd"), QStringLiteral("商品销售")) + QStringLiteral(" UNION ALL ") +
                part.arg(QStringLiteral("xsthd"), QStringLiteral("销售退货")) + QStringLiteral(" ORDER BY 1, 2"),
            params};
    }
    QString direction;
    if (row == QStringLiteral("   其它收入"))
        direction = QStringLiteral("收入");
    else if (row == QStringLiteral("   其它费用"))
        direction = QStringLiteral("费用");
    else
        return std::nullopt;
    params.append({QStringLiteral("sc"), direction});
    return lists::Statement{
        QStringLiteral("SELECT y.rq AS rq, y.lx AS sm, total(y.je) AS je, g.ygmc AS ygmc, y.bz AS bz FROM yyfy y "
                       "LEFT JOIN ygxx g ON g.id = y.jbr WHERE y.sc = :sc AND y.rq BETWEEN :D1 AND :D2 "
                       "GROUP BY y.rq, y.lx, g.ygmc, y.bz ORDER BY 1, 2"),
        params};
}

// Only the receivable and payable amounts depend on the year and month. Stock, fixed assets and
// account balances are read as they stand now, whichever month is asked for.
QVector<StatementRow> balanceRows(db::Connection &c, int year, int month)
{
    const QString from = monthKey(year, month);
    // The month runs from its own key up to but not including the next: "2026-12-31" is at least
    // "2026-12" and below "2026-13". Comparing prefixes this way needs no last day of the month
    // and takes in times of day.
    const lists::Params m{{QStringLiteral("M1"), from}, {QStringLiteral("M2"), nextMonthKey(from)}};
    // Fills both places with the column: "xsrq" gives "xsrq >= :M1 AND xsrq < :M2". The name goes
    // straight into the SQL, so only fixed column names belong here.
    auto inMonth = [](const char *column) {
        return QStringLiteral("%1 >= :M1 AND %1 < :M2").arg(QLatin1String(column));
    };
    QVector<StatementRow> rows;
    rows.append({QStringLiteral("[资产类]"), {}, {}});
    rows.append({QStringLiteral("   库存商品总值"),
                 money(number(c, QStringLiteral("SELECT round(total(sl * cbj), 2) FROM kc"))),
                 {}});
    rows.append(
        {QStringLiteral("   固定资产总值"), money(number(c, QStringLiteral("SELECT total(ljje) FROM gdzc"))), {}});
    db::Query accounts(c, QStringLiteral("SELECT kmmc, round(ifnull(zje, 0), 2) AS zje FROM yhzh ORDER BY id"));
    accounts.open();
    while (accounts.next())
        rows.append({QStringLiteral("   ") + accounts.text(QStringLiteral("kmmc")),
                     money(accounts.number(QStringLiteral("zje"))),
                     {}});
    // What a document still owes is its amount less what was paid and what was let off;
    // the vouchers of the month paid part of it.
    const double receivable =
        number(c,
               QStringLiteral("SELECT (SELECT total(yfje - ifnull(sfje, 0) - ifnull(yhje, 0)) FROM lsxsd WHERE %1) + "
                              "(SELECT total(yfje - ifnull(sfje, 0)) FROM xsthd WHERE %1) - "
                              "(SELECT total(fkje) FROM khfk WHERE %2)")
                   .arg(inMonth("xsrq"), inMonth("fkrq")),
               m);
    // Purchases, returns and vouchers each have their own date column, hence three conditions. A
    // purchase of 1000 with 400 paid and 50 let off leaves 550; a voucher of 200 in the same month
    // brings it to 350.
    const double payable =
        number(c,
               QStringLiteral("SELECT (SELECT total(yfje - ifnull(sfje, 0) - ifnull(yhje, 0)) FROM jhd WHERE %1) + "
                              "(SELECT total(yfje - ifnull(sfje, 0)) FROM thd WHERE %2) - "
                              "(SELECT total(fkje) FROM ghsfk WHERE %3)")
                   .arg(inMonth("jhrq"), inMonth("thrq"), inMonth("fkrq")),
               m);
    rows.append({QStringLiteral("   应收款合计"), money(receivable), {}});
    rows.append({QStringLiteral("[负债类]"), {}, {}});
    rows.append({QStringLiteral("   应付款合计"), money(payable), {}});
    return rows;
}

// ---- charts

Bars incomeBars(db::Connection &c)
{
    return typeBars(c, QStringLiteral("收入"), QStringLiteral("销售收入"),
                    number(c, QString::fromUtf8(SalesIncomeSql).arg(QString())), 255);
}

// The cost bar comes from the day totals in tempyyfx, the bars after it from yyfy.
Bars expenseBars(db::Connection &c)
{
    return typeBars(c, QStringLiteral("费用"), QStringLiteral("销售成本"), number(c, QString::fromUtf8(SalesCostSql)),
                    155);
}

// `from` and `to` are compared with kcjs.rq as they are, both ends included. Unlike in
// monthlyExpenses the end is not moved to the next month, so this fits an rq that is itself a
// month key.
Bars monthlyProfit(db::Connection &c, const QString &from, const QString &to)
{
    Bars bars;
    db::Query q(c, QStringLiteral("SELECT rq, total(xslr) AS zlr FROM kcjs WHERE rq BETWEEN :D1 AND :D2 GROUP BY rq "
                                  "ORDER BY rq"));
    q.bind(QStringLiteral("D1"), from);
    q.bind(QStringLiteral("D2"), to);
    q.open();
    while (q.next()) {
        bars.labels << q.text(QStringLiteral("rq"));
        bars.values << q.number(QStringLiteral("zlr"));
        bars.colours << 255;
    }
    return bars;
}

Bars monthlyExpenses(db::Connection &c, const QString &from, const QString &to)
{
    Bars bars;
    db::Query q(c, QStringLiteral("SELECT lx, total(je) AS je FROM yyfy WHERE sc = '费用' AND rq >= :M1 AND rq < :M2 "
                                  "GROUP BY lx ORDER BY lx"));
    q.bind(QStringLiteral("M1"), from);
    // yyfy.rq holds full days, so the last month needs an exclusive end: for `to` "2026-03" the
    // bound is "2026-04", and "2026-03-31" still counts. Comparing with "2026-03" itself would
    // drop that whole month.
    q.bind(QStringLiteral("M2"), nextMonthKey(to));
    q.open();
    while (q.next()) {
        bars.labels << q.text(QStringLiteral("lx"));
        bars.values << q.number(QStringLiteral("je"));
        bars.colours << 255;
    }
    return bars;
}

} // namespace finance
