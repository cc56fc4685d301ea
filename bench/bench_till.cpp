// The till on a shop made with `makedb --demo 250000 DIR`: start to the login window's first
// paint, the goods lookup of a full barcode (with and without the in-memory index), Enter to
// the line shown (durable commit included) and the resident memory of the running till.
//
//   SHOP_DIR=DIR build-bench/bin/bench_till --benchmark_repetitions=5   (or: bench_till DIR)
//
// The shop's shop.ini (DIR/shop.ini, else shop.ini beside the program) gives the key. The
// benchmark writes bill lines under one bill number and deletes them again.
#include "platform/db/query.h"
#include "platform/sys/settings.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"
#include "platform/ui/style.h"
#include "till/data_module.h"
#include "till/goods_lookup.h"
#include "till/login_window.h"
#include "till/sale_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{

QString g_shop;

// Resident and peak resident memory of this process, in MB.
double statusMegabytes(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Barcodes of goods stocked in the default warehouse, spread over the table.
struct Sample {
    QString warehouse;
    QStringList barcodes;
};

Sample &sample(db::Connection &c)
{
    static Sample s;
    if (s.barcodes.isEmpty()) {
        s.warehouse = db::scalar(c, QStringLiteral("SELECT ckmc FROM ckxx ORDER BY mrck DESC, id LIMIT 1")).toString();
        db::Query q(c, QStringLiteral("SELECT s.tm FROM spxx s JOIN kc ON kc.spid = s.id JOIN ckxx ON ckxx.id = kc.ck "
                                      "WHERE ckxx.ckmc = :ck AND s.tm IS NOT NULL AND s.rowid % 251 = 0"));
        q.bind(QStringLiteral("ck"), s.warehouse);
        q.open();
        while (q.next())
            s.barcodes << q.text(QStringLiteral("tm"));
    }
    return s;
}

// One till signed in as a cashier, kept for every benchmark after the first start.
struct Till {
    till::DataModule dataModule;
    till::SaleWindow window;
    bool started = false;
    Till()
    {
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
    }
};

Till &till()
{
    static Till t;
    return t;
}

// The program's start up to the login window's first paint: style, sale window, data module
// (opening the database), the single-copy check, the login window with its cashier list.
void BM_StartToLoginFirstPaint(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        double painted = 0;
        {
            till::SaleWindow window;
            till::DataModule dataModule;
            ui::setModalHook([&](QDialog *dialog) {
                if (auto *login = qobject_cast<till::LoginWindow *>(dialog)) {
                    struct PaintSpy : QObject {
                        bool seen = false;
                        bool eventFilter(QObject *, QEvent *e) override
                        {
                            seen = seen || e->type() == QEvent::Paint;
                            return false;
                        }
                    } spy;
                    login->installEventFilter(&spy);
                    while (!spy.seen)
                        QApplication::processEvents(QEventLoop::AllEvents, 5);
                    painted = timer.nsecsElapsed() / 1e9;
                    login->removeEventFilter(&spy);
                    login->reject();
                }
            });
            window.start();
            ui::setModalHook({});
        }
        state.SetIterationTime(painted);
    }
}
BENCHMARK(BM_StartToLoginFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A new process up to a running QApplication with the style (what the start adds before main
// reaches the sale window): this program started again with --launch-probe.
void BM_ProcessLaunch(benchmark::State &state)
{
    for (auto _ : state) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--launch-probe")});
        p.waitForFinished();
    }
}
BENCHMARK(BM_ProcessLaunch)->Unit(benchmark::kMillisecond)->Iterations(5);

void lookups(benchmark::State &state, bool indexed)
{
    Till &t = till();
    db::Connection &c = t.dataModule.connection();
    till::GoodsLookup lookup(c);
    if (indexed) {
        QElapsedTimer build;
        build.start();
        lookup.indexNow();
        state.counters["index_build_ms"] = double(build.elapsed());
        state.counters["index_mb"] = double(lookup.index().memoryBytes()) / (1024 * 1024);
    }
    const Sample &s = sample(c);
    db::Query results(c);
    int i = 0;
    for (auto _ : state) {
        lookup.prepare(results, s.barcodes[i++ % s.barcodes.size()], s.warehouse);
        results.open();
        if (results.fetchAll() != 1)
            state.SkipWithError("the barcode did not find exactly one goods item");
    }
    state.counters["goods"] = double(db::scalar(c, QStringLiteral("SELECT count(*) FROM spxx")).toLongLong());
}

void BM_FullBarcodeLookupIndexed(benchmark::State &state)
{
    lookups(state, true);
}
BENCHMARK(BM_FullBarcodeLookupIndexed)->Unit(benchmark::kMicrosecond);

void BM_FullBarcodeLookupScan(benchmark::State &state)
{
    lookups(state, false);
}
BENCHMARK(BM_FullBarcodeLookupScan)->Unit(benchmark::kMillisecond)->Iterations(20);

// A barcode typed into the code box, then Enter: lookup, the line written in its own
// transaction (committed to disk), the bill's lines read again and the total shown.
void BM_EnterToLineShown(benchmark::State &state)
{
    Till &t = till();
    if (!t.started) {
        state.SkipWithError("the till did not start");
        return;
    }
    t.window.goodsLookup().indexNow();
    auto *code = t.window.findChild<QLineEdit *>(QStringLiteral("edt1"));
    // Keys reach the window's key handling through the focused control of the active window.
    QApplication::setActiveWindow(&t.window);
    code->setFocus();
    QApplication::processEvents();
    const Sample &s = sample(t.dataModule.connection());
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
    state.counters["rss_mb"] = statusMegabytes("VmRSS:");
    state.counters["peak_rss_mb"] = statusMegabytes("VmHWM:");
}
BENCHMARK(BM_EnterToLineShown)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--launch-probe") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        ui::applyStyle(app);
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ui::applyStyle(app);
    benchmark::Initialize(&argc, argv);
    g_shop = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("SHOP_DIR");
    if (g_shop.isEmpty() || !QFile::exists(QDir(g_shop).filePath(QStringLiteral("data/data.mdb")))) {
        fprintf(stderr, "usage: SHOP_DIR=DIR bench_till, or bench_till DIR (a shop made by makedb --demo)\n");
        return 2;
    }
    QDir::setCurrent(g_shop);
    if (QFile::exists(QDir(g_shop).filePath(QStringLiteral("shop.ini"))))
        sys::Settings::setPath(QDir(g_shop).filePath(QStringLiteral("shop.ini")));
    // No message box may wait for an answer here.
    ui::setMessageHook([](const ui::Shown &shown) {
        fprintf(stderr, "message: %s\n", qPrintable(shown.text));
        return ui::Answer::Cancel;
    });
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
