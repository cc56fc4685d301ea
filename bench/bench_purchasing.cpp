// Purchase receipts on the large demo shop: a receipt of ten lines saved with the durable
// commit, the month ledger of every warehouse from the kept stock totals (against summing the
// stock rows), and the receipt's goods picker showing its first rows, opened and searched.
#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/working_lines.h"
#include "backoffice/purchasing/logic/purchase_receipt_save.h"
#include "backoffice/purchasing/receipt_goods_picker.h"
#include "bench/harness.h"
#include "bench/kept_rows.h"
#include "common/books/stock_book.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/db/transaction.h"
#include "platform/grid/datagrid.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTabWidget>

#include <memory>

using bench::KeptRows;
using bench::ReceiptSetup;

namespace
{

void milli(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond);
}

const QString kOperator = QStringLiteral("bench-receipt");

} // namespace

// A receipt of ten lines into the main warehouse, saved as the receipt window saves it, with the
// durable commit. Its lines are entered and the shop is put back as it was outside the timing.
BENCH_PAIR(ReceiptSave10Lines, milli)
{
    db::Connection &c = shop.connection();
    c.execScript(QStringLiteral("PRAGMA synchronous=FULL"));
    const ReceiptSetup setup(shop);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString dh = QStringLiteral("CJBENCH%1").arg(++round);
        const QString day = setup.date.toString(QStringLiteral("yyyy-MM-dd"));
        std::vector<KeptRows> kept;
        {
            db::Transaction t(c);
            kept.emplace_back(c, QStringLiteral("kc"), QStringLiteral("ck = :ck AND spid IN ") + setup.inList(),
                              db::Params{{QStringLiteral("ck"), setup.warehouse}});
            kept.emplace_back(c, QStringLiteral("spxx"), QStringLiteral("id IN ") + setup.inList(), db::Params{});
            kept.emplace_back(c, QStringLiteral("kcjs"), QStringLiteral("rq = :rq"),
                              db::Params{{QStringLiteral("rq"), stock::ledgerMonth(setup.date)}});
            kept.emplace_back(c, QStringLiteral("tempyyfx"), QStringLiteral("rq = :rq"),
                              db::Params{{QStringLiteral("rq"), day}});
            kept.emplace_back(c, QStringLiteral("yhzh"), QStringLiteral("id = 1"), db::Params{});
            kept.emplace_back(c, QStringLiteral("ghsxx"), QStringLiteral("id = :id"),
                              db::Params{{QStringLiteral("id"), setup.supplier}});
            kept.emplace_back(c, QStringLiteral("ygxx"), QStringLiteral("id = :id"),
                              db::Params{{QStringLiteral("id"), setup.handler}});
            t.commit();
        }
        for (int i = 0; i < setup.goods.size(); ++i) {
            lines::NewLine line;
            line.dh = dh;
            line.spid = setup.goods[i];
            line.spmc = QStringLiteral("商品");
            line.quantity = 10 + i;
            line.price = 3.5 + i;
            line.costPrice = lines::receiptCostPrice(c, line.spid, line.price);
            line.rq = setup.date;
            line.czy = kOperator;
            line.state = lines::State::Confirmed;
            lines::addLine(c, line, lines::Direction::StockIn);
        }
        purchasing::ReceiptEntry entry;
        entry.number = dh;
        entry.supplier = setup.supplierName;
        entry.warehouse = setup.warehouseName;
        entry.handler = setup.handlerName;
        entry.date = setup.date;
        entry.paid = QStringLiteral("100");
        entry.shortfall = stock::Shortfall::Debt;
        entry.operatorName = kOperator;
        state.ResumeTiming();

        const shop::SaveResult saved = purchasing::saveReceipt(c, entry);

        state.PauseTiming();
        if (!saved.ok())
            state.SkipWithError(qPrintable(saved.message));
        db::Transaction undo(c);
        for (KeptRows &rows : kept)
            rows.restore();
        const db::Params number{{QStringLiteral("id"), saved.number}};
        stock::removeStatisticsLines(c, saved.number);
        for (const char *sql : {"DELETE FROM jhd WHERE id = :id", "DELETE FROM jhsp WHERE jhid = :id",
                                "DELETE FROM xjyh WHERE did = :id"})
            db::exec(c, QString::fromLatin1(sql), number);
        db::exec(c, QStringLiteral("DELETE FROM tempspbd WHERE rq = :rq AND czy = :czy"),
                 {{QStringLiteral("rq"), day}, {QStringLiteral("czy"), kOperator}});
        db::exec(c, QStringLiteral("DELETE FROM rz WHERE sj >= :today AND czy = :czy"),
                 {{QStringLiteral("today"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))},
                  {QStringLiteral("czy"), kOperator}});
        db::exec(c, QStringLiteral("DELETE FROM tmp WHERE dh = :dh"), {{QStringLiteral("dh"), dh}});
        undo.commit();
        state.ResumeTiming();
    }
}

