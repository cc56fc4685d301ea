#pragma once
#include <QStringList>

namespace db
{
class Connection;
}

namespace shop
{

// Version of the schema this build writes and expects (PRAGMA user_version).
int schemaVersion();

// Creates every table, index and the rows a new shop database holds, in one transaction.
// Used by makedb and by the tests; the programs never create tables, and alter them only
// through upgradeShopDatabase.
void createShopDatabase(db::Connection &connection);

// Whether the open database is a shop database: it has the shop's tables and a schema version
// this build writes or can upgrade (see upgradeShopDatabase).
bool isShopDatabase(db::Connection &connection);
// Whether the open database holds the shop's main tables (whatever its schema version).
bool hasShopTables(db::Connection &connection);

// Brings a shop database of an older schema version up to schemaVersion(), in one
// transaction under the write lock (two programs starting together upgrade it once); a
// database of the current version is left alone. Every row is kept. Returns the tables left
// with their old definition because they could not be copied whole (see schema.cpp).
// Throws db::Error, and then nothing has changed.
QStringList upgradeShopDatabase(db::Connection &connection);

} // namespace shop
