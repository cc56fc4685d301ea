#include "platform/db/linedigest.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace db {

namespace {

struct Source {
    QByteArray name;
    int keyParts = 1;
    QByteArray halfOpen; // d >= :lo AND d < :hi
    QByteArray closed;   // d >= :lo AND d <= :hi
    QByteArray firstDateFrom;
};

struct Config {
    QByteArray blocks;
    QByteArray keys;
    std::vector<Source> sources;
};

Config &config()
{
    static Config c;
    return c;
}

const Source *findSource(std::string_view name)
{
    for (const Source &s : config().sources)
        if (std::string_view(s.name.constData(), size_t(s.name.size())) == name)
            return &s;
    return nullptr;
}

constexpr double Null = std::numeric_limits<double>::quiet_NaN();

// Compares as the NOCASE collation does (ASCII letters folded).
int compareFolded(const char *a, size_t an, const char *b, size_t bn)
{
    const int c = sqlite3_strnicmp(a, b, int(std::min(an, bn)));
    return c != 0 ? c : (an < bn ? -1 : (an > bn ? 1 : 0));
}

int compareNoCase(const std::string &a, const std::string &b)
{
    return compareFolded(a.data(), a.size(), b.data(), b.size());
}

// The day after `day` (yyyy-MM-dd), or empty when `day` is not a date so written.
std::string nextDay(const std::string &day)
{
    const QDate d = QDate::fromString(QString::fromLatin1(day.data(), qsizetype(day.size())), Qt::ISODate);
    if (day.size() != 10 || !d.isValid())
        return {};
    return d.addDays(1).toString(Qt::ISODate).toStdString();
}

// The totals of a key's lines. Summed plainly: a key has a handful of lines a day; the sums
// over keys are the engine's own (compensated) total().
struct Totals {
    uint32_t n = 0;
    uint32_t withQuantity = 0;
    uint32_t withAmount = 0;
    double sl = 0, zje = 0, djsl = 0, lrsl = 0;

