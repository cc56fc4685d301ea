/*
 * Packs a source's days into blocks, one row per day, and reads keys and totals ahead so that
 * later statements find them at hand. refreshLineDigest walks the days that have lines in
 * ascending order; where a day has no block of the current kind it opens a write transaction, has
 * packDay turn the lines into bytes, stores them and commits. One Keys object serves the whole
 * walk: packDay brings it up to the keys table, then adds the numbers it hands out to both.
 */
#include "common/sales_digest/packing.h"
#include "common/sales_digest/block.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <map>

namespace digest
{

namespace
{

// Packs the lines of [day, next) into a block, numbering the keys not yet numbered (written
// to the keys table). Runs under the write lock.
std::string packDay(sqlite3 *db, const Source &source, Keys &keys, const std::string &day, const std::string &next,
                    int *lineCount)
{
    // Must come before any numbering: a new key gets keys.set.size() as its number, which is free
    // in the table only when the rows written by other connections have been read.
    check(db, readKeys(db, source, keys));
    Statement s;
    check(db, s.prepare(db, source.halfOpen));
    s.bindText(":lo", day);
    s.bindText(":hi", next);
    Statement addKey;
    const int parts = source.keyParts;
    // Header: three magic bytes, the number of key parts at byte 3, and at bytes 4 to 7 a line
    // count that stays 0 until the last line has been read.
    std::string block(magicOf(source.tagged), 3);
    // A tagged source's tags of the day (kind, warehouse as kept), by number.
    std::map<std::pair<int, std::string>, uint16_t> tagNumbers;
    // Points at the map's entries in the order of their numbers, which the map itself, sorted by
    // kind and warehouse, does not keep. A std::map does not move its entries, so the pointers
    // survive later insertions.
    std::vector<const std::pair<const std::pair<int, std::string>, uint16_t> *> tags;
    block.push_back(char(parts));
    put(block, uint32_t(0));
    uint32_t lines = 0;
    KeyPart key[2];
    int rc;
    while ((rc = sqlite3_step(s.s)) == SQLITE_ROW) {
        for (int p = 0; p < parts; ++p)
            key[p] = keyPartOf(s.s, p);
        const uint64_t hash = keyHash(key, parts);
        // ASCII letter case is folded, so "Ab1" and "AB1" share one number, and the text met first
        // is the one written to the table.
        uint32_t id = keys.set.find(key, hash);
        if (id == KeySet::Unused) {
            id = keys.set.add(key, hash);
            if (!addKey.s)
                check(db, addKey.prepare(db, "INSERT INTO " + config().keys + " (ly, id, " + keyColumns(parts) +
                                                 (parts > 1 ? ") VALUES (?1, ?2, ?3, ?4)" : ") VALUES (?1, ?2, ?3)")));
            sqlite3_reset(addKey.s);
            sqlite3_bind_text(addKey.s, 1, source.name.constData(), int(source.name.size()), SQLITE_STATIC);
            sqlite3_bind_int64(addKey.s, 2, id);
            for (int p = 0; p < parts; ++p) {
                if (key[p].text)
                    sqlite3_bind_text(addKey.s, 3 + p, key[p].text, key[p].size, SQLITE_TRANSIENT);
                else
                    sqlite3_bind_null(addKey.s, 3 + p);
            }
            check(db, sqlite3_step(addKey.s), SQLITE_DONE);
            keys.last = id;
            keys.lastText = encodedKey(keys.set, id);
        }
        put(block, id);
        // One byte holds two bits per value, the first value lowest: results 1, 0 and 2 from
        // putValue give 1 + 0 + 32 = 33. It is known only after the values are put, so its place
        // is kept, as an index because the growing string may move its bytes.
        const size_t kindsAt = block.size();
        block.push_back('\0');
        unsigned kinds = 0;
        for (int v = 0; v < (source.tagged ? 4 : 3); ++v)
            kinds |= putValue(block, columnOrNull(s.s, parts + v)) << (2 * v);
        block[kindsAt] = char(kinds);
        if (source.tagged) {
            // Kept with its length in front, so a NULL warehouse (length -1) and an empty one
            // (length 0) get separate tags. Tags are compared byte for byte, so letter case counts
            // here, unlike in the keys.
            const KeyPart warehouse = keyPartOf(s.s, parts + 5);
            std::string tag;
            appendKey(tag, &warehouse, 1);
            const auto [at, added] = tagNumbers.emplace(
                std::make_pair(sqlite3_column_int(s.s, parts + 4) != 0 ? 1 : 0, std::move(tag)), uint16_t(tags.size()));
            if (added) {
                if (tags.size() >= MaxTags)
                    throw db::Error(
                        QStringLiteral("line_totals: too many warehouses on %1").arg(QString::fromStdString(day)));
                tags.push_back(&*at);
            }
            put(block, at->second);
        }
        ++lines;
    }
    check(db, rc, SQLITE_DONE);
    // The tags follow the lines because their list is complete only after the last line; the
    // number stored with a line is a position in this list.
    if (source.tagged) {
        put(block, uint16_t(tags.size()));
        for (const auto *tag : tags) {
            block.push_back(char(tag->first.first));
            block += tag->first.second; // its length, then its bytes (as a key part is kept)
        }
    }
    std::memcpy(block.data() + 4, &lines, sizeof lines);
    *lineCount = int(lines);
    return block;
}

// Whether the block in row `rowid` is of this build's kind (only its first bytes are read).
bool isBlock(sqlite3 *db, sqlite3_int64 rowid, int parts, bool tagged)
{
    sqlite3_blob *blob = nullptr;
    unsigned char head[4] = {};
    // A blob shorter than the header, or a value that cannot be opened as a blob, counts as no
    // block, and the day is packed again. Closing a null handle does nothing, so a failed open
    // needs no branch of its own.
    const bool read = sqlite3_blob_open(db, "main", config().blocks.constData(), "sj", rowid, 0, &blob) == SQLITE_OK &&
                      sqlite3_blob_bytes(blob) >= int(HeaderSize) && sqlite3_blob_read(blob, head, 4, 0) == SQLITE_OK;
    sqlite3_blob_close(blob);
    return read && std::memcmp(head, magicOf(tagged), 3) == 0 && head[3] == parts;
}

} // namespace

void readLineDigestKeys(db::Connection &connection)
{
    sqlite3 *db = connection.handle();
    for (const Source &source : config().sources) {
        std::shared_ptr<const Keys> keys;
        check(db, keysOf(db, source, keys));
    }
}

void warmLineDigest(db::Connection &connection, const QDate &from, const QDate &to,
                    const std::function<bool()> &keepGoing)
{
    sqlite3 *db = connection.handle();
    const std::string d1 = from.toString(Qt::ISODate).toStdString();
    // Dates compare as text, so a bare "2024-03-31" would end the period before "2024-03-31
    // 10:15:00"; the added time takes in the last day's lines.
    const std::string d2 = to.toString(Qt::ISODate).toStdString() + " 23:59:59";
    for (const Source &source : config().sources) {
        if (keepGoing && !keepGoing())
            return;
        Statement read;
        check(db, read.prepare(db, QByteArray("SELECT count(*) FROM line_totals(?1, ?2, ?3) t") +
                                       (source.tagged ? " WHERE t.withxt = 1" : "")));
        sqlite3_bind_text(read.s, 1, source.name.constData(), int(source.name.size()), SQLITE_STATIC);
        sqlite3_bind_text(read.s, 2, d1.data(), int(d1.size()), SQLITE_STATIC);
        sqlite3_bind_text(read.s, 3, d2.data(), int(d2.size()), SQLITE_STATIC);
        check(db, sqlite3_step(read.s), SQLITE_ROW);
    }
}

int refreshLineDigest(db::Connection &connection, const QString &sourceName, const QDate &before,
                      const std::function<bool()> &keepGoing)
{
    const Source *source = findSource(sourceName.toStdString());
    if (!source)
        throw db::Error(QStringLiteral("line_totals: no lines named %1").arg(sourceName));
    sqlite3 *db = connection.handle();
    const std::string last = before.toString(Qt::ISODate).toStdString();
    Keys keys(source->keyParts);
    Statement first;
    check(db, first.prepare(db, source->firstDateFrom));
    Statement present;
    check(db, present.prepare(db, "SELECT rowid FROM " + config().blocks + " WHERE ly = ?1 AND rq = ?2"));
    Statement store;
    check(db,
          store.prepare(db, "INSERT OR REPLACE INTO " + config().blocks + " (ly, rq, hs, sj) VALUES (?1, ?2, ?3, ?4)"));
    int packed = 0;
    std::string from = "0000-01-01";
    for (;;) {
        connection.requireUsable();
        sqlite3_reset(first.s);
        first.bindText(":from", from);
        int rc = sqlite3_step(first.s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            check(db, rc);
        if (rc != SQLITE_ROW || sqlite3_column_type(first.s, 0) == SQLITE_NULL)
            break;
        const std::string date(reinterpret_cast<const char *>(sqlite3_column_text(first.s, 0)),
                               size_t(sqlite3_column_bytes(first.s, 0)));
        // The date had to be copied first, as a reset ends the life of the column's text. It also
        // ends this read before the transaction below begins.
        sqlite3_reset(first.s);
        const std::string day = date.substr(0, 10);
        const std::string next = nextDay(day);
        // The new bound is the date followed by U+10FFFF, the highest code point, so the search
        // resumes behind this text and those that merely extend it. With the bound left as it was,
        // the same date would be found again without end.
        if (next.empty()) {
            // Not a date as the programs write one: its lines are always read as they are.
            from = date + "\xf4\x8f\xbf\xbf";
            continue;
        }
        if (day >= last)
            break;
        sqlite3_reset(present.s);
        sqlite3_bind_text(present.s, 1, source->name.constData(), int(source->name.size()), SQLITE_STATIC);
        sqlite3_bind_text(present.s, 2, day.data(), int(day.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(present.s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            check(db, rc);
        const bool packedWell =
            rc == SQLITE_ROW && isBlock(db, sqlite3_column_int64(present.s, 0), source->keyParts, source->tagged);
        sqlite3_reset(present.s);
        if (!packedWell) {
            // Read and written under the write lock: no save changes the day in between. A
            // failure rolls the keys back with the block: they are read again next time.
            db::Transaction t(connection);
            int lines = 0;
            std::string block;
            try {
                block = packDay(db, *source, keys, day, next, &lines);
            } catch (...) {
                keys = Keys(source->keyParts);
                throw;
            }
            sqlite3_reset(store.s);
            sqlite3_bind_text(store.s, 1, source->name.constData(), int(source->name.size()), SQLITE_STATIC);
            sqlite3_bind_text(store.s, 2, day.data(), int(day.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(store.s, 3, lines);
            sqlite3_bind_blob(store.s, 4, block.data(), int(block.size()), SQLITE_TRANSIENT);
            check(db, sqlite3_step(store.s), SQLITE_DONE);
            sqlite3_reset(store.s);
            t.commit();
            ++packed;
        }
        // Jumps over the rest of the day: after "2024-03-05 14:20:00" the search goes on from
        // "2024-03-06". keepGoing is asked only now, so a call deals with one day, if there is
        // one, before it can stop.
        from = next;
        if (keepGoing && !keepGoing())
            break;
    }
    return packed;
}

} // namespace digest
