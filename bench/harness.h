#pragma once
// The benchmark harness: every figure is measured twice in one run, on the large demo shop as
// the programs open it (encrypted) and on a plain copy of it, and the report ends with a table
// of both figures and their ratio.
//
// The demo shop (SHOP_BENCH_GOODS goods, 250000 by default, SHOP_BENCH_YEARS years of business,
// 3 by default) is made once, with its plain copy, in $XDG_CACHE_HOME/shop-bench (else
// ~/.cache/shop-bench) and reused until the schema or the demo changes. SHOP_BENCH_SHOP=DIR
// takes the shop that `makedb --demo` made in DIR instead (its plain copy is made in DIR/plain).
#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <functional>
#include <initializer_list>
#include <memory>

namespace bench
{

enum class Variant { Encrypted, Plain };

// One of the two shops.
struct Shop {
    explicit Shop(Variant v) : variant(v) {}
    Variant variant;
    QString folder;   // the shop folder: data/data.mdb (encrypted) and shop.ini; or the plain copy's folder
    QString database; // the database file
    db::Cipher cipher;

    // The connection the benchmarks share (opened on first use).
    db::Connection &connection();
    // A new connection of its own.
    std::unique_ptr<db::Connection> open() const;
    // The last day with business, "yyyy-mm-dd".
    QString lastDay();
    // A change to the file, rolled back: what the connection keeps of a period while nothing
    // changes (line_totals(), line_rows()) is gathered anew by the next statement, as after a
    // sale. A run measured as the first after one calls this with the timing paused.
    void change();
    // The start of a run measured as the first after a change: with the timing paused, the
    // queries given are closed and the file changed.
    void changeUntimed(benchmark::State &state, std::initializer_list<db::Query *> closed = {});

  private:
    std::unique_ptr<db::Connection> m_connection;
};

Shop &shop(Variant variant);

// Registers `run` as "<name>/encrypted" and "<name>/plain"; `configure` sets the unit, the
// iterations and the like on both.
using Run = std::function<void(benchmark::State &, Shop &)>;
using Configure = std::function<void(benchmark::internal::Benchmark *)>;
bool registerPair(const char *name, const Run &run, const Configure &configure = {});

// The sample goods item the lookups look for (in the middle of the goods table).
QString sampleGoods(Shop &shop, const char *column);

// Resident and peak resident memory of this process, in MB.
double residentMegabytes();
double peakResidentMegabytes();

// A benchmark whose figure is a memory size sets this counter: the table then shows it (in
// MB) instead of the time.
inline constexpr char kMegabytes[] = "MB";

} // namespace bench

// At namespace level in a benchmark file: BENCH_PAIR(Name, configure) { body using state, shop }
#define BENCH_CONCAT2(a, b) a##b
#define BENCH_CONCAT(a, b) BENCH_CONCAT2(a, b)
#define BENCH_PAIR(name, configure)                                                                                    \
    static void BENCH_CONCAT(bench_, name)(benchmark::State & state, bench::Shop & shop);                              \
    static const bool BENCH_CONCAT(registered_, name) =                                                                \
        bench::registerPair(#name, BENCH_CONCAT(bench_, name), configure);                                             \
    static void BENCH_CONCAT(bench_, name)(benchmark::State & state, bench::Shop & shop)
