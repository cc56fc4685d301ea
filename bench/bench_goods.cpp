// The goods list on a large shop: opening the goods management window with its first rows,
// showing a category, searching by name fragment and by short code, and the memory the
// program holds with the window open.
//
// The demo shop (SHOP_BENCH_GOODS goods, 250000 by default) is made once and kept in
// $TMPDIR/shop-bench-goods-<count>/ for later runs.
#include "backoffice/core/data_module.h"
#include "backoffice/goods/category_model.h"
#include "backoffice/goods/goods_save.h"
#include "backoffice/goods/goods_window.h"
#include "common/demo.h"
#include "common/schema.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTreeView>
#include <benchmark/benchmark.h>

#include <memory>

namespace
{

const QByteArray kKey = "bench-key";

int goodsCount()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("SHOP_BENCH_GOODS", &ok);
    return ok && n > 0 ? n : 250000;
}

QString schemaText(db::Connection &c)
{
    return db::scalar(c, QStringLiteral("SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_master "
                                        "WHERE sql IS NOT NULL ORDER BY name)"))
        .toString();
}

// Whether a kept demo shop has the schema of this build (else it is made again).
bool hasCurrentSchema(const QString &path)
{
    const QString fresh = path + QStringLiteral(".schema");
    QFile::remove(fresh);
    QString expected;
    {
        auto c = db::Connection::create(fresh, kKey);
        shop::createShopDatabase(*c);
        expected = schemaText(*c);
    }
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(fresh + QLatin1String(suffix));
    db::Connection kept(path, kKey);
    return schemaText(kept) == expected;
}

// The demo shop, made on first use.
db::Connection &shopConnection()
{
    static std::unique_ptr<db::Connection> connection;
    if (!connection) {
        const QString dir = QDir::temp().filePath(QStringLiteral("shop-bench-goods-%1").arg(goodsCount()));
        const QString path = QDir(dir).filePath(QStringLiteral("data.mdb"));
        if (QFile::exists(path) && !hasCurrentSchema(path)) {
            for (const char *suffix : {"", "-wal", "-shm"})
                QFile::remove(path + QLatin1String(suffix));
        }
        if (!QFile::exists(path)) {
            QDir().mkpath(dir);
            QElapsedTimer t;
            t.start();
            auto created = db::Connection::create(path + QStringLiteral(".part"), kKey);
            shop::createShopDatabase(*created);
            shop::fillDemo(*created, goodsCount());
            created.reset();
            QFile::rename(path + QStringLiteral(".part"), path);
            QFile::remove(path + QStringLiteral(".part-wal"));
            QFile::remove(path + QStringLiteral(".part-shm"));
            fprintf(stderr, "demo shop of %d goods made in %lld ms\n", goodsCount(), t.elapsed());
        }
        connection = std::make_unique<db::Connection>(path, kKey);
    }
    return *connection;
}

DataModule &dataModule()
{
    static DataModule dm(&shopConnection());
    return dm;
}

// Lets the window lay itself out and paint its first rows.
void showRows(QWidget *w)
{
    QCoreApplication::processEvents();
    w->repaint();
}

qint64 residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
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
qint64 leafCategory()
{
    return db::scalar(shopConnection(), QStringLiteral("SELECT id FROM lb WHERE id NOT IN (SELECT parentid FROM lb "
                                                       "WHERE parentid IS NOT NULL) ORDER BY id DESC LIMIT 1"))
        .toLongLong();
}

void BM_OpenGoodsWindow(benchmark::State &state)
{
    dataModule();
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

void BM_ShowCategory(benchmark::State &state)
{
    dataModule();
    GoodsWindow w;
    w.show();
    showRows(&w);
    QTreeView *tree = categoryTree(w);
    auto *categories = qobject_cast<goods::CategoryModel *>(tree->model());
    const QModelIndex leaf = categories->indexOf(leafCategory());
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

// Typing into the search box: the list shows its first rows (the count follows later).
void search(benchmark::State &state, const QString &text)
{
    dataModule();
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

void BM_SearchNameFragment(benchmark::State &state)
{
    search(state, QStringLiteral("矿泉水"));
}
void BM_SearchNameFragmentRare(benchmark::State &state)
{
    search(state, QStringLiteral("金龙湿巾礼盒"));
}
void BM_SearchNameFragmentNone(benchmark::State &state)
{
    search(state, QStringLiteral("没有这种商品"));
}
void BM_SearchShortCode(benchmark::State &state)
{
    search(state, QStringLiteral("hxkqs"));
}
void BM_SearchShortCodeNone(benchmark::State &state)
{
    search(state, QStringLiteral("QQQQ"));
}

// The goods count of the status bar, which follows a pause in typing.
void BM_SearchCount(benchmark::State &state)
{
    dataModule();
    for (auto _ : state)
        benchmark::DoNotOptimize(goods::countSearch(shopConnection(), QStringLiteral("矿泉水")));
}

// The program's memory with the goods window open and scrolled a few pages down, and before
// the window was opened.
void BM_ResidentWithWindowOpen(benchmark::State &state)
{
    dataModule();
    const qint64 before = residentKb();
    GoodsWindow w;
    w.show();
    showRows(&w);
    for (int i = 0; i < 20; ++i) {
        goodsGrid(w)->view()->scrollToBottom();
        showRows(&w);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(residentKb());
    state.counters["rss_MB"] = double(residentKb()) / 1024.0;
    state.counters["rss_MB_before"] = double(before) / 1024.0;
    state.counters["rows_fetched"] = goodsRows(w)->rowCount();
}

} // namespace

BENCHMARK(BM_OpenGoodsWindow)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ShowCategory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchNameFragment)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchNameFragmentRare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchNameFragmentNone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchShortCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchShortCodeNone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResidentWithWindowOpen)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    shopConnection(); // the demo shop is made before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
