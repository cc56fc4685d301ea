/*
 * Looks up the lowest id whose column equals a given name: the table and column names are spliced
 * into the SQL text, while the name travels as a bound value.
 */
#include "common/id_by_name.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace shop
{

std::optional<qint64> idByName(db::Connection &c, const char *table, const char *column, const QString &name)
{
    // Sorting by id makes the pick the same on each call when several rows share the name.
    const db::Rows rows = db::readAll(c,
                                      QStringLiteral("SELECT id FROM %1 WHERE %2 = :name ORDER BY id LIMIT 1")
                                          .arg(QLatin1String(table), QLatin1String(column)),
                                      {{QStringLiteral("name"), name}});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().integer(QStringLiteral("id"));
}

} // namespace shop
