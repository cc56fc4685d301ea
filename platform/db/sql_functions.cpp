/*
 * Keeps a mutex-guarded list of setup callbacks and replays it, in the order added, on each
 * connection handed in.
 */
#include "platform/db/sql_functions.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace db
{

namespace
{

struct Setups {
    std::mutex mutex;
    std::vector<SqlFunctionSetup> list;
};

Setups &setups()
{
    // Built on first use, so static initializers elsewhere may add setups in any order.
    static Setups s;
    return s;
}

} // namespace

void addSqlFunctions(SqlFunctionSetup setup)
{
    Setups &s = setups();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (setup && std::find(s.list.begin(), s.list.end(), setup) == s.list.end())
        s.list.push_back(setup);
}

void registerSqlFunctions(sqlite3 *db)
{
    // Copied so that setups run unlocked; one may itself call addSqlFunctions.
    std::vector<SqlFunctionSetup> list;
    {
        Setups &s = setups();
        std::lock_guard<std::mutex> lock(s.mutex);
        list = s.list;
    }
    for (SqlFunctionSetup setup : list)
        setup(db);
}

} // namespace db
