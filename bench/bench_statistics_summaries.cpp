// The statistics summaries on the large demo shop: a year of sales and purchases grouped by
// handler, warehouse or kind, read from the summaries alone (what a report grouped so reads).
// The saves that keep the summaries are measured by the till's checkout and the purchase
// receipt of ten lines (bench_checkout.cpp, bench_purchasing.cpp), whose statistics step
// now adds to them.
#include "bench/harness.h"
#include "common/books/stock_book.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <optional>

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

// What the statistics step of a save of ten lines costs now that it keeps the summaries: the
// ten tempxsph rows and the summary row they add to, on the demo's last day (an existing
// summary row), rolled back outside the timing.
BENCH_PAIR(StatisticsTenLinesWithSummary,
           [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond)->Iterations(200); })
{
    db::Connection &c = shop.connection();
    const QDate last = QDate::fromString(shop.lastDay(), QStringLiteral("yyyy-MM-dd"));
    const db::Rows key = db::readAll(
        c,
        QStringLiteral("SELECT kind, handler, warehouse, partner FROM statistics_summary WHERE day = :d AND "
                       "kind = 'xs' LIMIT 1"),
        {{QStringLiteral("d"), last}});
    if (key.isEmpty()) {
        state.SkipWithError("no sales on the last day");
        return;
    }
    const stock::StatisticsDocument document{QStringLiteral("xs"),
                                             QStringLiteral("BENCH1"),
                                             last,
                                             key.first().text(QStringLiteral("handler")),
                                             key.first().text(QStringLiteral("warehouse")),
                                             key.first().text(QStringLiteral("partner"))};
    QVector<stock::StatisticsLine> lines;
    for (const db::Row &g : db::readAll(c, QStringLiteral("SELECT id, spmc, sj, jj FROM spxx LIMIT 10"))) {
        stock::StatisticsLine l;
        l.spid = g.text(QStringLiteral("id"));
        l.spmc = g.text(QStringLiteral("spmc"));
        l.dj = g.number(QStringLiteral("sj"));
        l.sl = 2;
        l.zje = 2 * l.dj;
        l.lr = 2 * (l.dj - g.number(QStringLiteral("jj")));
        lines << l;
    }
    for (auto _ : state) {
        std::optional<db::Transaction> t(std::in_place, c);
        stock::writeStatisticsLines(c, document, lines);
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
}
