#pragma once

struct sqlite3;

namespace db
{

// SQL functions, collations and modules that the layers above this one make known to every
// connection (the sales digest's line_totals(), for one): each registered setup runs on every
// Connection opened after it was added, right after the connection is configured.
using SqlFunctionSetup = void (*)(sqlite3 *db);

// Adds a setup (once per setup; a second call with the same one is ignored). Called before the
// first connection that needs it opens, typically from a static initializer of the layer.
void addSqlFunctions(SqlFunctionSetup setup);

// Runs every setup on a new connection (Connection does this itself).
void registerSqlFunctions(sqlite3 *db);

} // namespace db
