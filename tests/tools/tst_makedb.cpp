// The installation step: a new shop database with its key in the settings file, and the
// demo shop.
#include "common/demo.h"
#include "common/install.h"
#include "common/pinyin.h"
#include "common/schema.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/sys/settings.h"
#include "tests/support/testshop.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace
{

const char kKeptKey[] = "42a7c0f5e9d3b1a8c6e4f2d0b9a7c5e3f1d9b7a5c3e1f0d8b6a4c2e0f9d7b5a3";

QString storedKey(const QString &ini)
{
    return QSettings(ini, QSettings::IniFormat).value(QStringLiteral("shop/DatabasePassword")).toString();
}

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QString makedbProgram()
{
    const QString dir = qEnvironmentVariable("SHOP_BINARY_DIR");
    return dir.isEmpty() ? QString() : QDir(dir).filePath(QStringLiteral("bin/makedb"));
}

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run runMakedb(const QStringList &args)
{
    QProcess p;
    p.start(makedbProgram(), args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
}

} // namespace

class tst_Makedb : public QObject
{
    Q_OBJECT
  private slots:
    void createsShopWithNewKey();
    void keyLivesInTheShopFolder();
    void reusesExistingKey();
    void refusesToOverwrite();
    void refusesTheKeyOfAnOldShop();
    void unwritableSettingsCreateNothing();
    void program();
    void programRefusesBadArguments_data();
    void programRefusesBadArguments();
    void demoShop_data();
    void demoShop();
    void demoShortCodes();
    void demoThroughInstaller();
};

void tst_Makedb::createsShopWithNewKey()
{
    QTemporaryDir tmp;
    const QString ini = tmp.filePath(QStringLiteral("shop.ini"));
    const shop::CreateShopResult r = shop::createShop(tmp.filePath(QStringLiteral("shop")), ini);
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(r.newKey);
    QCOMPARE(r.databasePath, tmp.filePath(QStringLiteral("shop/data/data.mdb")));
    QCOMPARE(r.settingsPath, ini);
    QVERIFY(QFileInfo(r.databasePath).isFile());

    const QString key = storedKey(ini);
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(key).hasMatch(), qPrintable(key));
    struct stat st {
    };
    QCOMPARE(::stat(QFile::encodeName(ini).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));

    db::Connection c(r.databasePath, key.toUtf8());
    QVERIFY(shop::isShopDatabase(c));
    QCOMPARE(db::scalar(c, QStringLiteral("SELECT mc FROM czy WHERE id = '01'")).toString(),
             QStringLiteral("系统管理员"));
    QCOMPARE(db::scalar(c, QStringLiteral("SELECT count(*) FROM spxx")).toInt(), 0);
    QVERIFY_THROWS_EXCEPTION(db::Error, db::Connection(r.databasePath, QByteArray("wrong-key")));
    QVERIFY_THROWS_EXCEPTION(db::Error, db::Connection(r.databasePath, QByteArray()));

    // Two installations get different keys.
    QTemporaryDir other;
    QVERIFY(shop::createShop(other.filePath(QStringLiteral("shop")), other.filePath(QStringLiteral("shop.ini"))).ok);
    QVERIFY(storedKey(other.filePath(QStringLiteral("shop.ini"))) != key);
}

