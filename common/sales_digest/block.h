#pragma once
#include "common/sales_digest/keys.h"

#include <cstdint>
#include <string>
#include <vector>

namespace digest
{

// ---- the block: "LD4", the key part count, the line count (uint32), then per line the number
// of its key (uint32), a byte of kinds (two bits for each of quantity, amount and price: 0 NULL,
// 1 hundredths in an int32, 2 a double) and the values as their kinds say, all in the machine's
// byte order. Most quantities, prices and amounts are whole hundredths: a line takes 17 bytes
// instead of 28. A block of another kind is read from the lines, and packed again.
//
// A tagged source's block ("LD5") has a fourth value (the profit, its kind in the byte's top two
// bits) and after the values the number of its tag (uint16); after the lines, the tags: their
// count (uint16), then per tag the line kind (a byte) and the warehouse (int32 length, -1 for
// NULL, then its bytes). A day has a handful of tags.

constexpr char Magic[3] = {'L', 'D', '4'};
constexpr char TaggedMagic[3] = {'L', 'D', '5'};
constexpr size_t HeaderSize = 4 + sizeof(uint32_t);
constexpr size_t MaxTags = 65535;

inline const char *magicOf(bool tagged)
{
    return tagged ? TaggedMagic : Magic;
}

template <typename T> inline void put(std::string &out, T value)
{
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// The block format (its magic), part of what a source's stored fingerprint covers.
inline QByteArray blockFormat(bool tagged)
{
    return QByteArray(magicOf(tagged), sizeof Magic);
}

// Appends a value as the block keeps it; returns its kind.
unsigned putValue(std::string &out, double v);

struct Line {
    uint32_t key;
    uint16_t tag; // a tagged block's: the number of its tag
    double sl, zje, dj;
    double lr; // a tagged block's: the profit (else NULL)
};

// A tagged block's tag: the kind of its lines and their warehouse.
struct Tag {
    int kind = 0;
    bool warehouseNull = true;
    std::string warehouse;
};

// Appends the lines of a block to `out` (and a tagged block's tags to `tags`, which it clears);
// false (and `out` as it was) when the block cannot be read: another kind, cut short, or naming
// a key the keys do not hold or a tag it does not hold.
bool readBlock(const unsigned char *data, size_t size, const KeySet &keys, bool tagged, Room<Line> &out,
               std::vector<Tag> *tags = nullptr);

} // namespace digest
