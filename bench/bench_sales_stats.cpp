// The sales and stock statistics on the demo shop over its last year of business: the stock
// cost per month (库存成本统计), each page of the goods sales statistics (商品销售统计), the goods
// sales ranking (商品销售排行) and the day and month views of the sales business analysis
// (销售营业分析), each list with its first rows and its footer; the composite analysis of the
// year, read whole. The customer page also for one customer (the busiest) and for one category
// (the one with the most goods), and the lines of the busiest customer, of every category and of
// that one; the supplier page also for that category, and the lines of every date of the
// supplier of the most goods.
// bench/query_lists.h names db::Query.
#include "platform/db/query.h"

#include "backoffice/statistics/logic/goods_sales_ranking.h"
#include "backoffice/statistics/logic/goods_sales_statistics.h"
#include "backoffice/statistics/logic/sales_analysis.h"
#include "backoffice/statistics/logic/stock_cost_statistics.h"
#include "bench/query_lists.h"

namespace
{

using bench::Year;

QString monthOf(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM"));
}

// The customer named in the most statistics lines of the year.
QString busiestCustomer(bench::Shop &shop, const Year &y)
{
    return db::scalar(
               shop.connection(),
               QStringLiteral("SELECT partner FROM statistics_summary WHERE day BETWEEN :D1 AND :D2 "
                              "AND kind NOT IN ('cj', 'ct') GROUP BY partner ORDER BY total(lines) DESC LIMIT 1"),
               {{QStringLiteral("D1"), y.from.toString(QStringLiteral("yyyy-MM-dd"))},
                {QStringLiteral("D2"), y.to.toString(QStringLiteral("yyyy-MM-dd"))}})
        .toString();
}

// The category with the most goods.
QString largestCategory(bench::Shop &shop)
{
    return db::scalar(shop.connection(), QStringLiteral("SELECT lb.name FROM spxx INNER JOIN lb ON lb.id = spxx.lbid "
                                                        "GROUP BY lb.id ORDER BY count(*) DESC LIMIT 1"))
        .toString();
}

// The supplier of the most goods.
QString largestSupplier(bench::Shop &shop)
{
    return db::scalar(shop.connection(), QStringLiteral("SELECT ghsxx.ghsmc FROM spxx INNER JOIN ghsxx ON ghsxx.id = "
                                                        "spxx.zhghs GROUP BY ghsxx.id ORDER BY count(*) DESC LIMIT 1"))
        .toString();
}

// Every figure of the composite page over the year.
void composite(benchmark::State &state, bench::Shop &shop)
{
    const Year y = bench::lastYear(shop);
    int figures = 0;
    for (auto _ : state) {
        shop.changeUntimed(state);
        figures = 0;
        statistics::compositeAnalysis(shop.connection(), y.from, y.to,
                                      [&](const char *, const QString &) { ++figures; });
    }
    state.counters["figures"] = figures;
}

const bool registered =
    bench::registerList("StockCostByMonth",
                        [](const Year &y) { return statistics::stockCost(monthOf(y.from), monthOf(y.to), QString()); },
                        {"cgsl", "cgje", "xssl", "xsje"}) &&
    bench::registerList("GoodsSalesDetail",
                        [](const Year &y) {
                            return statistics::salesDetail(statistics::DetailFilter{y.from, y.to});
                        },
                        {"sl", "zje", "lr"}) &&
    bench::registerList("GoodsSalesSummary", [](const Year &y) { return statistics::salesSummary(y.from, y.to); },
                        {"zje", "lr"}) &&
    bench::registerList("GoodsSalesByCategory", [](const Year &y) { return statistics::salesByCategory(y.from, y.to); },
                        {"sl", "zje", "lr"}) &&
    bench::registerList("GoodsSalesBySupplier",
                        [](const Year &y) { return statistics::salesBySupplier(y.from, y.to, QString(), QString()); },
                        {"jhsl", "jhje", "xssl", "xsje", "lr"}) &&
    bench::registerShopList("GoodsSalesBySupplierOfACategory",
                            [](bench::Shop &shop, const Year &y) {
                                return statistics::salesBySupplier(y.from, y.to, largestCategory(shop), QString());
                            },
                            {"jhsl", "jhje", "xssl", "xsje", "lr"}) &&
    bench::registerShopList(
        "GoodsSalesLinesOfTheLargestSupplier",
        [](bench::Shop &shop, const Year &) { return statistics::supplierLines(largestSupplier(shop)); },
        {"sl", "zje", "lr"}) &&
    bench::registerList("GoodsSalesByCustomer",
                        [](const Year &y) { return statistics::salesByCustomer(y.from, y.to, QString(), QString()); },
                        {"sl", "zje", "lr"}) &&
    bench::registerShopList("GoodsSalesOfTheBusiestCustomer",
                            [](bench::Shop &shop, const Year &y) {
                                return statistics::salesByCustomer(y.from, y.to, QString(), busiestCustomer(shop, y));
                            },
                            {"sl", "zje", "lr"}) &&
    bench::registerShopList("GoodsSalesByCustomerOfACategory",
                            [](bench::Shop &shop, const Year &y) {
                                return statistics::salesByCustomer(y.from, y.to, largestCategory(shop), QString());
                            },
                            {"sl", "zje", "lr"}) &&
    bench::registerShopList("GoodsSalesLinesOfTheBusiestCustomer",
                            [](bench::Shop &shop, const Year &y) {
                                return statistics::customerLines(y.from, y.to, busiestCustomer(shop, y), QString());
                            },
                            {"sl", "zje", "lr"}) &&
    bench::registerShopList("GoodsSalesLinesOfTheBusiestCustomerOfACategory",
                            [](bench::Shop &shop, const Year &y) {
                                return statistics::customerLines(y.from, y.to, busiestCustomer(shop, y),
                                                                 largestCategory(shop));
                            },
                            {"sl", "zje", "lr"}) &&
    bench::registerList("GoodsSalesRanking",
                        [](const Year &y) { return statistics::salesRanking(y.from, y.to, QString(), QString()); },
                        {"sl", "zje", "lr"}) &&
    bench::registerList("SalesAnalysisDaily", [](const Year &y) { return statistics::dailyAnalysis(y.from, y.to); },
                        {"cgsl", "cgje", "xssl", "xsje", "xscb", "xslr"}) &&
    bench::registerList("SalesAnalysisMonthly",
                        [](const Year &y) { return statistics::monthlyAnalysis(monthOf(y.from), monthOf(y.to)); },
                        {"cgsl", "cgje", "xssl", "xsje", "xscb", "xslr"}) &&
    bench::registerPair("SalesAnalysisComposite", composite, [](benchmark::internal::Benchmark *b) {
        bench::milli(b);
        b->Iterations(3);
    });

} // namespace
