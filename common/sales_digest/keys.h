#pragma once
#include "common/sales_digest/room.h"
#include "common/sales_digest/source.h"

#include <cstdint>
#include <cstring>
#include <memory>

// The keys the blocks name by number: a source's goods items (or goods items and names) as the
// keys table numbers them, read into a set a connection keeps, shared by the program's
// connections to the same file.
namespace digest
{
// A key part: NULL, or its text.
struct KeyPart {
    const char *text = nullptr; // nullptr: NULL
    int size = 0;
};

// Appends key parts as keys are kept: per part its length (-1: NULL), then its bytes.
template <typename Bytes> inline void appendKey(Bytes &out, const KeyPart *parts, int count)
{
    for (int p = 0; p < count; ++p) {
        const int32_t bytes = parts[p].text ? parts[p].size : -1;
        const char *size = reinterpret_cast<const char *>(&bytes);
        out.insert(out.end(), size, size + sizeof bytes);
        if (bytes > 0)
            out.insert(out.end(), parts[p].text, parts[p].text + bytes);
    }
}

inline char folded(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

// The hash of a key as NOCASE sees it (ASCII letters folded): FNV-1a over each part's length
// and folded bytes, mixed by MurmurHash3's finalizer (FNV's low bits follow only the low bits
// of what it hashed).
inline uint64_t keyHash(const KeyPart *parts, int count)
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

inline KeyPart keyPartOf(sqlite3_stmt *s, int column)
{
    if (sqlite3_column_type(s, column) == SQLITE_NULL)
        return {};
    const char *text = reinterpret_cast<const char *>(sqlite3_column_text(s, column));
    return {text ? text : "", sqlite3_column_bytes(s, column)};
}

// Keys numbered from 0, found by their NOCASE text: an open-addressing table over the
// numbers, the keys' texts (as first met) in one buffer. A number may stay unused.
class KeySet
{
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
        Room<std::pair<uint64_t, uint32_t>> keyed;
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
    Room<uint32_t> m_table; // number + 1, 0 for an empty slot
    Room<uint32_t> m_offset;
    Room<uint64_t> m_hash;
    std::vector<uint64_t> m_used; // bit id: number id is given
    Room<char> m_text;
};

// ---- the keys table: per source (ly) every key with its number (id), so that blocks name a
// key by its number. Numbers are given in order and never change; a key's row keeps the text
// it was first met with.

// The numbered keys of a source as one connection last read them.
struct Keys {
    explicit Keys(int parts, std::string stampRead = {}) : set(parts), stamp(std::move(stampRead)) {}
    KeySet set;
    std::string stamp;           // the stamp of the keys' history they were read under (empty: none)
    sqlite3_int64 last = -1;     // the highest number read
    std::string lastText;        // its key parts, as read
    std::vector<uint32_t> order; // the used numbers in the order of their keys
};

// The key a number stands for, as the keys are kept.
std::string encodedKey(const KeySet &set, uint32_t id);

// Brings `keys` up to the keys table (read afresh when the file's stamp of the source is not
// the one they were read under). SQLITE_OK or an error.
int readKeys(sqlite3 *db, const Source &source, Keys &keys);

// The keys of a source as `db` sees them: the shared ones when they are current for it, else
// `held` (the connection's own) brought up to date. SQLITE_OK or an error.
int keysOf(sqlite3 *db, const Source &source, std::shared_ptr<const Keys> &held);

// The key columns of a source's keys table rows.
QByteArray keyColumns(int parts);

} // namespace digest
