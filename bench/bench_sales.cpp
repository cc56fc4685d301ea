// The sales queries on the demo shop over its last year of business: the statements of the
// sales query (单据表, 明细表) and of the front-counter sales query (bills, bill lines, ranking,
// member sales, takings, cash in and out, goods totals), each as its window runs it. Two
// figures per list: its first rows, and its footer (the count and sums over every row of the
// list).
#include "backoffice/sales/logic/counter_sales_query.h"
#include "backoffice/sales/logic/sales_query.h"
#include "bench/query_lists.h"

namespace
{

using bench::Year;
const auto list = bench::registerList;

const QString none;

const bool registered =
    list("SalesDocuments", [](const Year &y) { return sales::saleInquiry(y.from, y.to); },
         {"yfje", "sfje", "qk", "yhje"}) &&
    list("SalesLines", [](const Year &y) { return sales::saleLines(y.from, y.to); }, {"sl", "zje", "lr"}) &&
    list("CounterBills", [](const Year &y) { return sales::counterBills(y.start(), y.end(), none, none); }, {"sfje"}) &&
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
