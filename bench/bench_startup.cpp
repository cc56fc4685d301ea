// The programs from their start to their login window on the demo shop: this program is
// started again in the role of the back office or of the till (the libraries, the style, the
// connection, the login window with its list of operators or cashiers), leaves once the login
// window is shown and painted, and the time from the start of the process to its end is the
// figure (on the offscreen platform). POS is also started as itself on a virtual X display
// (PosStartToLoginWindowX11, see posStartOnX). The programs always open the encrypted shop: one
// figure each, on the encrypted shop.
// The till's resident memory is measured the same way: a till started in a child process
// takes a cashier, sells a few goods by barcode and reports what it holds.
#include "backoffice/app/start.h"
#include "bench/harness.h"
#include "platform/sys/settings.h"
#include "platform/ui/first_paint.h"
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
#include <QSettings>
#include <QStandardPaths>
#include <cstdlib>
#include <memory>

namespace
{

const char kChildFolder[] = "SHOP_BENCH_START_FOLDER";
const char kChildKey[] = "SHOP_BENCH_START_INI";
const char kChildProgram[] = "SHOP_BENCH_START_PROGRAM";
const char kChildGoods[] = "SHOP_BENCH_START_GOODS";

// Waits until the window is on screen and painted, then leaves at once: 0 when it shows rows
// of its list.
[[noreturn]] void leaveWhenPainted(QWidget &window, bool listed)
{
    ui::exitOncePainted(window, listed ? 0 : 1);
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

// The first open of a process: the shop of the folder opened (with the key of kChildKey, or
// plain without one) and one goods row read; prints the milliseconds it took.
int openChild()
{
    const QString key = qEnvironmentVariable(kChildKey);
    const db::Cipher cipher = key.isEmpty() ? db::Cipher::plain()
                                            : db::Cipher::rawKey(QSettings(key, QSettings::IniFormat)
                                                                     .value(QStringLiteral("shop/DatabasePassword"))
                                                                     .toString()
                                                                     .toLatin1());
    const QString database = QDir(qEnvironmentVariable(kChildFolder)).filePath(QStringLiteral("data/data.mdb"));
    const QString id = qEnvironmentVariable(kChildGoods);
    QElapsedTimer timer;
    timer.start();
    db::Connection c(database, cipher);
    const QVariant name = db::scalar(c, QStringLiteral("SELECT spmc FROM spxx WHERE id = :id"), {{"id", id}});
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    std::printf("%.6f\n", elapsed);
    std::fflush(stdout);
    std::_Exit(name.isNull() ? 1 : 0);
}

} // namespace

// In a child's role: the program's start, then out as soon as the login window is painted; or
// the first open of a process.
int benchChildMain(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty(kChildFolder))
        return -1;
    const QString program = qEnvironmentVariable(kChildProgram);
    if (program == QLatin1String("open"))
        return openChild();
    QDir::setCurrent(qEnvironmentVariable(kChildFolder));
    QApplication app(argc, argv);
    sys::Settings::setPath(qEnvironmentVariable(kChildKey));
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

// Runs `program` (this program when empty) in `child` with `env`, in `folder` when one is
// given, to its end: true when it ended by itself with 0. What it printed stays readable.
bool runChild(QProcess &child, const QProcessEnvironment &env, int timeoutMs = 30000, const QString &program = {},
              const QString &folder = {})
{
    child.setProcessEnvironment(env);
    if (!folder.isEmpty())
        child.setWorkingDirectory(folder);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program.isEmpty() ? QCoreApplication::applicationFilePath() : program, {});
    return child.waitForFinished(timeoutMs) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

void startToLoginWindow(benchmark::State &state, const char *program)
{
    const QProcessEnvironment env = childEnvironment(program);
    for (auto _ : state) {
        QProcess child;
        if (!runChild(child, env))
            state.SkipWithError("the program did not show its login window with its list");
    }
}

// A virtual X server of its own (Xvfb, which picks a free display), for as long as it lives.
class VirtualDisplay
{
  public:
    VirtualDisplay()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty()) {
            m_error = "no X server: Xvfb is not installed (apt-get install xvfb)";
            return;
        }
        // -displayfd 1: the server writes its display number to its standard output once it
        // accepts clients.
        m_server.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                 QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                 QStringLiteral("1280x1024x24")});
        while (m_server.waitForReadyRead(10000) && !m_server.canReadLine()) {
        }
        const QByteArray number = m_server.readLine().trimmed();
        if (number.isEmpty()) {
            m_error = "the virtual X server did not start";
            return;
        }
        m_display = QStringLiteral(":") + QString::fromLatin1(number);
    }
    ~VirtualDisplay()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            m_server.waitForFinished(5000);
        }
    }
    const char *error() const { return m_error; }
    QString display() const { return m_display; }

  private:
    QProcess m_server;
    QString m_display;
    const char *m_error = nullptr;
};

