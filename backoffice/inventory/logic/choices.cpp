/*
 * Confirms with one EXISTS query that the id and the name a list box kept still belong to the same
 * row, so that a stale entry yields no id.
 */
#include "backoffice/inventory/logic/choices.h"

#include "platform/db/query.h"

namespace inventory
{

std::optional<qint64> resolveChoice(db::Connection &c, ChoiceTable table, const Choice &choice)
{
    const QString name = choice.name.trimmed();
    if (!choice.id || name.isEmpty())
        return std::nullopt;
    // Both sides are trimmed, so padding around a stored name does not count as a rename.
    const QString sql =
        table == ChoiceTable::Warehouse
            ? QStringLiteral("SELECT EXISTS (SELECT 1 FROM ckxx WHERE id = :id AND trim(ckmc) = :name)")
            : QStringLiteral("SELECT EXISTS (SELECT 1 FROM ygxx WHERE id = :id AND trim(ygmc) = :name)");
    if (db::scalar(c, sql, {{QStringLiteral("id"), *choice.id}, {QStringLiteral("name"), name}}).toInt() == 0)
        return std::nullopt;
    return choice.id;
}

} // namespace inventory
