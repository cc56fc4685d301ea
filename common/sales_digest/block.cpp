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
const unsigned char *readLine(const unsigned char *p, const unsigned char *end, bool tagged, Line *line)
{
    if (size_t(end - p) < sizeof(uint32_t) + 1)
        return nullptr;
    std::memcpy(&line->key, p, sizeof line->key);
    const unsigned kinds = p[sizeof(uint32_t)];
    p += sizeof(uint32_t) + 1;
    double *values[4] = {&line->sl, &line->zje, &line->dj, &line->lr};
    const int count = tagged ? 4 : 3;
    line->lr = Null;
    line->tag = 0;
    if (!tagged && (kinds >> 6) != 0)
        return nullptr;
    for (int v = 0; v < count; ++v) {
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
    if (tagged) {
        if (size_t(end - p) < sizeof line->tag)
            return nullptr;
        std::memcpy(&line->tag, p, sizeof line->tag);
        p += sizeof line->tag;
    }
    return p;
}

// Reads a tagged block's tags at `p` into `tags`; false unless they end exactly at `end`.
bool readTags(const unsigned char *p, const unsigned char *end, std::vector<Tag> &tags)
{
    uint16_t count;
    if (size_t(end - p) < sizeof count)
        return false;
    std::memcpy(&count, p, sizeof count);
    p += sizeof count;
    for (uint16_t i = 0; i < count; ++i) {
        int32_t bytes;
        if (size_t(end - p) < 1 + sizeof bytes)
            return false;
        Tag tag;
        tag.kind = *p++;
        std::memcpy(&bytes, p, sizeof bytes);
        p += sizeof bytes;
        tag.warehouseNull = bytes < 0;
        if (bytes > 0) {
            if (size_t(end - p) < size_t(bytes))
                return false;
            tag.warehouse.assign(reinterpret_cast<const char *>(p), size_t(bytes));
            p += bytes;
        }
        tags.push_back(std::move(tag));
    }
    return p == end;
}

} // namespace

bool readBlock(const unsigned char *data, size_t size, const KeySet &keys, bool tagged, Room<Line> &out,
               std::vector<Tag> *tags)
{
    if (size < HeaderSize || std::memcmp(data, magicOf(tagged), 3) != 0 || data[3] != keys.parts())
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
    uint32_t tagsUsed = 0; // one more than the highest tag named
    for (uint32_t i = 0; i < lines; ++i) {
        if (!(p = readLine(p, end, tagged, &line)) || !keys.used(line.key)) {
            out.resize(before);
            return false;
        }
        tagsUsed = std::max<uint32_t>(tagsUsed, uint32_t(line.tag) + 1);
        out.push_back(line);
    }
    if (!tagged) {
        if (p != end) {
            out.resize(before);
            return false;
        }
        return true;
    }
    std::vector<Tag> read;
    if (!readTags(p, end, read) || (lines > 0 && tagsUsed > read.size())) {
        out.resize(before);
        return false;
    }
    if (tags)
        tags->swap(read);
    return true;
}

} // namespace digest