// Without --ini the key goes into DIR/shop.ini, where the programs started in DIR read it:
// rebuilding or deleting the programs' folder never separates the shop from its key.
void tst_Makedb::keyLivesInTheShopFolder()
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("shop"));
    const QString ini = QDir(dir).filePath(QStringLiteral("shop.ini"));
    const shop::CreateShopResult r = shop::createShop(dir);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.settingsPath, ini);
    struct stat st {
    };
    QCOMPARE(::stat(QFile::encodeName(ini).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    db::Connection c(r.databasePath, storedKey(ini).toUtf8());
    QVERIFY(shop::isShopDatabase(c));

    if (makedbProgram().isEmpty())
        QSKIP("SHOP_BINARY_DIR is not set");
    const QString second = tmp.filePath(QStringLiteral("second"));
    const Run run = runMakedb({second});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QString secondIni = QDir(second).filePath(QStringLiteral("shop.ini"));
    QVERIFY(run.out.contains(secondIni));
    QCOMPARE(::stat(QFile::encodeName(secondIni).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    QVERIFY(storedKey(secondIni) != storedKey(ini)); // each shop its own key
    db::Connection c2(QDir(second).filePath(QStringLiteral("data/data.mdb")), storedKey(secondIni).toUtf8());
    QVERIFY(shop::isShopDatabase(c2));
}

void tst_Makedb::reusesExistingKey()
{
    QTemporaryDir tmp;
    const QString ini = tmp.filePath(QStringLiteral("shop.ini"));
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("shop/DatabasePassword"), QString::fromLatin1(kKeptKey));
        s.setValue(QStringLiteral("shop/SupportAddress"), QStringLiteral("https://support.example"));
    }
    QFile::setPermissions(ini, QFile::permissions(ini) | QFileDevice::ReadOther | QFileDevice::ReadGroup);
    const shop::CreateShopResult r = shop::createShop(tmp.filePath(QStringLiteral("shop")), ini);
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(!r.newKey);
    QCOMPARE(storedKey(ini), QString::fromLatin1(kKeptKey));
    struct stat st {
    };
    QCOMPARE(::stat(QFile::encodeName(ini).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    QCOMPARE(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("shop/SupportAddress")).toString(),
             QStringLiteral("https://support.example"));
    db::Connection c(r.databasePath, QByteArray(kKeptKey));
    QVERIFY(shop::isShopDatabase(c));

    // A shop.ini that exists without a key gets one.
    QTemporaryDir second;
    const QString ini2 = second.filePath(QStringLiteral("shop.ini"));
    QSettings(ini2, QSettings::IniFormat)
        .setValue(QStringLiteral("shop/WebSiteAddress"), QStringLiteral("https://x.example"));
    const shop::CreateShopResult r2 = shop::createShop(second.filePath(QStringLiteral("shop")), ini2);
    QVERIFY2(r2.ok, qPrintable(r2.error));
    QVERIFY(r2.newKey);
    QCOMPARE(storedKey(ini2).size(), 64);
    QCOMPARE(QSettings(ini2, QSettings::IniFormat).value(QStringLiteral("shop/WebSiteAddress")).toString(),
             QStringLiteral("https://x.example"));
}

// shop.ini still holds the passphrase of a shop of the old format (not opened since the
// format changed): a new shop can neither share it nor replace it.
void tst_Makedb::refusesTheKeyOfAnOldShop()
{
    QTemporaryDir tmp;
    const QString ini = tmp.filePath(QStringLiteral("shop.ini"));
    QSettings(ini, QSettings::IniFormat)
        .setValue(QStringLiteral("shop/DatabasePassword"), QStringLiteral("f74bb4e35ca164febe1a285851e2f20f"));
    const shop::CreateShopResult r = shop::createShop(tmp.filePath(QStringLiteral("shop")), ini);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(QStringLiteral("旧格式")), qPrintable(r.error));
    QVERIFY(!QFile::exists(tmp.filePath(QStringLiteral("shop/data/data.mdb"))));
    QCOMPARE(storedKey(ini), QStringLiteral("f74bb4e35ca164febe1a285851e2f20f"));
}

void tst_Makedb::refusesToOverwrite()
{
    QTemporaryDir tmp;
    const QString ini = tmp.filePath(QStringLiteral("shop.ini"));
    const QString dir = tmp.filePath(QStringLiteral("shop"));
    const shop::CreateShopResult first = shop::createShop(dir, ini);
    QVERIFY(first.ok);
    const QString key = storedKey(ini);
    {
        db::Connection c(first.databasePath, key.toUtf8());
        db::exec(c, QStringLiteral("INSERT INTO spxx (id, spmc) VALUES ('1', 'kept')"));
    }
    const QByteArray before = fileHash(first.databasePath);

    const shop::CreateShopResult again = shop::createShop(dir, ini, 50);
    QVERIFY(!again.ok);
    QVERIFY(again.error.contains(first.databasePath));
    QCOMPARE(fileHash(first.databasePath), before);
    QCOMPARE(storedKey(ini), key);
    db::Connection c(first.databasePath, key.toUtf8());
    QCOMPARE(db::scalar(c, QStringLiteral("SELECT spmc FROM spxx")).toString(), QStringLiteral("kept"));
}

void tst_Makedb::unwritableSettingsCreateNothing()
{
    QTemporaryDir tmp;
    QFile blocker(tmp.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The settings file would lie under a regular file: it cannot be written.
    const shop::CreateShopResult r =
        shop::createShop(tmp.filePath(QStringLiteral("shop")), tmp.filePath(QStringLiteral("blocker/shop.ini")));
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("shop/data/data.mdb"))));
}

