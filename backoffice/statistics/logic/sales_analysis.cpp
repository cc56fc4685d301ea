#include "backoffice/statistics/logic/sales_analysis.h"
#include "common/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace statistics
{

namespace
{

// A figure as the composite page shows it: a count as a whole number, a sum of money or of
// quantities in plain decimals; an empty value stays empty unless `emptyAsZero`.
QString figureText(const QVariant &value, bool emptyAsZero)
{
    if (value.isNull() || value.toString().isEmpty())
        return emptyAsZero ? QStringLiteral("0") : QString();
    return shop::moneyText(value);
}

// Runs one statement of the period and hands its first row's columns to the sink under the
// labels given (an empty value shows "0" where `emptyAsZero`); no row gives every label "0".
void figures(db::Connection &connection, const QString &sql, const QString &d1, const QString &d2,
             std::initializer_list<std::pair<const char *, const char *>> labels, const FigureSink &sink,
             bool emptyAsZero = true)
{
    db::Query q(connection, sql);
    if (sql.contains(QLatin1String(":D1")))
        q.bind(QStringLiteral("D1"), d1).bind(QStringLiteral("D2"), d2);
    q.open();
    const bool row = q.next();
    for (const auto &[label, column] : labels)
        sink(label, row ? figureText(q.value(QLatin1String(column)), emptyAsZero) : QStringLiteral("0"));
}

} // namespace

QString compositeMargin(const QVariant &profit, const QVariant &cost)
{
    if (profit.isNull() || profit.toString().isEmpty() || cost.isNull() || cost.toString().isEmpty())
        return QStringLiteral("%");
    const double base = profit.toDouble() + cost.toDouble();
    if (base == 0)
        return QStringLiteral("0%");
    return shop::moneyText(shop::roundHalfAway(profit.toDouble() / base * 100, 2)) + QLatin1Char('%');
}

void compositeAnalysis(db::Connection &c, const QDate &from, const QDate &to, const FigureSink &sink)
{
    const QString d1 = from.toString(QStringLiteral("yyyy-MM-dd"));
    const QString d2 = to.toString(QStringLiteral("yyyy-MM-dd"));
    // 采购情况
    figures(c, QStringLiteral("SELECT count(*) AS n FROM jhd WHERE jhrq BETWEEN :D1 AND :D2"), d1, d2, {{"lbe2", "n"}},
            sink);
    figures(c, QStringLiteral("SELECT count(*) AS n FROM thd WHERE thrq BETWEEN :D1 AND :D2"), d1, d2, {{"lbe4", "n"}},
            sink);
    figures(c,
            QStringLiteral("SELECT sum(jhsp.sl) AS sl, sum(jhsp.zje) AS zje FROM jhd INNER JOIN jhsp ON jhsp.jhid = "
                           "jhd.id WHERE jhd.jhrq BETWEEN :D1 AND :D2"),
            d1, d2, {{"lbe6", "sl"}, {"lbe8", "zje"}}, sink);
    figures(c,
            QStringLiteral("SELECT sum(thsp.sl) AS sl, sum(thsp.zje) AS zje FROM thd INNER JOIN thsp ON thsp.thid = "
                           "thd.id WHERE thd.thrq BETWEEN :D1 AND :D2"),
            d1, d2, {{"lbe10", "sl"}, {"lbe12", "zje"}}, sink);
    // 销售情况
    figures(c, QStringLiteral("SELECT count(*) AS n FROM lsxsd WHERE xsrq BETWEEN :D1 AND :D2"), d1, d2,
            {{"lbe14", "n"}}, sink);
    figures(c,
            QStringLiteral("SELECT sum(lsxssp.sl) AS sl, sum(lsxssp.zje) AS zje FROM lsxsd INNER JOIN lsxssp ON "
                           "lsxssp.xsid = lsxsd.id WHERE lsxsd.xsrq BETWEEN :D1 AND :D2"),
            d1, d2, {{"lbe18", "sl"}, {"lbe20", "zje"}}, sink);
    figures(c, QStringLiteral("SELECT count(*) AS n FROM xsthd WHERE xsrq BETWEEN :D1 AND :D2"), d1, d2,
            {{"lbe16", "n"}}, sink);
    figures(c,
            QStringLiteral("SELECT sum(xsthsp.sl) AS sl, sum(xsthsp.zje) AS zje FROM xsthd INNER JOIN xsthsp ON "
                           "xsthsp.xsid = xsthd.id WHERE xsthd.xsrq BETWEEN :D1 AND :D2"),
            d1, d2, {{"lbe22", "sl"}, {"lbe24", "zje"}}, sink);
    // 库存调拨情况: no row without a transfer line in the period.
    figures(c,
            QStringLiteral("SELECT (SELECT count(*) FROM kcdbd WHERE dbrq BETWEEN :D1 AND :D2) AS n, sum(dbsp.sl) AS "
                           "sl FROM kcdbd INNER JOIN dbsp ON dbsp.dbid = kcdbd.id WHERE kcdbd.dbrq BETWEEN :D1 AND :D2 "
                           "HAVING count(*) > 0"),
            d1, d2, {{"lbe26", "n"}, {"lbe30", "sl"}, {"lbe32", "sl"}}, sink);
    // 报溢报损情况: losses, then overflows, each without a row when the period has no line.
    figures(c,
            QStringLiteral("SELECT (SELECT count(*) FROM bsd WHERE bsrq BETWEEN :D1 AND :D2) AS n, sum(bssp.sl) AS "
                           "sl, sum(bssp.sl * spxx.jj) AS je FROM bsd INNER JOIN bssp ON bssp.bsid = bsd.id LEFT JOIN "
                           "spxx ON spxx.id = bssp.spid WHERE bsd.bsrq BETWEEN :D1 AND :D2 HAVING count(*) > 0"),
            d1, d2, {{"lbe28", "n"}, {"lbe36", "sl"}, {"lbe38", "je"}}, sink);
    figures(c,
            QStringLiteral("SELECT (SELECT count(*) FROM byd WHERE byrq BETWEEN :D1 AND :D2) AS n, sum(bysp.sl) AS "
                           "sl, sum(bysp.sl * spxx.jj) AS je FROM byd INNER JOIN bysp ON bysp.byid = byd.id LEFT JOIN "
                           "spxx ON spxx.id = bysp.spid WHERE byd.byrq BETWEEN :D1 AND :D2 HAVING count(*) > 0"),
            d1, d2, {{"lbe34", "n"}, {"lbe40", "sl"}, {"lbe42", "je"}}, sink);
    // 库存状况: every warehouse, whatever the period.
    figures(c, QStringLiteral("SELECT sum(kc.sl) AS sl, sum(kc.sl * kc.cbj) AS zjz FROM kc"), d1, d2,
            {{"lbe44", "sl"}, {"lbe46", "zjz"}}, sink, false);
    // 供货商收款情况: no row without a purchase receipt in the period.
    figures(c,
            QStringLiteral("SELECT (SELECT count(*) FROM ghsfk WHERE fkrq BETWEEN :D1 AND :D2) AS n, "
                           "total(jhd.yfje) + (SELECT total(yfje) FROM thd WHERE thrq BETWEEN :D1 AND :D2) AS yf, "
                           "total(jhd.sfje) + (SELECT total(sfje) FROM thd WHERE thrq BETWEEN :D1 AND :D2) AS sf "
                           "FROM jhd WHERE jhd.jhrq BETWEEN :D1 AND :D2 HAVING count(*) > 0"),
            d1, d2, {{"lbe48", "n"}, {"lbe50", "yf"}, {"lbe52", "sf"}}, sink);
    // 客户付款情况: no row without a retail sale in the period.
    figures(c,
            QStringLiteral("SELECT (SELECT count(*) FROM khfk WHERE fkrq BETWEEN :D1 AND :D2) AS n, "
                           "total(lsxsd.yfje) + (SELECT total(yfje) FROM xsthd WHERE xsrq BETWEEN :D1 AND :D2) AS yf, "
                           "total(lsxsd.sfje) + (SELECT total(sfje) FROM xsthd WHERE xsrq BETWEEN :D1 AND :D2) AS sf "
                           "FROM lsxsd WHERE lsxsd.xsrq BETWEEN :D1 AND :D2 HAVING count(*) > 0"),
            d1, d2, {{"lbe54", "n"}, {"lbe56", "yf"}, {"lbe58", "sf"}}, sink);
    // 财务分析: each sale line at the cost price of its goods in the sale's warehouse; a line
    // whose goods has no stock row there is left out.
    db::Query cost(c,
                   QStringLiteral("SELECT round(sum(lsxssp.sl * kc.cbj), 2) AS xscb, "
                                  "round(sum((lsxssp.dj - kc.cbj) * lsxssp.sl * lsxssp.dzl), 2) AS xslr "
                                  "FROM lsxsd INNER JOIN lsxssp ON lsxssp.xsid = lsxsd.id INNER JOIN kc ON kc.spid = "
                                  "lsxssp.spid AND kc.ck = lsxsd.ck WHERE lsxsd.xsrq BETWEEN :D1 AND :D2"));
    cost.bind(QStringLiteral("D1"), d1).bind(QStringLiteral("D2"), d2);
    cost.open();
    cost.next();
    const QVariant xscb = cost.value(QStringLiteral("xscb"));
    const QVariant xslr = cost.value(QStringLiteral("xslr"));
    sink("lbe60", figureText(xscb, false));
    sink("lbe62", figureText(xslr, false));
    sink("lbe64", compositeMargin(xslr, xscb));
}

Statement dailyAnalysis(const QDate &from, const QDate &to)
{
    return {QStringLiteral("SELECT rq, cgsl, cgje, xssl, xsje, xscb, xslr, "
                           "xslr / (CASE WHEN xsje = 0 THEN 1.0 ELSE xsje END) * 100 AS lrl "
                           "FROM tempyyfx WHERE rq BETWEEN :D1 AND :D2 ORDER BY rq"),
            {{QStringLiteral("D1"), from.toString(QStringLiteral("yyyy-MM-dd"))},
             {QStringLiteral("D2"), to.toString(QStringLiteral("yyyy-MM-dd"))}}};
}

Statement monthlyAnalysis(const QString &fromMonth, const QString &toMonth)
{
    // The margin is worked out on the month's sums (an alias would read one row's value).
    return {QStringLiteral("SELECT rq AS tjrq, sum(sl) AS sl, sum(zje) AS zje, sum(cgsl) AS cgsl, sum(cgje) AS cgje, "
                           "sum(xssl) AS xssl, sum(xsje) AS xsje, sum(xscb) AS xscb, sum(xslr) AS xslr, "
                           "sum(xslr) / (CASE WHEN sum(xsje) = 0 THEN 1.0 ELSE sum(xsje) END) * 100 AS lrl "
                           "FROM kcjs WHERE rq BETWEEN :D1 AND :D2 GROUP BY rq ORDER BY rq"),
            {{QStringLiteral("D1"), fromMonth}, {QStringLiteral("D2"), toMonth}}};
}

QString chineseWeekday(const QDate &day)
{
    static const char *const names[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    const int n = day.dayOfWeek();
    return n >= 1 && n <= 7 ? QString::fromUtf8(names[n - 1]) : QString();
}

} // namespace statistics
