// makedb: the installation step. Creates a new shop database and the settings file that
// holds its key.
//
//   makedb [--ini PATH] [--demo N [--years Y]] DIR
//
// DIR/data/data.mdb is created (never overwritten); the key is taken from the settings file
// (PATH, else DIR/shop.ini, which the programs started in DIR read) or made afresh and
// written there, owner-only (0600). --demo N also fills a demo shop of N goods with Y years of
// business (default 1), showing its progress.
#include "tools/makedb/demo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>

static int usage()
{
    std::fputs("usage: makedb [--ini PATH] [--demo N [--years Y]] DIR\n", stderr);
    return 2;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString dir;
    QString ini;
    int demo = 0;
    int years = 0;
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
        } else if (a == QLatin1String("--years")) {
            bool ok = false;
            years = args.isEmpty() ? 0 : args.takeFirst().toInt(&ok);
            if (!ok || years < 1 || years > 20)
                return usage();
        } else if (a.startsWith(QLatin1String("--")) || !dir.isEmpty()) {
            return usage();
        } else {
            dir = a;
        }
    }
    if (dir.isEmpty() || (years > 0 && demo == 0))
        return usage();

    QElapsedTimer timer;
    timer.start();
    int shown = -1;
    const auto progress = [&](int percent, const QString &stage) {
        if (percent == shown)
            return;
        shown = percent;
        std::fprintf(stderr, "makedb: %3d%%  %5.1f s  %s\n", percent, timer.elapsed() / 1000.0, qPrintable(stage));
    };
    const shop::CreateShopResult r = shop::createDemoShop(dir, ini, demo, qMax(1, years), progress);
    if (!r.ok) {
        std::fprintf(stderr, "makedb: %s\n", qPrintable(r.error));
        return 1;
    }
    std::printf("makedb: created %s\n", qPrintable(r.databasePath));
    std::printf("makedb: database key %s %s\n", r.newKey ? "written to" : "taken from", qPrintable(r.settingsPath));
    return 0;
}
