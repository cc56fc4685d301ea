// The stock views on the demo shop: the stock change view's list (all, one warehouse, one
// category, a search text of two characters, two characters nobody has and a whole goods name), the movement ledger of
// the busiest goods item over the last year, the stock level list and the lines of its first goods item, each as its
// first rows and its footer; and a title click on the whole stock list in the window (every row fetched, then sorted).
#include "backoffice/core/logic/data_module.h"
#include "backoffice/inventory/logic/stock_views.h"
#include "backoffice/inventory/stock_change_window.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"

#include "bench/query_lists.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace
{

using bench::Year;
const auto list = bench::registerList;

// A value the lists are asked for, read once from the shop (the same in both copies).
QString sample(const char *sql)
{
    static QHash<QByteArray, QString> kept;
    const QByteArray key(sql);
    if (!kept.contains(key))
        kept.insert(key,
                    db::scalar(bench::shop(bench::Variant::Plain).connection(), QString::fromUtf8(sql)).toString());
    return kept.value(key);
}

// The demo's busiest goods item: the first, whose last year is busy with every kind of document
// (over a thousand ledger lines; the ledger's footer counts them).
QString busiestGoods()
{
    return sample("SELECT id FROM spxx ORDER BY rowid LIMIT 1");
}

QString firstWarehouse()
{
    return sample("SELECT ckmc FROM ckxx ORDER BY id LIMIT 1");
}

qint64 someCategory()
{
    return sample("SELECT lbid FROM spxx WHERE rowid = (SELECT max(rowid) / 2 FROM spxx)").toLongLong();
}

// The connection a list's statement is made on: a search asks the index of the goods texts how
// to find its goods, the same answer in both copies.
db::Connection &plain()
{
    return bench::shop(bench::Variant::Plain).connection();
}

const bool registered =
    list("StockChangeAll", [](const Year &) { return inventory::stockChangeRows(plain(), {}).statement; },
         {"sl", "aima"}) &&
    list("StockChangeWarehouse",
         [](const Year &) {
             return inventory::stockChangeRows(plain(), {firstWarehouse(), -1, {}}).statement;
         },
         {"sl", "aima"}) &&
    list("StockChangeCategory",
         [](const Year &) {
             return inventory::stockChangeRows(plain(), {{}, someCategory(), {}}).statement;
         },
         {"sl", "aima"}) &&
    list("StockChangeText",
         [](const Year &) {
             return inventory::stockChangeRows(plain(), {{}, -1, QStringLiteral("12")}).statement;
         },
         {"sl", "aima"}) &&
    list("StockChangeTextName",
         [](const Year &) {
             return inventory::stockChangeRows(
                        plain(),
                        {{}, -1, sample("SELECT spmc FROM spxx WHERE rowid = (SELECT max(rowid) / 2 FROM spxx)")})
                 .statement;
         },
         {"sl", "aima"}) &&
    list("GoodsLedgerBusiest",
         [](const Year &y) {
             return inventory::goodsLedger(busiestGoods(), y.from, y.to, {}, inventory::LedgerKind::All);
         },
         {"rks", "cks"}) &&
    list("StockLevels", [](const Year &) { return inventory::stockLevels().statement; }, {}) &&
    list("StockLevelLinesFirst",
         [](const Year &y) {
             return inventory::stockLevelLines(sample("SELECT id FROM spxx ORDER BY rowid LIMIT 1"), y.from, y.to);
         },
         {"rks", "cks"});

} // namespace

// The stock change view's list for a search text of two characters nobody has, as the window
// makes it when the text is typed (the indexes of the goods texts asked how to find its goods)
// and reads it, as the first after a change to the file.
BENCH_PAIR(StockChangeTextTwoCharactersNone, bench::milli)
{
    db::Query q(shop.connection());
    for (auto _ : state) {
        shop.changeUntimed(state, {&q});
        const inventory::ListStatement list =
            inventory::stockChangeRows(shop.connection(), {{}, -1, QStringLiteral("QZ")});
        bench::open(q, list.statement);
        benchmark::DoNotOptimize(q.fetchMore(50));
    }
}

// A click on the title 库存数量 of the stock change view's whole list, through the window: every
// stock row read, sorted by quantity, and the first sorted rows painted.
BENCH_PAIR(StockChangeTitleSort, bench::milli)
{
    DataModule dm(&shop.connection());
    StockChangeWindow w;
    w.show();
    QCoreApplication::processEvents();
    auto *list = w.findChild<grid::DataGrid *>(QStringLiteral("dbgrdh1"));
    auto *all = w.findChild<QPushButton *>(QStringLiteral("btn7"));
    QHeaderView *header = list->view()->horizontalHeader();
    const int quantity = qobject_cast<db::RowsModel *>(list->model())->columnOf(QStringLiteral("sl"));
    for (auto _ : state) {
        state.PauseTiming();
        shop.change();
        // The list as it comes, its first rows read.
        list->markSortedBy(-1, Qt::AscendingOrder);
        all->click();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        header->setSortIndicator(quantity, Qt::DescendingOrder);
        list->view()->viewport()->repaint();
        benchmark::DoNotOptimize(list->view()->model()->index(0, quantity).data());
    }
    state.counters["rows"] = list->view()->model()->rowCount();
}
