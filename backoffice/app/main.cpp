#include "backoffice/app/login_window.h"
#include "backoffice/app/main_window.h"
#include "backoffice/core/data_module.h"
#include "platform/sys/core_dumps.h"
#include "platform/sys/settings.h"
#include "platform/ui/style.h"

#include <QApplication>
#include <QDir>

// POS, the back office: the style, the settings and the data module with its connection to
// data/data.mdb under the current directory (the shop folder), then the login window, which
// is the program's main window.
int main(int argc, char *argv[])
{
    sys::disableCoreDumps();                                    // the database key will be in memory
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // the main window's web page
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("POS"));
    sys::Settings::useShopFolder(QDir::currentPath(), QCoreApplication::applicationDirPath());
    ui::applyStyle(app);

    DataModule dataModule;
    MainWindow::setExitEndsProgram(true);

    LoginWindow login;
    // Closing the first login window, or the end of its login, ends the program.
    QObject::connect(&login, &QDialog::finished, &app, &QCoreApplication::quit);
    login.show();
    return app.exec();
}