    void add(double quantity, double amount, double price)
    {
        ++n;
        if (!std::isnan(quantity)) {
            ++withQuantity;
            sl += quantity;
            if (!std::isnan(price)) {
                djsl += price * quantity;
                lrsl += quantity;
            }
        }
        if (!std::isnan(amount)) {
            ++withAmount;
            zje += amount;
        }
    }
};

// A key part: NULL, or its text.
struct KeyPart {
    const char *text = nullptr; // nullptr: NULL
    int size = 0;
};

// Appends key parts as keys are kept: per part its length (-1: NULL), then its bytes.
void appendKey(std::string &out, const KeyPart *parts, int count)
{
    for (int p = 0; p < count; ++p) {
        const int32_t bytes = parts[p].text ? parts[p].size : -1;
        out.append(reinterpret_cast<const char *>(&bytes), sizeof bytes);
        if (bytes > 0)
            out.append(parts[p].text, size_t(bytes));
    }
}

inline char folded(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }

// The hash of a key as NOCASE sees it (ASCII letters folded): FNV-1a over each part's length
// and folded bytes, mixed by MurmurHash3's finalizer (FNV's low bits follow only the low bits
// of what it hashed).
uint64_t keyHash(const KeyPart *parts, int count)
{
    uint64_t h = 14695981039346656037ull;
    const auto mix = [&h](unsigned char byte) { h = (h ^ byte) * 1099511628211ull; };
    for (int p = 0; p < count; ++p) {
        const int32_t size = parts[p].text ? parts[p].size : -1;
        for (int b = 0; b < 4; ++b)
            mix(static_cast<unsigned char>(uint32_t(size) >> (8 * b)));
        for (int i = 0; i < size; ++i)
            mix(static_cast<unsigned char>(folded(parts[p].text[i])));
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

KeyPart keyPartOf(sqlite3_stmt *s, int column)
{
    if (sqlite3_column_type(s, column) == SQLITE_NULL)
        return {};
    const char *text = reinterpret_cast<const char *>(sqlite3_column_text(s, column));
    return {text ? text : "", sqlite3_column_bytes(s, column)};
}

double columnOrNull(sqlite3_stmt *s, int column)
{
    return sqlite3_column_type(s, column) == SQLITE_NULL ? Null : sqlite3_column_double(s, column);
}

// Keys numbered from 0, found by their NOCASE text: an open-addressing table over the
// numbers, the keys' texts (as first met) in one buffer. A number may stay unused.
class KeySet {
public:
    static constexpr uint32_t Unused = std::numeric_limits<uint32_t>::max();

    explicit KeySet(int parts) : m_parts(parts), m_table(1 << 10, 0) {}

    int parts() const { return m_parts; }

    // Room for the numbers below `count`.
    void reserve(size_t count)
    {
        m_offset.reserve(count);
        m_hash.reserve(count);
        m_used.reserve(count / 64 + 1);
        size_t table = m_table.size();
        while (table < 2 * count + 2)
            table *= 2;
        if (table != m_table.size())
            rehash(table);
    }
    uint32_t size() const { return uint32_t(m_offset.size()); }
    // A bit per number: read for every line of a block, so it stays in the processor's cache.
    bool used(uint32_t id) const { return id < size() && (m_used[id >> 6] >> (id & 63) & 1) != 0; }

    // The number of a key, or Unused.
    uint32_t find(const KeyPart *parts, uint64_t hash) const
    {
        const size_t mask = m_table.size() - 1;
        for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
            const uint32_t slot = m_table[i];
            if (slot == 0)
                return Unused;
            if (m_hash[slot - 1] == hash && sameKey(slot - 1, parts))
                return slot - 1;
        }
    }

    // Gives a key the number `id` (the next one when Unused); returns it.
    uint32_t add(const KeyPart *parts, uint64_t hash, uint32_t id = Unused)
    {
        if (id == Unused)
            id = size();
        if (id >= size()) {
            m_offset.resize(size_t(id) + 1, Unused);
            m_hash.resize(size_t(id) + 1, 0);
            m_used.resize((size_t(id) >> 6) + 1, 0);
        }
        m_offset[id] = uint32_t(m_text.size());
        m_used[id >> 6] |= uint64_t(1) << (id & 63);
        m_hash[id] = hash;
        appendKey(m_text, parts, m_parts);
        if (++m_count * 2 > m_table.size())
            rehash(m_table.size() * 2);
        else
            place(id);
        return id;
    }

    KeyPart part(uint32_t id, int p) const
    {
        const char *at = m_text.data() + m_offset[id];
        for (;;) {
            int32_t bytes;
            std::memcpy(&bytes, at, sizeof bytes);
            at += sizeof bytes;
            if (p-- == 0)
                return bytes < 0 ? KeyPart{} : KeyPart{at, bytes};
            at += std::max(bytes, 0);
        }
    }

    // Whether key `a` comes before key `b` of `other` as GROUP BY orders them: goods item, then
    // name, NULL first.
    bool before(uint32_t a, const KeySet &other, uint32_t b) const
    {
        for (int p = 0; p < m_parts; ++p) {
            const KeyPart x = part(a, p);
            const KeyPart y = other.part(b, p);
            if (!x.text || !y.text) {
                if ((x.text == nullptr) != (y.text == nullptr))
                    return !x.text;
                continue;
            }
            if (const int c = compareFolded(x.text, size_t(x.size), y.text, size_t(y.size)))
                return c < 0;
        }
        return false;
    }

    // The used numbers in the order of their keys.
    std::vector<uint32_t> sorted() const
    {
        // By the first eight folded bytes of the goods item first (big-endian, so that they
        // compare as the text does), by the whole key where they are the same.
        std::vector<std::pair<uint64_t, uint32_t>> keyed;
        keyed.reserve(m_count);
        for (uint32_t id = 0; id < size(); ++id) {
            if (!used(id))
                continue;
            const KeyPart first = part(id, 0);
            uint64_t prefix = 0;
            for (int i = 0; i < 8; ++i)
                prefix = (prefix << 8) | (i < first.size ? static_cast<unsigned char>(folded(first.text[i])) : 0u);
            keyed.emplace_back(prefix, id);
        }
        std::sort(keyed.begin(), keyed.end(), [this](const auto &a, const auto &b) {
            return a.first != b.first ? a.first < b.first : before(a.second, *this, b.second);
        });
        std::vector<uint32_t> order;
        order.reserve(keyed.size());
        for (const auto &k : keyed)
            order.push_back(k.second);
        return order;
    }

private:
    bool sameKey(uint32_t id, const KeyPart *parts) const
    {
        const char *at = m_text.data() + m_offset[id];
        for (int p = 0; p < m_parts; ++p) {
            int32_t bytes;
            std::memcpy(&bytes, at, sizeof bytes);
            at += sizeof bytes;
            if ((bytes < 0) != (parts[p].text == nullptr))
                return false;
            if (bytes >= 0 && (bytes != parts[p].size || sqlite3_strnicmp(at, parts[p].text, bytes) != 0))
                return false;
            at += std::max(bytes, 0);
        }
        return true;
    }

    void place(uint32_t id)
    {
        const size_t mask = m_table.size() - 1;
        size_t i = size_t(m_hash[id]) & mask;
        while (m_table[i] != 0)
            i = (i + 1) & mask;
        m_table[i] = id + 1;
    }

    void rehash(size_t tableSize)
    {
        m_table.assign(tableSize, 0);
        for (uint32_t id = 0; id < size(); ++id)
            if (used(id))
                place(id);
    }

    int m_parts;
    uint32_t m_count = 0;
    std::vector<uint32_t> m_table; // number + 1, 0 for an empty slot
    std::vector<uint32_t> m_offset;
    std::vector<uint64_t> m_hash;
    std::vector<uint64_t> m_used; // bit id: number id is given
    std::string m_text;
};

// A statement finalized when it goes.
struct Statement {
    sqlite3_stmt *s = nullptr;
    Statement() = default;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement() { sqlite3_finalize(s); }
    int prepare(sqlite3 *db, const QByteArray &sql)
    {
        sqlite3_finalize(s);
        s = nullptr;
        return sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &s, nullptr);
    }
    void bindText(const char *name, const std::string &value)
    {
        sqlite3_bind_text(s, sqlite3_bind_parameter_index(s, name), value.data(), int(value.size()), SQLITE_TRANSIENT);
    }
};

// ---- the keys table: per source (ly) every key with its number (id), so that blocks name a
// key by its number. Numbers are given in order and never change; a key's row keeps the text
// it was first met with.

// The numbered keys of a source as one connection last read them.
struct Keys {
    explicit Keys(int parts) : set(parts) {}
    KeySet set;
    sqlite3_int64 last = -1; // the highest number read
    std::string lastText;    // its key parts, as read
    std::vector<uint32_t> order; // the used numbers in the order of their keys
};

std::string encodedRow(sqlite3_stmt *s, int firstColumn, int parts)
{
    KeyPart key[2];
    for (int p = 0; p < parts; ++p)
        key[p] = keyPartOf(s, firstColumn + p);
    std::string out;
    appendKey(out, key, parts);
    return out;
}

// The key a number stands for, as the keys are kept.
std::string encodedKey(const KeySet &set, uint32_t id)
{
    KeyPart key[2];
    for (int p = 0; p < set.parts(); ++p)
        key[p] = set.part(id, p);
    std::string out;
    appendKey(out, key, set.parts());
    return out;
}

QByteArray keyColumns(int parts) { return parts > 1 ? "spid, spmc" : "spid"; }

// Whether `keys` holds what the keys table holds (*current) and, when not, whether the table
// only has numbers after the last one read (*extends): else it no longer holds what was read
// (a packing rolled back) and everything is read again. SQLITE_OK or an error.
int checkKeys(sqlite3 *db, const Source &source, const Keys &keys, bool *current, bool *extends,
              sqlite3_int64 *top = nullptr)
{
    const QByteArray columns = keyColumns(source.keyParts);
    Statement highest;
    int rc = highest.prepare(db, "SELECT id, " + columns + " FROM " + config().keys + " WHERE ly = ?1 ORDER BY id DESC LIMIT 1");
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
    if ((rc = same.prepare(db, "SELECT " + columns + " FROM " + config().keys + " WHERE ly = ?1 AND id = ?2")) != SQLITE_OK)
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

// Brings `keys` up to the keys table. SQLITE_OK or an error.
int readKeys(sqlite3 *db, const Source &source, Keys &keys)
{
    bool current = false;
    bool extends = false;
    sqlite3_int64 top = -1;
    const int rc = checkKeys(db, source, keys, &current, &extends, &top);
    if (rc != SQLITE_OK || current)
        return rc;
    if (!extends)
        keys = Keys(source.keyParts);
    return addKeysAfterLast(db, source, keys, top);
}

// The keys of a source as the keys table holds them now: `held` when it is current, else a
// new snapshot (the one held stays as it is for the cursors still reading it).
int currentKeys(sqlite3 *db, const Source &source, std::shared_ptr<const Keys> &held)
{
    if (!held)
        held = std::make_shared<const Keys>(source.keyParts);
    bool current = false;
    bool extends = false;
    sqlite3_int64 top = -1;
    int rc = checkKeys(db, source, *held, &current, &extends, &top);
    if (rc != SQLITE_OK || current)
        return rc;
    auto fresh = extends ? std::make_shared<Keys>(*held) : std::make_shared<Keys>(source.keyParts);
    if ((rc = addKeysAfterLast(db, source, *fresh, top)) == SQLITE_OK)
        held = std::move(fresh);
    return rc;
}

// The keys read of each file's lines tables, shared by the program's connections to that file:
// a quarter of a million keys are read once, and the back office's packing, on a thread of its
// own, reads them before the first report asks. A connection takes the shared keys only when
// they are exactly what the keys table holds as it sees it; else it reads its own, and shares
// them when they are newer.
struct SharedKeys {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Keys>> byName;
};

SharedKeys &sharedKeys()
{
    static SharedKeys shared;
    return shared;
}

// Where a connection's keys of a source are shared: the file's path and identity (a file put
// in its place, as a restore does, is another) and the source; empty for a database in memory.
std::string sharedKeysName(sqlite3 *db, const Source &source)
{
    const char *file = sqlite3_db_filename(db, "main");
    struct stat st {};
    if (!file || !*file || ::stat(file, &st) != 0)
        return {};
    return std::string(file) + '\n' + std::to_string(st.st_dev) + ':' + std::to_string(st.st_ino) + '\n' +
           std::string(source.name.constData(), size_t(source.name.size()));
}

// The keys of a source as `db` sees them: the shared ones when they are current for it, else
// `held` (the connection's own) brought up to date.
int keysOf(sqlite3 *db, const Source &source, std::shared_ptr<const Keys> &held)
{
    const std::string name = sharedKeysName(db, source);
    if (name.empty())
        return currentKeys(db, source, held);
    SharedKeys &shared = sharedKeys();
    std::shared_ptr<const Keys> theirs;
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        const auto it = shared.byName.find(name);
        if (it != shared.byName.end())
            theirs = it->second;
    }
    if (theirs && theirs != held) {
        bool current = false;
        bool extends = false;
        const int rc = checkKeys(db, source, *theirs, &current, &extends);
        if (rc != SQLITE_OK)
            return rc;
        if (current) {
            held = theirs;
            return SQLITE_OK;
        }
        if (extends && (!held || held->last < theirs->last))
            held = theirs; // only the numbers after theirs are read
    }
    const std::shared_ptr<const Keys> before = held;
    const int rc = currentKeys(db, source, held);
    if (rc != SQLITE_OK || held == before)
        return rc;
    std::lock_guard<std::mutex> lock(shared.mutex);
    std::shared_ptr<const Keys> &slot = shared.byName[name];
    if (!slot || slot->last <= held->last)
        slot = held;
    return SQLITE_OK;
}

// ---- the block: "LD4", the key part count, the line count (uint32), then per line the number
// of its key (uint32), a byte of kinds (two bits for each of quantity, amount and price: 0 NULL,
// 1 hundredths in an int32, 2 a double) and the values as their kinds say, all in the machine's
// byte order. Most quantities, prices and amounts are whole hundredths: a line takes 17 bytes
// instead of 28. A block of another kind is read from the lines, and packed again.

constexpr char Magic[3] = {'L', 'D', '4'};
constexpr size_t HeaderSize = 4 + sizeof(uint32_t);

template <typename T> void put(std::string &out, T value) { out.append(reinterpret_cast<const char *>(&value), sizeof value); }

// Appends a value as the block keeps it; returns its kind.
unsigned putValue(std::string &out, double v)
{
    if (std::isnan(v))
        return 0;
    const double hundredths = std::nearbyint(v * 100);
    if (std::fabs(hundredths) < 2147483647.0 && hundredths / 100 == v) {
        put(out, int32_t(hundredths));
        return 1;
    }
    put(out, v);
    return 2;
}

struct Line {
    uint32_t key;
    double sl, zje, dj;
};

// Reads the line at `p` (before `end`) into `line`; returns where the next one starts, or
// nullptr when the block ends short or holds a kind it does not know.
const unsigned char *readLine(const unsigned char *p, const unsigned char *end, Line *line)
{
    if (size_t(end - p) < sizeof(uint32_t) + 1)
        return nullptr;
    std::memcpy(&line->key, p, sizeof line->key);
    const unsigned kinds = p[sizeof(uint32_t)];
    p += sizeof(uint32_t) + 1;
    double *values[3] = {&line->sl, &line->zje, &line->dj};
    for (int v = 0; v < 3; ++v) {
        switch ((kinds >> (2 * v)) & 3) {
        case 0:
            *values[v] = Null;
            break;
        case 1: {
            int32_t hundredths;
            if (size_t(end - p) < sizeof hundredths)
                return nullptr;
            std::memcpy(&hundredths, p, sizeof hundredths);
            p += sizeof hundredths;
            *values[v] = double(hundredths) / 100;
            break;
        }
        case 2:
            if (size_t(end - p) < sizeof(double))
                return nullptr;
            std::memcpy(values[v], p, sizeof(double));
            p += sizeof(double);
            break;
        default:
            return nullptr;
        }
    }
    return p;
}

// Appends the lines of a block to `out`; false (and `out` as it was) when the block cannot be
// read: another kind, cut short, or naming a key the keys do not hold.
bool readBlock(const unsigned char *data, size_t size, const KeySet &keys, std::vector<Line> &out)
{
    if (size < HeaderSize || std::memcmp(data, Magic, 3) != 0 || data[3] != keys.parts())
        return false;
    uint32_t lines;
    std::memcpy(&lines, data + 4, sizeof lines);
    const unsigned char *end = data + size;
    const size_t before = out.size();
    // A line takes at least five bytes: a count the block cannot hold is not believed. The
    // room grows by doubling, as push_back would: the lines of a year are many blocks.
    const size_t need = before + std::min<size_t>(lines, (size - HeaderSize) / 5);
    if (need > out.capacity())
        out.reserve(std::max(need, out.capacity() * 2));
    Line line;
    const unsigned char *p = data + HeaderSize;
    for (uint32_t i = 0; i < lines; ++i) {
        if (!(p = readLine(p, end, &line)) || !keys.used(line.key)) {
            out.resize(before);
            return false;
        }
        out.push_back(line);
    }
    if (p != end) {
        out.resize(before);
        return false;
    }
    return true;
}

// What a period's lines are gathered into: the keys of the keys table by their numbers, and
// after them the keys met only in lines read from the lines table.
struct PeriodKeys {
    explicit PeriodKeys(std::shared_ptr<const Keys> k) : held(std::move(k)), keys(*held), others(keys.set.parts()) {}