void tst_Makedb::program()
{
    if (makedbProgram().isEmpty())
        QSKIP("SHOP_BINARY_DIR is not set");
    QTemporaryDir tmp;
    const QString ini = tmp.filePath(QStringLiteral("shop.ini"));
    const QString dir = tmp.filePath(QStringLiteral("shop"));

    const Run first = runMakedb({QStringLiteral("--ini"), ini, dir});
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    const QString key = storedKey(ini);
    QCOMPARE(key.size(), 64);
    QVERIFY(!first.out.contains(key));
    QVERIFY(!first.err.contains(key));
    QVERIFY(first.out.contains(QStringLiteral("data.mdb")));
    {
        db::Connection c(QDir(dir).filePath(QStringLiteral("data/data.mdb")), key.toUtf8());
        QVERIFY(shop::isShopDatabase(c));
    }

    const QByteArray before = fileHash(QDir(dir).filePath(QStringLiteral("data/data.mdb")));
    const Run again = runMakedb({QStringLiteral("--ini"), ini, dir});
    QCOMPARE(again.exitCode, 1);
    QVERIFY(!again.err.trimmed().isEmpty());
    QVERIFY(!again.err.contains(key) && !again.out.contains(key));
    QCOMPARE(fileHash(QDir(dir).filePath(QStringLiteral("data/data.mdb"))), before);

    // A demo shop with the same settings file reuses its key.
    const QString demoDir = tmp.filePath(QStringLiteral("demo"));
    const Run demo = runMakedb({QStringLiteral("--demo"), QStringLiteral("60"), QStringLiteral("--ini"), ini, demoDir});
    QVERIFY2(demo.exitCode == 0, qPrintable(demo.err));
    QVERIFY(!demo.out.contains(key));
    db::Connection c(QDir(demoDir).filePath(QStringLiteral("data/data.mdb")), key.toUtf8());
    QCOMPARE(db::scalar(c, QStringLiteral("SELECT count(*) FROM spxx")).toInt(), 60);
}

void tst_Makedb::programRefusesBadArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no folder") << QStringList{};
    QTest::newRow("demo without count") << QStringList{QStringLiteral("--demo")};
    QTest::newRow("demo count not a number")
        << QStringList{QStringLiteral("--demo"), QStringLiteral("many"), QStringLiteral("DIR")};
    QTest::newRow("demo count zero") << QStringList{QStringLiteral("--demo"), QStringLiteral("0"),
                                                    QStringLiteral("DIR")};
    QTest::newRow("two folders") << QStringList{QStringLiteral("DIR"), QStringLiteral("DIR2")};
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--force"), QStringLiteral("DIR")};
    QTest::newRow("ini without path") << QStringList{QStringLiteral("DIR"), QStringLiteral("--ini")};
}

void tst_Makedb::programRefusesBadArguments()
{
    QFETCH(QStringList, args);
    if (makedbProgram().isEmpty())
        QSKIP("SHOP_BINARY_DIR is not set");
    QTemporaryDir tmp;
    QStringList full;
    for (const QString &a : args)
        full << (a.startsWith(QLatin1String("DIR")) ? tmp.filePath(a) : a);
    const Run r = runMakedb(full);
    QVERIFY(r.exitCode != 0);
    QVERIFY(r.err.contains(QStringLiteral("usage")));
    QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("DIR/data/data.mdb"))));
}

