// The back office's sale documents on the large demo shop: the save of a 10-line retail sale
// (its commit durable), and the sales goods picker showing its first rows, at first and after a
// name fragment is typed.
#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/working_lines.h"
#include "backoffice/sales/logic/sale_save.h"
#include "backoffice/sales/sales_goods_picker.h"
#include "bench/harness.h"
#include "common/docno.h"
#include "common/numbers.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/sys/clock.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <memory>

namespace
{

void milli(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond);
}

// The sale window as the picker sees it.
class Document : public sales::SaleLinesOpener
{
  public:
    sales::SaleKind saleKind() const override { return sales::SaleKind::Retail; }
    QString documentNumber() const override { return QStringLiteral("LS-BENCH"); }
    QDate saleDate() const override { return sys::Clock::today(); }
    QString warehouseName() const override { return QStringLiteral("主仓库"); }
    void reloadLines() override {}
};

db::RowsModel *goodsRows(QWidget &picker)
{
    return qobject_cast<db::RowsModel *>(picker.findChild<grid::DataGrid *>(QStringLiteral("dbgrdh1"))->model());
}

void showRows(QWidget *w)
{
    QCoreApplication::processEvents();
    w->repaint();
}

} // namespace

// Ten goods lines picked (not timed), then the save: stock rows, ledger, statistics, day
// totals, cash, counters, log and the lines' removal in one transaction.
BENCH_PAIR(RetailSaleSave10Lines, milli)
{
    db::Connection &c = shop.connection();
    const db::Rows goods =
        db::readAll(c, QStringLiteral("SELECT id, spmc, jm, dw, ggxh, sccs, sj FROM spxx ORDER BY id "
                                      "LIMIT 10 OFFSET (SELECT count(*) / 2 FROM spxx)"));
    const db::Row customer =
        db::readAll(c, QStringLiteral("SELECT id, khmc FROM khxx ORDER BY mrkh DESC, id LIMIT 1")).first();
    const QString warehouse =
        db::scalar(c, QStringLiteral("SELECT ckmc FROM ckxx ORDER BY mrck DESC, id LIMIT 1")).toString();
    const QString handler = db::scalar(c, QStringLiteral("SELECT ygmc FROM ygxx ORDER BY id LIMIT 1")).toString();
    int saved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sales::SaleEntry e;
        e.kind = sales::SaleKind::Retail;
        e.number = shop::previewDocumentNumber(c, shop::documents::RetailSale);
        e.customerId = customer.integer(QStringLiteral("id"));
        e.customerName = customer.text(QStringLiteral("khmc"));
        e.warehouse = warehouse;
        e.handler = handler;
        e.date = sys::Clock::today();
        e.operatorName = QStringLiteral("系统管理员");
        double total = 0;
        for (const db::Row &g : goods) {
            lines::NewLine l;
            l.dh = e.number;
            l.bz = QStringLiteral("LS");
            l.spid = g.text(QStringLiteral("id"));
            l.spmc = g.text(QStringLiteral("spmc"));
            l.jm = g.text(QStringLiteral("jm"));
            l.dw = g.text(QStringLiteral("dw"));
            l.ggxh = g.text(QStringLiteral("ggxh"));
            l.sccs = g.text(QStringLiteral("sccs"));
            l.quantity = 1;
            l.priceColumn = lines::PriceColumn::Sale;
            l.price = g.number(QStringLiteral("sj"));
            l.rq = e.date;
            l.czy = e.operatorName;
            l.state = lines::State::Confirmed;
            lines::addLine(c, l, lines::Direction::StockOut);
            total += shop::roundMoney(l.price);
        }
        e.received = shop::moneyText(total); // paid in full
        state.ResumeTiming();
        const shop::SaveResult result = sales::saveSale(c, e);
        if (!result.ok()) {
            state.SkipWithError(result.message.toUtf8().constData());
            break;
        }
        ++saved;
    }
    state.counters["sales"] = saved;
}

// The picker opened: its goods list, most sold first, with its first rows shown.
BENCH_PAIR(PickerGoodsList, milli)
{
    DataModule dm(&shop.connection());
    Document document;
    for (auto _ : state) {
        auto picker = std::make_unique<SalesGoodsPicker>(&document);
        picker->show();
        showRows(picker.get());
        benchmark::DoNotOptimize(goodsRows(*picker)->rowCount());
        state.PauseTiming();
        picker.reset();
        state.ResumeTiming();
    }
}

namespace
{

// Typing into the picker's search box: the list shows its first rows.
void pickerSearch(benchmark::State &state, bench::Shop &shop, const QString &text)
{
    DataModule dm(&shop.connection());
    Document document;
    SalesGoodsPicker picker(&document);
    picker.show();
    showRows(&picker);
    auto *search = picker.findChild<QLineEdit *>(QStringLiteral("edt1"));
    for (auto _ : state) {
        search->setText(text);
        showRows(&picker);
        benchmark::DoNotOptimize(goodsRows(picker)->rowCount());
        state.PauseTiming();
        search->blockSignals(true);
        search->clear();
        search->blockSignals(false);
        state.ResumeTiming();
    }
    state.counters["rows"] = goodsRows(picker)->rowCount();
}

} // namespace

BENCH_PAIR(PickerSearchNameFragment, milli)
{
    pickerSearch(state, shop, QStringLiteral("矿泉水"));
}
BENCH_PAIR(PickerSearchNameFragmentRare, milli)
{
    pickerSearch(state, shop, QStringLiteral("金龙湿巾礼盒"));
}
BENCH_PAIR(PickerSearchNameNone, milli)
{
    pickerSearch(state, shop, QStringLiteral("没有这种商品"));
}
// Two characters nobody has: too short for the runs of three.
BENCH_PAIR(PickerSearchTwoCharactersNone, milli)
{
    pickerSearch(state, shop, QStringLiteral("QZ"));
}
