// The sales queries on the demo shop over its last year of business: the statements of the
// sales query (单据表, 明细表) and of the front-counter sales query (bills, bill lines, ranking,
// member sales, takings, cash in and out, goods totals), each as its window runs it. Two
// figures per list: its first rows, and its footer (the count and sums over every row of the
// list).
#include "backoffice/sales/counter_sales_query.h"
#include "backoffice/sales/sales_query.h"
#include "bench/harness.h"
#include "platform/db/query.h"

#include <QDate>
#include <QDateTime>
#include <functional>

namespace
{

void milli(benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond); }

// The last year of business: its first day and its last.
struct Year {
    QDate from, to;
    QDateTime start() const { return QDateTime(from, QTime(0, 0)); }
    QDateTime end() const { return QDateTime(to, QTime(23, 59, 59)); }
};

Year lastYear(bench::Shop &shop)
{
    const QDate last = QDate::fromString(shop.lastDay(), QStringLiteral("yyyy-MM-dd"));
    return {last.addDays(-364), last};
}

void open(db::Query &q, const sales::Statement &statement)
{
    q.setSql(statement.sql);
    for (const auto &p : statement.params)
        q.bind(p.first, p.second);
    q.open();
}

using Make = std::function<sales::Statement(const Year &)>;

// The list's first rows, as a grid shows them.
void firstRows(benchmark::State &state, bench::Shop &shop, const Make &make)
{
    const sales::Statement statement = make(lastYear(shop));
    db::Query q(shop.connection());
    for (auto _ : state) {
        open(q, statement);
        if (q.fetchMore(50) == 0 && q.fetchedRows() == 0)
            state.SkipWithError("no row");
    }
}

// The footer's count and sums over every row of the list, as the list works them out.
void footer(benchmark::State &state, bench::Shop &shop, const Make &make, const QStringList &sums)
{
    const sales::Statement statement = sales::footerOf(make(lastYear(shop)), sums);
    db::Query q(shop.connection());
    qint64 rows = 0;
    for (auto _ : state) {
        open(q, statement);
        rows = q.value(0, QStringLiteral("n")).toLongLong();
    }
    state.counters["rows"] = double(rows);
}

// Registers "<name>FirstRows" and "<name>Footer" on both shops.
bool list(const char *name, const Make &make, const QStringList &sums)
{
    const auto once = [](benchmark::internal::Benchmark *b) { milli(b); b->Iterations(3); };
    bench::registerPair((std::string(name) + "FirstRows").c_str(),
                        [make](benchmark::State &state, bench::Shop &shop) { firstRows(state, shop, make); }, milli);
    bench::registerPair((std::string(name) + "Footer").c_str(),
                        [make, sums](benchmark::State &state, bench::Shop &shop) { footer(state, shop, make, sums); },
                        once);
    return true;
}

const QString none;

const bool registered =
    list("SalesDocuments", [](const Year &y) { return sales::saleInquiry(y.from, y.to); },
         {"yfje", "sfje", "qk", "yhje"}) &&
    list("SalesLines", [](const Year &y) { return sales::saleLines(y.from, y.to); }, {"sl", "zje", "lr"}) &&
    list("CounterBills", [](const Year &y) { return sales::counterBills(y.start(), y.end(), none, none); },
         {"sfje"}) &&
    list("CounterBillLines", [](const Year &y) { return sales::counterBillLines(y.start(), y.end(), none); },
         {"sl", "zje"}) &&
    list("CounterRanking", [](const Year &y) { return sales::counterRanking(y.start(), y.end(), none); },
         {"sl", "zje", "lr"}) &&
    list("CounterMemberSales", [](const Year &y) { return sales::memberSales(y.start(), y.end(), none); }, {"je"}) &&
    list("CounterTakings", [](const Year &y) { return sales::cashierTakings(y.start(), y.end(), none); },
         {"yfzje", "sfzje"}) &&
    list("CounterCash", [](const Year &y) { return sales::cashMovements(y.from, y.to, none); }, {"rk", "ck"}) &&
    list("CounterGoodsTotals", [](const Year &y) { return sales::counterGoodsTotals(y.start(), y.end(), none); },
         {"slhj", "zjehj"});

} // namespace
