#pragma once

namespace db {
class Connection;
}

namespace shop {

// Version of the schema this build writes and expects (PRAGMA user_version).
int schemaVersion();

// Creates every table, index and the rows a new shop database holds, in one transaction.
// Used by makedb and by the tests; the programs never create or alter tables.
void createShopDatabase(db::Connection &connection);

// Whether the open database is a shop database (has the schema's version and tables).
bool isShopDatabase(db::Connection &connection);
// Whether the open database holds the shop's main tables (whatever its schema version).
bool hasShopTables(db::Connection &connection);

} // namespace shop
