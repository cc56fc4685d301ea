// POS from its start to its login window on the demo shop: this program is started again in
// the back office's role (the libraries, the style, the connection, the login window with its
// list of operators), leaves once the window is shown, and the time from the start of the
// process to its end is the figure.
#include "backoffice/app/start.h"
#include "bench/harness.h"
#include "platform/sys/settings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QWindow>
#include <cstdlib>

namespace
{

const char kChildFolder[] = "SHOP_BENCH_START_FOLDER";
const char kChildKey[] = "SHOP_BENCH_START_INI";

} // namespace

// In the child's role: the back office's start, then out as soon as the login window is shown.
int benchChildMain(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty(kChildFolder))
        return -1;
    QDir::setCurrent(qEnvironmentVariable(kChildFolder));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("POS"));
    sys::Settings::setPath(qEnvironmentVariable(kChildKey));
    BackOfficeStart start(app);
    QWidget &login = start.loginWindow();
    while (!(login.windowHandle() && login.windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    login.repaint();
    std::_Exit(login.findChildren<QWidget *>().isEmpty() ? 1 : 0);
}

namespace
{

// The programs always open the encrypted shop: one figure, on the encrypted demo shop.
void posStartToLoginWindow(benchmark::State &state)
{
    const bench::Shop &encrypted = bench::shop(bench::Variant::Encrypted);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildFolder), encrypted.folder);
    env.insert(QString::fromLatin1(kChildKey), QDir(encrypted.folder).filePath(QStringLiteral("shop.ini")));
    for (auto _ : state) {
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        if (!child.waitForFinished(30000) || child.exitCode() != 0)
            state.SkipWithError("the back office did not start");
    }
}

const bool registered =
    (benchmark::RegisterBenchmark("PosStartToLoginWindow", posStartToLoginWindow)
         ->Unit(benchmark::kMillisecond)
         ->Iterations(10),
     true);

} // namespace
