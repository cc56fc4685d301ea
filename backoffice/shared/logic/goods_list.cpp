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
    QString sql = QStringLiteral("SELECT s.id, s.spmc, s.dw, s.ggxh, s.ys, s.sj, s.pf, s.kc, s.sccs, s.bz, s.jm, "
                                 "s.tm, s.jj, s.xspl, s.rowid AS ") +
                  key();
    QStringList conditions;
    const bool searching = !search.text.isEmpty();
    bool sorted = false;
    sql += QStringLiteral(" FROM spxx s");
    if (searching) {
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
        sorted = match.indexed;
    }
    if (search.warehouseOnly) {
        // Asked of each goods item in the list's order (a warehouse holds most goods).
        conditions << QStringLiteral("EXISTS (SELECT 1 FROM kc WHERE kc.spid = s.id AND kc.ck IN "
                                     "(SELECT ckxx.id FROM ckxx WHERE ckxx.ckmc = :ckmc))");
        list.statement.params.append({QStringLiteral("ckmc"), search.warehouse});
    }
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // The indexes give the order (idx_spxx_xspl read backwards, or the rowid); the goods the
    // index of the texts named are sorted ("+" keeps the planner on that index).
    const QString plus = sorted ? QStringLiteral("+") : QString();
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
