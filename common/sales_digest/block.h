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

constexpr char Magic[3] = {'L', 'D', '4'};
constexpr size_t HeaderSize = 4 + sizeof(uint32_t);

template <typename T> inline void put(std::string &out, T value)
{
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// The block format (its magic), part of what a source's stored fingerprint covers.
inline QByteArray blockFormat()
{
    return QByteArray(Magic, sizeof Magic);
}

// Appends a value as the block keeps it; returns its kind.
unsigned putValue(std::string &out, double v);

struct Line {
    uint32_t key;
    double sl, zje, dj;
};

// Appends the lines of a block to `out`; false (and `out` as it was) when the block cannot be
// read: another kind, cut short, or naming a key the keys do not hold.
bool readBlock(const unsigned char *data, size_t size, const KeySet &keys, std::vector<Line> &out);

} // namespace digest
