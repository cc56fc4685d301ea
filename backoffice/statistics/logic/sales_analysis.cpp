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

// Runs `q` over the period (its :D1 and :D2, when it has them) and stands on its first row;
// false when it has none.
bool firstRowOf(db::Query &q, const QString &d1, const QString &d2)
{
    if (q.sql().contains(QLatin1String(":D1")))
        q.bind(QStringLiteral("D1"), d1).bind(QStringLiteral("D2"), d2);
    q.open();
    return q.next();
}

// Runs one statement of the period and hands its first row's columns to the sink under the
// labels given (an empty value shows "0" where `emptyAsZero`); no row gives every label "0".
void figures(db::Connection &connection, const QString &sql, const QString &d1, const QString &d2,
             std::initializer_list<std::pair<const char *, const char *>> labels, const FigureSink &sink,
             bool emptyAsZero = true)
{
    db::Query q(connection, sql);
    const bool row = firstRowOf(q, d1, d2);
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
    // The retail documents of the period, with the payable and paid amounts that 客户付款情况
    // below adds up: the period's range of the date index is read once.
    db::Query documents(c, QStringLiteral("SELECT count(*) AS n, total(yfje) AS yf, total(sfje) AS sf FROM lsxsd "
                                          "WHERE xsrq BETWEEN :D1 AND :D2"));
    firstRowOf(documents, d1, d2);
    const qint64 retailDocuments = documents.value(QStringLiteral("n")).toLongLong();
    const double retailPayable = documents.value(QStringLiteral("yf")).toDouble();
    const double retailPaid = documents.value(QStringLiteral("sf")).toDouble();
    sink("lbe14", QString::number(retailDocuments));
    // The retail lines of the period, summed by the digest per goods item and warehouse of their
    // document: quantity and amount; and for 财务分析 below, each line at the cost price of its
    // goods in the sale's warehouse (a line whose goods has no stock row there is left out):
    // the weighed quantity lr = Σ sl × dzl and takings djsl = Σ dj × dzl × sl over the lines
    // with a price, so that the profit Σ (dj - cbj) × sl × dzl is djsl - cbj × lr. The warehouse
    // is the key's second part; kc holds one row per goods item and warehouse.
    db::Query retail(c, QStringLiteral("SELECT sum(t.sl) AS sl, sum(t.zje) AS zje, "
                                       "round(sum(t.sl * kc.cbj), 2) AS xscb, "
                                       "round(sum(t.djsl - kc.cbj * t.lr), 2) AS xslr "
                                       "FROM line_totals('lsxssp_ck', :D1, :D2) t "
                                       "LEFT JOIN kc ON kc.spid = t.spid AND kc.ck = t.spmc"));
    const bool sold = firstRowOf(retail, d1, d2);
    sink("lbe18", figureText(sold ? retail.value(QStringLiteral("sl")) : QVariant(), true));
    sink("lbe20", figureText(sold ? retail.value(QStringLiteral("zje")) : QVariant(), true));
    const QVariant xscb = sold ? retail.value(QStringLiteral("xscb")) : QVariant();
    const QVariant xslr = sold ? retail.value(QStringLiteral("xslr")) : QVariant();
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
    // 客户付款情况: nothing without a retail sale in the period; else the payments, and the
    // retail documents' amounts (read above) with those of the customer returns.
    if (retailDocuments == 0) {
        for (const char *label : {"lbe54", "lbe56", "lbe58"})
            sink(label, QStringLiteral("0"));
    } else {
        db::Query payments(c, QStringLiteral("SELECT (SELECT count(*) FROM khfk WHERE fkrq BETWEEN :D1 AND :D2) AS n, "
                                             "total(yfje) AS yf, total(sfje) AS sf FROM xsthd "
                                             "WHERE xsrq BETWEEN :D1 AND :D2"));
        firstRowOf(payments, d1, d2);
        sink("lbe54", figureText(payments.value(QStringLiteral("n")), true));
        sink("lbe56", shop::moneyText(retailPayable + payments.value(QStringLiteral("yf")).toDouble()));
        sink("lbe58", shop::moneyText(retailPaid + payments.value(QStringLiteral("sf")).toDouble()));
    }
    // 财务分析, from the retail lines above.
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
