// makedb: the installation step. Creates a new shop database and the settings file that
// holds its key.
//
//   makedb [--ini PATH] [--demo N] DIR
//
// DIR/data/data.mdb is created (never overwritten); the key is taken from the settings file
// (PATH, else DIR/shop.ini, which the programs started in DIR read) or made afresh and
// written there, owner-only (0600). --demo N also fills a demo shop of N goods.
#include "common/install.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

static int usage()
{
    std::fputs("usage: makedb [--ini PATH] [--demo N] DIR\n", stderr);
    return 2;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString dir;
    QString ini;
    int demo = 0;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--ini")) {
            if (args.isEmpty())
                return usage();
            ini = args.takeFirst();
        } else if (a == QLatin1String("--demo")) {
            bool ok = false;
            demo = args.isEmpty() ? 0 : args.takeFirst().toInt(&ok);
            if (!ok || demo < 1)
                return usage();
        } else if (a.startsWith(QLatin1String("--")) || !dir.isEmpty()) {
            return usage();
        } else {
            dir = a;
        }
    }
    if (dir.isEmpty())
        return usage();

    const shop::CreateShopResult r = shop::createShop(dir, ini, demo);
    if (!r.ok) {
        std::fprintf(stderr, "makedb: %s\n", qPrintable(r.error));
        return 1;
    }
    std::printf("makedb: created %s\n", qPrintable(r.databasePath));
    std::printf("makedb: database key %s %s\n", r.newKey ? "written to" : "taken from", qPrintable(r.settingsPath));
    return 0;
}
