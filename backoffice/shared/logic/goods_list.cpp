#include "backoffice/shared/logic/goods_list.h"

#include "common/goods_text_search.h"

namespace lists
{

namespace
{

QString key()
{
    return QLatin1String(RowKey);
}

} // namespace

ListStatement goodsList(db::Connection &c, const GoodsSearch &search)
{
    ListStatement list;
    QString sql = QStringLiteral("SELECT s.id, s.spmc, s.dw, s.ggxh, s.ys, s.sj, s.pf, s.kc, s.sccs, s.bz, s.jm, "
                                 "s.tm, s.jj, s.xspl, s.rowid AS ") +
                  key();
    QStringList conditions;
    const bool searching = !search.text.isEmpty();
    if (searching) {
        // The goods the index of the goods texts names, or else the four searched columns read
        // from the goods name index, far fewer pages than the table; the goods found (s, the
        // same row) are read from the table and put in order.
        sql += QStringLiteral(" FROM spxx m JOIN spxx s ON s.rowid = m.rowid");
        const shop::GoodsTextMatch match = shop::searchGoodsText(
            c, QStringLiteral("m"),
            {QStringLiteral("spmc"), QStringLiteral("id"), QStringLiteral("tm"), QStringLiteral("jm")}, search.text);
        conditions << match.condition;
        list.statement.params += match.params;
    } else {
        sql += QStringLiteral(" FROM spxx s");
    }
    if (search.warehouseOnly) {
        // Asked of each goods item in the list's order (a warehouse holds most goods).
        conditions << QStringLiteral("EXISTS (SELECT 1 FROM kc WHERE kc.spid = s.id AND kc.ck IN "
                                     "(SELECT ckxx.id FROM ckxx WHERE ckxx.ckmc = :ckmc))");
        list.statement.params.append({QStringLiteral("ckmc"), search.warehouse});
    }
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // Without a search the indexes give the order (idx_spxx_xspl read backwards, or the rowid);
    // the goods a search found are sorted ("+" keeps the planner on the name index).
    const QString plus = searching ? QStringLiteral("+") : QString();
    if (search.byPopularity) {
        sql += QStringLiteral(" ORDER BY %1s.xspl DESC, %1s.rowid DESC").arg(plus);
        list.parkingOrder = {QStringLiteral("xspl DESC"), key() + QStringLiteral(" DESC")};
    } else {
        sql += QStringLiteral(" ORDER BY %1s.rowid").arg(plus);
        list.parkingOrder = {key()};
    }
    list.statement.sql = sql;
    return list;
}

} // namespace lists
