/*
 * Turns a list statement into two benchmarks on each shop, one for its first rows and one for its
 * footer. The statement is built once per benchmark, outside the timed loop. Each iteration then
 * closes the query and changes the file untimed, so that only binding, opening and reading are
 * measured on a connection that has to gather its data anew.
 */
#include "bench/query_lists.h"
#include "platform/db/query.h"

namespace bench
{

void milli(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond);
}

// Both ends count, hence 364 and not 365: a last day of 31 December in a common year gives 1
// January.
Year lastYear(Shop &shop)
{
    const QDate last = QDate::fromString(shop.lastDay(), QStringLiteral("yyyy-MM-dd"));
    return {last.addDays(-364), last};
}

void open(db::Query &q, const lists::Statement &statement)
{
    q.setSql(statement.sql);
    for (const auto &p : statement.params)
        q.bind(p.first, p.second);
    q.open();
}

namespace
{

void firstRows(benchmark::State &state, Shop &shop, const MakeShopList &make)
{
    const lists::Statement statement = make(shop, lastYear(shop));
    db::Query q(shop.connection());
    for (auto _ : state) {
        // Each run as the first after a change to the file.
        shop.changeUntimed(state, {&q});
        open(q, statement);
        // Rows already fetched count as well, so the run fails only when the list is really empty.
        if (q.fetchMore(50) == 0 && q.fetchedRows() == 0)
            state.SkipWithError("no row");
    }
}

void footer(benchmark::State &state, Shop &shop, const MakeShopList &make, const QStringList &sums)
{
    const lists::Statement statement = lists::footerOf(make(shop, lastYear(shop)), sums);
    db::Query q(shop.connection());
    qint64 rows = 0;
    for (auto _ : state) {
        shop.changeUntimed(state, {&q});
        open(q, statement);
        // A footer is one row, whose column n holds the number of list rows.
        rows = q.value(0, QStringLiteral("n")).toLongLong();
    }
    state.counters["rows"] = double(rows);
}

} // namespace

bool registerList(const char *name, const MakeList &make, const QStringList &sums)
{
    return registerShopList(
        name, [make](Shop &, const Year &year) { return make(year); }, sums);
}

bool registerShopList(const char *name, const MakeShopList &make, const QStringList &sums)
{
    // Footers run a fixed three iterations; for first rows the library chooses.
    const auto once = [](benchmark::internal::Benchmark *b) {
        milli(b);
        b->Iterations(3);
    };
    registerPair((std::string(name) + "FirstRows").c_str(),
                 [make](benchmark::State &state, Shop &shop) { firstRows(state, shop, make); }, milli);
    registerPair((std::string(name) + "Footer").c_str(),
                 [make, sums](benchmark::State &state, Shop &shop) { footer(state, shop, make, sums); }, once);
    return true;
}

} // namespace bench
