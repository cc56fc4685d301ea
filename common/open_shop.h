#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

namespace db
{
class Connection;
}

namespace shop
{

// Opens the shop's database file for the programs. Refuses, with a db::Error whose message
// says why, a missing file, a file of zero bytes (the engine would otherwise make a new,
// empty database of it), a file the key does not open, and a database without the shop's
// tables; nothing is written to a refused file. A shop of an older schema version is
// upgraded (see shop::upgradeShopDatabase).
std::unique_ptr<db::Connection> openShopDatabase(const QString &path, const QByteArray &key);

} // namespace shop
