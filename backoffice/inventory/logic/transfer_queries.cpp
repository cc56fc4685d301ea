/*
 * Builds the statements behind the transfer lists; the caller runs them, and nothing is written
 * here. The views of saved transfers start from a period, take their joins from one shared header
 * text and get the filter's conditions added before any grouping or ordering. That shared text
 * fixes the aliases the conditions rely on: ckxx is the out-warehouse and ckxx_1 the in-warehouse.
 */
#include "backoffice/inventory/logic/transfer_queries.h"

#include "common/goods_text_search.h"

#include <QStringList>

namespace inventory
{

namespace
{

// Year, month and day with leading zeros sort as text in the order of the dates, which the BETWEEN
// on dbrq needs.
QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// The header with the names of its warehouses and handler.
const char *const HeaderJoins = "(((kcdbd INNER JOIN ygxx ON ygxx.id = kcdbd.jbr) "
                                "INNER JOIN ckxx ON ckxx.id = kcdbd.dcck) "
                                "INNER JOIN ckxx AS ckxx_1 ON ckxx_1.id = kcdbd.drck)";

// The filter's conditions, joined by "and", with their values.
void addConditions(lists::Statement &s, const TransferFilter &filter)
{
    // Each condition starts with AND, so the statement must already have its WHERE and must not
    // yet have GROUP BY or ORDER BY. An empty name adds neither text nor value, which keeps
    // placeholders and parameters in step.
    if (!filter.out.isEmpty()) {
        s.sql += QStringLiteral(" AND ckxx.ckmc = :dcck");
        s.params.append({QStringLiteral("dcck"), filter.out});
    }
    if (!filter.in.isEmpty()) {
        s.sql += QStringLiteral(" AND ckxx_1.ckmc = :drck");
        s.params.append({QStringLiteral("drck"), filter.in});
    }
    if (!filter.handler.isEmpty()) {
        s.sql += QStringLiteral(" AND ygxx.ygmc = :ygmc");
        s.params.append({QStringLiteral("ygmc"), filter.handler});
    }
}

} // namespace

lists::Statement transferLines(const QString &number)
{
    // The inner join leaves out a line whose goods row is gone. transferDocumentLines reads the
    // same rows but puts the quantity third instead of last, so the two cannot be swapped where
    // columns are read by position.
    return {QStringLiteral("SELECT spxx.id, spxx.spmc, spxx.dw, spxx.ggxh, spxx.ys, dbsp.sl FROM dbsp "
                           "INNER JOIN spxx ON dbsp.spid = spxx.id WHERE dbsp.dbid = :dbid ORDER BY dbsp.rowid"),
            {{QStringLiteral("dbid"), number}}};
}

lists::Statement transferPickerGoods(db::Connection &c, qint64 warehouse, const QString &search)
{
    lists::Statement s{QStringLiteral("SELECT kc.spid, spxx.spmc, spxx.dw, spxx.ggxh, spxx.ys, kc.sl FROM kc "
                                      "INNER JOIN spxx ON kc.spid = spxx.id WHERE kc.ck = :ck"),
                       {{QStringLiteral("ck"), warehouse}}};
    // A search of blanks only is treated as none and lists all goods with a stock row in the
    // warehouse.
    const QString text = search.trimmed();
    if (!text.isEmpty()) {
        const shop::GoodsTextMatch match = shop::searchGoodsText(
            c, QStringLiteral("spxx"), {QStringLiteral("spmc"), QStringLiteral("id"), QStringLiteral("jm")}, text);
        // The condition and its values come from the search as a pair and must be added together,
        // or placeholders would be left without values.
        s.sql += QStringLiteral(" AND ") + match.condition;
        s.params += match.params;
    }
    s.sql += QStringLiteral(" ORDER BY kc.spid");
    return s;
}

lists::Statement transferView(TransferView view, const QDate &from, const QDate &to, const TransferFilter &filter)
{
    lists::Statement s;
    // The period is bound once for all views. The cases below assign the SQL text but leave these
    // parameters alone, and addConditions appends its own after them.
    s.params = {{QStringLiteral("D1"), dayText(from)}, {QStringLiteral("D2"), dayText(to)}};
    switch (view) {
    case TransferView::Documents:
        s.sql = QStringLiteral("SELECT kcdbd.id, ckxx.ckmc AS dcck, ckxx_1.ckmc AS drck, kcdbd.dbrq, ygxx.ygmc, "
                               "kcdbd.czy, kcdbd.bz FROM ") +
                QLatin1String(HeaderJoins) + QStringLiteral(" WHERE kcdbd.dbrq BETWEEN :D1 AND :D2");
        addConditions(s, filter);
        s.sql += QStringLiteral(" ORDER BY kcdbd.dbrq, kcdbd.id");
        break;
    case TransferView::Summary:
        // Without a condition the quantities are summed per goods item alone, and neither
        // warehouses nor handler are joined. Transfers of 5 and 3 to two different warehouses give
        // one row of 8; with a filter on their common out-warehouse they give two rows, 5 and 3.
        // The filtered form also has three more columns.
        if (!filter.any()) {
            s.sql = QStringLiteral("SELECT dbsp.spid, spxx.spmc, total(dbsp.sl) AS sl, spxx.dw, spxx.ggxh, spxx.ys, "
                                   "spxx.sccs, spxx.bz FROM (dbsp INNER JOIN kcdbd ON dbsp.dbid = kcdbd.id) "
                                   "INNER JOIN spxx ON dbsp.spid = spxx.id WHERE kcdbd.dbrq BETWEEN :D1 AND :D2 "
                                   "GROUP BY dbsp.spid, spxx.spmc, spxx.dw, spxx.ggxh, spxx.ys, spxx.sccs, spxx.bz "
                                   "ORDER BY dbsp.spid");
            break;
        }
        // With a condition, one row per goods item, out-warehouse, in-warehouse and handler.
        s.sql = QStringLiteral("SELECT dbsp.spid, spxx.spmc, total(dbsp.sl) AS sl, spxx.dw, spxx.ggxh, spxx.ys, "
                               "spxx.sccs, spxx.bz, ckxx.ckmc AS dcck, ckxx_1.ckmc AS drck, ygxx.ygmc FROM (") +
                QLatin1String(HeaderJoins) +
                QStringLiteral(" INNER JOIN dbsp ON dbsp.dbid = kcdbd.id) INNER JOIN spxx ON dbsp.spid = spxx.id "
                               "WHERE kcdbd.dbrq BETWEEN :D1 AND :D2");
        addConditions(s, filter);
        // The grouping has to follow the conditions. It names all selected columns except the sum,
        // so a column added to the SELECT belongs here as well.
        s.sql +=
            QStringLiteral(" GROUP BY dbsp.spid, spxx.spmc, spxx.dw, spxx.ggxh, spxx.ys, spxx.sccs, spxx.bz, "
                           "ckxx.ckmc, ckxx_1.ckmc, ygxx.ygmc ORDER BY dbsp.spid, ckxx.ckmc, ckxx_1.ckmc, ygxx.ygmc");
        break;
    case TransferView::Detail:
        s.sql = QStringLiteral("SELECT kcdbd.dbrq, dbsp.dbid, dbsp.spid, spxx.spmc, dbsp.sl, ckxx.ckmc AS dcck, "
                               "ckxx_1.ckmc AS drck, ygxx.ygmc, dbsp.czy, kcdbd.bz, spxx.sccs FROM (") +
                QLatin1String(HeaderJoins) +
                QStringLiteral(" INNER JOIN dbsp ON dbsp.dbid = kcdbd.id) INNER JOIN spxx ON dbsp.spid = spxx.id "
                               "WHERE kcdbd.dbrq BETWEEN :D1 AND :D2");
        addConditions(s, filter);
        // Within a day the lines of one transfer stay together, in the order of their row ids.
        s.sql += QStringLiteral(" ORDER BY kcdbd.dbrq, dbsp.dbid, dbsp.rowid");
        break;
    }
    return s;
}

lists::Statement transferDocumentLines(const QString &number)
{
    return {QStringLiteral("SELECT dbsp.spid, spxx.spmc, dbsp.sl, spxx.dw, spxx.ggxh, spxx.ys FROM dbsp "
                           "INNER JOIN spxx ON dbsp.spid = spxx.id WHERE dbsp.dbid = :dbid ORDER BY dbsp.rowid"),
            {{QStringLiteral("dbid"), number}}};
}

lists::Statement transfersOfGoods(const QString &spid)
{
    // The bracket opened before the header joins closes after dbsp is joined. Goods that stand on
    // two lines of one transfer give two rows here, since nothing is summed.
    return {QStringLiteral("SELECT kcdbd.id, dbsp.spid, dbsp.sl, ckxx.ckmc AS dcck, ckxx_1.ckmc AS drck, kcdbd.dbrq, "
                           "ygxx.ygmc, kcdbd.czy, kcdbd.bz FROM (") +
                QLatin1String(HeaderJoins) +
                QStringLiteral(" INNER JOIN dbsp ON dbsp.dbid = kcdbd.id) WHERE dbsp.spid = :spid "
                               "ORDER BY kcdbd.dbrq, kcdbd.id"),
            {{QStringLiteral("spid"), spid}}};
}

} // namespace inventory
