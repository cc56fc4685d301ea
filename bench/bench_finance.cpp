// The finance window on the demo shop over its last year of business: the journal of "现金"
// (its first rows and its footer), the income and expense summary by type, each statement page
// (partner list, business statement, balance sheet of the last month) and each chart.
#include "backoffice/finance/logic/finance_statements.h"
#include "platform/db/query.h"

#include "bench/query_lists.h"

namespace
{

using bench::Year;

// Runs `work` once per iteration on a shop whose caches the previous iteration left cold.
bench::Run timed(const std::function<int(db::Connection &, const Year &)> &work)
{
    return [work](benchmark::State &state, bench::Shop &shop) {
        const Year y = bench::lastYear(shop);
        int rows = 0;
        for (auto _ : state) {
            shop.changeUntimed(state);
            rows = work(shop.connection(), y);
        }
        state.counters["rows"] = rows;
    };
}

int readAll(db::Connection &c, const lists::Statement &s)
{
    db::Query q(c);
    bench::open(q, s);
    int rows = 0;
    while (q.next())
        ++rows;
    return rows;
}

void configure(benchmark::internal::Benchmark *b)
{
    bench::milli(b);
    b->Iterations(3);
}

const bool registered =
    bench::registerList("CashJournal",
                        [](const Year &y) { return finance::accountJournal(y.from, y.to, QStringLiteral("现金")); },
                        {"je"}) &&
    bench::registerPair("FinanceTypeSummary", timed([](db::Connection &c, const Year &y) {
                            return readAll(c, finance::typeSummary(y.from, y.to));
                        }),
                        configure) &&
    bench::registerPair("FinancePartnerList",
                        timed([](db::Connection &c, const Year &) { return readAll(c, finance::partnerList()); }),
                        configure) &&
    bench::registerPair("FinanceBusinessStatement", timed([](db::Connection &c, const Year &y) {
                            return int(finance::businessRows(finance::businessFigures(c, y.from, y.to)).size());
                        }),
                        configure) &&
    bench::registerPair("FinanceBalanceSheet", timed([](db::Connection &c, const Year &y) {
                            return int(finance::balanceRows(c, y.to.year(), y.to.month()).size());
                        }),
                        configure) &&
    bench::registerPair(
        "FinanceIncomeChart",
        timed([](db::Connection &c, const Year &) { return int(finance::incomeBars(c).values.size()); }), configure) &&
    bench::registerPair(
        "FinanceExpenseChart",
        timed([](db::Connection &c, const Year &) { return int(finance::expenseBars(c).values.size()); }), configure) &&
    bench::registerPair("FinanceMonthlyCharts", timed([](db::Connection &c, const Year &y) {
                            const QString from = finance::monthKey(y.from.year(), y.from.month());
                            const QString to = finance::monthKey(y.to.year(), y.to.month());
                            return int(finance::monthlyProfit(c, from, to).values.size() +
                                       finance::monthlyExpenses(c, from, to).values.size());
                        }),
                        configure);

} // namespace
