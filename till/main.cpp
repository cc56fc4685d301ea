#include "platform/sys/core_dumps.h"
#include "platform/sys/settings.h"

#include <QApplication>
#include <QDir>
#include <QLabel>

// tillfront, the cashier program: the shop is the current folder (data/data.mdb and shop.ini).
int main(int argc, char *argv[])
{
    sys::disableCoreDumps(); // the database key will be in memory
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("tillfront"));
    sys::Settings::useShopFolder(QDir::currentPath(), QCoreApplication::applicationDirPath());
    QLabel label(QStringLiteral("tillfront"));
    label.show();
    return app.exec();
}