// The month row of every warehouse recomputed from the stock totals the schema keeps (what
// the receipt save does), rolled back.
BENCH_PAIR(LedgerOfEveryWarehouseFromTotals, milli)
{
    db::Connection &c = shop.connection();
    const QDate day = QDate::fromString(shop.lastDay(), QStringLiteral("yyyy-MM-dd"));
    for (auto _ : state) {
        db::Transaction t(c);
        stock::recomputeLedgerOfEveryWarehouse(c, day);
    }
}

// The same stock figures summed over the stock rows of every warehouse (what the totals spare).
BENCH_PAIR(StockOfEveryWarehouseSummed, milli)
{
    db::Connection &c = shop.connection();
    for (auto _ : state) {
        for (const db::Row &w : db::readAll(c, QStringLiteral("SELECT id FROM ckxx")))
            benchmark::DoNotOptimize(
                db::readAll(c, QStringLiteral("SELECT total(sl), total(sl * cbj) FROM kc WHERE ck = :ck"),
                            {{QStringLiteral("ck"), w.integer(QStringLiteral("id"))}}));
    }
}

namespace
{

// Lets the window lay itself out and paint its first rows.
void showRows(QWidget *w)
{
    QCoreApplication::processEvents();
    w->repaint();
}

purchasing::ReceiptContext benchReceipt(bench::Shop &shop)
{
    const ReceiptSetup setup(shop);
    return {QStringLiteral("CJBENCH"), setup.date, setup.supplierName, setup.warehouseName, kOperator};
}

int goodsShown(ReceiptGoodsPicker &picker)
{
    auto *grid = picker.findChild<grid::DataGrid *>(QStringLiteral("dbgrdh1"));
    return grid->model()->rowCount();
}

// Typing into the picker's search box: the goods list shows its first rows.
void pickerSearch(benchmark::State &state, bench::Shop &shop, const QString &text)
{
    DataModule dm(&shop.connection());
    ReceiptGoodsPicker picker(benchReceipt(shop));
    picker.show();
    showRows(&picker);
    auto *search = picker.findChild<QLineEdit *>(QStringLiteral("edt1"));
    for (auto _ : state) {
        search->setText(text);
        showRows(&picker);
        benchmark::DoNotOptimize(goodsShown(picker));
        state.PauseTiming();
        search->blockSignals(true);
        search->clear();
        search->blockSignals(false);
        state.ResumeTiming();
    }
    state.counters["rows"] = goodsShown(picker);
}

} // namespace

// The picker opened: every goods item listed, its first rows shown.
BENCH_PAIR(ReceiptPickerOpen, milli)
{
    DataModule dm(&shop.connection());
    const purchasing::ReceiptContext receipt = benchReceipt(shop);
    for (auto _ : state) {
        auto picker = std::make_unique<ReceiptGoodsPicker>(receipt);
        picker->show();
        showRows(picker.get());
        benchmark::DoNotOptimize(goodsShown(*picker));
        state.PauseTiming();
        picker.reset();
        state.ResumeTiming();
    }
}

BENCH_PAIR(ReceiptPickerSearchName, milli)
{
    pickerSearch(state, shop, QStringLiteral("矿泉水"));
}
BENCH_PAIR(ReceiptPickerSearchSpecification, milli)
{
    pickerSearch(state, shop, QStringLiteral("KQS-5"));
}
BENCH_PAIR(ReceiptPickerSearchNone, milli)
{
    pickerSearch(state, shop, QStringLiteral("没有这种商品"));
}
BENCH_PAIR(ReceiptPickerSearchTwoCharactersNone, milli)
{
    pickerSearch(state, shop, QStringLiteral("QZ"));
}

// The picker's page of recent purchases: every stored receipt line, the latest first.
BENCH_PAIR(ReceiptPickerRecentPurchases, milli)
{
    DataModule dm(&shop.connection());
    ReceiptGoodsPicker picker(benchReceipt(shop));
    picker.show();
    showRows(&picker);
    auto *pages = picker.findChild<QTabWidget *>(QStringLiteral("pgc1"));
    auto *recent = picker.findChild<grid::DataGrid *>(QStringLiteral("dbgrdh4"));
    for (auto _ : state) {
        pages->setCurrentIndex(2);
        showRows(&picker);
        benchmark::DoNotOptimize(recent->model()->rowCount());
        state.PauseTiming();
        pages->setCurrentIndex(0);
        state.ResumeTiming();
    }
    state.counters["rows"] = recent->model()->rowCount();
}