    // The index of a key met in a line read from the lines table; `added` says a new one.
    uint32_t indexOf(const KeyPart *parts, bool *added)
    {
        const uint64_t hash = keyHash(parts, keys.set.parts());
        *added = false;
        const uint32_t known = keys.set.find(parts, hash);
        if (known != KeySet::Unused)
            return known;
        uint32_t other = others.find(parts, hash);
        if (other == KeySet::Unused) {
            other = others.add(parts, hash);
            *added = true;
        }
        return keys.set.size() + other;
    }

    // The index of a key given by its text, or Unused.
    uint32_t find(const KeyPart *parts) const
    {
        const uint64_t hash = keyHash(parts, keys.set.parts());
        const uint32_t known = keys.set.find(parts, hash);
        if (known != KeySet::Unused)
            return known;
        const uint32_t other = others.find(parts, hash);
        return other == KeySet::Unused ? KeySet::Unused : keys.set.size() + other;
    }

    uint32_t size() const { return keys.set.size() + others.size(); }

    KeyPart part(uint32_t index, int p) const
    {
        return index < keys.set.size() ? keys.set.part(index, p) : others.part(index - keys.set.size(), p);
    }

    // The indexes in the order of their keys, of those `wanted` says.
    template <typename Wanted> std::vector<uint32_t> inOrder(Wanted &&wanted) const
    {
        const uint32_t known = keys.set.size();
        std::vector<uint32_t> mine;
        for (uint32_t id : keys.order)
            if (wanted(id))
                mine.push_back(id);
        std::vector<uint32_t> theirs = others.sorted();
        for (uint32_t &id : theirs)
            id += known;
        std::vector<uint32_t> out;
        out.reserve(mine.size() + theirs.size());
        std::merge(mine.begin(), mine.end(), theirs.begin(), theirs.end(), std::back_inserter(out),
                   [&](uint32_t a, uint32_t b) {
                       const KeySet &x = a < known ? keys.set : others;
                       const KeySet &y = b < known ? keys.set : others;
                       return x.before(a < known ? a : a - known, y, b < known ? b : b - known);
                   });
        return out;
    }

