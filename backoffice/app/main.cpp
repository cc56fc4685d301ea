#include "backoffice/app/start.h"
#include "platform/sys/core_dumps.h"
#include "platform/sys/settings.h"

#include <QApplication>
#include <QDir>

// POS, the back office: the settings of the shop folder (the current directory), then the
// style, the data module and the login window (see BackOfficeStart).
int main(int argc, char *argv[])
{
    sys::disableCoreDumps();                                    // the database key will be in memory
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // the main window's web page
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("POS"));
    sys::Settings::useShopFolder(QDir::currentPath(), QCoreApplication::applicationDirPath());
    BackOfficeStart start(app);
    return app.exec();
}
