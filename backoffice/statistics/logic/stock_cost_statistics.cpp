/*
 * Builds the SQL text and bound values that sum the ledger kcjs per month; nothing is run here.
 * Month bounds should have the form monthText gives, because the range is compared as text.
 */
#include "backoffice/statistics/logic/stock_cost_statistics.h"

namespace statistics
{

QString paddedMonth(const QString &month)
{
    return month.size() < 2 ? QStringLiteral("0") + month : month;
}

QString monthText(const QString &year, const QString &month)
{
    return year + QLatin1Char('-') + paddedMonth(month);
}

Statement stockCost(const QString &fromMonth, const QString &toMonth, const QString &warehouse)
{
    // The sums of one month over the warehouses kept, in the primary key's month order.
    const QString sums =
        QStringLiteral("sum(kcjs.sl) AS sl, sum(kcjs.zje) AS zje, sum(kcjs.cgsl) AS cgsl, sum(kcjs.cgje) AS cgje, "
                       "sum(kcjs.xssl) AS xssl, sum(kcjs.xsje) AS xsje, sum(kcjs.xslr) AS xslr "
                       "FROM kcjs INNER JOIN ckxx ON kcjs.ck = ckxx.id WHERE kcjs.rq BETWEEN :D1 AND :D2");
    lists::Params params{{QStringLiteral("D1"), fromMonth}, {QStringLiteral("D2"), toMonth}};
    // Without a warehouse there is no name filter, and a fixed text fills ckmc so that both forms
    // return the same columns.
    if (warehouse.isEmpty())
        return {QStringLiteral("SELECT kcjs.rq AS rq, '所有仓库' AS ckmc, ") + sums +
                    QStringLiteral(" GROUP BY kcjs.rq ORDER BY kcjs.rq"),
                params};
    params << qMakePair(QStringLiteral("ckmc"), QVariant(warehouse));
    // The single value ckmc serves twice, as the output column and as the filter, so the name
    // needs no place in GROUP BY.
    return {QStringLiteral("SELECT kcjs.rq AS rq, :ckmc AS ckmc, ") + sums +
                QStringLiteral(" AND ckxx.ckmc = :ckmc GROUP BY kcjs.rq ORDER BY kcjs.rq"),
            params};
}

} // namespace statistics
