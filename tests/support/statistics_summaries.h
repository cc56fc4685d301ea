#pragma once
// The statistics summaries as text rows, read from their table or made by a plain GROUP BY over
// the statistics lines: a test compares the two.
#include "tests/support/testshop.h"

#include <QStringList>
#include <cmath>

namespace testing
{

// The rows of `sql` joined by "|": `keys` key columns as they are, then the figures to two
// places, then the line count.
inline QStringList summaryRows(TestShop &shop, const QString &sql, int keys)
{
    QStringList out;
    for (const QVariantList &r : shop.rows(sql)) {
        QStringList cells;
        for (int i = 0; i < keys; ++i)
            cells << r[i].toString();
        // + 0.0: a sum that came back to nothing shows as 0.00, never -0.00.
        for (int i = keys; i < r.size() - 1; ++i)
            cells << QString::number(std::round(r[i].toDouble() * 100) / 100 + 0.0, 'f', 2);
        cells << r.last().toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// "day|kind|handler|warehouse|partner|quantity|amount|cost|profit|lines" rows, money and
// quantities to two places, in key order.
inline QStringList statisticsSummaries(TestShop &shop, bool fromLines)
{
    const QString sql =
        fromLines ? QStringLiteral("SELECT substr(kdrq, 1, 10), ifnull(bz, ''), ifnull(jbr, ''), ifnull(ck, ''), "
                                   "ifnull(ywf, ''), total(sl), total(zje), total(ifnull(zje, 0) - ifnull(lr, 0)), "
                                   "total(lr), count(*) FROM tempxsph GROUP BY 1, 2, 3, 4, 5 ORDER BY 1, 2, 3, 4, 5")
                  : QStringLiteral("SELECT day, kind, handler, warehouse, partner, quantity, amount, cost, profit, "
                                   "lines FROM statistics_summary ORDER BY 1, 2, 3, 4, 5");
    return summaryRows(shop, sql, 5);
}

// "category|day|kind|partner|quantity|amount|profit|lines" rows of the sums per customer and
// goods category, read from their table or made by a plain GROUP BY over the sale and return
// lines joined with their goods, in key order.
inline QStringList customerCategorySummaries(TestShop &shop, bool fromLines)
{
    const QString sql =
        fromLines ? QStringLiteral("SELECT g.lbid, substr(t.kdrq, 1, 10), t.bz, ifnull(t.ywf, ''), total(t.sl), "
                                   "total(t.zje), total(t.lr), count(*) FROM tempxsph t INNER JOIN spxx g "
                                   "ON g.id = t.spid WHERE t.kdrq IS NOT NULL AND t.bz NOT IN ('cj', 'ct') "
                                   "AND g.lbid IS NOT NULL GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4")
                  : QStringLiteral("SELECT category, day, kind, partner, quantity, amount, profit, lines "
                                   "FROM customer_category_summary ORDER BY 1, 2, 3, 4");
    return summaryRows(shop, sql, 4);
}

} // namespace testing
