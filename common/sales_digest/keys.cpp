#include "common/sales_digest/keys.h"

#include <map>
#include <mutex>

namespace digest
{

std::string encodedRow(sqlite3_stmt *s, int firstColumn, int parts)
{
    KeyPart key[2];
    for (int p = 0; p < parts; ++p)
        key[p] = keyPartOf(s, firstColumn + p);
    std::string out;
    appendKey(out, key, parts);
    return out;
}

std::string encodedKey(const KeySet &set, uint32_t id)
{
    KeyPart key[2];
    for (int p = 0; p < set.parts(); ++p)
        key[p] = set.part(id, p);
    std::string out;
    appendKey(out, key, set.parts());
    return out;
}

QByteArray keyColumns(int parts)
{
    return parts > 1 ? "spid, spmc" : "spid";
}

// Whether `keys` holds what the keys table holds (*current) and, when not, whether the table
// only has numbers after the last one read (*extends): else it no longer holds what was read
// (a packing rolled back) and everything is read again. SQLITE_OK or an error.
int checkKeys(sqlite3 *db, const Source &source, const Keys &keys, bool *current, bool *extends,
              sqlite3_int64 *top = nullptr)
{
    const QByteArray columns = keyColumns(source.keyParts);
    Statement highest;
    int rc = highest.prepare(db, "SELECT id, " + columns + " FROM " + config().keys +
                                     " WHERE ly = ?1 ORDER BY id DESC LIMIT 1");
    if (rc != SQLITE_OK)
        return rc;
    sqlite3_bind_text(highest.s, 1, source.name.constData(), int(source.name.size()), SQLITE_STATIC);
    rc = sqlite3_step(highest.s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return rc;
    const sqlite3_int64 last = rc == SQLITE_ROW ? sqlite3_column_int64(highest.s, 0) : -1;
    if (top)
        *top = last;
    *current = last == keys.last && (last < 0 || encodedRow(highest.s, 1, source.keyParts) == keys.lastText);
    *extends = last > keys.last;
    if (*current || !*extends || keys.last < 0)
        return SQLITE_OK;
    // The last key read must still be there as read.
    Statement same;
    if ((rc = same.prepare(db, "SELECT " + columns + " FROM " + config().keys + " WHERE ly = ?1 AND id = ?2")) !=
        SQLITE_OK)
        return rc;
    sqlite3_bind_text(same.s, 1, source.name.constData(), int(source.name.size()), SQLITE_STATIC);
    sqlite3_bind_int64(same.s, 2, keys.last);
    rc = sqlite3_step(same.s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return rc;
    *extends = rc == SQLITE_ROW && encodedRow(same.s, 0, source.keyParts) == keys.lastText;
    return SQLITE_OK;
}

// Adds to `keys` the numbers of the keys table after the last one they hold, once checkKeys
// found that they are to be extended (or `keys` are new); `top` is the highest number it saw.
// SQLITE_OK or an error.
int addKeysAfterLast(sqlite3 *db, const Source &source, Keys &keys, sqlite3_int64 top)
{
    // Room for the numbers up to the highest at once (a quarter of a million keys would
    // otherwise be placed again at every doubling); a number beyond any shop's is not believed.
    if (top >= 0 && top < (1 << 24))
        keys.set.reserve(size_t(top) + 1);
    Statement rows;
    int rc;
    if ((rc = rows.prepare(db, "SELECT id, " + keyColumns(source.keyParts) + " FROM " + config().keys +
                                   " WHERE ly = ?1 AND id > ?2 ORDER BY id")) != SQLITE_OK)
        return rc;
    sqlite3_bind_text(rows.s, 1, source.name.constData(), int(source.name.size()), SQLITE_STATIC);
    sqlite3_bind_int64(rows.s, 2, keys.last);
    KeyPart parts[2];
    while ((rc = sqlite3_step(rows.s)) == SQLITE_ROW) {
        const sqlite3_int64 id = sqlite3_column_int64(rows.s, 0);
        if (id < 0 || id >= std::numeric_limits<int32_t>::max())
            continue;
        for (int p = 0; p < source.keyParts; ++p)
            parts[p] = keyPartOf(rows.s, 1 + p);
        keys.set.add(parts, keyHash(parts, source.keyParts), uint32_t(id));
        keys.last = id;
    }
    if (rc != SQLITE_DONE)
        return rc;
    // The last key as read (the set keeps the texts as they came).
    keys.lastText = keys.last >= 0 ? encodedKey(keys.set, uint32_t(keys.last)) : std::string();
    keys.order = keys.set.sorted();
    return SQLITE_OK;
}

// The stamp the file holds for the keys of `source` (empty when it holds none), read in the
// caller's read transaction with the keys themselves. Keys read under one stamp are never taken
// for a file that holds another: a restore writes another history's pages into the same file
// (same path, same inode), and that history's stamp with them. SQLITE_OK or an error.
int stampOf(sqlite3 *db, const Source &source, std::string &stamp)
{
    stamp.clear();
    if (config().stamps.isEmpty())
        return SQLITE_OK;
    Statement read;
    // A file before the stamps (not yet upgraded) holds none.
    if (read.prepare(db, "SELECT stamp FROM " + config().stamps + " WHERE ly = ?1") != SQLITE_OK)
        return SQLITE_OK;
    sqlite3_bind_text(read.s, 1, source.name.constData(), int(source.name.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(read.s);
    if (rc == SQLITE_ROW && sqlite3_column_type(read.s, 0) != SQLITE_NULL)
        stamp.assign(reinterpret_cast<const char *>(sqlite3_column_text(read.s, 0)),
                     size_t(sqlite3_column_bytes(read.s, 0)));
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int readKeys(sqlite3 *db, const Source &source, Keys &keys)
{
    std::string stamp;
    int rc = stampOf(db, source, stamp);
    if (rc != SQLITE_OK)
        return rc;
    if (keys.stamp != stamp)
        keys = Keys(source.keyParts, stamp);
    bool current = false;
    bool extends = false;
    sqlite3_int64 top = -1;
    rc = checkKeys(db, source, keys, &current, &extends, &top);
    if (rc != SQLITE_OK || current)
        return rc;
    if (!extends)
        keys = Keys(source.keyParts, stamp);
    return addKeysAfterLast(db, source, keys, top);
}

// The keys of a source as the keys table holds them now, under `stamp`: `held` when it is
// current, else a new snapshot (the one held stays as it is for the cursors still reading it).
int currentKeys(sqlite3 *db, const Source &source, const std::string &stamp, std::shared_ptr<const Keys> &held)
{
    if (!held || held->stamp != stamp)
        held = std::make_shared<const Keys>(source.keyParts, stamp);
    bool current = false;
    bool extends = false;
    sqlite3_int64 top = -1;
    int rc = checkKeys(db, source, *held, &current, &extends, &top);
    if (rc != SQLITE_OK || current)
        return rc;
    auto fresh = extends ? std::make_shared<Keys>(*held) : std::make_shared<Keys>(source.keyParts, stamp);
    if ((rc = addKeysAfterLast(db, source, *fresh, top)) == SQLITE_OK)
        held = std::move(fresh);
    return rc;
}

// The keys read of each file's lines tables, shared by the program's connections to that file:
// a quarter of a million keys are read once, and the back office's packing, on a thread of its
// own, reads them before the first report asks. A connection takes the shared keys only when
// they were read under the stamp the file holds now and are exactly what the keys table holds
// as it sees it; else it reads its own, and shares them when they are newer or of another stamp.
struct SharedKeys {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Keys>> byName;
};

SharedKeys &sharedKeys()
{
    static SharedKeys shared;
    return shared;
}

// Where a connection's keys of a source are shared: the file's path and the source; empty for
// a database in memory. (The path keeps two copies of one history apart, each of which may
// number new keys of its own.)
std::string sharedKeysName(sqlite3 *db, const Source &source)
{
    const char *file = sqlite3_db_filename(db, "main");
    if (!file || !*file)
        return {};
    return std::string(file) + '\n' + std::string(source.name.constData(), size_t(source.name.size()));
}

int keysOf(sqlite3 *db, const Source &source, std::shared_ptr<const Keys> &held)
{
    std::string stamp;
    int rc = stampOf(db, source, stamp);
    if (rc != SQLITE_OK)
        return rc;
    // Keys of a file without a stamp are not shared: nothing tells its histories apart.
    const std::string name = stamp.empty() ? std::string() : sharedKeysName(db, source);
    if (name.empty())
        return currentKeys(db, source, stamp, held);
    SharedKeys &shared = sharedKeys();
    std::shared_ptr<const Keys> theirs;
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        const auto it = shared.byName.find(name);
        if (it != shared.byName.end() && it->second->stamp == stamp)
            theirs = it->second;
    }
    if (theirs && theirs != held) {
        bool current = false;
        bool extends = false;
        rc = checkKeys(db, source, *theirs, &current, &extends);
        if (rc != SQLITE_OK)
            return rc;
        if (current) {
            held = theirs;
            return SQLITE_OK;
        }
        if (extends && (!held || held->stamp != stamp || held->last < theirs->last))
            held = theirs; // only the numbers after theirs are read
    }
    const std::shared_ptr<const Keys> before = held;
    rc = currentKeys(db, source, stamp, held);
    if (rc != SQLITE_OK || held == before)
        return rc;
    std::lock_guard<std::mutex> lock(shared.mutex);
    std::shared_ptr<const Keys> &slot = shared.byName[name];
    if (!slot || slot->stamp != stamp || slot->last <= held->last)
        slot = held;
    return SQLITE_OK;
}

} // namespace digest
