// The programs as they are started: in the shop folder, with the shop's key in shop.ini there.
#include "common/install.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace
{

QString program(const QString &name)
{
    const QString dir = qEnvironmentVariable("SHOP_BINARY_DIR");
    return dir.isEmpty() ? QString() : QDir(dir).filePath(QStringLiteral("bin/") + name);
}

QString storedKey(const QString &ini)
{
    return QSettings(ini, QSettings::IniFormat).value(QStringLiteral("shop/DatabasePassword")).toString();
}

// The soft and hard core file size limits of a running process, as /proc shows them.
QString coreLimits(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("Max core file size")) {
            const QList<QByteArray> words = line.simplified().split(' ');
            return QString::fromLatin1(words.value(4) + ' ' + words.value(5));
        }
    return {};
}

} // namespace

class TestPrograms : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // A shop made before the key moved into the shop folder keeps it beside the programs: the
    // first start moves it into the shop folder (owner-only) and opens the shop with it, and
    // the program holds no core dump of its memory, which has the key.
    void startInAnOlderShop_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("back office") << "POS";
        QTest::newRow("till") << "tillfront";
    }
    void startInAnOlderShop()
    {
        QFETCH(QString, name);
        if (program(name).isEmpty())
            QSKIP("SHOP_BINARY_DIR is not set");
        QTemporaryDir tmp;
        const QString programs = tmp.filePath(QStringLiteral("build/bin"));
        const QString shopDir = tmp.filePath(QStringLiteral("shop"));
        QVERIFY(QDir().mkpath(programs));
        const QString copy = QDir(programs).filePath(name);
        QVERIFY(QFile::copy(program(name), copy));
        const QString oldIni = QDir(programs).filePath(QStringLiteral("shop.ini"));
        const shop::CreateShopResult made = shop::createShop(shopDir, oldIni);
        QVERIFY2(made.ok, qPrintable(made.error));
        const QString key = storedKey(oldIni);
        QVERIFY(!key.isEmpty());

        QProcess p;
        p.setWorkingDirectory(shopDir);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(copy, {});
        QVERIFY(p.waitForStarted(10000));
        const QString ini = QDir(shopDir).filePath(QStringLiteral("shop.ini"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ini), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(coreLimits(p.processId()), QStringLiteral("0 0"), 20000);
        if (name == QLatin1String("POS")) // the data module opened the shop with the moved key
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(made.databasePath + QStringLiteral("-shm")), 20000);
        QCOMPARE(p.state(), QProcess::Running);
        p.kill();
        p.waitForFinished(10000);

        QVERIFY(!QFile::exists(oldIni));
        QCOMPARE(storedKey(ini), key);
        struct stat st {
        };
        QCOMPARE(::stat(QFile::encodeName(ini).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
    }

    // The back office shows its login window without the web engine, which only the main
    // window's web page needs (it loads the engine when first shown): none of the engine's
    // libraries is in the running program. With SHOP_EXIT_AT_LOGIN=1 it ends as soon as that
    // window is painted, 0 when it lists the operators.
    void backOfficeStartsWithoutTheWebEngine()
    {
        if (program(QStringLiteral("POS")).isEmpty())
            QSKIP("SHOP_BINARY_DIR is not set");
        QTemporaryDir tmp;
        const QString shopDir = tmp.filePath(QStringLiteral("shop"));
        const shop::CreateShopResult made =
            shop::createShop(shopDir, QDir(shopDir).filePath(QStringLiteral("shop.ini")));
        QVERIFY2(made.ok, qPrintable(made.error));

        QProcess running;
        running.setWorkingDirectory(shopDir);
        running.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        running.start(program(QStringLiteral("POS")), {});
        QVERIFY(running.waitForStarted(10000));
        // The data module has opened the shop: the login window comes next, from what is loaded.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(made.databasePath + QStringLiteral("-shm")), 20000);
        QFile maps(QStringLiteral("/proc/%1/maps").arg(running.processId()));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(mapped.contains("libQt6Widgets"));
        QVERIFY(!mapped.contains("libQt6WebEngine"));
        QCOMPARE(running.state(), QProcess::Running);
        running.kill();
        running.waitForFinished(10000);

        QProcess shown;
        shown.setWorkingDirectory(shopDir);
        shown.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SHOP_EXIT_AT_LOGIN"), QStringLiteral("1"));
        shown.setProcessEnvironment(env);
        shown.start(program(QStringLiteral("POS")), {});
        QVERIFY(shown.waitForFinished(30000));
        QCOMPARE(shown.exitStatus(), QProcess::NormalExit);
        QCOMPARE(shown.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPrograms)
#include "tst_programs.moc"
