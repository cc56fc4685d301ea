#pragma once
#include <QString>
#include <optional>

namespace db
{
class Connection;
}

namespace shop
{

// The id of the first row of `table` whose `column` is `name` (table and column are names
// fixed in code); nullopt when none has it. Throws db::Error.
std::optional<qint64> idByName(db::Connection &c, const char *table, const char *column, const QString &name);

} // namespace shop