    std::shared_ptr<const Keys> held;
    const Keys &keys;
    KeySet others;
};

// The totals of a period per key.
struct PeriodTotals : PeriodKeys {
    // A key's totals over all its lines and over those with an amount above zero, side by side
    // (a line adds to both).
    struct Both {
        Totals all;
        Totals positive;
    };

    // `buffer`: room for the totals, left by an earlier period (its pages stay mapped: a year
    // of a busy shop's goods is some 25 MB, which the system would otherwise map and clear
    // afresh at every period).
    PeriodTotals(std::shared_ptr<const Keys> k, std::vector<Both> buffer) : PeriodKeys(std::move(k)), totals(std::move(buffer))
    {
        totals.assign(keys.set.size(), Both{});
    }

    std::vector<Both> &storage() { return totals; }

    void add(uint32_t index, double quantity, double amount, double price)
    {
        Both &t = totals[index];
        t.all.add(quantity, amount, price);
        if (!std::isnan(amount) && amount > 0)
            t.positive.add(quantity, amount, price);
    }

    void addLine(const KeyPart *parts, double quantity, double amount, double price)
    {
        bool added = false;
        const uint32_t index = indexOf(parts, &added);
        if (added)
            totals.emplace_back();
        add(index, quantity, amount, price);
    }

    bool addBlock(const unsigned char *data, size_t size)
    {
        m_block.clear();
        if (!readBlock(data, size, keys.set, m_block))
            return false;
        // A line's key is anywhere in the totals: their places are fetched some lines ahead.
        constexpr size_t Ahead = 16;
        const size_t n = m_block.size();
        for (size_t i = 0; i < n; ++i) {
            if (i + Ahead < n) {
                const char *next = reinterpret_cast<const char *>(&totals[m_block[i + Ahead].key]);
                __builtin_prefetch(next, 1);
                __builtin_prefetch(next + sizeof(Both) - 1, 1);
            }
            const Line &l = m_block[i];
            add(l.key, l.sl, l.zje, l.dj);
        }
        return true;
    }

    // Nothing to do: the rows are put in order when first asked for.
    void finish() {}

    bool hasLines(uint32_t index) const { return index < totals.size() && totals[index].all.n > 0; }

    // The keys with lines, in the order of their keys (made at the first call: a list that
    // looks its goods up one by one never needs it).
    const std::vector<uint32_t> &rows() const
    {
        if (!m_ordered) {
            // Which keys have lines, read in the order of the totals; then gone through in the
            // order of the keys.
            std::vector<bool> with(totals.size());
            for (size_t i = 0; i < totals.size(); ++i)
                with[i] = totals[i].all.n > 0;
            m_rows = inOrder([&with](uint32_t id) { return with[id]; });
            m_ordered = true;
        }
        return m_rows;
    }

    // The rows of one goods item (its text, NOCASE; part one of the key): [first, end) of
    // rows(). Found through an index of the goods items made at the first call.
    std::pair<uint32_t, uint32_t> rowsOf(const KeyPart &goods) const
    {
        if (!m_goodsIndexed) {
            const std::vector<uint32_t> &ordered = rows();
            for (uint32_t r = 0; r < ordered.size(); ++r) {
                const KeyPart item = part(ordered[r], 0);
                if (!item.text)
                    continue;
                const uint64_t hash = keyHash(&item, 1);
                const uint32_t known = m_goods.find(&item, hash);
                if (known == KeySet::Unused) {
                    m_goods.add(&item, hash);
                    m_goodsRows.emplace_back(r, r + 1);
                } else {
                    m_goodsRows[known].second = r + 1; // the rows of a goods item follow each other
                }
            }
            m_goodsIndexed = true;
        }
        if (!goods.text)
            return {0, 0};
        const uint32_t found = m_goods.find(&goods, keyHash(&goods, 1));
        return found == KeySet::Unused ? std::pair<uint32_t, uint32_t>{0, 0} : m_goodsRows[found];
    }

    std::vector<Both> totals; // by key index

private:
    std::vector<Line> m_block; // the lines of the block being added
    mutable bool m_ordered = false;
    mutable std::vector<uint32_t> m_rows;
    mutable bool m_goodsIndexed = false;
    mutable KeySet m_goods{1};
    mutable std::vector<std::pair<uint32_t, uint32_t>> m_goodsRows;
};

// The lines of a period, by key.
struct PeriodLines : PeriodKeys {
    static constexpr uint32_t None = std::numeric_limits<uint32_t>::max();

