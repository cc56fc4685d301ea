#pragma once
#include "common/sales_digest/block.h"

#include <cmath>
#include <memory>
#include <utility>

// A period's lines gathered from the blocks of its whole days and from the lines of the rest:
// per key their totals (line_totals()) or the lines themselves (line_rows()).
namespace digest
{

// The totals of a key's lines. Summed plainly: a key has a handful of lines a day; the sums
// over keys are the engine's own (compensated) total().
struct Totals {
    uint32_t n = 0;
    uint32_t withQuantity = 0;
    uint32_t withAmount = 0;
    uint32_t withProfit = 0;
    double sl = 0, zje = 0, djsl = 0, lrsl = 0, lr = 0;

    void add(double quantity, double amount, double price, double profit)
    {
        ++n;
        if (!std::isnan(profit)) {
            ++withProfit;
            lr += profit;
        }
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
    PeriodTotals(std::shared_ptr<const Keys> k, Room<Both> buffer, bool taggedSource, Scope taken)
        : PeriodKeys(std::move(k)), totals(std::move(buffer)), tagged(taggedSource), scope(std::move(taken))
    {
        // Room for the keys met only in the lines read from the lines table (today's new goods)
        // too: else the first of them would copy every key's totals into room twice the size.
        const size_t known = keys.set.size();
        const size_t room = known + known / 16 + 256;
        if (totals.capacity() < room) {
            Room<Both>().swap(totals);
            totals.reserve(room);
        }
        totals.assign(known, Both{});
    }

    Room<Both> &storage() { return totals; }

    void add(uint32_t index, double quantity, double amount, double price, double profit)
    {
        Both &t = totals[index];
        t.all.add(quantity, amount, price, profit);
        if (!std::isnan(amount) && amount > 0)
            t.positive.add(quantity, amount, price, profit);
    }

    // A line read from the lines table, of `kind` in the warehouse `ck` (a tagged source's).
    void addLine(const KeyPart *parts, double quantity, double amount, double price, double profit = Null, int kind = 0,
                 const KeyPart &ck = {})
    {
        if (!scope.takes(kind, ck.text, size_t(ck.size)))
            return;
        bool added = false;
        const uint32_t index = indexOf(parts, &added);
        if (added)
            totals.emplace_back();
        add(index, quantity, amount, price, profit);
    }

    bool addBlock(const unsigned char *data, size_t size)
    {
        m_block.clear();
        if (!readBlock(data, size, keys.set, tagged, m_block, &m_tags))
            return false;
        bool everyTag = true;
        if (tagged) {
            m_taken.resize(m_tags.size());
            for (size_t t = 0; t < m_tags.size(); ++t) {
                const Tag &tag = m_tags[t];
                m_taken[t] =
                    scope.takes(tag.kind, tag.warehouseNull ? nullptr : tag.warehouse.data(), tag.warehouse.size());
                everyTag = everyTag && m_taken[t];
            }
        }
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
            if (everyTag || m_taken[l.tag])
                add(l.key, l.sl, l.zje, l.dj, l.lr);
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

    // The keys with lines, highest profit first (a profit of NULL last), equal profits in the
    // order of their keys (made at the first call: a ranking shows its first rows without a
    // sort of every row).
    const std::vector<uint32_t> &rowsByProfit() const
    {
        if (!m_byProfit) {
            m_profitRows = rows();
            std::stable_sort(m_profitRows.begin(), m_profitRows.end(), [this](uint32_t a, uint32_t b) {
                const Totals &x = totals[a].all;
                const Totals &y = totals[b].all;
                if ((x.withProfit == 0) != (y.withProfit == 0))
                    return y.withProfit == 0;
                return x.withProfit != 0 && x.lr > y.lr;
            });
            m_byProfit = true;
        }
        return m_profitRows;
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

    Room<Both> totals; // by key index
    const bool tagged;
    const Scope scope;

  private:
    Room<Line> m_block;        // the lines of the block being added
    std::vector<Tag> m_tags;   // and its tags
    std::vector<bool> m_taken; // whether the scope takes the lines of each
    mutable bool m_ordered = false;
    mutable std::vector<uint32_t> m_rows;
    mutable bool m_byProfit = false;
    mutable std::vector<uint32_t> m_profitRows;
    mutable bool m_goodsIndexed = false;
    mutable KeySet m_goods{1};
    mutable std::vector<std::pair<uint32_t, uint32_t>> m_goodsRows;
};

// The lines of a period, by key.
struct PeriodLines : PeriodKeys {
    static constexpr uint32_t None = std::numeric_limits<uint32_t>::max();

    // `buffer`: room for the lines, left by an earlier period (its pages stay mapped).
    PeriodLines(std::shared_ptr<const Keys> k, Room<Line> buffer) : PeriodKeys(std::move(k)), lines(std::move(buffer))
    {
        lines.clear();
    }

    void addLine(const KeyPart *parts, double quantity, double amount, double price, double = Null, int = 0,
                 const KeyPart & = {})
    {
        bool added = false;
        lines.push_back({indexOf(parts, &added), 0, quantity, amount, price, Null});
    }

    Room<Line> &storage() { return lines; }

    bool addBlock(const unsigned char *data, size_t size) { return readBlock(data, size, keys.set, false, lines); }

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

    Room<Line> lines;
    std::vector<uint32_t> first; // per key its first line, or None
    std::vector<uint32_t> next;  // per line the key's next line, or None
};

// Gathers the source's lines of [d1, d2] into `out` (a PeriodTotals or a PeriodLines): whole
// days inside the period from their blocks, the rest from the lines. SQLITE_OK or an error.
template <typename Out>
int gather(sqlite3 *db, const Source &source, const std::string &d1, const std::string &d2, Out &out);

} // namespace digest
