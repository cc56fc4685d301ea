#include "backoffice/app/start.h"
#include "platform/sys/core_dumps.h"
#include "platform/sys/settings.h"
#include "platform/ui/first_paint.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>

// POS, the back office: the settings of the shop folder (the current directory), then the
// style, the data module and the login window (see BackOfficeStart). The web engine of the
// main window's web page is loaded when that page is first shown (backoffice/app/web_view.h).
//
// With SHOP_EXIT_AT_LOGIN=1 in its environment the program ends as soon as its login window
// is painted: 0 when it lists operators (cbb1), else 1. The start-up benchmark times this.
int main(int argc, char *argv[])
{
    sys::disableCoreDumps(); // the database key will be in memory
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("POS"));
    sys::Settings::useShopFolder(QDir::currentPath(), QCoreApplication::applicationDirPath());
    BackOfficeStart start(app);
    if (qEnvironmentVariableIntValue("SHOP_EXIT_AT_LOGIN") == 1) {
        QWidget &login = start.loginWindow();
        const auto *operators = login.findChild<QComboBox *>(QStringLiteral("cbb1"));
        ui::exitOncePainted(login, operators && operators->count() > 0 ? 0 : 1);
    }
    return app.exec();
}
