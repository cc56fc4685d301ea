// The programs from their start to their login window on the demo shop: this program is
// started again in the role of the back office or of the till (the libraries, the style, the
// connection, the login window with its list of operators or cashiers), leaves once the login
// window is shown and painted, and the time from the start of the process to its end is the
// figure. The programs always open the encrypted shop: one figure each, on the encrypted shop.
// The till's resident memory is measured the same way: a till started in a child process
// takes a cashier, sells a few goods by barcode and reports what it holds.
#include "backoffice/app/start.h"
#include "bench/harness.h"
#include "platform/sys/settings.h"
#include "platform/ui/modal.h"
#include "platform/ui/style.h"
#include "till/data_module.h"
#include "till/login_window.h"
#include "till/program.h"
#include "till/sale_window.h"

#include "platform/db/query.h"
#include "platform/ui/msg.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QWindow>
#include <cstdlib>

namespace
{

const char kChildFolder[] = "SHOP_BENCH_START_FOLDER";
const char kChildKey[] = "SHOP_BENCH_START_INI";
const char kChildProgram[] = "SHOP_BENCH_START_PROGRAM";

// Waits until the window is on screen and painted, then leaves at once: 0 when it shows rows
// of its list.
[[noreturn]] void leaveWhenPainted(QWidget &window, bool listed)
{
    struct PaintSpy : QObject {
        bool seen = false;
        bool eventFilter(QObject *, QEvent *e) override
        {
            seen = seen || e->type() == QEvent::Paint;
            return false;
        }
    } spy;
    window.installEventFilter(&spy);
    while (!(window.windowHandle() && window.windowHandle()->isExposed() && spy.seen))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::_Exit(listed ? 0 : 1);
}

int backOfficeChild(QApplication &app)
{
    app.setApplicationName(QStringLiteral("POS"));
    BackOfficeStart start(app);
    QWidget &login = start.loginWindow();
    leaveWhenPainted(login, !login.findChildren<QWidget *>().isEmpty());
}

// tillfront as it runs (till::runProgram), whose login window is handed over here instead of
// running its own event loop.
int tillChild(QApplication &app)
{
    app.setApplicationName(QStringLiteral("tillfront"));
    ui::setModalHook([](QDialog *dialog) {
        if (auto *login = qobject_cast<till::LoginWindow *>(dialog)) {
            auto *names = login->findChild<QComboBox *>(QStringLiteral("cbb1"));
            leaveWhenPainted(*login, names && names->count() > 0);
        }
    });
    till::runProgram();
    return 1; // the login window never showed
}

// A till with the cashier "bench" admitted sells goods by barcode (scanned into the code box,
// then Enter), then prints its resident and peak resident memory in MB and takes the lines
// out again.
int tillResidentChild(QApplication &app)
{
    app.setApplicationName(QStringLiteral("tillfront"));
    ui::applyStyle(app);
    // The data module first: the sale window and what it opens use its connection up to their
    // destruction, so they are destroyed before it.
    till::DataModule dataModule;
    till::SaleWindow window;
    QApplication::setQuitOnLastWindowClosed(false);
    ui::setMessageHook([](QMessageBox &, const ui::Shown &) {}); // closed without a button
    ui::setModalHook([](QDialog *dialog) {
        if (auto *login = qobject_cast<till::LoginWindow *>(dialog)) {
            Q_EMIT login->admitted(till::Operator{QStringLiteral("bench"), QStringLiteral("bench"), true, false});
            login->accept();
        }
    });
    if (!window.start())
        return 1;
    db::Connection &c = dataModule.connection();
    db::Query barcodes(c, QStringLiteral("SELECT s.tm FROM spxx s JOIN kc ON kc.spid = s.id WHERE kc.ck = "
                                         "(SELECT id FROM ckxx ORDER BY mrck DESC, id LIMIT 1) AND s.rowid % 4999 = 0 "
                                         "LIMIT 30"));
    barcodes.open();
    auto *code = window.findChild<QLineEdit *>(QStringLiteral("edt1"));
    QApplication::setActiveWindow(&window);
    code->setFocus();
    int sold = 0;
    while (barcodes.next()) {
        QCoreApplication::processEvents();
        code->setText(barcodes.text(QStringLiteral("tm")));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(code, &enter);
        ++sold;
    }
    QCoreApplication::processEvents();
    const bool ok = sold > 0 && window.lineCount() == sold;
    std::printf("%.1f %.1f\n", bench::residentMegabytes(), bench::peakResidentMegabytes());
    std::fflush(stdout);
    db::exec(c, QStringLiteral("DELETE FROM posxssp WHERE czy = 'bench'"));
    std::_Exit(ok ? 0 : 1);
}

} // namespace

// In a child's role: the program's start, then out as soon as the login window is painted.
int benchChildMain(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty(kChildFolder))
        return -1;
    QDir::setCurrent(qEnvironmentVariable(kChildFolder));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    sys::Settings::setPath(qEnvironmentVariable(kChildKey));
    const QString program = qEnvironmentVariable(kChildProgram);
    if (program == QLatin1String("till"))
        return tillChild(app);
    if (program == QLatin1String("till-resident"))
        return tillResidentChild(app);
    return backOfficeChild(app);
}

namespace
{

QProcessEnvironment childEnvironment(const char *program)
{
    const bench::Shop &encrypted = bench::shop(bench::Variant::Encrypted);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildFolder), encrypted.folder);
    env.insert(QString::fromLatin1(kChildKey), QDir(encrypted.folder).filePath(QStringLiteral("shop.ini")));
    env.insert(QString::fromLatin1(kChildProgram), QString::fromLatin1(program));
    return env;
}

void startToLoginWindow(benchmark::State &state, const char *program)
{
    const QProcessEnvironment env = childEnvironment(program);
    for (auto _ : state) {
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        if (!child.waitForFinished(30000) || child.exitCode() != 0)
            state.SkipWithError("the program did not show its login window with its list");
    }
}

// The figure is the resident memory in MB (the time is that of the whole child).
void tillResident(benchmark::State &state)
{
    const QProcessEnvironment env = childEnvironment("till-resident");
    for (auto _ : state) {
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        if (!child.waitForFinished(60000) || child.exitCode() != 0) {
            state.SkipWithError("the till did not sell by barcode");
            break;
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        state.counters[bench::kMegabytes] = figures.value(0).toDouble();
        state.counters["peak_MB"] = figures.value(1).toDouble();
    }
}

const bool registered =
    (benchmark::RegisterBenchmark("PosStartToLoginWindow", startToLoginWindow, "pos")
         ->Unit(benchmark::kMillisecond)
         ->Iterations(10),
     benchmark::RegisterBenchmark("TillStartToLoginFirstPaint", startToLoginWindow, "till")
         ->Unit(benchmark::kMillisecond)
         ->Iterations(10),
     benchmark::RegisterBenchmark("TillResidentAfterSales", tillResident)->Unit(benchmark::kMillisecond)->Iterations(1),
     true);

} // namespace
