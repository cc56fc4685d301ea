#pragma once
// The profit kept per sales document, read from its table or worked out from the lines by the
// statement the reports used before it was kept: a test compares the two.
#include "tests/support/testshop.h"

#include <QStringList>
#include <cmath>

namespace testing
{

// "kind|id|profit" rows in key order, the profit to six places (the two sums may add the same
// figures in another order). From the lines: every document with a line that meets its goods.
inline QStringList documentProfits(TestShop &shop, bool fromLines)
{
    const QString part = QStringLiteral(
        "SELECT '%1' AS kind, l.xsid AS id, total((l.dj - spxx.jj) * l.sl * l.dzl) "
        "AS profit FROM %2 l INNER JOIN spxx ON spxx.id = l.spid WHERE l.xsid IS NOT NULL GROUP BY l.xsid");
    const QString sql =
        fromLines ? part.arg(QStringLiteral("lsxsd"), QStringLiteral("lsxssp")) + QStringLiteral(" UNION ALL ") +
                        part.arg(QStringLiteral("pfxsd"), QStringLiteral("pfxssp")) + QStringLiteral(" UNION ALL ") +
                        part.arg(QStringLiteral("xsthd"), QStringLiteral("xsthsp")) + QStringLiteral(" ORDER BY 1, 2")
                  : QStringLiteral("SELECT kind, id, profit FROM document_profit ORDER BY 1, 2");
    QStringList out;
    for (const QVariantList &r : shop.rows(sql))
        out << QStringLiteral("%1|%2|%3")
                   .arg(r[0].toString(), r[1].toString(),
                        QString::number(std::round(r[2].toDouble() * 1e6) / 1e6 + 0.0, 'f', 6));
    return out;
}

} // namespace testing
