// The salesman and purchase statistics on the demo shop over its last year of business: the
// goods purchase lines (商品采购统计), the employee purchase documents (员工采购统计) and the
// salesman sales documents with their profit (业务员销售统计), each with its first rows and its
// footer; the performance page of the busiest salesman; the salesman overview of the busiest
// salesman over every date (its four totals, its documents' first rows and footer). The
// salesman sales documents also for the busiest salesman and for the busiest customer alone; what
// keeping each document's profit costs: a change of the best-selling goods item's purchase price
// (every document with a line of it worked out again, rolled back) and the filling of the profits
// from every line (a shop's upgrade, rolled back).
#include "backoffice/daily/logic/salesman_overview.h"
#include "backoffice/statistics/logic/purchase_statistics.h"
#include "backoffice/statistics/logic/salesman_sales_statistics.h"
#include "bench/query_lists.h"
#include "common/books/document_profit.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace
{

using bench::Year;

// The employee who handled the most retail sales: id and name.
std::pair<qint64, QString> busiestSalesman(bench::Shop &shop)
{
    const db::Rows rows =
        db::readAll(shop.connection(), QStringLiteral("SELECT ygxx.id AS id, ygxx.ygmc AS ygmc FROM ygxx "
                                                      "ORDER BY (SELECT count(*) FROM lsxsd WHERE jbr = ygxx.id) DESC "
                                                      "LIMIT 1"));
    if (rows.isEmpty())
        return {-1, QString()};
    return {rows.first().integer(QStringLiteral("id")), rows.first().text(QStringLiteral("ygmc"))};
}

// The customer with the most retail sales: name.
QString busiestCustomer(bench::Shop &shop)
{
    return db::scalar(shop.connection(),
                      QStringLiteral("SELECT khxx.khmc FROM lsxsd INNER JOIN khxx ON khxx.id = lsxsd.kh "
                                     "GROUP BY lsxsd.kh ORDER BY count(*) DESC LIMIT 1"))
        .toString();
}

// A change of the purchase price of the goods item sold in the most retail lines, rolled back.
void priceChange(benchmark::State &state, bench::Shop &shop)
{
    const QString goods = db::scalar(shop.connection(), QStringLiteral("SELECT spid FROM lsxssp GROUP BY spid "
                                                                       "ORDER BY count(*) DESC LIMIT 1"))
                              .toString();
    qint64 lines = 0;
    for (auto _ : state) {
        db::Transaction t(shop.connection());
        db::exec(shop.connection(), QStringLiteral("UPDATE spxx SET jj = jj + 0.01 WHERE id = :id"),
                 {{QStringLiteral("id"), goods}});
        state.PauseTiming();
        lines = db::scalar(shop.connection(), QStringLiteral("SELECT count(*) FROM lsxssp WHERE spid = :id"),
                           {{QStringLiteral("id"), goods}})
                    .toLongLong();
        state.ResumeTiming();
    }
    state.counters["lines"] = double(lines);
}

// Every document's profit worked out from the lines, rolled back.
void rebuildProfits(benchmark::State &state, bench::Shop &shop)
{
    for (auto _ : state) {
        db::Transaction t(shop.connection());
        stock::rebuildDocumentProfits(shop.connection());
    }
    state.counters["documents"] =
        db::scalar(shop.connection(), QStringLiteral("SELECT count(*) FROM document_profit")).toDouble();
}

// Opens a statement and reads every row, as a grid of a few rows shows it.
int readWhole(db::Query &q, const lists::Statement &statement)
{
    bench::open(q, statement);
    int rows = 0;
    while (q.next())
        ++rows;
    return rows;
}

void performance(benchmark::State &state, bench::Shop &shop)
{
    const Year y = bench::lastYear(shop);
    const QString name = busiestSalesman(shop).second;
    db::Query summary(shop.connection());
    db::Query customers(shop.connection());
    int rows = 0;
    for (auto _ : state) {
        shop.changeUntimed(state, {&summary, &customers});
        readWhole(summary, statistics::salesmanPerformance(name, y.from, y.to));
        rows = readWhole(customers, statistics::salesmanCustomerPerformance(name, y.from, y.to));
    }
    state.counters["customers"] = rows;
}

void overviewTotals(benchmark::State &state, bench::Shop &shop)
{
    const qint64 id = busiestSalesman(shop).first;
    double sales = 0;
    for (auto _ : state) {
        shop.changeUntimed(state);
        sales = daily::salesmanTotals(shop.connection(), id).sales;
    }
    state.counters["sales"] = sales;
}

void overviewDocuments(benchmark::State &state, bench::Shop &shop)
{
    const lists::Statement statement = daily::salesmanDocuments(busiestSalesman(shop).first);
    db::Query q(shop.connection());
    for (auto _ : state) {
        shop.changeUntimed(state, {&q});
        bench::open(q, statement);
        q.fetchMore(50);
    }
}

void overviewFooter(benchmark::State &state, bench::Shop &shop)
{
    const lists::Statement statement = lists::footerOf(daily::salesmanDocuments(busiestSalesman(shop).first),
                                                       {QStringLiteral("yfje"), QStringLiteral("sfje")});
    db::Query q(shop.connection());
    qint64 rows = 0;
    for (auto _ : state) {
        shop.changeUntimed(state, {&q});
        bench::open(q, statement);
        rows = q.value(0, QStringLiteral("n")).toLongLong();
    }
    state.counters["rows"] = double(rows);
}

void milliOnce(benchmark::internal::Benchmark *b)
{
    bench::milli(b);
    b->Iterations(3);
}

const bool registered =
    bench::registerList("GoodsPurchaseStatistics",
                        [](const Year &y) {
                            return statistics::goodsPurchaseLines({y.from, y.to, {}, {}, {}, {}, {}});
                        },
                        {"sl", "zje"}) &&
    bench::registerList("EmployeePurchaseStatistics",
                        [](const Year &y) {
                            return statistics::employeePurchaseDocuments({y.from, y.to, {}, {}, {}, {}});
                        },
                        {"yfje", "sfje"}) &&
    bench::registerList("SalesmanSalesDocuments",
                        [](const Year &y) {
                            return statistics::salesmanDocuments({y.from, y.to, {}, {}, {}, {}});
                        },
                        {"yfje", "sfje", "ml"}) &&
    bench::registerShopList(
        "SalesmanSalesDocumentsOfBusiestSalesman",
        [](bench::Shop &shop, const Year &y) {
            return statistics::salesmanDocuments({y.from, y.to, {}, {}, busiestSalesman(shop).second, {}});
        },
        {"yfje", "sfje", "ml"}) &&
    bench::registerShopList("SalesmanSalesDocumentsOfBusiestCustomer",
                            [](bench::Shop &shop, const Year &y) {
                                return statistics::salesmanDocuments({y.from, y.to, busiestCustomer(shop), {}, {}, {}});
                            },
                            {"yfje", "sfje", "ml"}) &&
    bench::registerPair("DocumentProfitsOfAPriceChange", priceChange, milliOnce) &&
    bench::registerPair("DocumentProfitsFilled", rebuildProfits,
                        [](benchmark::internal::Benchmark *b) {
                            bench::milli(b);
                            b->Iterations(1);
                        }) &&
    bench::registerPair("SalesmanPerformance", performance, milliOnce) &&
    bench::registerPair("SalesmanOverviewTotals", overviewTotals, milliOnce) &&
    bench::registerPair("SalesmanOverviewFirstRows", overviewDocuments, milliOnce) &&
    bench::registerPair("SalesmanOverviewFooter", overviewFooter, milliOnce);

} // namespace
