// The statistics summaries on the large demo shop: a year of sales and purchases grouped by
// handler, warehouse or kind, read from the summaries alone (what a report grouped so reads).
// The saves that keep the summaries are measured by the till's checkout and the purchase
// receipt of ten lines (bench_checkout.cpp, bench_purchasing.cpp), whose statistics step
// now adds to them.
#include "bench/harness.h"
#include "platform/db/query.h"

#include <QDate>

namespace
{

// A year up to the demo's last day, grouped by `column` of the summaries.
void groupedYear(benchmark::State &state, bench::Shop &shop, const char *column)
{
    db::Connection &c = shop.connection();
    const QDate last = QDate::fromString(shop.lastDay(), QStringLiteral("yyyy-MM-dd"));
    db::Query q(c, QStringLiteral("SELECT %1, total(quantity) AS sl, total(amount) AS zje, total(cost) AS cb, "
                                  "total(profit) AS lr, total(lines) AS n FROM statistics_summary "
                                  "WHERE day BETWEEN :d1 AND :d2 GROUP BY %1 ORDER BY %1")
                       .arg(QLatin1String(column)));
    q.bind(QStringLiteral("d1"), last.addDays(-364)).bind(QStringLiteral("d2"), last);
    int rows = 0;
    for (auto _ : state) {
        q.open();
        rows = q.fetchAll();
    }
    state.counters["groups"] = rows;
    state.counters["summary rows"] =
        db::scalar(c, QStringLiteral("SELECT count(*) FROM statistics_summary WHERE day BETWEEN :d1 AND :d2"),
                   {{QStringLiteral("d1"), last.addDays(-364)}, {QStringLiteral("d2"), last}})
            .toDouble();
}

} // namespace

BENCH_PAIR(SummaryYearByHandler, [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond); })
{
    groupedYear(state, shop, "handler");
}

BENCH_PAIR(SummaryYearByWarehouse, [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond); })
{
    groupedYear(state, shop, "warehouse");
}

BENCH_PAIR(SummaryYearByKind, [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond); })
{
    groupedYear(state, shop, "kind");
}

BENCH_PAIR(SummaryYearByCustomer, [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond); })
{
    groupedYear(state, shop, "partner");
}
