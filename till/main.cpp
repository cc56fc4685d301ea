#include "platform/sys/core_dumps.h"
#include "platform/sys/settings.h"
#include "till/program.h"

#include <QApplication>
#include <QDir>

// tillfront, the cashier program: the shop folder is the current directory (data/data.mdb and
// shop.ini); the rest is till::runProgram().
int main(int argc, char *argv[])
{
    sys::disableCoreDumps(); // the database key will be in memory
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("tillfront"));
    sys::Settings::useShopFolder(QDir::currentPath(), QCoreApplication::applicationDirPath());
    return till::runProgram();
}
