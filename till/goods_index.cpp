/*
 * Keeps the texts of all goods in one long string and finds substrings through lists of item
 * numbers, one list per three-character piece. add() appends an item and notes its number under
 * its pieces, finish() packs these lists into one array, and find() narrows by them before
 * comparing the texts. Items are numbered from 0 as they are added, so each list is ascending
 * without being sorted. finish() empties the collecting table, so a new round of add() calls
 * starts with clear().
 */
#include "till/goods_index.h"

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace till
{

namespace
{

// The separator after each field; a typed text never holds it.
constexpr char16_t Separator = 0;

// ASCII letters without regard to case, as the database's LIKE compares them.
char16_t fold(char16_t c)
{
    // 'A' (65) becomes 'a' (97); a letter outside ASCII, such as 'É', comes back unchanged.
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// Each folded character takes 16 bits of its own, so different pieces cannot share a key: "Ab1"
// gives 0x006100620031.
std::uint64_t keyOf(char16_t a, char16_t b, char16_t c)
{
    return (std::uint64_t(fold(a)) << 32) | (std::uint64_t(fold(b)) << 16) | std::uint64_t(fold(c));
}

std::u16string folded(const QString &text)
{
    std::u16string out;
    out.reserve(size_t(text.size()));
    for (const QChar c : text)
        out.push_back(fold(c.unicode()));
    return out;
}

} // namespace

void GoodsIndex::clear()
{
    *this = GoodsIndex();
}

void GoodsIndex::add(const QString &id, const QString &tm, const QString &jm, const QString &spmc)
{
    m_finished = false;
    // m_start has one entry more than there are items, so the end of an item is the start of the
    // next. Fields "12", "", "ab" and "Tea" take 7 characters and 4 separators: m_start becomes
    // {0, 11} and the item is number 0.
    if (m_start.empty())
        m_start.push_back(0);
    for (const QString *field : {&id, &tm, &jm, &spmc}) {
        m_text.append(reinterpret_cast<const char16_t *>(field->utf16()), size_t(field->size()));
        m_text.push_back(Separator);
    }
    m_start.push_back(std::uint32_t(m_text.size()));
    const auto item = std::uint32_t(m_start.size() - 2);
    keysOf(item, m_keys);
    for (const Key key : m_keys)
        m_building[key].push_back(item);
}

void GoodsIndex::keysOf(std::uint32_t item, std::vector<Key> &keys) const
{
    keys.clear();
    const std::uint32_t end = m_start[item + 1];
    for (std::uint32_t i = m_start[item]; i + 2 < end; ++i) {
        const char16_t a = m_text[i], b = m_text[i + 1], c = m_text[i + 2];
        // Pieces that touch a separator are skipped, so none spans two fields.
        if (a != Separator && b != Separator && c != Separator)
            keys.push_back(keyOf(a, b, c));
    }
    std::sort(keys.begin(), keys.end());
    // "aaaa" yields "aaa" twice; without this the item would stand twice in one list and be found
    // twice.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
}

void GoodsIndex::finish()
{
    size_t total = 0;
    for (const auto &entry : m_building)
        total += entry.second.size();
    m_items.clear();
    m_items.reserve(total);
    m_lists.clear();
    m_lists.reserve(m_building.size());
    for (auto &entry : m_building) {
        // The offset is the size of m_items before this list is appended, so the two statements
        // must keep their order.
        m_lists.emplace(entry.first, List{std::uint32_t(m_items.size()), std::uint32_t(entry.second.size())});
        m_items.insert(m_items.end(), entry.second.begin(), entry.second.end());
    }
    // Swapping with an empty object gives the memory back; clear() could keep it.
    std::unordered_map<Key, std::vector<std::uint32_t>>().swap(m_building);
    std::vector<Key>().swap(m_keys);
    m_text.shrink_to_fit();
    m_start.shrink_to_fit();
    m_finished = true;
#ifdef __GLIBC__
    // The lists built item by item leave the heap full of freed small blocks: hand them back,
    // so that the till's resident memory is what it holds.
    malloc_trim(0);
#endif
}

qint64 GoodsIndex::memoryBytes() const
{
    // Each entry of the key table: the key, its place and the table's own links (about two words).
    return qint64(m_text.capacity() * sizeof(char16_t) + m_start.capacity() * sizeof(std::uint32_t) +
                  m_items.capacity() * sizeof(std::uint32_t) +
                  m_lists.size() * (sizeof(Key) + sizeof(List) + 2 * sizeof(void *)) +
                  m_lists.bucket_count() * sizeof(void *));
}

// Only the stored text is folded here, so `pattern` must come in folded. The match has to lie
// within one field, and the inner scan relies on each field ending with a separator.
bool GoodsIndex::contains(std::uint32_t item, const std::u16string &pattern) const
{
    const std::uint32_t end = m_start[item + 1];
    std::uint32_t fieldStart = m_start[item];
    while (fieldStart < end) {
        std::uint32_t fieldEnd = fieldStart;
        while (m_text[fieldEnd] != Separator)
            ++fieldEnd;
        for (std::uint32_t i = fieldStart; i + pattern.size() <= fieldEnd; ++i) {
            size_t k = 0;
            while (k < pattern.size() && fold(m_text[i + k]) == pattern[k])
                ++k;
            if (k == pattern.size())
                return true;
        }
        fieldStart = fieldEnd + 1;
    }
    return false;
}

std::optional<QStringList> GoodsIndex::find(const QString &text, int limit) const
{
    if (!m_finished || text.size() < 3)
        return std::nullopt;
    const std::u16string pattern = folded(text);
    if (pattern.find(Separator) != std::u16string::npos)
        return std::nullopt;

    // The lists of the text's three-character pieces; the goods sought stand in all of them.
    std::vector<const List *> lists;
    for (size_t i = 0; i + 2 < pattern.size(); ++i) {
        const auto found = m_lists.find(keyOf(pattern[i], pattern[i + 1], pattern[i + 2]));
        // A piece that no item holds proves there is no match, so the answer is an empty list, not
        // "ask the database".
        if (found == m_lists.end())
            return QStringList();
        lists.push_back(&found->second);
    }
    // "milk" needs the lists of "mil" and "ilk"; starting from the shortest leaves the fewest
    // candidates.
    std::sort(lists.begin(), lists.end(), [](const List *a, const List *b) { return a->count < b->count; });
    const std::uint32_t *first = m_items.data() + lists[0]->offset;
    std::vector<std::uint32_t> candidates(first, first + lists[0]->count);
    // Narrow a long list by the next shortest before comparing texts.
    for (size_t l = 1; l < lists.size() && candidates.size() > 64; ++l) {
        const std::uint32_t *other = m_items.data() + lists[l]->offset;
        std::vector<std::uint32_t> both;
        // Needs both inputs ascending, as the lists are; the result is ascending too, which keeps
        // the order of adding.
        std::set_intersection(candidates.begin(), candidates.end(), other, other + lists[l]->count,
                              std::back_inserter(both));
        candidates.swap(both);
    }

    QStringList ids;
    for (const std::uint32_t item : candidates) {
        // Standing in all lists is not enough: fields "abc" and "bcd" supply both pieces of "abcd"
        // without containing it.
        if (!contains(item, pattern))
            continue;
        // Tested before adding, so exactly `limit` matches are still returned and one more gives
        // nothing.
        if (ids.size() >= limit)
            return std::nullopt;
        // The number is the item's first field, so it runs from the item's start to the first
        // separator.
        const std::uint32_t start = m_start[item];
        const size_t length = m_text.find(Separator, start) - start;
        ids << QString::fromUtf16(m_text.data() + start, qsizetype(length));
    }
    return ids;
}

} // namespace till
