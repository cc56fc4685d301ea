// The purchasing lists on the demo shop over its last year of business: the purchase document
// query (采购单据查询) and its condition search, the supplier accounts' 全部单据 for every
// supplier, and the account summary per supplier. Two figures per list: its first rows, and
// its footer (the count and sums over every row of the list); the account summary is read
// whole.
#include "backoffice/purchasing/purchase_queries.h"
#include "bench/harness.h"
#include "platform/db/query.h"

#include <QDate>
#include <functional>

namespace
{

void milli(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond);
}

struct Year {
    QDate from, to;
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

bool list(const char *name, const Make &make, const QStringList &sums)
{
    const auto once = [](benchmark::internal::Benchmark *b) {
        milli(b);
        b->Iterations(3);
    };
    bench::registerPair((std::string(name) + "FirstRows").c_str(),
                        [make](benchmark::State &state, bench::Shop &shop) { firstRows(state, shop, make); }, milli);
    bench::registerPair((std::string(name) + "Footer").c_str(),
                        [make, sums](benchmark::State &state, bench::Shop &shop) { footer(state, shop, make, sums); },
                        once);
    return true;
}

// Every row of the account summary, as its grid reads it.
void summary(benchmark::State &state, bench::Shop &shop)
{
    const Year y = lastYear(shop);
    const sales::Statement statement = purchasing::accountSummary(y.from, y.to, QString());
    db::Query q(shop.connection());
    int rows = 0;
    for (auto _ : state) {
        open(q, statement);
        rows = 0;
        while (q.next())
            ++rows;
    }
    state.counters["rows"] = rows;
}

const bool registered =
    list("PurchaseQuery", [](const Year &y) { return purchasing::purchaseReceipts(y.from, y.to, QString()); },
         {"yfje", "sfje", "qkje", "yhje"}) &&
    list("PurchaseConditionSearch",
         [](const Year &y) {
             purchasing::DocumentConditions c;
             c.from = y.from;
             c.to = y.to;
             c.warehouse = QStringLiteral("分仓库");
             return purchasing::filteredReceipts(c);
         },
         {"yfje", "sfje", "qkje", "yhje"}) &&
    list("SupplierDocumentsAll",
         [](const Year &y) {
             return purchasing::supplierDocuments(purchasing::DocumentFilter::All, y.from, y.to, std::nullopt);
         },
         {"yfje", "sfje", "qk", "yhje"}) &&
    bench::registerPair("SupplierAccountSummary", summary, [](benchmark::internal::Benchmark *b) {
        milli(b);
        b->Iterations(3);
    });

} // namespace