    // `buffer`: room for the lines, left by an earlier period (its pages stay mapped).
    PeriodLines(std::shared_ptr<const Keys> k, std::vector<Line> buffer) : PeriodKeys(std::move(k)), lines(std::move(buffer))
    {
        lines.clear();
    }

    void addLine(const KeyPart *parts, double quantity, double amount, double price)
    {
        bool added = false;
        lines.push_back({indexOf(parts, &added), quantity, amount, price});
    }

    std::vector<Line> &storage() { return lines; }

    bool addBlock(const unsigned char *data, size_t size) { return readBlock(data, size, keys.set, lines); }

    // Chains the lines of each key, in the order they were met.
    void finish()
    {
        first.assign(size(), None);
        next.assign(lines.size(), None);
        for (size_t i = lines.size(); i-- > 0;) {
            next[i] = first[lines[i].key];
            first[lines[i].key] = uint32_t(i);
        }
    }

    std::vector<Line> lines;
    std::vector<uint32_t> first; // per key its first line, or None
    std::vector<uint32_t> next;  // per line the key's next line, or None
};

// Adds the lines of [lo, hi) (or [lo, hi] by the statement) read from the lines themselves.
template <typename Out>
int addLines(sqlite3 *db, Statement &statement, const QByteArray &sql, const std::string &lo, const std::string &hi,
             Out &out)
{
    if (!statement.s) {
        const int rc = statement.prepare(db, sql);
        if (rc != SQLITE_OK)
            return rc;
    }
    sqlite3_reset(statement.s);
    statement.bindText(":lo", lo);
    statement.bindText(":hi", hi);
    const int parts = out.keys.set.parts();
    KeyPart key[2];
    int rc;
    while ((rc = sqlite3_step(statement.s)) == SQLITE_ROW) {
        for (int p = 0; p < parts; ++p)
            key[p] = keyPartOf(statement.s, p);
        out.addLine(key, columnOrNull(statement.s, parts), columnOrNull(statement.s, parts + 1),
                    columnOrNull(statement.s, parts + 2));
    }
    sqlite3_reset(statement.s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string_view viewOf(sqlite3_value *v)
{
    const char *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return text ? std::string_view(text, size_t(sqlite3_value_bytes(v))) : std::string_view();
}

std::string textOf(sqlite3_value *v) { return std::string(viewOf(v)); }

// Gathers the source's lines of [d1, d2]: whole days inside the period from their blocks, the
// rest from the lines.
template <typename Out> int gather(sqlite3 *db, const Source &source, const std::string &d1, const std::string &d2, Out &out)
{
    if (compareNoCase(d1, d2) > 0)
        return SQLITE_OK;
    Statement blocks;
    int rc = blocks.prepare(db, "SELECT rq, sj FROM " + config().blocks + " WHERE ly = ?1 AND rq >= ?2 AND rq <= ?3 ORDER BY rq");
    if (rc != SQLITE_OK)
        return rc;
    sqlite3_bind_text(blocks.s, 1, source.name.constData(), int(source.name.size()), SQLITE_STATIC);
    sqlite3_bind_text(blocks.s, 2, d1.data(), int(d1.size()), SQLITE_STATIC);
    sqlite3_bind_text(blocks.s, 3, d2.data(), int(d2.size()), SQLITE_STATIC);
    std::vector<std::pair<std::string, std::string>> gaps; // [lo, hi)
    std::string lo = d1;
    while ((rc = sqlite3_step(blocks.s)) == SQLITE_ROW) {
        const std::string day(reinterpret_cast<const char *>(sqlite3_column_text(blocks.s, 0)),
                              size_t(sqlite3_column_bytes(blocks.s, 0)));
        const std::string next = nextDay(day);
        // A block serves a day only when every date of that day lies within the period.
        if (next.empty() || compareNoCase(d1, day) > 0 || compareNoCase(next, d2) > 0)
            continue;
        if (!out.addBlock(static_cast<const unsigned char *>(sqlite3_column_blob(blocks.s, 1)),
                          size_t(sqlite3_column_bytes(blocks.s, 1))))
            continue; // an unreadable block: its day is read from the lines
        if (compareNoCase(lo, day) < 0)
            gaps.emplace_back(lo, day);
        lo = next;
    }
    if (rc != SQLITE_DONE)
        return rc;
    Statement halfOpen;
    for (const auto &[from, to] : gaps)
        if ((rc = addLines(db, halfOpen, source.halfOpen, from, to, out)) != SQLITE_OK)
            return rc;
    Statement closed;
    if (compareNoCase(lo, d2) <= 0)
        return addLines(db, closed, source.closed, lo, d2, out);
    return SQLITE_OK;
}

// ---- line_totals(source, d1, d2) and line_rows(source, d1, d2, key): eponymous table-valued
// functions.

// What a connection gathered last of a period, kept while the period asked is the same and the
// file has not changed: neither its data version (another connection's commit) nor the
// connection's own change count.
template <typename Gathered> struct PeriodCache {
    std::string source, d1, d2;
    int dataVersion = -1;
    sqlite3_int64 changes = -1;
    std::shared_ptr<Gathered> value;

    bool holds(sqlite3 *db, std::string_view s, std::string_view from, std::string_view to, int *version,
               sqlite3_int64 *count) const
    {
        *version = 0;
        sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, version);
        *count = sqlite3_total_changes64(db);
        return value && source == s && d1 == from && d2 == to && dataVersion == *version && changes == *count;
    }
};

// Room for what the next period gathers: the storage of `cache` when nothing else reads it.
template <typename Gathered> auto takeBuffer(PeriodCache<Gathered> &cache)
{
    std::remove_reference_t<decltype(cache.value->storage())> buffer;
    if (cache.value && cache.value.use_count() == 1)
        buffer.swap(cache.value->storage());
    cache.value.reset();
    return buffer;
}

// The functions' table: the connection it reads through, and the keys it read last.
struct DigestTable {
    sqlite3_vtab base{};
    sqlite3 *db = nullptr;
    std::unordered_map<std::string, std::shared_ptr<const Keys>> keys;
    PeriodCache<PeriodLines> lines;
    PeriodCache<PeriodTotals> totals;
};

int declare(sqlite3 *db, sqlite3_vtab **out, const char *schema)
{
    const int rc = sqlite3_declare_vtab(db, schema);
    if (rc != SQLITE_OK)
        return rc;
    auto *table = new (std::nothrow) DigestTable;
    if (!table)
        return SQLITE_NOMEM;
    table->db = db;
    *out = &table->base;
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab *table)
{
    sqlite3_free(table->zErrMsg);
    delete reinterpret_cast<DigestTable *>(table);
    return SQLITE_OK;
}

// Takes the `count` hidden arguments, the first at column `first`, all required.
int takeArguments(sqlite3_index_info *info, int first, int count)
{
    int argument[4] = {-1, -1, -1, -1};
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &c = info->aConstraint[i];
        if (c.iColumn >= first && c.iColumn < first + count && c.op == SQLITE_INDEX_CONSTRAINT_EQ) {
            if (!c.usable)
                return SQLITE_CONSTRAINT;
            argument[c.iColumn - first] = i;
        }
    }
    for (int a = 0; a < count; ++a) {
        if (argument[a] < 0)
            return SQLITE_CONSTRAINT; // the function takes all its arguments
        info->aConstraintUsage[argument[a]].argvIndex = a + 1;
        info->aConstraintUsage[argument[a]].omit = 1;
    }
    return SQLITE_OK;
}

int fail(sqlite3_vtab_cursor *c, int rc, char *message)
{
    sqlite3_free(c->pVtab->zErrMsg);
    c->pVtab->zErrMsg = message;
    return rc;
}

void resultSum(sqlite3_context *context, double sum, sqlite3_int64 count)
{
    if (count == 0)
        sqlite3_result_null(context);
    else
        sqlite3_result_double(context, sum);
}

void resultText(sqlite3_context *context, const KeyPart &part)
{
    if (part.text)
        sqlite3_result_text(context, part.text, part.size, SQLITE_TRANSIENT);
    else
        sqlite3_result_null(context);
}

void resultValue(sqlite3_context *context, double value)
{
    if (std::isnan(value))
        sqlite3_result_null(context);
    else
        sqlite3_result_double(context, value);
}

// The source a function names, with its keys as they are now.
int sourceOf(sqlite3_vtab_cursor *c, sqlite3_value *name, const Source **source, std::shared_ptr<const Keys> *keys)
{
    auto *table = reinterpret_cast<DigestTable *>(c->pVtab);
    const std::string text = textOf(name);
    *source = findSource(text);
    if (!*source)
        return fail(c, SQLITE_ERROR, sqlite3_mprintf("line_totals: no lines named %s", text.c_str()));
    std::shared_ptr<const Keys> &held = table->keys[text];
    const int rc = keysOf(table->db, **source, held);
    if (rc != SQLITE_OK)
        return fail(c, rc, sqlite3_mprintf("%s", sqlite3_errmsg(table->db)));
    *keys = held;
    return SQLITE_OK;
}

template <typename Cursor> int openCursor(sqlite3_vtab *, sqlite3_vtab_cursor **out)
{
    auto *cursor = new (std::nothrow) Cursor;
    if (!cursor)
        return SQLITE_NOMEM;
    *out = &cursor->base;
    return SQLITE_OK;
}

template <typename Cursor> int closeCursor(sqlite3_vtab_cursor *c)
{
    delete reinterpret_cast<Cursor *>(c);
    return SQLITE_OK;
}

// Makes sure `cache` holds the period the arguments (source, d1, d2) name: kept while nothing
// changed, else gathered anew into what make(source, keys) gives (null when it refused the
// source, the cursor's error set). SQLITE_OK, or an error set on the cursor.
template <typename Gathered, typename Make>
int keepPeriod(sqlite3_vtab_cursor *c, sqlite3_value **argv, PeriodCache<Gathered> &cache, Make &&make)
{
    auto *table = reinterpret_cast<DigestTable *>(c->pVtab);
    int version = 0;
    sqlite3_int64 changes = 0;
    if (cache.holds(table->db, viewOf(argv[0]), viewOf(argv[1]), viewOf(argv[2]), &version, &changes))
        return SQLITE_OK;
    const std::string name = textOf(argv[0]);
    const std::string d1 = textOf(argv[1]);
    const std::string d2 = textOf(argv[2]);
    const Source *source = nullptr;
    std::shared_ptr<const Keys> keys;
    int rc = sourceOf(c, argv[0], &source, &keys);
    if (rc != SQLITE_OK)
        return rc;
    auto gathered = make(*source, keys);
    cache.value.reset();
    if (!gathered)
        return SQLITE_ERROR;
    if ((rc = gather(table->db, *source, d1, d2, *gathered)) != SQLITE_OK)
        return fail(c, rc, sqlite3_mprintf("%s", sqlite3_errmsg(table->db)));
    gathered->finish();
    cache = {name, d1, d2, version, changes, std::move(gathered)};
    return SQLITE_OK;
}

// line_totals()

enum TotalsColumn { Spid, Spmc, N, Sl, Zje, Djsl, Lrsl, Zn, Zsl, Zzje, Zdjsl, Zlrsl, TotalsArguments };

struct TotalsCursor {
    sqlite3_vtab_cursor base{};
    std::shared_ptr<const PeriodTotals> totals;
    // The key indexes of the rows left: in totals' rows(), or the one in `single`.
    const uint32_t *at = nullptr;
    const uint32_t *end = nullptr;
    uint32_t single = 0;
};

int totalsConnect(sqlite3 *db, void *, int, const char *const *, sqlite3_vtab **out, char **)
{
    return declare(db, out,
                   "CREATE TABLE x(spid TEXT COLLATE NOCASE, spmc TEXT COLLATE NOCASE, n INTEGER, sl REAL, zje REAL, "
                   "djsl REAL, lrsl REAL, zn INTEGER, zsl REAL, zzje REAL, zdjsl REAL, zlrsl REAL, "
                   "ly HIDDEN, d1 HIDDEN, d2 HIDDEN, k HIDDEN)");
}

// The fourth argument, a goods item, is optional: with it, the rows of that goods item only,
// from the period's totals that the connection keeps (a list that goes through the goods and
// asks for each of them).
int totalsBestIndex(sqlite3_vtab *, sqlite3_index_info *info)
{
    const int rc = takeArguments(info, TotalsArguments, 3);
    if (rc != SQLITE_OK)
        return rc;
    info->idxNum = 0;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &c = info->aConstraint[i];
        if (c.iColumn == TotalsArguments + 3 && c.op == SQLITE_INDEX_CONSTRAINT_EQ && c.usable) {
            info->aConstraintUsage[i].argvIndex = 4;
            info->aConstraintUsage[i].omit = 1;
            info->idxNum = 1;
            break;
        }
    }
    if (info->idxNum == 1) {
        info->estimatedCost = 10;
        info->estimatedRows = 1;
        return SQLITE_OK;
    }
    // Its rows come in the order of the key.
    if (info->nOrderBy == 1 && info->aOrderBy[0].iColumn == Spid && !info->aOrderBy[0].desc)
        info->orderByConsumed = 1;
    info->estimatedCost = 100000;
    info->estimatedRows = 10000;
    return SQLITE_OK;
}

