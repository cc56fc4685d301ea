#include "backoffice/core/data_module.h"
#include "backoffice/app/login_window.h"
#include "backoffice/app/main_window.h"
#include "platform/ui/style.h"

#include <QApplication>

// POS, the back office: the style, the data module with its connection to data/data.mdb
// under the current directory, then the login window, which is the program's main window.
int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // the main window's web page
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("POS"));
    ui::applyStyle(app);

    DataModule dataModule;
    MainWindow::setExitEndsProgram(true);

    LoginWindow login;
    // Closing the first login window, or the end of its login, ends the program.
    QObject::connect(&login, &QDialog::finished, &app, &QCoreApplication::quit);
    login.show();
    return app.exec();
}