// POS itself, the program as it is installed, from its start to its login window painted on an
// X display (a virtual one): on the xcb platform, where the window system, its fonts and any
// OpenGL set up before the first window cost what they cost a user (offscreen hides them).
// SHOP_EXIT_AT_LOGIN=1 ends the program there. The first start on the display is its own
// figure; the next ten are the second.
void posStartOnX(benchmark::State &state)
{
    static const auto display = std::make_unique<VirtualDisplay>(); // one for both figures
    if (display->error()) {
        state.SkipWithError(display->error());
        return;
    }
    const bench::Shop &encrypted = bench::shop(bench::Variant::Encrypted);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display->display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("SHOP_EXIT_AT_LOGIN"), QStringLiteral("1"));
    const QString pos = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("POS"));
    for (auto _ : state) {
        QProcess child;
        if (!runChild(child, env, 30000, pos, encrypted.folder)) {
            state.SkipWithError("POS did not show its login window with its list of operators");
            break;
        }
    }
}

// The first open of a process (open, key, schema, one goods row), each run in a new child
// process: the engine's and the cipher's set-up and the process's first memory are in it, as
// in a program's start.
BENCH_PAIR(OpenKeyFirstReadNewProcess,
           [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10); })
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildFolder), shop.folder);
    env.insert(QString::fromLatin1(kChildKey), shop.variant == bench::Variant::Encrypted
                                                   ? QDir(shop.folder).filePath(QStringLiteral("shop.ini"))
                                                   : QString());
    env.insert(QString::fromLatin1(kChildProgram), QStringLiteral("open"));
    env.insert(QString::fromLatin1(kChildGoods), bench::sampleGoods(shop, "id"));
    for (auto _ : state) {
        QProcess child;
        if (!runChild(child, env)) {
            state.SkipWithError("the child did not open the shop");
            break;
        }
        state.SetIterationTime(child.readAllStandardOutput().trimmed().toDouble() / 1000.0);
    }
}

// The figure is the resident memory in MB (the time is that of the whole child).
void tillResident(benchmark::State &state)
{
    const QProcessEnvironment env = childEnvironment("till-resident");
    for (auto _ : state) {
        QProcess child;
        if (!runChild(child, env, 60000)) {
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
     benchmark::RegisterBenchmark("PosStartToLoginWindowX11First", posStartOnX)
         ->Unit(benchmark::kMillisecond)
         ->Iterations(1),
     benchmark::RegisterBenchmark("PosStartToLoginWindowX11", posStartOnX)
         ->Unit(benchmark::kMillisecond)
         ->Iterations(10),
     benchmark::RegisterBenchmark("TillStartToLoginFirstPaint", startToLoginWindow, "till")
         ->Unit(benchmark::kMillisecond)
         ->Iterations(10),
     benchmark::RegisterBenchmark("TillResidentAfterSales", tillResident)->Unit(benchmark::kMillisecond)->Iterations(1),
     true);

} // namespace
