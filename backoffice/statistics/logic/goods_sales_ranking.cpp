#include "backoffice/statistics/logic/goods_sales_ranking.h"

namespace statistics
{

Statement salesRanking(const QDate &from, const QDate &to, const QString &warehouse, const QString &goodsName)
{
    lists::Params params{{QStringLiteral("D1"), from.toString(QStringLiteral("yyyy-MM-dd"))},
                         {QStringLiteral("D2"), to.toString(QStringLiteral("yyyy-MM-dd"))}};
    QString where = QStringLiteral("t.bz NOT IN ('ct', 'cj') AND t.kdrq BETWEEN :D1 AND :D2");
    if (!warehouse.isEmpty()) {
        where += QStringLiteral(" AND t.ck = :ck");
        params << qMakePair(QStringLiteral("ck"), QVariant(warehouse));
    }
    if (!goodsName.isEmpty()) {
        where += QStringLiteral(" AND t.spmc = :spmc");
        params << qMakePair(QStringLiteral("spmc"), QVariant(goodsName));
    }
    // The margin on the goods item's sums (an alias in the same list would read one row).
    return {QStringLiteral("SELECT t.spid AS spid, t.spmc AS spmc, ghsxx.ghsmc AS ghsmc, sum(t.sl) AS sl, "
                           "sum(t.zje) AS zje, sum(t.lr) AS lr, "
                           "sum(t.lr) / (CASE WHEN sum(t.zje) = 0 THEN 1.0 ELSE sum(t.zje) END) * 100 AS lrl, "
                           "spxx.sccs AS sccs FROM tempxsph t INNER JOIN spxx ON t.spid = spxx.id "
                           "LEFT JOIN ghsxx ON spxx.zhghs = ghsxx.id WHERE ") +
                where + QStringLiteral(" GROUP BY t.spid, t.spmc, ghsxx.ghsmc, spxx.sccs ORDER BY sum(t.lr) DESC"),
            params};
}

} // namespace statistics
