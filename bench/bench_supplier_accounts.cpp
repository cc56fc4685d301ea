// The purchasing lists on the demo shop over its last year of business: the purchase document
// query (采购单据查询) and its condition search, the supplier accounts' 全部单据 for every
// supplier, each with its first rows and its footer; and the account summary per supplier,
// read whole.
#include "backoffice/purchasing/logic/purchase_queries.h"
#include "bench/query_lists.h"
#include "platform/db/query.h"

namespace
{

using bench::Year;

// Every row of the account summary, as its grid reads it.
void summary(benchmark::State &state, bench::Shop &shop)
{
    const Year y = bench::lastYear(shop);
    const lists::Statement statement = purchasing::accountSummary(y.from, y.to, QString());
    db::Query q(shop.connection());
    int rows = 0;
    for (auto _ : state) {
        shop.changeUntimed(state, {&q});
        bench::open(q, statement);
        rows = 0;
        while (q.next())
            ++rows;
    }
    state.counters["rows"] = rows;
}

const bool registered =
    bench::registerList("PurchaseQuery",
                        [](const Year &y) { return purchasing::purchaseReceipts(y.from, y.to, QString()); },
                        {"yfje", "sfje", "qkje", "yhje"}) &&
    bench::registerList("PurchaseConditionSearch",
                        [](const Year &y) {
                            purchasing::DocumentConditions c;
                            c.from = y.from;
                            c.to = y.to;
                            c.warehouse = QStringLiteral("分仓库");
                            return purchasing::filteredReceipts(c);
                        },
                        {"yfje", "sfje", "qkje", "yhje"}) &&
    bench::registerList("SupplierDocumentsAll",
                        [](const Year &y) {
                            return purchasing::supplierDocuments(purchasing::DocumentFilter::All, y.from, y.to,
                                                                 std::nullopt);
                        },
                        {"yfje", "sfje", "qk", "yhje"}) &&
    bench::registerPair("SupplierAccountSummary", summary, [](benchmark::internal::Benchmark *b) {
        bench::milli(b);
        b->Iterations(3);
    });

} // namespace