int totalsFilter(sqlite3_vtab_cursor *c, int idxNum, const char *, int argc, sqlite3_value **argv)
{
    auto *cursor = reinterpret_cast<TotalsCursor *>(c);
    auto *table = reinterpret_cast<DigestTable *>(c->pVtab);
    cursor->totals.reset();
    cursor->at = cursor->end = nullptr;
    if (argc != (idxNum == 1 ? 4 : 3))
        return SQLITE_ERROR;
    // BETWEEN NULL takes no line.
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL) {
        const Source *source = nullptr;
        std::shared_ptr<const Keys> keys;
        return sourceOf(c, argv[0], &source, &keys);
    }
    // Asked goods item by goods item, this runs once per goods item: nothing is copied when the
    // period's totals are kept.
    PeriodCache<PeriodTotals> &cache = table->totals;
    const int rc = keepPeriod(c, argv, cache, [&cache](const Source &, const std::shared_ptr<const Keys> &keys) {
        return std::make_shared<PeriodTotals>(keys, takeBuffer(cache));
    });
    if (rc != SQLITE_OK)
        return rc;
    cursor->totals = cache.value;
    const PeriodTotals &totals = *cursor->totals;
    if (idxNum != 1) {
        cursor->at = totals.rows().data();
        cursor->end = cursor->at + totals.rows().size();
        return SQLITE_OK;
    }
    if (sqlite3_value_type(argv[3]) == SQLITE_NULL)
        return SQLITE_OK;
    const std::string_view goods = viewOf(argv[3]);
    const KeyPart item{goods.data(), int(goods.size())};
    if (totals.keys.set.parts() == 1) {
        // The key is the goods item.
        const uint32_t index = totals.find(&item);
        if (index != KeySet::Unused && totals.hasLines(index)) {
            cursor->single = index;
            cursor->at = &cursor->single;
            cursor->end = cursor->at + 1;
        }
        return SQLITE_OK;
    }
    const auto [first, end] = totals.rowsOf(item);
    cursor->at = totals.rows().data() + first;
    cursor->end = totals.rows().data() + end;
    return SQLITE_OK;
}

