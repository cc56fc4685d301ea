#include "backoffice/statistics/logic/goods_sales_ranking.h"

namespace statistics
{

Statement salesRanking(const QDate &from, const QDate &to, const QString &warehouse, const QString &goodsName)
{
    lists::Params params{{QStringLiteral("D1"), from.toString(QStringLiteral("yyyy-MM-dd"))},
                         {QStringLiteral("D2"), to.toString(QStringLiteral("yyyy-MM-dd"))}};
    // The sale and customer return lines (every line but the purchases) summed per goods item
    // and name by the digest, of one warehouse when asked.
    QString where = QStringLiteral("g.withxt = 1");
    if (!warehouse.isEmpty()) {
        where += QStringLiteral(" AND g.ck = :ck");
        params << qMakePair(QStringLiteral("ck"), QVariant(warehouse));
    }
    if (!goodsName.isEmpty()) {
        where += QStringLiteral(" AND g.spmc = :spmc");
        params << qMakePair(QStringLiteral("spmc"), QVariant(goodsName));
    }
    // Equal profits in the order of the goods item and name: the digest gives its rows so, and
    // the first rows meet the goods (through the index that holds supplier and maker) alone.
    return {QStringLiteral("SELECT g.spid AS spid, g.spmc AS spmc, ghsxx.ghsmc AS ghsmc, g.sl AS sl, g.zje AS zje, "
                           "g.lr AS lr, g.lr / (CASE WHEN g.zje = 0 THEN 1.0 ELSE g.zje END) * 100 AS lrl, "
                           "spxx.sccs AS sccs FROM line_totals('tempxsph', :D1, :D2) g "
                           "INNER JOIN spxx INDEXED BY idx_spxx_cost ON spxx.id = g.spid "
                           "LEFT JOIN ghsxx ON spxx.zhghs = ghsxx.id WHERE ") +
                where + QStringLiteral(" ORDER BY g.lr DESC, g.spid, g.spmc"),
            params};
}

} // namespace statistics
