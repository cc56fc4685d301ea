// The till on the demo shop: the goods lookup of a full barcode as the sale window runs it,
// Enter in the code box to the line shown (durable commit included), the first such scan on a
// new connection, and the resident memory of the running till. The till's start is in
// bench_startup.cpp. The benchmark writes bill lines under the cashier "bench" and deletes them
// again.
#include "bench/harness.h"
#include "platform/db/query.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"
#include "till/data_module.h"
#include "till/logic/goods_lookup.h"
#include "till/login_window.h"
#include "till/sale_window.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <memory>

namespace
{

// Barcodes of goods stocked in the till's warehouse, spread over the goods table.
struct Sample {
    QString warehouse;
    QStringList barcodes;
};

Sample sample(db::Connection &c)
{
    Sample s;
    s.warehouse = db::scalar(c, QStringLiteral("SELECT ckmc FROM ckxx ORDER BY mrck DESC, id LIMIT 1")).toString();
    db::Query q(c, QStringLiteral("SELECT s.tm FROM spxx s JOIN kc ON kc.spid = s.id JOIN ckxx ON ckxx.id = kc.ck "
                                  "WHERE ckxx.ckmc = :ck AND s.tm IS NOT NULL AND s.rowid % 997 = 0 LIMIT 200"));
    q.bind(QStringLiteral("ck"), s.warehouse);
    q.open();
    while (q.next())
        s.barcodes << q.text(QStringLiteral("tm"));
    return s;
}

// A till started in the shop's folder with the cashier "bench" admitted, on the shop's
// connection; the bill lines it wrote are deleted when it goes.
struct Till {
    QString folder;
    till::DataModule dataModule;
    till::SaleWindow window;
    bool started = false;

    explicit Till(bench::Shop &shop) : Till(shop, shop.connection()) {}
    Till(bench::Shop &shop, db::Connection &connection) : folder(QDir::currentPath()), dataModule(&connection)
    {
        QDir::setCurrent(shop.folder); // the single-copy lock lies in its data folder
        // Every box is closed without a button: the answer that changes nothing.
        ui::setMessageHook([](QMessageBox &, const ui::Shown &shown) {
            std::fprintf(stderr, "message: %s\n", qPrintable(shown.text));
        });
        ui::setModalHook([](QDialog *dialog) {
            if (auto *login = qobject_cast<till::LoginWindow *>(dialog)) {
                Q_EMIT login->admitted(till::Operator{QStringLiteral("bench"), QStringLiteral("bench"), true, false});
                login->accept();
            }
        });
        started = window.start();
        ui::setModalHook({});
    }
    ~Till()
    {
        if (started)
            db::exec(dataModule.connection(), QStringLiteral("DELETE FROM posxssp WHERE czy = 'bench'"));
        window.hide();
        ui::setMessageHook({});
        QDir::setCurrent(folder);
    }
};

} // namespace

// The lookup the sale window runs for a scanned barcode, read to its end: one goods item.
BENCH_PAIR(TillFullBarcodeLookup, [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMicrosecond); })
{
    db::Connection &c = shop.connection();
    const Sample s = sample(c);
    db::Query results(c);
    int i = 0;
    for (auto _ : state) {
        till::prepareGoodsLookup(results, s.barcodes[i++ % s.barcodes.size()], s.warehouse);
        results.open();
        if (results.fetchAll() != 1)
            state.SkipWithError("the barcode did not find exactly one goods item");
    }
}

// A text too short for the index of the goods texts, looked up as the till does it (the index of
// short runs for a text few goods contain, else the four conditions checked goods item by goods
// item), and the first 50 rows read, as the choice list shows them.
static void shortTextLookup(benchmark::State &state, bench::Shop &shop, const QString &text, bool many)
{
    db::Connection &c = shop.connection();
    const Sample s = sample(c);
    db::Query results(c);
    const till::GoodsLookupPath expected = many ? till::GoodsLookupPath::Scan : till::GoodsLookupPath::ShortRuns;
    for (auto _ : state) {
        if (till::prepareGoodsLookup(results, text, s.warehouse) != expected)
            state.SkipWithError("the short text was looked up another way");
        results.open();
        if ((results.fetchMore(50) > 0) != many)
            state.SkipWithError(many ? "nothing found" : "something found");
    }
}

// "qz" matches no goods: the index of short runs names none.
BENCH_PAIR(TillShortTextLookupNoMatch, [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond); })
{
    shortTextLookup(state, shop, QStringLiteral("qz"), false);
}

// "8" matches many goods: the first 50 of them, read in the list's order.
BENCH_PAIR(TillShortTextLookupMany, [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond); })
{
    shortTextLookup(state, shop, QStringLiteral("8"), true);
}

// A barcode typed into the code box, then Enter: the lookup, the line written in its own
// transaction (committed to disk), the bill's lines read again and the total shown.
BENCH_PAIR(TillEnterToLineShown, [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond); })
{
    Till t(shop);
    if (!t.started) {
        state.SkipWithError("the till did not start");
        return;
    }
    auto *code = t.window.findChild<QLineEdit *>(QStringLiteral("edt1"));
    // Keys reach the window's key handling through the focused control of the active window.
    QApplication::setActiveWindow(&t.window);
    code->setFocus();
    QApplication::processEvents();
    const Sample s = sample(t.dataModule.connection());
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (t.window.lineCount() >= 20) {
            db::exec(t.dataModule.connection(), QStringLiteral("DELETE FROM posxssp WHERE xsid = :x"),
                     {{QStringLiteral("x"), t.window.bill().number()}});
            t.window.reloadLines();
        }
        code->setText(s.barcodes[i++ % s.barcodes.size()]);
        const int before = t.window.lineCount();
        state.ResumeTiming();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(code, &enter);
        if (t.window.lineCount() != before + 1)
            state.SkipWithError("no line was written");
    }
}

// The first scan of a run: a till started on a new connection of its own (what tillfront has
// when the cashier scans the first goods item of the day), then one barcode typed into the code
// box and Enter, until the line is written (durable commit), the bill read again and the window
// painted. Each run takes a barcode of its own, far from the others, so the goods text index's
// pages of that barcode are new to the connection. The first run of the process, whose pages
// are also new to the system's file cache, is its own figure (TillFirstScanNewConnectionFirst).
static void firstScan(benchmark::State &state, bench::Shop &shop)
{
    static int used = 0; // barcodes of earlier runs are not taken again
    const Sample s = sample(shop.connection());
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<db::Connection> connection = shop.open();
        auto t = std::make_unique<Till>(shop, *connection);
        if (!t->started) {
            state.SkipWithError("the till did not start");
            return;
        }
        auto *code = t->window.findChild<QLineEdit *>(QStringLiteral("edt1"));
        QApplication::setActiveWindow(&t->window);
        code->setFocus();
        QApplication::processEvents();
        code->setText(s.barcodes[(used++ * 37) % s.barcodes.size()]);
        state.ResumeTiming();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(code, &enter);
        QApplication::processEvents(); // the line painted
        state.PauseTiming();
        if (t->window.lineCount() != 1)
            state.SkipWithError("no line was written");
        t.reset(); // its lines deleted, before its connection closes
        connection.reset();
        state.ResumeTiming();
    }
}

BENCH_PAIR(TillFirstScanNewConnectionFirst,
           [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond)->Iterations(1); })
{
    firstScan(state, shop);
}

BENCH_PAIR(TillFirstScanNewConnection,
           [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond)->Iterations(10); })
{
    firstScan(state, shop);
}
