#include "backoffice/shared/logic/goods_list.h"

#include "common/goods_text_search.h"
#include "platform/db/query.h"

#include <cmath>

namespace lists
{

namespace
{

QString key()
{
    return QLatin1String(RowKey);
}

// The rows a list reads first (db::RowsModel's first fetch).
constexpr int FirstFetch = 256;

} // namespace

ListStatement goodsList(db::Connection &c, const GoodsSearch &search)
{
    ListStatement list;
    const QString columns = QStringLiteral("s.id, s.spmc, s.dw, s.ggxh, s.ys, s.sj, s.pf, s.kc, s.sccs, s.bz, s.jm, "
                                           "s.tm, s.jj, s.xspl, s.rowid AS ") +
                            key();
    QStringList conditions;
    bool indexed = false;
    if (!search.text.isEmpty()) {
        // The goods the index of the goods texts names are read one by one and put in order;
        // the goods of a text that many contain are checked goods item by goods item in the
        // list's order, where the first rows' matches come close together. Reading n named
        // goods costs about what reading the list up to its first rows costs when the text is
        // in 1 of rows × goods / n² of them: the index is taken up to n = √(rows × goods).
        const qint64 goods = db::scalar(c, QStringLiteral("SELECT max(rowid) FROM spxx")).toLongLong();
        const int mostRows = int(qBound(qint64(shop::IndexedSearchMostRows),
                                        qint64(std::sqrt(double(FirstFetch) * double(goods))), qint64(1) << 20));
        const shop::GoodsTextMatch match = shop::searchGoodsText(
            c, QStringLiteral("s"),
            {QStringLiteral("spmc"), QStringLiteral("id"), QStringLiteral("tm"), QStringLiteral("jm")}, search.text,
            mostRows);
        conditions << match.condition;
        list.statement.params += match.params;
        indexed = match.indexed;
    }
    if (search.warehouseOnly) {
        // Asked of each goods item in the list's order (a warehouse holds most goods).
        conditions << QStringLiteral("EXISTS (SELECT 1 FROM kc WHERE kc.spid = s.id AND kc.ck IN "
                                     "(SELECT ckxx.id FROM ckxx WHERE ckxx.ckmc = :ckmc))");
        list.statement.params.append({QStringLiteral("ckmc"), search.warehouse});
    }
    const QString where =
        conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    if (search.byPopularity)
        list.parkingOrder = {QStringLiteral("xspl DESC"), key() + QStringLiteral(" DESC")};
    else
        list.parkingOrder = {key()};
    if (!indexed) {
        // The indexes give the order: idx_spxx_xspl read backwards, or the rowid.
        list.statement.sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM spxx s") + where +
                             (search.byPopularity ? QStringLiteral(" ORDER BY s.xspl DESC, s.rowid DESC")
                                                  : QStringLiteral(" ORDER BY s.rowid"));
        return list;
    }
    // The goods the index of the texts named are put in order by their keys alone, and only
    // the rows shown are read whole: a sort of every named goods item with all its columns
    // would cost a third more. The keys are kept in their order, which the engine then reads
    // (the order names the kept columns); "+" keeps the planner on the named goods rather than
    // on the list's order.
    const QString keptOrder =
        search.byPopularity ? QStringLiteral("xspl DESC, goods_key DESC") : QStringLiteral("goods_key");
    const QString readOrder =
        search.byPopularity ? QStringLiteral("n.xspl DESC, n.goods_key DESC") : QStringLiteral("n.goods_key");
    list.statement.sql = QStringLiteral("WITH named_goods AS MATERIALIZED (SELECT +s.rowid AS goods_key, +s.xspl AS "
                                        "xspl FROM spxx s") +
                         where + QStringLiteral(" ORDER BY ") + keptOrder + QStringLiteral(") SELECT ") + columns +
                         QStringLiteral(" FROM named_goods n INNER JOIN spxx s ON s.rowid = n.goods_key ORDER BY ") +
                         readOrder;
    return list;
}

} // namespace lists