int totalsNext(sqlite3_vtab_cursor *c)
{
    ++reinterpret_cast<TotalsCursor *>(c)->at;
    return SQLITE_OK;
}

int totalsEof(sqlite3_vtab_cursor *c)
{
    auto *cursor = reinterpret_cast<TotalsCursor *>(c);
    return cursor->at == cursor->end;
}

int totalsColumn(sqlite3_vtab_cursor *c, sqlite3_context *context, int column)
{
    auto *cursor = reinterpret_cast<TotalsCursor *>(c);
    const PeriodTotals &totals = *cursor->totals;
    const uint32_t index = *cursor->at;
    const Totals &t = column >= Zn ? totals.totals[index].positive : totals.totals[index].all;
    switch (column) {
    case Spid:
        resultText(context, totals.part(index, 0));
        break;
    case Spmc:
        if (totals.keys.set.parts() > 1)
            resultText(context, totals.part(index, 1));
        else
            sqlite3_result_null(context);
        break;
    case N:
    case Zn:
        sqlite3_result_int64(context, t.n);
        break;
    case Sl:
    case Zsl:
        resultSum(context, t.sl, t.withQuantity);
        break;
    case Zje:
    case Zzje:
        resultSum(context, t.zje, t.withAmount);
        break;
    case Djsl:
    case Zdjsl:
        sqlite3_result_double(context, t.djsl);
        break;
    case Lrsl:
    case Zlrsl:
        sqlite3_result_double(context, t.lrsl);
        break;
    default:
        sqlite3_result_null(context);
    }
    return SQLITE_OK;
}

int cursorRowid(sqlite3_vtab_cursor *, sqlite3_int64 *id)
{
    *id = 0;
    return SQLITE_OK;
}

const sqlite3_module TotalsModule = {
    /* iVersion */ 0,
    /* xCreate */ nullptr, // eponymous only
    totalsConnect, totalsBestIndex, disconnect,
    /* xDestroy */ nullptr, openCursor<TotalsCursor>, closeCursor<TotalsCursor>, totalsFilter, totalsNext, totalsEof, totalsColumn, cursorRowid,
};

// line_rows(): the lines of the period of one key (one goods item; NOCASE), as a list reads
// them goods item by goods item. The period's lines are gathered once, at the first key, and
// kept with the connection until the period asked or the file changes.

enum RowsColumn { RowSpid, RowSl, RowZje, RowDj, RowsArguments };

struct RowsCursor {
    sqlite3_vtab_cursor base{};
    std::shared_ptr<const PeriodLines> lines;
    uint32_t at = PeriodLines::None; // the line shown
};

int rowsConnect(sqlite3 *db, void *, int, const char *const *, sqlite3_vtab **out, char **)
{
    return declare(db, out, "CREATE TABLE x(spid TEXT COLLATE NOCASE, sl REAL, zje REAL, dj REAL, "
                            "ly HIDDEN, d1 HIDDEN, d2 HIDDEN, k HIDDEN)");
}

int rowsBestIndex(sqlite3_vtab *, sqlite3_index_info *info)
{
    const int rc = takeArguments(info, RowsArguments, 4);
    if (rc != SQLITE_OK)
        return rc;
    info->estimatedCost = 10;
    info->estimatedRows = 10;
    return SQLITE_OK;
}

int rowsFilter(sqlite3_vtab_cursor *c, int, const char *, int argc, sqlite3_value **argv)
{
    auto *cursor = reinterpret_cast<RowsCursor *>(c);
    auto *table = reinterpret_cast<DigestTable *>(c->pVtab);
    cursor->at = PeriodLines::None;
    if (argc != 4)
        return SQLITE_ERROR;
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL ||
        sqlite3_value_type(argv[3]) == SQLITE_NULL)
        return SQLITE_OK;
    PeriodCache<PeriodLines> &cache = table->lines;
    const int rc =
        keepPeriod(c, argv, cache, [&](const Source &source, const std::shared_ptr<const Keys> &keys) {
            if (source.keyParts != 1) {
                fail(c, SQLITE_ERROR,
                     sqlite3_mprintf("line_rows: %s are grouped by two columns", source.name.constData()));
                return std::shared_ptr<PeriodLines>();
            }
            return std::make_shared<PeriodLines>(keys, takeBuffer(cache));
        });
    if (rc != SQLITE_OK)
        return rc;
    cursor->lines = cache.value;
    const std::string_view key = viewOf(argv[3]);
    const KeyPart part{key.data(), int(key.size())};
    const uint32_t index = cursor->lines->find(&part);
    if (index != KeySet::Unused) {
        cursor->at = cursor->lines->first[index];
    }
    return SQLITE_OK;
}