void tst_Makedb::demoShop_data()
{
    // Each query returns 1 when the demo shop is consistent in that respect.
    QTest::addColumn<QString>("sql");
    auto row = [](const char *name, const char *sql) { QTest::newRow(name) << QString::fromUtf8(sql); };
    row("goods count", "SELECT count(*) = 200 FROM spxx");
    row("codes all digits and unique",
        "SELECT count(DISTINCT id) = 200 AND min(id) = '10000001' AND sum(id GLOB '*[^0-9]*') = 0 FROM spxx");
    row("barcodes 13 digits and unique",
        "SELECT count(DISTINCT tm) = 200 AND sum(length(tm) = 13 AND NOT tm GLOB '*[^0-9]*') = 200 FROM spxx");
    row("names, short codes, units, prices",
        "SELECT count(*) = 0 FROM spxx WHERE ifnull(spmc, '') = '' OR ifnull(jm, '') = '' OR ifnull(dw, '') = '' "
        "OR NOT (jj > 0 AND sj > jj AND pf > 0)");
    row("short codes upper-case letters", "SELECT count(*) = 0 FROM spxx WHERE jm GLOB '*[^A-Z]*'");
    row("goods in leaf categories two levels below the root",
        "SELECT count(*) = 200 FROM spxx s JOIN lb c ON c.id = s.lbid JOIN lb p ON p.id = c.parentid "
        "JOIN lb r ON r.id = p.parentid WHERE r.parentid IS NULL");
    row("several categories used", "SELECT count(DISTINCT lbid) >= 5 FROM spxx");
    row("two warehouses with stock", "SELECT count(*) = 2 FROM ckxx WHERE id IN (SELECT ck FROM kc)");
    row("most goods stocked", "SELECT count(DISTINCT spid) >= 150 FROM kc");
    row("total stock is the sum of the warehouses",
        "SELECT count(*) = 0 FROM spxx WHERE abs(kc - (SELECT total(sl) FROM kc WHERE kc.spid = spxx.id)) > 1e-9");
    row("stock rows point to goods", "SELECT count(*) = 0 FROM kc WHERE spid NOT IN (SELECT id FROM spxx)");
    row("suppliers", "SELECT count(*) >= 4 FROM ghsxx");
    row("customers", "SELECT count(*) >= 4 FROM khxx");
    row("employees", "SELECT count(*) >= 3 FROM ygxx");
    row("members with known levels",
        "SELECT count(*) >= 5 AND sum(jb IN (SELECT jbid FROM hyjbxx)) = count(*) FROM hyxx");
    row("sales lines about a tenth of the goods", "SELECT count(*) = 20 FROM lsxssp");
    row("every line has its header", "SELECT count(*) = 0 FROM lsxssp WHERE xsid NOT IN (SELECT id FROM lsxsd)");
    row("every header has lines", "SELECT count(*) = 0 FROM lsxsd WHERE id NOT IN (SELECT xsid FROM lsxssp)");
    row("header totals are the sum of their lines", "SELECT count(*) = 0 FROM lsxsd WHERE abs(yfje - (SELECT "
                                                    "total(zje) FROM lsxssp WHERE xsid = lsxsd.id)) > 0.005 "
                                                    "OR yfje <> sfje");
    row("sold goods were in the sale's warehouse",
        "SELECT count(*) = 0 FROM lsxssp l JOIN lsxsd h ON h.id = l.xsid "
        "WHERE NOT EXISTS (SELECT 1 FROM kc WHERE kc.spid = l.spid AND kc.ck = h.ck)");
    row("sale dates within the past year", "SELECT min(xsrq) >= '2025-03-16' AND max(xsrq) <= '2026-03-15' FROM lsxsd");
    row("sale numbers have the retail shape",
        "SELECT count(*) = 0 FROM lsxsd WHERE id NOT GLOB 'LS[0-9][0-9][0-9][0-9][0-9][0-9]*'");
    row("statistics line per sales line",
        "SELECT (SELECT count(*) FROM tempxsph WHERE bz = 'xs') = (SELECT count(*) FROM lsxssp) "
        "AND (SELECT total(sl) FROM tempxsph) = (SELECT total(sl) FROM lsxssp) "
        "AND abs((SELECT total(zje) FROM tempxsph) - (SELECT total(zje) FROM lsxssp)) < 0.005");
    row("movement rows per sales line", "SELECT (SELECT count(*) FROM tempspbd) = (SELECT count(*) FROM lsxssp) "
                                        "AND (SELECT total(xs) FROM tempspbd) = (SELECT total(sl) FROM lsxssp) "
                                        "AND (SELECT total(cg) + total(ct) + total(xt) FROM tempspbd) = 0");
    row("day totals match the sales of the day",
        "SELECT count(*) = 0 FROM tempyyfx t WHERE abs(t.xsje - (SELECT total(yfje) FROM lsxsd WHERE xsrq = t.rq)) > "
        "0.005 "
        "OR t.xssl <> (SELECT total(l.sl) FROM lsxssp l JOIN lsxsd h ON h.id = l.xsid WHERE h.xsrq = t.rq)");
    row("a day row for every sales day",
        "SELECT (SELECT count(DISTINCT xsrq) FROM lsxsd) = (SELECT count(*) FROM tempyyfx)");
    row("month ledger matches the sales per warehouse",
        "SELECT count(*) = 0 FROM kcjs k WHERE k.xssl <> (SELECT total(l.sl) FROM lsxssp l JOIN lsxsd h ON h.id = "
        "l.xsid "
        "WHERE substr(h.xsrq, 1, 7) = k.rq AND h.ck = k.ck) "
        "OR abs(k.sl - (SELECT total(sl) FROM kc WHERE kc.ck = k.ck)) > 1e-9");
    row("ledger sales total", "SELECT (SELECT total(xssl) FROM kcjs) = (SELECT total(sl) FROM lsxssp)");
    row("quantity sold per stock row",
        "SELECT count(*) = 0 FROM kc WHERE xssl <> (SELECT total(l.sl) FROM lsxssp l JOIN lsxsd h ON h.id = l.xsid "
        "WHERE l.spid = kc.spid AND h.ck = kc.ck)");
    row("cash journal and cash account",
        "SELECT (SELECT count(*) FROM xjyh) = (SELECT count(*) FROM lsxsd) "
        "AND abs((SELECT total(je) FROM xjyh) - (SELECT total(sfje) FROM lsxsd)) < 0.005 "
        "AND abs((SELECT zje FROM yhzh WHERE id = 1) - (SELECT total(je) FROM xjyh)) < 0.005");
    row("sales counted per customer and employee", "SELECT (SELECT total(pl) FROM khxx) = (SELECT count(*) FROM lsxsd) "
                                                   "AND (SELECT total(xss) FROM ygxx) = (SELECT count(*) FROM lsxsd)");
    row("the rows a new database holds are kept",
        "SELECT (SELECT count(*) FROM czy) = 1 AND (SELECT khmc FROM khxx WHERE id = 11) = '普通客户' "
        "AND (SELECT count(*) FROM lb WHERE parentid IS NULL) = 1 AND (SELECT count(*) FROM ckxx WHERE mrck = 1) = 1");
}

