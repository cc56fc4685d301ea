#include "platform/sys/core_dumps.h"
#include "platform/sys/settings.h"

#include <QApplication>
#include <QDir>

#include "platform/ui/style.h"
#include "till/data_module.h"
#include "till/sale_window.h"

// tillfront, the cashier program: the style, the data module with its connection to
// data/data.mdb under the current directory, the sale window (hidden until a cashier is
// admitted), then the start of the sale window: single copy, login, the bill.
int main(int argc, char *argv[])
{
    sys::disableCoreDumps(); // the database key will be in memory
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("tillfront"));
    sys::Settings::useShopFolder(QDir::currentPath(), QCoreApplication::applicationDirPath());
    ui::applyStyle(app);

    // The data module first: the sale window and what it opens use its connection up to their
    // destruction, so they are destroyed before it.
    till::DataModule dataModule;
    till::SaleWindow window;
    // The login window closes before the sale window shows: that is not the program's end.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!window.start())
        return 0;
    QApplication::setQuitOnLastWindowClosed(true);
    return app.exec();
}
