#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace till
{

// The goods' number, barcode, short code and name held in memory with a list of the goods
// under every three characters that occur in them, so that the goods whose fields contain a
// typed text are found without reading every goods row.
//
// A text matches a field as "field LIKE '%text%'" does with the text's '%', '_' and '\'
// escaped: ASCII letters compare without regard to case, every other character as it is.
class GoodsIndex
{
  public:
    void clear();
    // Adds one goods item; null fields are empty texts.
    void add(const QString &id, const QString &tm, const QString &jm, const QString &spmc);
    // Packs the lists after the last add(); find() answers only after it.
    void finish();
    bool isFinished() const { return m_finished; }
    int size() const { return int(m_start.size()) - (m_start.empty() ? 0 : 1); }
    // Bytes held (for the benchmark's report).
    qint64 memoryBytes() const;

    // The numbers of the goods whose number, barcode, short code or name contains `text`, in
    // the order they were added. Nothing (the caller asks the database instead) when the text
    // is shorter than three characters, holds a character that separates the fields, or more
    // than `limit` goods match.
    std::optional<QStringList> find(const QString &text, int limit) const;

  private:
    using Key = std::uint64_t;
    struct List {
        std::uint32_t offset = 0;
        std::uint32_t count = 0;
    };
    void keysOf(std::uint32_t item, std::vector<Key> &keys) const;
    bool contains(std::uint32_t item, const std::u16string &folded) const;

    std::u16string m_text;                                          // every item's fields, each followed by a NUL
    std::vector<std::uint32_t> m_start;                             // item i: m_text[m_start[i] .. m_start[i + 1])
    std::unordered_map<Key, std::vector<std::uint32_t>> m_building; // while adding
    std::vector<Key> m_keys;                                        // the keys of the item added
    std::unordered_map<Key, List> m_lists;                          // after finish(): where each key's items stand
    std::vector<std::uint32_t> m_items;                             // the items of every key, key after key
    bool m_finished = false;
};

} // namespace till
