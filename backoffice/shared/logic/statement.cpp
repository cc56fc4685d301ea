/*
 * Wraps a list's statement as a subquery to sum it, so the values bound for the list serve the
 * footer unchanged.
 */
#include "backoffice/shared/logic/statement.h"

namespace lists
{

Statement footerOf(const Statement &list, const QStringList &columns)
{
    if (!list.footerSql.isEmpty())
        return {list.footerSql, list.params};
    QString sql = QStringLiteral("SELECT count(*) AS n");
    // One arg() fills both %1 places: je adds ", total(je) AS je".
    for (const QString &column : columns)
        sql += QStringLiteral(", total(%1) AS %1").arg(column);
    const QString &rows = list.totalsSql.isEmpty() ? list.sql : list.totalsSql;
    return {sql + QStringLiteral(" FROM (") + rows + QLatin1Char(')'), list.params};
}

} // namespace lists
