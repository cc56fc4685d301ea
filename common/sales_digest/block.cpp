#include "common/sales_digest/block.h"

#include <cmath>

namespace digest
{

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

namespace
{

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

} // namespace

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

} // namespace digest
