// The goods list on the large demo shop: opening the goods management window with its first
// rows, showing a category, searching by name fragment (common, rare, none), short code and
// code prefix, and the memory the program holds with the window open.
#include "backoffice/core/logic/data_module.h"
#include "backoffice/goods/category_model.h"
#include "backoffice/goods/goods_window.h"
#include "backoffice/goods/logic/goods_save.h"
#include "bench/harness.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTreeView>

#include <memory>

namespace
{

void milli(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond);
}

// Lets the window lay itself out and paint its first rows.
void showRows(QWidget *w)
{
    QCoreApplication::processEvents();
    w->repaint();
}

// The goods window's controls, found by their object names.
grid::DataGrid *goodsGrid(GoodsWindow &w)
{
    return w.findChild<grid::DataGrid *>(QStringLiteral("dbgrdh1"));
}
db::RowsModel *goodsRows(GoodsWindow &w)
{
    return qobject_cast<db::RowsModel *>(goodsGrid(w)->model());
}
QTreeView *categoryTree(GoodsWindow &w)
{
    return w.findChild<QTreeView *>(QStringLiteral("DBTV1"));
}
QLineEdit *searchBox(GoodsWindow &w)
{
    return w.findChild<QLineEdit *>(QStringLiteral("Edit1"));
}

// A click on a category of the tree.
void clickCategory(QTreeView *tree, const QModelIndex &index)
{
    tree->setCurrentIndex(index);
    emit tree->clicked(index);
}

// A category without sub-categories, as a user picks one.
qint64 leafCategory(db::Connection &c)
{
    return db::scalar(c, QStringLiteral("SELECT id FROM lb WHERE id NOT IN (SELECT parentid FROM lb "
                                        "WHERE parentid IS NOT NULL) ORDER BY id DESC LIMIT 1"))
        .toLongLong();
}

} // namespace

BENCH_PAIR(OpenGoodsWindow, [](benchmark::internal::Benchmark *b) {
    milli(b);
    b->Iterations(10);
})
{
    DataModule dm(&shop.connection());
    for (auto _ : state) {
        auto w = std::make_unique<GoodsWindow>();
        w->show();
        showRows(w.get());
        benchmark::DoNotOptimize(goodsRows(*w)->rowCount());
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}

BENCH_PAIR(ShowCategory, milli)
{
    DataModule dm(&shop.connection());
    GoodsWindow w;
    w.show();
    showRows(&w);
    QTreeView *tree = categoryTree(w);
    auto *categories = qobject_cast<goods::CategoryModel *>(tree->model());
    const QModelIndex leaf = categories->indexOf(leafCategory(shop.connection()));
    const QModelIndex root = categories->index(0, 0);
    for (auto _ : state) {
        clickCategory(tree, leaf);
        showRows(&w);
        benchmark::DoNotOptimize(goodsRows(w)->rowCount());
        state.PauseTiming();
        clickCategory(tree, root);
        state.ResumeTiming();
    }
    state.counters["rows"] = goodsRows(w)->rowCount();
}

namespace
{

// Typing into the search box: the list shows its first rows (the count follows later).
void search(benchmark::State &state, bench::Shop &shop, const QString &text)
{
    DataModule dm(&shop.connection());
    GoodsWindow w;
    w.show();
    showRows(&w);
    QLineEdit *search = searchBox(w);
    for (auto _ : state) {
        search->setText(text);
        showRows(&w);
        benchmark::DoNotOptimize(goodsRows(w)->rowCount());
        state.PauseTiming();
        search->blockSignals(true);
        search->clear();
        search->blockSignals(false);
        state.ResumeTiming();
    }
    state.counters["rows"] = goodsRows(w)->rowCount();
}

} // namespace

BENCH_PAIR(WindowSearchNameFragment, milli)
{
    search(state, shop, QStringLiteral("矿泉水"));
}
BENCH_PAIR(WindowSearchNameFragmentRare, milli)
{
    search(state, shop, QStringLiteral("金龙湿巾礼盒"));
}
BENCH_PAIR(WindowSearchNameNone, milli)
{
    search(state, shop, QStringLiteral("没有这种商品"));
}
BENCH_PAIR(WindowSearchShortCode, milli)
{
    search(state, shop, QStringLiteral("hxkqs"));
}
BENCH_PAIR(WindowSearchShortCodeNone, milli)
{
    search(state, shop, QStringLiteral("QQQQ"));
}
// The first six digits of a goods number in the middle of the table (about a hundred goods at
// 250,000).
BENCH_PAIR(WindowSearchCodePrefix, milli)
{
    search(state, shop, bench::sampleGoods(shop, "id").left(6));
}
// Two characters nobody has: too short for the index, every goods item is looked at.
BENCH_PAIR(WindowSearchTwoCharactersNone, milli)
{
    search(state, shop, QStringLiteral("QZ"));
}

// The goods count of the status bar, which follows a pause in typing.
BENCH_PAIR(SearchCount, milli)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(goods::countSearch(shop.connection(), QStringLiteral("矿泉水")));
}

// The program's memory with the goods window open and scrolled a few pages down, and before
// the window was opened.
BENCH_PAIR(ResidentWithWindowOpen, [](benchmark::internal::Benchmark *b) {
    milli(b);
    b->Iterations(1);
})
{
    DataModule dm(&shop.connection());
    const double before = bench::residentMegabytes();
    GoodsWindow w;
    w.show();
    showRows(&w);
    for (int i = 0; i < 20; ++i) {
        goodsGrid(w)->view()->scrollToBottom();
        showRows(&w);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::residentMegabytes());
    state.counters["rss_MB"] = bench::residentMegabytes();
    state.counters["rss_MB_before"] = before;
    state.counters["rows_fetched"] = goodsRows(w)->rowCount();
}
