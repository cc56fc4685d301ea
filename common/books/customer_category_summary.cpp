#include "common/books/customer_category_summary.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"

namespace stock
{

namespace
{

// The statistics lines that the summary holds: sales and customer returns.
const char SaleLines[] = "t.kdrq IS NOT NULL AND t.bz NOT IN ('cj', 'ct')";

// Adds `sign` times the sale lines of `from` (a FROM clause naming the lines `t`) that `where`
// selects to the rows of category `category` (an expression; NULL adds nothing). One statement
// of the same shape serves the book and the triggers: an UPSERT keeps its DO UPDATE inside a
// trigger whatever conflict policy the statement that fired it has.
QString addLines(const QString &from, const QString &category, const QString &sign, const QString &where)
{
    return QStringLiteral("INSERT INTO customer_category_summary (category, day, kind, partner, quantity, amount, "
                          "profit, lines) "
                          "SELECT %2, substr(t.kdrq, 1, 10), t.bz, ifnull(t.ywf, ''), %3 * total(t.sl), "
                          "%3 * total(t.zje), %3 * total(t.lr), %3 * count(*) FROM %1 "
                          "WHERE %5 AND %2 IS NOT NULL AND (%4) GROUP BY 1, 2, 3, 4 "
                          "ON CONFLICT (category, day, kind, partner) DO UPDATE SET "
                          "quantity = quantity + excluded.quantity, amount = amount + excluded.amount, "
                          "profit = profit + excluded.profit, lines = lines + excluded.lines")
        .arg(from, category, sign, where, QLatin1String(SaleLines));
}

// The lines of goods item `spid` (an expression of the trigger's row) moved into or out of
// category `category`, with the rows they leave empty deleted.
QString moveGoodsLines(const QString &spid, const QString &category, const QString &sign)
{
    return addLines(QStringLiteral("tempxsph t"), category, sign, QStringLiteral("t.spid = %1").arg(spid)) +
           QStringLiteral(";\nDELETE FROM customer_category_summary WHERE category = %2 AND lines <= 0 AND day IN "
                          "(SELECT substr(kdrq, 1, 10) FROM tempxsph WHERE spid = %1);\n")
               .arg(spid, category);
}

QString trigger(const QString &name, const QString &event, const QString &body)
{
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS customer_category_summary_%1 AFTER %2\nBEGIN\n%3END;\n")
        .arg(name, event, body);
}

} // namespace

QString customerCategorySummaryTriggers()
{
    const QString in = QStringLiteral("1");
    const QString out = QStringLiteral("-1");
    return trigger(QStringLiteral("spxx_insert"), QStringLiteral("INSERT ON spxx"),
                   moveGoodsLines(QStringLiteral("new.id"), QStringLiteral("new.lbid"), in)) +
           trigger(QStringLiteral("spxx_delete"), QStringLiteral("DELETE ON spxx"),
                   moveGoodsLines(QStringLiteral("old.id"), QStringLiteral("old.lbid"), out)) +
           trigger(QStringLiteral("spxx_update"),
                   QStringLiteral("UPDATE OF id, lbid ON spxx WHEN old.id IS NOT new.id OR old.lbid IS NOT new.lbid"),
                   moveGoodsLines(QStringLiteral("old.id"), QStringLiteral("old.lbid"), out) +
                       moveGoodsLines(QStringLiteral("new.id"), QStringLiteral("new.lbid"), in));
}

QString addToCustomerCategorySummarySql(const QString &where)
{
    // The caller's condition reads tempxsph alone: its names stay unqualified inside.
    return addLines(QStringLiteral("(SELECT kdrq, bz, ywf, spid, sl, zje, lr FROM tempxsph WHERE %1) t "
                                   "INNER JOIN spxx g ON g.id = t.spid")
                        .arg(where),
                    QStringLiteral("g.lbid"), QStringLiteral(":sign"), QStringLiteral("1"));
}

void rebuildCustomerCategorySummary(db::Connection &c)
{
    if (!c.inWriteTransaction())
        throw db::Error(QStringLiteral("客户类别汇总只能在事务中重建。"));
    db::exec(c, QStringLiteral("DELETE FROM customer_category_summary"));
    db::exec(c, addToCustomerCategorySummarySql(QStringLiteral("1")), {{QStringLiteral("sign"), 1}});
}

QString dropEmptyCustomerCategoryRowsSql(const QString &where)
{
    return QStringLiteral("DELETE FROM customer_category_summary WHERE lines <= 0 AND day IN "
                          "(SELECT substr(kdrq, 1, 10) FROM tempxsph WHERE %1)")
        .arg(where);
}

} // namespace stock