void tst_Makedb::demoShop()
{
    QFETCH(QString, sql);
    testing::TestShop shop;
    shop::fillDemo(shop.db(), 200);
    QCOMPARE(shop.value(sql).toInt(), 1);
}

void tst_Makedb::demoShortCodes()
{
    testing::TestShop shop;
    shop::fillDemo(shop.db(), 120);
    const QVector<QVariantList> rows = shop.rows(QStringLiteral(
        "SELECT spmc, jm FROM spxx UNION ALL SELECT name, jm FROM lb UNION ALL SELECT ghsmc, jm FROM ghsxx "
        "UNION ALL SELECT khmc, jm FROM khxx UNION ALL SELECT ygmc, jm FROM ygxx UNION ALL SELECT ckmc, jm FROM ckxx"));
    QVERIFY(rows.size() > 120);
    for (const QVariantList &r : rows)
        QCOMPARE(r[1].toString(), GetPinyinInitials(r[0].toString()));
}

void tst_Makedb::demoThroughInstaller()
{
    QTemporaryDir tmp;
    const QString ini = tmp.filePath(QStringLiteral("shop.ini"));
    const shop::CreateShopResult r = shop::createShop(tmp.filePath(QStringLiteral("shop")), ini, 1000);
    QVERIFY2(r.ok, qPrintable(r.error));
    db::Connection c(r.databasePath, storedKey(ini).toUtf8());
    QCOMPARE(db::scalar(c, QStringLiteral("SELECT count(*) FROM spxx")).toInt(), 1000);
    QCOMPARE(db::scalar(c, QStringLiteral("SELECT count(*) FROM lsxssp")).toInt(), 100);
    // The same demo shop every time: two installations hold the same goods.
    QTemporaryDir other;
    QVERIFY(shop::createShop(other.filePath(QStringLiteral("shop")), ini, 1000).ok);
    db::Connection c2(other.filePath(QStringLiteral("shop/data/data.mdb")), storedKey(ini).toUtf8());
    const QString digest = QStringLiteral("SELECT group_concat(id || spmc || tm || sj, ',') FROM spxx");
    QCOMPARE(db::scalar(c2, digest).toString(), db::scalar(c, digest).toString());
}

QTEST_GUILESS_MAIN(tst_Makedb)
#include "tst_makedb.moc"