int rowsNext(sqlite3_vtab_cursor *c)
{
    auto *cursor = reinterpret_cast<RowsCursor *>(c);
    cursor->at = cursor->lines->next[cursor->at];
    return SQLITE_OK;
}

int rowsEof(sqlite3_vtab_cursor *c)
{
    return reinterpret_cast<RowsCursor *>(c)->at == PeriodLines::None;
}

int rowsColumn(sqlite3_vtab_cursor *c, sqlite3_context *context, int column)
{
    auto *cursor = reinterpret_cast<RowsCursor *>(c);
    const Line &line = cursor->lines->lines[cursor->at];
    switch (column) {
    case RowSpid:
        resultText(context, cursor->lines->part(line.key, 0));
        break;
    case RowSl:
        resultValue(context, line.sl);
        break;
    case RowZje:
        resultValue(context, line.zje);
        break;
    case RowDj:
        resultValue(context, line.dj);
        break;
    default:
        sqlite3_result_null(context);
    }
    return SQLITE_OK;
}

const sqlite3_module RowsModule = {
    /* iVersion */ 0,
    /* xCreate */ nullptr, // eponymous only
    rowsConnect, rowsBestIndex, disconnect,
    /* xDestroy */ nullptr, openCursor<RowsCursor>, closeCursor<RowsCursor>, rowsFilter, rowsNext, rowsEof, rowsColumn, cursorRowid,
};

// ---- packing a day

void check(sqlite3 *db, int rc, int ok = SQLITE_OK)
{
    if (rc != ok)
        throw Error(QString::fromUtf8(sqlite3_errmsg(db)), rc);
}

// Packs the lines of [day, next) into a block, numbering the keys not yet numbered (written
// to the keys table). Runs under the write lock.
std::string packDay(sqlite3 *db, const Source &source, Keys &keys, const std::string &day, const std::string &next,
                    int *lineCount)
{
    check(db, readKeys(db, source, keys));
    Statement s;
    check(db, s.prepare(db, source.halfOpen));
    s.bindText(":lo", day);
    s.bindText(":hi", next);
    Statement addKey;
    const int parts = source.keyParts;
    std::string block(Magic, 3);
    block.push_back(char(parts));
    put(block, uint32_t(0));
    uint32_t lines = 0;
    KeyPart key[2];
    int rc;
    while ((rc = sqlite3_step(s.s)) == SQLITE_ROW) {
        for (int p = 0; p < parts; ++p)
            key[p] = keyPartOf(s.s, p);
        const uint64_t hash = keyHash(key, parts);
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
        const size_t kindsAt = block.size();
        block.push_back('\0');
        unsigned kinds = 0;
        for (int v = 0; v < 3; ++v)
            kinds |= putValue(block, columnOrNull(s.s, parts + v)) << (2 * v);
        block[kindsAt] = char(kinds);
        ++lines;
    }
    check(db, rc, SQLITE_DONE);
    std::memcpy(block.data() + 4, &lines, sizeof lines);
    *lineCount = int(lines);
    return block;
}

// Whether the block in row `rowid` is of this build's kind (only its first bytes are read).
bool isBlock(sqlite3 *db, sqlite3_int64 rowid, int parts)
{
    sqlite3_blob *blob = nullptr;
    unsigned char head[4] = {};
    const bool read = sqlite3_blob_open(db, "main", config().blocks.constData(), "sj", rowid, 0, &blob) == SQLITE_OK &&
                      sqlite3_blob_bytes(blob) >= int(HeaderSize) && sqlite3_blob_read(blob, head, 4, 0) == SQLITE_OK;
    sqlite3_blob_close(blob);
    return read && std::memcmp(head, Magic, 3) == 0 && head[3] == parts;
}

} // namespace

void installLineDigest(const QString &blocksTable, const QString &keysTable, const QList<DigestSource> &sources)
{
    Config &c = config();
    c.blocks = blocksTable.toUtf8();
    c.keys = keysTable.toUtf8();
    c.sources.clear();
    for (const DigestSource &s : sources)
        c.sources.push_back({s.name.toUtf8(), s.keyParts, s.lines.arg(QLatin1String("<")).toUtf8(),
                             s.lines.arg(QLatin1String("<=")).toUtf8(), s.firstDateFrom.toUtf8()});
}

void registerLineDigest(sqlite3 *db)
{
    if (config().sources.empty())
        return;
    sqlite3_create_module_v2(db, "line_totals", &TotalsModule, nullptr, nullptr);
    sqlite3_create_module_v2(db, "line_rows", &RowsModule, nullptr, nullptr);
}

void readLineDigestKeys(Connection &connection)
{
    sqlite3 *db = connection.handle();
    for (const Source &source : config().sources) {
        std::shared_ptr<const Keys> keys;
        check(db, keysOf(db, source, keys));
    }
}

int refreshLineDigest(Connection &connection, const QString &sourceName, const QDate &before,
                      const std::function<bool()> &keepGoing)
{
    const Source *source = findSource(sourceName.toStdString());
    if (!source)
        throw Error(QStringLiteral("line_totals: no lines named %1").arg(sourceName));
    sqlite3 *db = connection.handle();
    const std::string last = before.toString(Qt::ISODate).toStdString();
    Keys keys(source->keyParts);
    Statement first;
    check(db, first.prepare(db, source->firstDateFrom));
    Statement present;
    check(db, present.prepare(db, "SELECT rowid FROM " + config().blocks + " WHERE ly = ?1 AND rq = ?2"));
    Statement store;
    check(db, store.prepare(db, "INSERT OR REPLACE INTO " + config().blocks + " (ly, rq, hs, sj) VALUES (?1, ?2, ?3, ?4)"));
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
        sqlite3_reset(first.s);
        const std::string day = date.substr(0, 10);
        const std::string next = nextDay(day);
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
        const bool packedWell = rc == SQLITE_ROW && isBlock(db, sqlite3_column_int64(present.s, 0), source->keyParts);
        sqlite3_reset(present.s);
        if (!packedWell) {
            // Read and written under the write lock: no save changes the day in between. A
            // failure rolls the keys back with the block: they are read again next time.
            Transaction t(connection);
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
        from = next;
        if (keepGoing && !keepGoing())
            break;
    }
    return packed;
}

} // namespace db
