#pragma once
#include <QString>
#include <optional>

namespace db
{
class Connection;
}

namespace inventory
{

// A warehouse or employee as a list box holds it: the id kept as the entry's item data and the
// name shown.
struct Choice {
    std::optional<qint64> id;
    QString name;
};

enum class ChoiceTable { Warehouse, Employee };

// The id of a list box's entry when it still names its row: the warehouse (ckxx) or employee
// (ygxx) with that id has that name. None for an empty entry, a row that is gone or renamed.
// Throws db::Error.
std::optional<qint64> resolveChoice(db::Connection &c, ChoiceTable table, const Choice &choice);

} // namespace inventory
