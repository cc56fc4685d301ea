/*
 * Wraps a list's SELECT as a subquery to count and total it in one row, passing its bound values
 * along unchanged.
 */
#include "backoffice/sales/statement.h"

namespace sales
{

Statement footerOf(const Statement &list, const QStringList &columns)
{
    QString sql = QStringLiteral("SELECT count(*) AS n");
    for (const QString &column : columns)
        sql += QStringLiteral(", total(%1) AS %1").arg(column);
    return {sql + QStringLiteral(" FROM (") + list.sql + QLatin1Char(')'), list.params};
}

} // namespace sales
