// The supplier and customer overviews, the contract register and the quotations on the demo
// shop: the overview of the busiest supplier and of "普通客户" (who takes every till bill), each
// with its documents' first rows and the lines of the first document as the window shows them
// on opening, and its three totals worked out from the numbers; the contract manager's party
// list and contracts; the quotation lists over the last year (first rows and count) and the
// goods picker of a new quote (first rows of every goods item, and a search).
#include "backoffice/daily/logic/partner_overview.h"
#include "backoffice/daily/logic/partner_records.h"
#include "backoffice/daily/logic/quotations.h"
#include "bench/query_lists.h"
#include "platform/db/query.h"

namespace
{

using bench::Year;
using daily::Side;

qint64 busiestSupplier(bench::Shop &shop)
{
    return db::scalar(shop.connection(),
                      QStringLiteral("SELECT ghs FROM jhd GROUP BY ghs ORDER BY count(*) DESC, ghs LIMIT 1"))
        .toLongLong();
}

qint64 ordinaryCustomer(bench::Shop &shop)
{
    return db::scalar(shop.connection(), QStringLiteral("SELECT id FROM khxx WHERE khmc = :mc"),
                      {{QStringLiteral("mc"), QStringLiteral("普通客户")}})
        .toLongLong();
}

qint64 partyOf(bench::Shop &shop, Side side)
{
    return side == Side::Supplier ? busiestSupplier(shop) : ordinaryCustomer(shop);
}

// Opens a long list as its window does: with the order it is parked and resumed by.
void openParked(db::Query &q, const lists::Statement &statement, const QStringList &order)
{
    q.setSql(statement.sql);
    for (const auto &p : statement.params)
        q.bind(p.first, p.second);
    q.setParkingOrder(order);
    q.open();
}

// The documents' first rows and the lines of the first document (which park the documents).
void overviewFirstRows(benchmark::State &state, bench::Shop &shop, Side side)
{
    const qint64 party = partyOf(shop, side);
    const lists::Statement documents = daily::partyDocuments(side, party);
    const QString number = side == Side::Supplier ? QStringLiteral("id") : QStringLiteral("djh");
    db::Query q(shop.connection());
    db::Query lines(shop.connection());
    for (auto _ : state) {
        shop.changeUntimed(state, {&q, &lines});
        // As the window loads it: parked by its order when the lines are read next.
        openParked(q, documents, daily::partyDocumentsOrder());
        if (q.fetchMore(50) == 0 && q.fetchedRows() == 0) {
            state.SkipWithError("no document");
            break;
        }
        const std::optional<lists::Statement> s =
            daily::documentLines(q.value(0, QStringLiteral("bm")).toString(), q.value(0, number).toString());
        if (s) {
            bench::open(lines, *s);
            lines.fetchMore(50);
        }
    }
}

// 我方应付 / 应收金额, 实付 / 实收金额 and their difference.
void overviewTotals(benchmark::State &state, bench::Shop &shop, Side side)
{
    const qint64 party = partyOf(shop, side);
    daily::Totals t;
    for (auto _ : state) {
        shop.changeUntimed(state);
        t = daily::partyTotals(shop.connection(), side, party);
        benchmark::DoNotOptimize(t.difference());
    }
    state.counters["owed"] = t.owed;
}

// The contract manager: the supplier list, then the contracts of the busiest supplier and a
// search over every customer's contracts.
void contractLists(benchmark::State &state, bench::Shop &shop)
{
    const qint64 supplier = busiestSupplier(shop);
    int rows = 0;
    for (auto _ : state) {
        shop.changeUntimed(state);
        rows = int(db::readAll(shop.connection(), daily::partyNames(Side::Supplier).sql).size());
        const lists::Statement own = daily::contracts(Side::Supplier, supplier);
        rows += int(db::readAll(shop.connection(), own.sql, own.params).size());
        const lists::Statement found = daily::searchContracts(Side::Customer, QStringLiteral("合同"));
        rows += int(db::readAll(shop.connection(), found.sql, found.params).size());
    }
    state.counters["rows"] = rows;
}

// The goods picker of a new quote: every goods item (first rows), and a search by name; then
// the price entry's employee list, which parks the goods list.
void quoteGoods(benchmark::State &state, bench::Shop &shop, const QString &typed)
{
    const lists::Statement s = daily::quoteGoods(typed);
    db::Query q(shop.connection());
    for (auto _ : state) {
        shop.changeUntimed(state, {&q});
        openParked(q, s, daily::quoteGoodsOrder());
        q.fetchMore(50);
        // The price entry's first statement parks the list.
        benchmark::DoNotOptimize(db::scalar(shop.connection(), QStringLiteral("SELECT count(*) FROM ygxx")));
    }
}

void milliOnce(benchmark::internal::Benchmark *b)
{
    bench::milli(b);
    b->Iterations(3);
}

const bool registered =
    bench::registerPair(
        "SupplierOverviewFirstRows",
        [](benchmark::State &state, bench::Shop &shop) { overviewFirstRows(state, shop, Side::Supplier); },
        milliOnce) &&
    bench::registerPair(
        "SupplierOverviewTotals",
        [](benchmark::State &state, bench::Shop &shop) { overviewTotals(state, shop, Side::Supplier); }, milliOnce) &&
    bench::registerPair(
        "CustomerOverviewFirstRows",
        [](benchmark::State &state, bench::Shop &shop) { overviewFirstRows(state, shop, Side::Customer); },
        milliOnce) &&
    bench::registerPair(
        "CustomerOverviewTotals",
        [](benchmark::State &state, bench::Shop &shop) { overviewTotals(state, shop, Side::Customer); }, milliOnce) &&
    bench::registerPair("ContractLists", contractLists, bench::milli) &&
    bench::registerList("OurQuotes",
                        [](const Year &y) {
                            return daily::quotes(Side::Customer, y.from.toString(QStringLiteral("yyyy-MM-dd")),
                                                 y.to.toString(QStringLiteral("yyyy-MM-dd")),
                                                 QStringLiteral("所有客户"), QStringLiteral("全部商品"));
                        },
                        {}) &&
    bench::registerList("SupplierQuotes",
                        [](const Year &y) {
                            return daily::quotes(Side::Supplier, y.from.toString(QStringLiteral("yyyy-MM-dd")),
                                                 y.to.toString(QStringLiteral("yyyy-MM-dd")),
                                                 QStringLiteral("所有供货商"), QStringLiteral("全部商品"));
                        },
                        {}) &&
    bench::registerPair(
        "QuoteGoodsPickerFirstRows",
        [](benchmark::State &state, bench::Shop &shop) { quoteGoods(state, shop, QString()); }, bench::milli) &&
    bench::registerPair(
        "QuoteGoodsPickerSearch",
        [](benchmark::State &state, bench::Shop &shop) { quoteGoods(state, shop, QStringLiteral("纸巾")); },
        bench::milli);

} // namespace
