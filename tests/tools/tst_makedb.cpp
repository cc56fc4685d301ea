// The installation step: a new shop database with its key in the settings file, and the
// demo shop.
#include "common/install.h"
#include "common/pinyin.h"
#include "common/schema.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/sys/settings.h"
#include "tests/support/testshop.h"
#include "tools/makedb/demo.h"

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

// Sixty-four lower-case hex digits, the shape createsShopWithNewKey demands of a generated key.
// reusesExistingKey puts it into the settings file beforehand and then opens the database with
// these same bytes.
const char kKeptKey[] = "42a7c0f5e9d3b1a8c6e4f2d0b9a7c5e3f1d9b7a5c3e1f0d8b6a4c2e0f9d7b5a3";

// Reads the key straight from the given settings file, independently of what createShop reports. A
// missing file or entry gives an empty string, so callers check the result's ok or the key's
// length as well.
QString storedKey(const QString &ini)
{
    return QSettings(ini, QSettings::IniFormat).value(QStringLiteral("shop/DatabasePassword")).toString();
}

// SHA-256 over the whole content, taken before and after a refused run to show that not one byte
// of the database changed. A file that cannot be opened gives an empty array, so it is called on
// databases made just before.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Path of the built makedb under the folder named by SHOP_BINARY_DIR, or an empty string when that
// variable is unset. Tests that start the program check for the empty string first and skip.
QString makedbProgram()
{
    const QString dir = qEnvironmentVariable("SHOP_BINARY_DIR");
    return dir.isEmpty() ? QString() : QDir(dir).filePath(QStringLiteral("bin/makedb"));
}

// What one run of the program left behind. The two streams stay apart because the tests expect the
// settings path on standard output, but progress, refusals and usage on standard error.
struct Run {
    // No process on this platform can exit with -1, since exit codes run from 0 to 255, so the
    // value stands apart from every real result.
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program to its end and collects its output. The arguments go over as a list with no
// shell between, so paths with spaces need no quoting. A crash is reported as -1.
Run runMakedb(const QStringList &args)
{
    QProcess p;
    p.start(makedbProgram(), args);
    // Two minutes instead of Qt's default thirty seconds, since a demo run has to write years of
    // documents.
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
}

} // namespace

// Covers the installation on two levels: most tests call the shop functions in this process, and
// those with a Run start the real program. Each installing test works in its own temporary folder,
// so their order does not matter; only the rows of demoShop share state, through m_demo.
class tst_Makedb : public QObject
{
    Q_OBJECT
    // The demo shop every demoShop row reads, made by the first row and closed with the test
    // case (a static one would outlive the settings and clock it restores at exit).
    std::unique_ptr<testing::TestShop> m_demo;

  private slots:
    // Qt Test calls this after the last test function. Resetting is harmless when demoShop was not
    // among the selected tests and the pointer is still null.
    void cleanupTestCase() { m_demo.reset(); }
    void createsShopWithNewKey();
    void keyLivesInTheShopFolder();
    void reusesExistingKey();
    void refusesToOverwrite();
    void refusesTheKeyOfAnOldShop();
    void unwritableSettingsCreateNothing();
    void program();
    // Qt Test pairs a slot ending in _data with the slot of the same name without it, and runs
    // that slot once per row. Renaming one without the other breaks the pair.
    void programRefusesBadArguments_data();
    void programRefusesBadArguments();
    void demoShop_data();
    void demoShop();
    void demoShortCodes();
    void demoThroughInstaller();
};

// Starts from an empty folder, so both the settings file and its key must come from createShop.
// The key is then proved by opening the database with it, not just by its looks.
void tst_Makedb::createsShopWithNewKey()
{
    QTemporaryDir tmp;
    const QString ini = tmp.filePath(QStringLiteral("shop.ini"));
    const shop::CreateShopResult r = shop::createShop(tmp.filePath(QStringLiteral("shop")), ini);
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(r.newKey);
    // The database lies at data/data.mdb under the shop folder; other tests here build this path
    // themselves and depend on it.
    QCOMPARE(r.databasePath, tmp.filePath(QStringLiteral("shop/data/data.mdb")));
    QCOMPARE(r.settingsPath, ini);
    QVERIFY(QFileInfo(r.databasePath).isFile());

    const QString key = storedKey(ini);
    // 64 hex digits of 4 bits each make 256 bits. The pattern is anchored at both ends, so a
    // longer or upper-case key fails too.
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(key).hasMatch(), qPrintable(key));
    struct stat st {
    };
    // stat() takes the name as bytes in the file system's encoding, hence encodeName. Zero means
    // the file was found and st filled.
    QCOMPARE(::stat(QFile::encodeName(ini).constData(), &st), 0);
    // The mask drops the file type bits: a regular file's 0100600 becomes 0600. The key opens the
    // whole shop, so no one but the owner may read the file.
    QCOMPARE(st.st_mode & 0777, mode_t(0600));

    // The key is handed over as its hex text, not decoded into 32 bytes; every opening in these
    // tests does the same.
    db::Connection c(r.databasePath, key.toUtf8());
    QVERIFY(shop::isShopDatabase(c));
    // A new shop is not blank: it already holds its first operator, while the goods table checked
    // next is empty.
    QCOMPARE(db::scalar(c, QStringLiteral("SELECT mc FROM czy WHERE id = '01'")).toString(),
             QStringLiteral("系统管理员"));
    QCOMPARE(db::scalar(c, QStringLiteral("SELECT count(*) FROM spxx")).toInt(), 0);
    // The constructor itself throws on a wrong key, before any query runs, and an empty key gets
    // no further than a wrong one.
    QVERIFY_THROWS_EXCEPTION(db::Error, db::Connection(r.databasePath, QByteArray("wrong-key")));
    QVERIFY_THROWS_EXCEPTION(db::Error, db::Connection(r.databasePath, QByteArray()));

    // Two installations get different keys.
    QTemporaryDir other;
    // Same folder and file names as the first shop, but under another temporary folder, so nothing
    // is there to be reused.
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
    // Called without a settings path, which leaves createShop to choose the place; the result must
    // report the file it chose.
    const shop::CreateShopResult r = shop::createShop(dir);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.settingsPath, ini);
    struct stat st {
    };
    QCOMPARE(::stat(QFile::encodeName(ini).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    db::Connection c(r.databasePath, storedKey(ini).toUtf8());
    QVERIFY(shop::isShopDatabase(c));

    // The skip stands after the in-process half, so that half is checked even where the program is
    // not built.
    if (makedbProgram().isEmpty())
        QSKIP("SHOP_BINARY_DIR is not set");
    const QString second = tmp.filePath(QStringLiteral("second"));
    // The folder is the only argument, so the program takes the same default as the one-argument
    // createShop above.
    const Run run = runMakedb({second});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QString secondIni = QDir(second).filePath(QStringLiteral("shop.ini"));
    // The program has to say where it put the key, as the caller named no settings file.
    QVERIFY(run.out.contains(secondIni));
    // Fills the same st again, so the mode checked next is that of the second shop's file.
    QCOMPARE(::stat(QFile::encodeName(secondIni).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    QVERIFY(storedKey(secondIni) != storedKey(ini)); // each shop its own key
    db::Connection c2(QDir(second).filePath(QStringLiteral("data/data.mdb")), storedKey(secondIni).toUtf8());
    QVERIFY(shop::isShopDatabase(c2));
}

// Two cases of a settings file that is there before the shop: one with a key, which must be kept,
// and one without, which must receive one. In both, entries that have nothing to do with the key
// must survive.
void tst_Makedb::reusesExistingKey()
{
    QTemporaryDir tmp;
    const QString ini = tmp.filePath(QStringLiteral("shop.ini"));
    {
        // The block ends the life of this QSettings, and its destructor writes the file. Without
        // that, the permissions set below might find no file yet.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("shop/DatabasePassword"), QString::fromLatin1(kKeptKey));
        // An unrelated entry that serves as a witness: it must read the same after createShop has
        // written to the file.
        s.setValue(QStringLiteral("shop/SupportAddress"), QStringLiteral("https://support.example"));
    }
    // Opens the file to group and others on purpose, for example 0600 becomes 0644. The later
    // check for 0600 then shows that createShop narrows an existing file as well as a new one.
    QFile::setPermissions(ini, QFile::permissions(ini) | QFileDevice::ReadOther | QFileDevice::ReadGroup);
    const shop::CreateShopResult r = shop::createShop(tmp.filePath(QStringLiteral("shop")), ini);
    QVERIFY2(r.ok, qPrintable(r.error));
    // newKey tells whether a key was generated in this call, so it is false when one was found.
    QVERIFY(!r.newKey);
    QCOMPARE(storedKey(ini), QString::fromLatin1(kKeptKey));
    struct stat st {
    };
    QCOMPARE(::stat(QFile::encodeName(ini).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    QCOMPARE(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("shop/SupportAddress")).toString(),
             QStringLiteral("https://support.example"));
    // Opening with the constant rather than with the stored text shows that the database was
    // really encrypted under the kept key.
    db::Connection c(r.databasePath, QByteArray(kKeptKey));
    QVERIFY(shop::isShopDatabase(c));

    // A shop.ini that exists without a key gets one.
    QTemporaryDir second;
    const QString ini2 = second.filePath(QStringLiteral("shop.ini"));
    // The temporary QSettings dies at the end of this statement and writes the file then, before
    // createShop reads it.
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
    // 32 characters, where a key made by createShop has 64. Like the other temporaries, this one
    // writes the file when the statement ends.
    QSettings(ini, QSettings::IniFormat)
        .setValue(QStringLiteral("shop/DatabasePassword"), QStringLiteral("f7cf500c0454245ca7503f1813407bb4"));
    const shop::CreateShopResult r = shop::createShop(tmp.filePath(QStringLiteral("shop")), ini);
    QVERIFY(!r.ok);
    // The message must name the old format (旧格式), which tells this refusal from a failure of
    // another kind, such as a folder that cannot be written.
    QVERIFY2(r.error.contains(QStringLiteral("旧格式")), qPrintable(r.error));
    // The refusal leaves no database behind, and the old passphrase checked next is untouched, so
    // the old shop can still be opened with it.
    QVERIFY(!QFile::exists(tmp.filePath(QStringLiteral("shop/data/data.mdb"))));
    QCOMPARE(storedKey(ini), QStringLiteral("f7cf500c0454245ca7503f1813407bb4"));
}

// Installs once, marks the database with a row of its own, then installs again into the same
// folder. Neither the database nor the key may change: a new key over the old database would lock
// the shop out of its data.
void tst_Makedb::refusesToOverwrite()
{
    QTemporaryDir tmp;
    const QString ini = tmp.filePath(QStringLiteral("shop.ini"));
    const QString dir = tmp.filePath(QStringLiteral("shop"));
    const shop::CreateShopResult first = shop::createShop(dir, ini);
    QVERIFY(first.ok);
    const QString key = storedKey(ini);
    {
        // The connection lives only inside this block, so it is closed and its row written before
        // the file is hashed.
        db::Connection c(first.databasePath, key.toUtf8());
        db::exec(c, QStringLiteral("INSERT INTO spxx (id, spmc) VALUES ('1', 'kept')"));
    }
    const QByteArray before = fileHash(first.databasePath);

    // The second attempt goes through createDemoShop, so the refusal is shown to cover the demo
    // too, which would otherwise add 50 goods to a shop in use.
    const shop::CreateShopResult again = shop::createDemoShop(dir, ini, 50);
    QVERIFY(!again.ok);
    // The message has to name the file in the way, so that the user can see which shop was found.
    QVERIFY(again.error.contains(first.databasePath));
    QCOMPARE(fileHash(first.databasePath), before);
    QCOMPARE(storedKey(ini), key);
    db::Connection c(first.databasePath, key.toUtf8());
    QCOMPARE(db::scalar(c, QStringLiteral("SELECT spmc FROM spxx")).toString(), QStringLiteral("kept"));
}

// Makes saving the key impossible and expects no database either. A database whose key was stored
// nowhere could never be opened again.
void tst_Makedb::unwritableSettingsCreateNothing()
{
    QTemporaryDir tmp;
    // A regular file where the settings path needs a folder. This fails for every user, while a
    // folder without write permission would not stop root.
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

// Three runs of the real program over one settings file: a new shop, a refused repeat, and a demo
// shop in a second folder. They build on each other, since the key of the first run must still
// open the shop of the third.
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
    // Output ends up in terminals and logs, so the key may appear on neither stream, not even in
    // the error of the refused run below.
    QVERIFY(!first.out.contains(key));
    QVERIFY(!first.err.contains(key));
    QVERIFY(first.out.contains(QStringLiteral("data.mdb")));
    {
        // Closed at the end of the block, before the file is hashed, so that this connection
        // cannot change the file between the two hashes.
        db::Connection c(QDir(dir).filePath(QStringLiteral("data/data.mdb")), key.toUtf8());
        QVERIFY(shop::isShopDatabase(c));
    }

    const QByteArray before = fileHash(QDir(dir).filePath(QStringLiteral("data/data.mdb")));
    const Run again = runMakedb({QStringLiteral("--ini"), ini, dir});
    // Exactly 1, not merely non-zero, so a crash, reported as -1, does not pass for a refusal.
    QCOMPARE(again.exitCode, 1);
    QVERIFY(!again.err.trimmed().isEmpty());
    QVERIFY(!again.err.contains(key) && !again.out.contains(key));
    QCOMPARE(fileHash(QDir(dir).filePath(QStringLiteral("data/data.mdb"))), before);

    // A demo shop of two years with the same settings file reuses its key and shows how far it is.
    const QString demoDir = tmp.filePath(QStringLiteral("demo"));
    // Sixty goods over two years, into a fresh folder but with the settings file of the first run.
    const Run demo = runMakedb({QStringLiteral("--demo"), QStringLiteral("60"), QStringLiteral("--years"),
                                QStringLiteral("2"), QStringLiteral("--ini"), ini, demoDir});
    QVERIFY2(demo.exitCode == 0, qPrintable(demo.err));
    QVERIFY(!demo.out.contains(key));
    // Progress goes to standard error, which keeps standard output for the result.
    QVERIFY2(demo.err.contains(QStringLiteral("100%")), qPrintable(demo.err));
    db::Connection c(QDir(demoDir).filePath(QStringLiteral("data/data.mdb")), key.toUtf8());
    QCOMPARE(db::scalar(c, QStringLiteral("SELECT count(*) FROM spxx")).toInt(), 60);
    // Days between the first and the last retail sale. Two years are about 730 days and one year
    // at most 366, so a bound of 600 shows that --years was obeyed and still allows quiet days at
    // either end.
    QVERIFY(db::scalar(c, QStringLiteral("SELECT julianday(max(xsrq)) - julianday(min(xsrq)) FROM lsxsd")).toInt() >
            600);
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
    // --years only has a meaning together with --demo, so alone it is refused rather than ignored.
    QTest::newRow("years without a demo")
        << QStringList{QStringLiteral("--years"), QStringLiteral("2"), QStringLiteral("DIR")};
    QTest::newRow("years zero") << QStringList{QStringLiteral("--demo"), QStringLiteral("10"),
                                               QStringLiteral("--years"), QStringLiteral("0"), QStringLiteral("DIR")};
    QTest::newRow("two folders") << QStringList{QStringLiteral("DIR"), QStringLiteral("DIR2")};
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--force"), QStringLiteral("DIR")};
    // The option comes last, so there is no argument left for it to take as its path.
    QTest::newRow("ini without path") << QStringList{QStringLiteral("DIR"), QStringLiteral("--ini")};
}

// Expects a non-zero exit, the usage text and no database, for every row alike.
void tst_Makedb::programRefusesBadArguments()
{
    QFETCH(QStringList, args);
    if (makedbProgram().isEmpty())
        QSKIP("SHOP_BINARY_DIR is not set");
    QTemporaryDir tmp;
    QStringList full;
    // Only arguments beginning with DIR become paths: DIR2 turns into DIR2 inside tmp, while
    // --demo or 10 pass unchanged. If a bad call were accepted after all, it would write inside
    // the temporary folder and not in the current one.
    for (const QString &a : args)
        full << (a.startsWith(QLatin1String("DIR")) ? tmp.filePath(a) : a);
    const Run r = runMakedb(full);
    QVERIFY(r.exitCode != 0);
    // The usage text shows that the arguments were refused, as opposed to a run that began and
    // failed on the way.
    QVERIFY(r.err.contains(QStringLiteral("usage")));
    QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("DIR/data/data.mdb"))));
}

// The demo shop of 200 goods over two years, made once for the rows below (each returns 1
// when the shop is consistent in that respect): the documents as their saves write them, and
// the stock, ledgers, totals and counters that follow from them.
void tst_Makedb::demoShop_data()
{
    // The only column is a query that yields a single 1 or 0. A condition over many rows is
    // therefore written as a count of offenders that must be 0.
    QTest::addColumn<QString>("sql");
    // The queries hold Chinese texts, so the literal is decoded explicitly as UTF-8.
    auto row = [](const char *name, const char *sql) { QTest::newRow(name) << QString::fromUtf8(sql); };
    // goods and partners
    row("goods count", "SELECT count(*) = 200 FROM spxx");
    // The sales lines digest: nothing packed, its triggers back (one per source's lines table and
    // event, and per document table and event).
    row("sales digest empty, its triggers kept",
        "SELECT (SELECT count(*) FROM sales_digest_blocks) = 0 AND count(*) = 3 * 5 + 3 * 4 FROM sqlite_master "
        "WHERE type = 'trigger' AND name LIKE 'sales!_digest!_%' ESCAPE '!'");
    // The GLOB pattern matches an id with at least one character that is no digit; it yields 1 or
    // 0 per row, so a sum of 0 means none has any. The smallest id is the goods item that the busy
    // ledger row below follows.
    row("codes all digits and unique",
        "SELECT count(DISTINCT id) = 200 AND min(id) = '10000001' AND sum(id GLOB '*[^0-9]*') = 0 FROM spxx");
    row("barcodes 13 digits and unique",
        "SELECT count(DISTINCT tm) = 200 AND sum(length(tm) = 13 AND NOT tm GLOB '*[^0-9]*') = 200 FROM spxx");
    // ifnull turns a missing text into an empty one, so both count as offenders with a single
    // comparison.
    row("names, short codes, units, prices",
        "SELECT count(*) = 0 FROM spxx WHERE ifnull(spmc, '') = '' OR ifnull(jm, '') = '' OR ifnull(dw, '') = '' "
        "OR NOT (jj > 0 AND sj > jj AND pf > 0)");
    // GLOB tells upper from lower case, unlike LIKE, so a lower-case letter is an offender here.
    row("short codes upper-case letters", "SELECT count(*) = 0 FROM spxx WHERE jm GLOB '*[^A-Z]*'");
    // Climbs from the goods' category c to its parent p and to p's parent r, which must be a root.
    // A goods item hung higher up loses its row in the joins or fails the root test, and the count
    // drops below 200.
    row("goods in leaf categories two levels below the root",
        "SELECT count(*) = 200 FROM spxx s JOIN lb c ON c.id = s.lbid JOIN lb p ON p.id = c.parentid "
        "JOIN lb r ON r.id = p.parentid WHERE r.parentid IS NULL");
    row("several categories used", "SELECT count(DISTINCT lbid) >= 5 FROM spxx");
    // For a null zhghs, NOT IN yields null and the row is not counted; those goods are the subject
    // of the next row. The general supplier is left out of the list, so naming it is an offence.
    row("every supplier a goods item names exists",
        "SELECT count(*) = 0 FROM spxx WHERE zhghs NOT IN (SELECT id FROM ghsxx WHERE ghsmc <> '普通供货商')");
    row("a few goods without a supplier", "SELECT count(*) BETWEEN 1 AND 10 FROM spxx WHERE zhghs IS NULL");
    // Builds a search for each goods item from its own barcode and name, both in quotes so that
    // they are searched as phrases, and expects it to find that item. The second half counts the
    // triggers that carry later changes into the index.
    row("every goods item in the index of the goods texts, which new goods reach too",
        "SELECT (SELECT count(*) FROM spxx s WHERE s.rowid IN (SELECT rowid FROM spxx_text "
        "WHERE spxx_text MATCH '\"' || s.tm || '\" AND \"' || s.spmc || '\"')) = 200 "
        "AND (SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'spxx_text%') = 3");
    // The braces limit the search to the spmc column, so a match in another column does not count.
    row("every goods item in the index of short runs, by the first two characters of its name",
        "SELECT (SELECT count(*) FROM spxx s WHERE s.rowid IN (SELECT rowid FROM spxx_runs "
        "WHERE spxx_runs MATCH '{spmc} : \"' || substr(s.spmc, 1, 2) || '\"')) = 200 "
        "AND (SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'spxx_runs%') = 3");
    row("suppliers", "SELECT count(*) >= 4 FROM ghsxx");
    row("customers", "SELECT count(*) >= 4 FROM khxx");
    row("employees", "SELECT count(*) >= 3 FROM ygxx");
    row("cashiers of the till", "SELECT count(*) = 2 FROM czy WHERE pos = 1");
    // A member with an unknown or null level adds nothing to the sum, which then falls short of
    // the count.
    row("members with known levels",
        "SELECT count(*) >= 20 AND sum(jb IN (SELECT jbid FROM hyjbxx)) = count(*) FROM hyxx");
    // The rows below rely on these: customer 11 is the one on every till bill. The fill must add
    // to them and not bring a second root category or default warehouse.
    row("the rows a new database holds are kept",
        "SELECT (SELECT mc FROM czy WHERE id = '01') = '系统管理员' AND (SELECT khmc FROM khxx WHERE id = 11) = "
        "'普通客户' "
        "AND (SELECT count(*) FROM lb WHERE parentid IS NULL) = 1 AND (SELECT count(*) FROM ckxx WHERE mrck = 1) = 1");
    // documents
    row("sale lines at the busy shop's rate",
        "SELECT count(*) BETWEEN 0.8 * 730 * 200 / 55.0 AND 1.25 * 730 * 200 / 55.0 FROM "
        "(SELECT xsid FROM lsxssp WHERE xsid NOT IN (SELECT id FROM lsxsd WHERE bid LIKE 'JH%') "
        "UNION ALL SELECT xsid FROM pfxssp)");
    // Sales of goods out on loan carry a bid starting with JH and are left out. ifnull is needed
    // because NOT LIKE on a null bid yields null, which would drop the ordinary sales.
    row("most sales at the till",
        "SELECT (SELECT count(*) FROM posxsd) > 3 * (SELECT count(*) FROM lsxsd WHERE id LIKE 'LS%' "
        "AND ifnull(bid, '') NOT LIKE 'JH%') "
        "AND (SELECT count(*) FROM lsxsd WHERE id LIKE 'LS%') > 0");
    // Checks header and lines in both directions, so neither a line without a header nor a header
    // without lines passes. Payment may be partial, but must lie above zero and not above the
    // amount due. Half a cent, 0.005, absorbs the rounding of binary sums.
    row("wholesale sales to trade customers at the wholesale price",
        "SELECT (SELECT count(*) FROM pfxsd) > 0 "
        "AND (SELECT count(*) FROM pfxsd WHERE kh = 11 OR kh NOT IN (SELECT id FROM khxx)) = 0 "
        "AND (SELECT count(*) FROM pfxssp l JOIN spxx s ON s.id = l.spid WHERE l.dj <> s.pf OR l.dzl <> 1 "
        "OR abs(l.zje - l.dj * l.sl) > 0.005) = 0 "
        "AND (SELECT count(*) FROM pfxssp WHERE xsid NOT IN (SELECT id FROM pfxsd)) = 0 "
        "AND (SELECT count(*) FROM pfxsd WHERE id NOT IN (SELECT xsid FROM pfxssp)) = 0 "
        "AND (SELECT count(*) FROM pfxsd h WHERE abs(h.yfje - (SELECT total(zje) FROM pfxssp WHERE xsid = h.id)) "
        "> 0.005 OR h.sfje > h.yfje + 0.005 OR h.sfje <= 0) = 0");
    // Two cashiers, one entry in and one out each, over 730 days: 2 * 2 * 730 = 2920 rows. The
    // float put in is 500 each time, and the amount taken out only has to be positive.
    row("till cash in before opening and cash out after closing per cashier",
        "SELECT (SELECT count(*) FROM crk) = 2 * 2 * 730 AND (SELECT count(DISTINCT rq) FROM crk) = 730 "
        "AND (SELECT count(*) FROM crk WHERE NOT ((cr = 'r' AND id GLOB 'RK[0-9]*' AND je = 500) "
        "OR (cr = 'c' AND id GLOB 'CK[0-9]*' AND je > 0))) = 0 "
        "AND (SELECT count(*) FROM crk WHERE syy NOT IN (SELECT mc FROM czy WHERE pos = 1) OR czy IS NOT NULL) = 0 "
        "AND (SELECT count(DISTINCT id) FROM crk) = (SELECT count(*) FROM crk)");
    // In GLOB a bracket stands for one character and the star for any rest, so most patterns fix
    // just the prefix and the first digit. The one for receipts has no star and so fixes the whole
    // length.
    row("document numbers have their windows' shapes",
        "SELECT (SELECT count(*) FROM lsxsd WHERE id NOT GLOB 'LS[0-9]*' AND id NOT GLOB 'XS[0-9]*') = 0 "
        "AND (SELECT count(*) FROM jhd WHERE id NOT GLOB "
        "'CJ20[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]') = 0 "
        "AND (SELECT count(*) FROM ghsfk WHERE id NOT GLOB 'GF[0-9]*') = 0 "
        "AND (SELECT count(*) FROM pfxsd WHERE id NOT GLOB 'PF[0-9]*') = 0 "
        "AND (SELECT count(*) FROM posthd WHERE id NOT GLOB 'XT[0-9]*') = 0");
    // Dates are text with the year first, so comparing them as text orders them by time. The span
    // of both ends included is 730 days, the number used in the counts above.
    row("dates within the two years", "SELECT min(xsrq) >= '2024-03-16' AND max(xsrq) <= '2026-03-15' FROM lsxsd");
    row("every line has its header", "SELECT count(*) = 0 FROM lsxssp WHERE xsid NOT IN (SELECT id FROM lsxsd)");
    // The counterpart of the row before: together they tie headers and lines to each other.
    row("every header has lines", "SELECT count(*) = 0 FROM lsxsd WHERE id NOT IN (SELECT xsid FROM lsxssp)");
    // total() gives 0 for a header without lines, where sum() would give null and the comparison
    // would pass over it. Retail sales here are paid in full, so yfje and sfje must be equal.
    row("header totals are the sum of their lines",
        "SELECT count(*) = 0 FROM lsxsd WHERE abs(yfje - (SELECT total(zhje) FROM lsxssp WHERE xsid = lsxsd.id)) > "
        "0.005 OR yfje <> sfje");
    // A till bill is kept twice, under the same number. The till's copy may show more paid than
    // due, as with 30 handed over for 24.5, but never less.
    row("every till bill is a retail sale with the same lines",
        "SELECT (SELECT count(*) FROM posxsd WHERE id NOT IN (SELECT id FROM lsxsd WHERE kh = 11)) = 0 "
        "AND (SELECT count(*) FROM posxssp) = (SELECT count(*) FROM lsxssp WHERE xsid LIKE 'XS%') "
        "AND abs((SELECT total(zhje) FROM posxssp) - (SELECT total(zhje) FROM lsxssp WHERE xsid LIKE 'XS%')) < 0.005 "
        "AND (SELECT count(*) FROM posxsd p WHERE abs(p.yfje - (SELECT total(zhje) FROM posxssp WHERE xsid = p.id)) "
        "> 0.005 OR p.sfje < p.yfje) = 0");
    // The discount of each line must be that of the member's level, reached from the bill through
    // hyxx to hyjbxx. Bills without a member must carry a factor of exactly 1.
    row("member bills at the member's discount",
        "SELECT (SELECT count(*) FROM hyxsd) = (SELECT count(*) FROM posxsd WHERE hy IS NOT NULL) "
        "AND (SELECT count(*) FROM hyxsd) > 0 "
        "AND (SELECT count(*) FROM hyxssp) = (SELECT count(*) FROM posxssp WHERE xsid IN (SELECT id FROM hyxsd)) "
        "AND (SELECT count(*) FROM posxssp s JOIN posxsd p ON p.id = s.xsid JOIN hyxx m ON m.id = p.hy "
        "JOIN hyjbxx j ON j.jbid = m.jb WHERE s.dzl <> j.zkl) = 0 "
        "AND (SELECT count(*) FROM posxssp s JOIN posxsd p ON p.id = s.xsid WHERE p.hy IS NULL AND s.dzl <> 1) = 0");
    // The second query is joined by OR inside the WHERE of the first: a single wholesale offender
    // makes its count non-zero, which is true for every retail line, so the outer count cannot be
    // 0.
    row("sold goods were in the sale's warehouse",
        "SELECT count(*) = 0 FROM lsxssp l JOIN lsxsd h ON h.id = l.xsid "
        "WHERE NOT EXISTS (SELECT 1 FROM kc WHERE kc.spid = l.spid AND kc.ck = h.ck) "
        "OR (SELECT count(*) FROM pfxssp l JOIN pfxsd h ON h.id = l.xsid "
        "WHERE NOT EXISTS (SELECT 1 FROM kc WHERE kc.spid = l.spid AND kc.ck = h.ck))");
    row("till sales from the till's warehouse",
        "SELECT count(*) = 0 FROM lsxsd WHERE id LIKE 'XS%' AND ck <> (SELECT id FROM ckxx WHERE posck = 1)");
    // 200 goods received once each would give 200 lines, so more than 200 means that some came in
    // again.
    row("receipts bring in the opening stock and restock",
        "SELECT (SELECT count(DISTINCT jhrq) FROM jhd) > 10 AND (SELECT count(*) FROM jhsp) > 200 "
        "AND (SELECT count(*) FROM jhd h WHERE abs(h.yfje - (SELECT total(zje) FROM jhsp WHERE jhid = h.id)) > 0.005) "
        "= 0");
    // Only receipts from 2026-03-01 on may still be unpaid; older ones must be settled or
    // discounted. Payments stand as negative amounts in the cash journal, so the suppliers'
    // balances and the journal's voucher rows must cancel out.
    row("debts of receipts on credit paid by vouchers",
        "SELECT (SELECT count(*) FROM ghsfk) > 0 "
        "AND (SELECT count(*) FROM jhd WHERE sfje > yfje + 0.005) = 0 "
        "AND (SELECT count(*) FROM jhd WHERE sfje < yfje - 0.005 AND ifnull(yhje, 0) = 0 AND jhrq < '2026-03-01') = 0 "
        "AND (SELECT count(*) FROM ghsfk f WHERE f.fkje = 0 AND f.bz NOT LIKE '为采购单%') = 0 "
        "AND (SELECT count(*) FROM ghsfk f WHERE f.fkje <> 0 AND f.bz <> '预付货款') = 0 "
        "AND abs((SELECT total(lwje) FROM ghsxx) + (SELECT total(je) FROM xjyh WHERE dlx = '付款单付款')) < 0.005");
    // Where a discount was given, amount due equals paid plus discount: 100 due may be 95 paid and
    // 5 let off. The discount must also be present and not negative on every receipt, so 0 is
    // stored for none.
    row("discounted receipts owe nothing",
        "SELECT (SELECT count(*) FROM jhd WHERE yhje > 0) > 0 "
        "AND (SELECT count(*) FROM jhd WHERE yhje > 0 AND abs(yfje - sfje - yhje) > 0.005) = 0 "
        "AND (SELECT count(*) FROM jhd WHERE yhje IS NULL OR yhje < 0) = 0");
    // Returns must be between 2 and 10 per hundred receipts. Their headers are negative and their
    // lines positive, hence the plus in the total. A whole return is compared with its receipt by
    // joining the lines, sorted by goods, into one text; IS NOT also treats a missing text as a
    // difference.
    row("purchase returns, whole and in part, as their saves write them",
        "SELECT (SELECT count(*) FROM thd WHERE bid IS NOT NULL) > 0 AND (SELECT count(*) FROM thd WHERE bid IS NULL) "
        "> 0 "
        "AND (SELECT count(*) FROM thd) * 10 BETWEEN (SELECT count(*) FROM jhd) * 0.2 AND (SELECT count(*) FROM jhd) "
        "AND (SELECT count(*) FROM thd WHERE id NOT GLOB 'CT[0-9]*' OR thrq < '2024-03-16' OR thrq > '2026-03-15') = 0 "
        "AND (SELECT count(*) FROM thd h WHERE abs(h.yfje + (SELECT total(zje) FROM thsp WHERE thid = h.id)) > 0.005 "
        "OR h.sfje <> h.yfje OR NOT EXISTS (SELECT 1 FROM thsp WHERE thid = h.id)) = 0 "
        "AND (SELECT count(*) FROM thsp t WHERE t.thid NOT IN (SELECT id FROM thd) OR t.sl <= 0 "
        "OR abs(t.zje - t.dj * t.sl) > 0.005) = 0 "
        // a whole return holds its receipt's lines as they were saved
        "AND (SELECT count(*) FROM thd h JOIN jhd r ON r.id = h.bid WHERE h.ck <> r.ck OR h.ghs <> r.ghs "
        "OR (SELECT group_concat(spid || ':' || sl || ':' || zje) FROM (SELECT * FROM thsp WHERE thid = h.id ORDER BY "
        "spid)) "
        "IS NOT (SELECT group_concat(spid || ':' || sl || ':' || zje) FROM (SELECT * FROM jhsp WHERE jhid = r.id ORDER "
        "BY "
        "spid))) = 0 "
        "AND (SELECT count(*) FROM thd WHERE bid IS NOT NULL AND bid NOT IN (SELECT id FROM jhd)) = 0 "
        "AND (SELECT count(*) FROM xjyh j JOIN thd h ON h.id = j.did WHERE j.dlx <> '采购退货' OR j.je <> -h.sfje) = 0 "
        "AND (SELECT count(*) FROM xjyh WHERE dlx = '采购退货') = (SELECT count(*) FROM thd)");
    // No line may return more than was sold on it. As with purchase returns, the header is
    // negative and the lines are positive, so their sum must be 0.
    row("till returns of bills sold",
        "SELECT (SELECT count(*) FROM posthd) > 0 "
        "AND (SELECT count(*) FROM posthsp r WHERE r.sl > r.xssl OR r.sl <= 0) = 0 "
        "AND (SELECT count(*) FROM posthd h WHERE abs(h.yfje + (SELECT total(zhje) FROM posthsp WHERE xsid = h.id)) "
        "> 0.005) = 0");
    // stock
    row("stock follows the documents",
        "SELECT count(*) = 0 FROM kc WHERE abs(sl - ("
        "(SELECT total(p.sl) FROM jhsp p JOIN jhd h ON h.id = p.jhid WHERE p.spid = kc.spid AND h.ck = kc.ck) "
        "- (SELECT total(l.sl) FROM lsxssp l JOIN lsxsd h ON h.id = l.xsid WHERE l.spid = kc.spid AND h.ck = kc.ck) "
        "- (SELECT total(l.sl) FROM pfxssp l JOIN pfxsd h ON h.id = l.xsid WHERE l.spid = kc.spid AND h.ck = kc.ck) "
        "+ (SELECT total(r.sl) FROM posthsp r WHERE r.spid = kc.spid AND kc.ck = (SELECT id FROM ckxx WHERE posck = "
        "1)) "
        "+ (SELECT total(l.sl) FROM xsthsp l JOIN xsthd h ON h.id = l.xsid WHERE l.spid = kc.spid AND h.ck = kc.ck) "
        "- (SELECT total(t.sl) FROM thsp t JOIN thd h ON h.id = t.thid WHERE t.spid = kc.spid AND h.ck = kc.ck) "
        "- (SELECT total(j.sl) FROM jhgl j WHERE j.jh = 'j' AND j.spid = kc.spid AND j.ckid = kc.ck) "
        "+ (SELECT total(d.sl) FROM dbsp d JOIN kcdbd h ON h.id = d.dbid WHERE d.spid = kc.spid AND h.drck = kc.ck) "
        "- (SELECT total(d.sl) FROM dbsp d JOIN kcdbd h ON h.id = d.dbid WHERE d.spid = kc.spid AND h.dcck = kc.ck) "
        "- (SELECT total(h.sl) FROM cfd h WHERE h.spid = kc.spid AND h.ck = kc.ck) "
        "+ (SELECT total(l.sl) FROM cfsp l JOIN cfd h ON h.id = l.cfid WHERE l.spid = kc.spid AND h.ck = kc.ck) "
        "+ (SELECT total(h.sl) FROM kbd h WHERE h.spid = kc.spid AND h.ck = kc.ck) "
        "- (SELECT total(l.sl) FROM kbsp l JOIN kbd h ON h.id = l.kbid WHERE l.spid = kc.spid AND h.ck = kc.ck) "
        "- (SELECT total(b.sl) FROM bssp b JOIN bsd h ON h.id = b.bsid WHERE b.spid = kc.spid AND h.ck = kc.ck) "
        "+ (SELECT total(b.sl) FROM bysp b JOIN byd h ON h.id = b.byid WHERE b.spid = kc.spid AND h.ck = kc.ck))) "
        "> 1e-9");
    row("no stock below zero", "SELECT count(*) = 0 FROM kc WHERE sl < 0");
    // In the outer query kc is the column of the goods row; inside the subquery it is the table of
    // stock per warehouse.
    row("total stock is the sum of the warehouses",
        "SELECT count(*) = 0 FROM spxx WHERE abs(kc - (SELECT total(sl) FROM kc WHERE kc.spid = spxx.id)) > 1e-9");
    // Till returns lower the quantity sold, and since they record no warehouse they count for the
    // till's own. Customer returns from xsthsp are not part of this sum and leave xssl as it was.
    row("quantity sold per stock row",
        "SELECT count(*) = 0 FROM kc WHERE abs(xssl - ((SELECT total(l.sl) FROM lsxssp l JOIN lsxsd h ON h.id = l.xsid "
        "WHERE l.spid = kc.spid AND h.ck = kc.ck) + (SELECT total(l.sl) FROM pfxssp l JOIN pfxsd h ON h.id = l.xsid "
        "WHERE l.spid = kc.spid AND h.ck = kc.ck) - (SELECT total(r.sl) FROM posthsp r WHERE r.spid = kc.spid "
        "AND kc.ck = (SELECT id FROM ckxx WHERE posck = 1)))) > 1e-9");
    row("cost price of the stock rows",
        "SELECT count(*) = 0 FROM kc JOIN spxx ON spxx.id = kc.spid WHERE kc.cbj <> spxx.jj");
    // xspl counts till lines alone, not all sales, and cgpl counts receipt lines. Only the totals
    // over all goods are compared.
    row("goods counters", "SELECT (SELECT total(xspl) FROM spxx) = (SELECT count(*) FROM posxssp) "
                          "AND (SELECT total(cgpl) FROM spxx) = (SELECT count(*) FROM jhsp)");
    // statistics
    row("statistics line per document line",
        "SELECT (SELECT count(*) FROM tempxsph WHERE bz = 'xs') = (SELECT count(*) FROM lsxssp) "
        "+ (SELECT count(*) FROM pfxssp) "
        "AND (SELECT total(sl) FROM tempxsph WHERE bz = 'xs') = (SELECT total(sl) FROM lsxssp) "
        "+ (SELECT total(sl) FROM pfxssp) "
        "AND abs((SELECT total(zje) FROM tempxsph WHERE bz = 'xs') - (SELECT total(zhje) FROM lsxssp) "
        "- (SELECT total(zje) FROM pfxssp)) < 0.005 "
        "AND (SELECT count(*) FROM tempxsph WHERE bz = 'cj') = (SELECT count(*) FROM jhsp) "
        "AND abs((SELECT total(zje) FROM tempxsph WHERE bz = 'cj') - (SELECT total(zje) FROM jhsp)) < 0.005 "
        "AND (SELECT count(*) FROM tempxsph WHERE bz = 'xt' AND sl < 0) = (SELECT count(*) FROM posthsp) "
        "AND (SELECT count(*) FROM tempxsph WHERE bz = 'xt' AND sl > 0) = (SELECT count(*) FROM xsthsp) "
        "AND abs((SELECT total(zje) FROM tempxsph WHERE bz = 'xt' AND sl > 0) - (SELECT total(zje) FROM xsthsp)) < "
        "0.005 "
        "AND (SELECT count(*) FROM tempxsph WHERE bz = 'ct' AND sl < 0 AND zje < 0 AND ys IS NULL) = "
        "(SELECT count(*) FROM thsp) "
        "AND abs((SELECT total(zje) FROM tempxsph WHERE bz = 'ct') + (SELECT total(zje) FROM thsp)) < 0.005");
    // Each document line leaves one movement row. A purchase return is booked as a negative
    // purchase in cg, so ct stays 0 throughout; sales returns have their own column and do not
    // lower xs.
    row("movement rows per document line",
        "SELECT (SELECT count(*) FROM tempspbd) = (SELECT count(*) FROM lsxssp) + (SELECT count(*) FROM pfxssp) "
        "+ (SELECT count(*) FROM jhsp) + (SELECT count(*) FROM posthsp) + (SELECT count(*) FROM thsp) "
        "+ (SELECT count(*) FROM xsthsp) "
        "AND (SELECT total(xs) FROM tempspbd) = (SELECT total(sl) FROM lsxssp) + (SELECT total(sl) FROM pfxssp) "
        "AND (SELECT total(cg) FROM tempspbd) = (SELECT total(sl) FROM jhsp) - (SELECT total(sl) FROM thsp) "
        "AND (SELECT total(xt) FROM tempspbd) = (SELECT total(sl) FROM posthsp) + (SELECT total(sl) FROM xsthsp) "
        "AND (SELECT total(ct) FROM tempspbd) = 0");
    // Return headers hold negative amounts, so they enter the money sum like sales: 100 sold and
    // -10 returned give 90. Return lines hold positive quantities and must be taken off instead.
    // Till returns keep a time with their date, hence the first ten characters.
    row("day totals follow the documents of the day",
        "SELECT count(*) = 0 FROM tempyyfx t WHERE "
        "abs(t.xsje - (SELECT total(yfje) FROM lsxsd WHERE xsrq = t.rq) - (SELECT total(yfje) FROM pfxsd "
        "WHERE xsrq = t.rq) - (SELECT total(yfje) FROM posthd WHERE substr(xsrq, 1, 10) = t.rq) "
        "- (SELECT total(yfje) FROM xsthd WHERE xsrq = t.rq)) > 0.005 "
        "OR abs(t.xssl - (SELECT total(l.sl) FROM lsxssp l JOIN lsxsd h ON h.id = l.xsid WHERE h.xsrq = t.rq) "
        "- (SELECT total(l.sl) FROM pfxssp l JOIN pfxsd h ON h.id = l.xsid WHERE h.xsrq = t.rq) "
        "+ (SELECT total(r.sl) FROM posthsp r JOIN posthd h ON h.id = r.xsid WHERE substr(h.xsrq, 1, 10) = t.rq) "
        "+ (SELECT total(l.sl) FROM xsthsp l JOIN xsthd h ON h.id = l.xsid WHERE h.xsrq = t.rq)) > 1e-9 "
        "OR abs(t.cgje - (SELECT total(yfje) FROM jhd WHERE jhrq = t.rq) - (SELECT total(yfje) FROM thd "
        "WHERE thrq = t.rq)) > 0.005 "
        "OR t.cgsl <> (SELECT total(p.sl) FROM jhsp p JOIN jhd h ON h.id = p.jhid WHERE h.jhrq = t.rq) "
        "- (SELECT total(r.sl) FROM thsp r JOIN thd h ON h.id = r.thid WHERE h.thrq = t.rq)");
    // UNION drops repeats, so a day with five documents counts once.
    row("a day row for every day with a document",
        "SELECT (SELECT count(*) FROM (SELECT xsrq FROM lsxsd UNION SELECT xsrq FROM pfxsd UNION SELECT jhrq FROM jhd "
        "UNION SELECT thrq FROM thd UNION SELECT xsrq FROM xsthd)) = (SELECT count(*) FROM tempyyfx)");
    // The same rules as for the day totals, but by month and warehouse: the first seven characters
    // of a date are its year and month. Till returns are charged to the till's warehouse.
    row("month ledger follows the documents per warehouse",
        "SELECT count(*) = 0 FROM kcjs k WHERE "
        "abs(k.xssl - (SELECT total(l.sl) FROM lsxssp l JOIN lsxsd h ON h.id = l.xsid "
        "WHERE substr(h.xsrq, 1, 7) = k.rq AND h.ck = k.ck) - (SELECT total(l.sl) FROM pfxssp l JOIN pfxsd h "
        "ON h.id = l.xsid WHERE substr(h.xsrq, 1, 7) = k.rq AND h.ck = k.ck) "
        "+ (SELECT total(r.sl) FROM posthsp r JOIN posthd h ON "
        "h.id = r.xsid WHERE substr(h.xsrq, 1, 7) = k.rq AND k.ck = (SELECT id FROM ckxx WHERE posck = 1)) "
        "+ (SELECT total(l.sl) FROM xsthsp l JOIN xsthd h ON h.id = l.xsid "
        "WHERE substr(h.xsrq, 1, 7) = k.rq AND h.ck = k.ck)) > 1e-9 "
        "OR abs(k.cgje - (SELECT total(yfje) FROM jhd WHERE substr(jhrq, 1, 7) = k.rq AND ck = k.ck) "
        "- (SELECT total(yfje) FROM thd WHERE substr(thrq, 1, 7) = k.rq AND ck = k.ck)) > 0.005 "
        "OR k.sl < 0");
    // The total is kept in two parts, sl and slwc, and likewise zje and zjewc; it is their sum
    // that must agree with the stock rows, not either part alone.
    row("warehouse totals kept as the stock rows were written",
        "SELECT (SELECT count(*) FROM kchz) = (SELECT count(DISTINCT ck) FROM kc) "
        "AND (SELECT count(*) FROM kchz h WHERE abs(h.sl + h.slwc - (SELECT total(sl) FROM kc WHERE kc.ck = h.ck)) > "
        "1e-9 "
        "OR abs(h.zje + h.zjewc - (SELECT total(sl * cbj) FROM kc WHERE kc.ck = h.ck)) > 0.005) = 0");
    // The latest month is looked up per warehouse, as the two need not end in the same one. zje
    // must already be rounded to the cent, so the tolerance is 0.01 here and not 0.005.
    row("the latest ledger row of each warehouse holds its stock",
        "SELECT count(*) = 2 FROM kcjs k WHERE k.rq = (SELECT max(rq) FROM kcjs WHERE ck = k.ck) "
        "AND abs(k.sl - (SELECT total(sl) FROM kc WHERE kc.ck = k.ck)) < 1e-9 "
        "AND abs(k.zje - (SELECT total(sl * cbj) FROM kc WHERE kc.ck = k.ck)) < 0.01 AND k.zje = round(k.zje, 2)");
    // money
    row("cash journal row per document, cash account its sum",
        "SELECT (SELECT count(*) FROM xjyh WHERE zhid = 1) = (SELECT count(*) FROM lsxsd) + (SELECT count(*) FROM "
        "pfxsd) "
        "+ (SELECT count(*) FROM jhd) + (SELECT count(*) FROM ghsfk) + (SELECT count(*) FROM posthd) "
        "+ (SELECT count(*) FROM thd) "
        "+ (SELECT count(*) FROM xsthsp) + (SELECT count(*) FROM xsthd WHERE yfje <> sfje) "
        "+ (SELECT count(*) FROM khfk) "
        "AND abs((SELECT total(je) FROM xjyh WHERE dlx = '顾客退货') - (SELECT total(sfje) FROM xsthd)) < 0.005 "
        "AND abs((SELECT total(je) FROM xjyh WHERE dlx = '收款单收款') - (SELECT total(fkje) FROM khfk)) < 0.005 "
        "AND abs((SELECT total(je) FROM xjyh WHERE dlx IN ('商品销售', '前台销售')) - (SELECT total(sfje) FROM lsxsd) "
        "- (SELECT total(sfje) FROM pfxsd)) < 0.005 "
        "AND abs((SELECT total(je) FROM xjyh WHERE dlx IN ('采购进货', '付款单付款')) + (SELECT total(sfje) FROM jhd) "
        "+ (SELECT total(fkje) FROM ghsfk)) < 0.005 "
        "AND abs((SELECT zje FROM yhzh WHERE id = 1) - (SELECT total(je) FROM xjyh WHERE zhid = 1)) < 0.005");
    // The two openings, 50000 and 120000, are the fill's own figures and must change with it. A
    // transfer between accounts leaves two journal rows, one out and one in, so both kinds must be
    // equally many.
    row("bank accounts: each balance its opening plus its journal",
        "SELECT abs((SELECT zje FROM yhzh WHERE kmmc = '工商银行') - 50000 - (SELECT total(je) FROM xjyh WHERE zhid = "
        "(SELECT id FROM yhzh WHERE kmmc = '工商银行'))) < 0.005 "
        "AND abs((SELECT zje FROM yhzh WHERE kmmc = '建设银行') - 120000 - (SELECT total(je) FROM xjyh WHERE zhid = "
        "(SELECT id FROM yhzh WHERE kmmc = '建设银行'))) < 0.005 "
        "AND (SELECT count(*) FROM xjyh WHERE dlx = '现金银行付款') = (SELECT count(*) FROM xjyh WHERE dlx = "
        "'现金银行收款') "
        "AND (SELECT count(*) FROM xjyh WHERE dlx = '现金银行收款') > 0");
    // Stock losses and overflows move no cash, so they are set aside first. The last test compares
    // two truth values: income must be positive, and anything else must not be.
    row("income and expenses: one cash journal row each (the stock losses and overflows have none), every type listed",
        "WITH cash_yyfy AS (SELECT * FROM yyfy WHERE lx NOT IN ('商品报损支出', '商品报溢收入')) "
        "SELECT (SELECT count(*) FROM cash_yyfy) > 0 "
        "AND (SELECT count(*) FROM cash_yyfy) = (SELECT count(*) FROM xjyh WHERE dlx IN ('收入收款', '费用付款')) "
        "AND abs((SELECT total(je) FROM cash_yyfy) - (SELECT total(je) FROM xjyh WHERE dlx IN ('收入收款', "
        "'费用付款'))) < "
        "0.005 "
        "AND (SELECT count(*) FROM cash_yyfy WHERE lx NOT IN (SELECT lxmc FROM fylx)) = 0 "
        "AND (SELECT count(*) FROM cash_yyfy WHERE (sc = '收入') <> (je > 0)) = 0");
    row("fixed assets: the total is the sum of their journal",
        "SELECT (SELECT count(*) FROM zcmx WHERE lx = '期初资产') = 1 "
        "AND abs((SELECT ljje FROM gdzc WHERE id = 1) - (SELECT total(je) FROM zcmx)) < 0.005 "
        "AND (SELECT qcje FROM gdzc WHERE id = 1) = (SELECT je FROM zcmx WHERE lx = '期初资产')");
    // The journal stores the account's id and also its name; both must point to the same account.
    row("cash journal rows name their account by id",
        "SELECT count(*) = 0 FROM xjyh x WHERE x.zhid IS NULL OR x.kmmc <> (SELECT kmmc FROM yhzh WHERE id = x.zhid)");
    // Recomputes the summary from the lines and lays both side by side. The full join keeps keys
    // found on one side only, which then show a null day and count as wrong. Null keys become
    // empty texts, since null never equals null in a join. Cost is amount less profit: 20 less 6
    // gives 14.
    row("statistics summaries equal the statistics lines",
        "SELECT (SELECT count(*) FROM statistics_summary) > 0 AND count(*) = 0 FROM "
        "(SELECT substr(kdrq, 1, 10) AS d, ifnull(bz, '') AS k, ifnull(jbr, '') AS h, ifnull(ck, '') AS w, "
        "ifnull(ywf, '') AS p, total(sl) AS q, total(zje) AS a, total(ifnull(zje, 0) - ifnull(lr, 0)) AS c, "
        "total(lr) AS r, count(*) AS n FROM tempxsph GROUP BY 1, 2, 3, 4, 5) l "
        "FULL JOIN statistics_summary s ON s.day = l.d AND s.kind = l.k AND s.handler = l.h AND s.warehouse = l.w "
        "AND s.partner = l.p WHERE s.day IS NULL OR l.d IS NULL OR abs(s.quantity - l.q) > 0.005 "
        "OR abs(s.amount - l.a) > 0.005 OR abs(s.cost - l.c) > 0.005 OR abs(s.profit - l.r) > 0.005 "
        "OR s.lines <> l.n");
    // Purchases and their returns (cj, ct), lines without a date and goods without a category stay
    // out of this summary. The exclamation mark escapes the underscore, which LIKE would otherwise
    // take for any one character.
    row("sales per customer and goods category equal the statistics lines, kept by their triggers",
        "SELECT (SELECT count(*) FROM customer_category_summary) > 0 "
        "AND (SELECT count(*) FROM sqlite_master WHERE type = 'trigger' "
        "AND name LIKE 'customer!_category!_summary!_spxx!_%' ESCAPE '!') = 3 AND count(*) = 0 FROM "
        "(SELECT g.lbid AS g, substr(t.kdrq, 1, 10) AS d, t.bz AS k, ifnull(t.ywf, '') AS p, total(t.sl) AS q, "
        "total(t.zje) AS a, total(t.lr) AS r, count(*) AS n FROM tempxsph t INNER JOIN spxx g ON g.id = t.spid "
        "WHERE t.kdrq IS NOT NULL AND t.bz NOT IN ('cj', 'ct') AND g.lbid IS NOT NULL GROUP BY 1, 2, 3, 4) l "
        "FULL JOIN customer_category_summary s ON s.category = l.g AND s.day = l.d AND s.kind = l.k "
        "AND s.partner = l.p WHERE s.day IS NULL OR l.d IS NULL OR abs(s.quantity - l.q) > 0.005 "
        "OR abs(s.amount - l.a) > 0.005 OR abs(s.profit - l.r) > 0.005 OR s.lines <> l.n");
    // The counters differ in what they count: a sale from a loan raises the employee's counter but
    // not the customer's, and a customer return raises the employee's too.
    row("counters of customers, employees and suppliers",
        "SELECT (SELECT total(pl) FROM khxx) = (SELECT count(*) FROM lsxsd WHERE id LIKE 'LS%' "
        "AND ifnull(bid, '') NOT LIKE 'JH%') "
        "+ (SELECT count(*) FROM pfxsd) "
        "AND (SELECT total(xss) FROM ygxx) = (SELECT count(*) FROM lsxsd WHERE id LIKE 'LS%') "
        "+ (SELECT count(*) FROM pfxsd) + (SELECT count(*) FROM xsthd) "
        "AND abs((SELECT total(lwje) FROM khxx) + (SELECT total(fkje) FROM khfk)) < 0.005 "
        "AND (SELECT total(cgs) FROM ygxx) = (SELECT count(*) FROM jhd) "
        "AND (SELECT total(pl) FROM ghsxx) = (SELECT count(*) FROM jhd)");
    // A loan is logged once however many lines it has, hence DISTINCT. Loan rows marked h with a
    // dj belong to a sale, which is already counted under lsxsd, so only those without one are
    // added.
    row("log row per document",
        "SELECT (SELECT count(*) FROM rz) = (SELECT count(*) FROM lsxsd) "
        "+ (SELECT count(*) FROM pfxsd) "
        "+ (SELECT count(*) FROM jhd) + (SELECT count(*) FROM ghsfk) + (SELECT count(*) FROM posthd) "
        "+ (SELECT count(*) FROM thd) + (SELECT count(*) FROM xsthd) + (SELECT count(*) FROM khfk) "
        "+ (SELECT count(DISTINCT jhid) FROM jhgl WHERE jh = 'j') + (SELECT count(*) FROM jhgl WHERE jh = 'h' "
        "AND dj IS NULL) "
        "+ (SELECT count(*) FROM kcdbd) + (SELECT count(*) FROM cfd) "
        "+ (SELECT count(*) FROM bsd) + (SELECT count(*) FROM byd)");
    row("splits and bundles in the demo", "SELECT (SELECT count(*) FROM cfd) > 0 AND (SELECT count(*) FROM kbd) > 0 "
                                          "AND (SELECT count(*) FROM cfsp) = 2 * (SELECT count(*) FROM cfd)");
    // The open stocktaking needs at least one counted quantity that differs from the stock,
    // otherwise there would be nothing to settle. Each loss or overflow document has one row in
    // yyfy, which the cash check above leaves out.
    row("losses, overflows and an open stocktaking in the demo",
        "SELECT (SELECT count(*) FROM bssp) > 0 AND (SELECT count(*) FROM bysp) > 0 "
        "AND (SELECT count(*) FROM yyfy WHERE lx IN ('商品报损支出', '商品报溢收入')) = (SELECT count(*) FROM bsd) + "
        "(SELECT count(*) FROM byd) "
        "AND (SELECT count(*) FROM kcpd) > 0 "
        "AND (SELECT count(*) FROM kcpd JOIN kc ON kc.spid = kcpd.spid AND kc.ck = kcpd.ck "
        "WHERE kcpd.pdsl <> kc.sl) > 0");
    // Lists the kind of every line of this goods item in the last of the two years. UNION ALL
    // matters: the rows hold nothing but the kind, and plain UNION would fold a thousand of them
    // into one per kind. Nine kinds are listed and at least eight must occur.
    row("the first goods item's busy last year: over a thousand ledger lines, of every kind of document",
        "WITH l(k) AS ("
        "SELECT 'xs' FROM lsxssp l JOIN lsxsd h ON h.id = l.xsid WHERE l.spid = '10000001' AND h.xsrq >= '2025-03-16' "
        "UNION ALL SELECT 'xs' FROM pfxssp l JOIN pfxsd h ON h.id = l.xsid WHERE l.spid = '10000001' "
        "AND h.xsrq >= '2025-03-16' "
        "UNION ALL SELECT 'jh' FROM jhsp l JOIN jhd h ON h.id = l.jhid WHERE l.spid = '10000001' "
        "AND h.jhrq >= '2025-03-16' "
        "UNION ALL SELECT 'th' FROM thsp l JOIN thd h ON h.id = l.thid WHERE l.spid = '10000001' "
        "AND h.thrq >= '2025-03-16' "
        "UNION ALL SELECT 'xt' FROM xsthsp l JOIN xsthd h ON h.id = l.xsid WHERE l.spid = '10000001' "
        "AND h.xsrq >= '2025-03-16' "
        "UNION ALL SELECT 'db' FROM dbsp l JOIN kcdbd h ON h.id = l.dbid WHERE l.spid = '10000001' "
        "AND h.dbrq >= '2025-03-16' "
        "UNION ALL SELECT 'cf' FROM cfd WHERE spid = '10000001' AND cfrq >= '2025-03-16' "
        "UNION ALL SELECT 'cf' FROM cfsp l JOIN cfd h ON h.id = l.cfid WHERE l.spid = '10000001' "
        "AND h.cfrq >= '2025-03-16' "
        "UNION ALL SELECT 'kb' FROM kbd WHERE spid = '10000001' AND kbrq >= '2025-03-16' "
        "UNION ALL SELECT 'kb' FROM kbsp l JOIN kbd h ON h.id = l.kbid WHERE l.spid = '10000001' "
        "AND h.kbrq >= '2025-03-16' "
        "UNION ALL SELECT 'bs' FROM bssp l JOIN bsd h ON h.id = l.bsid WHERE l.spid = '10000001' "
        "AND h.bsrq >= '2025-03-16' "
        "UNION ALL SELECT 'by' FROM bysp l JOIN byd h ON h.id = l.byid WHERE l.spid = '10000001' "
        "AND h.byrq >= '2025-03-16') "
        "SELECT count(*) >= 1000 AND count(DISTINCT k) >= 8 FROM l");
    row("customer returns and receipt vouchers in the demo",
        "SELECT (SELECT count(*) FROM xsthd) > 0 AND (SELECT count(*) FROM khfk) > 0 "
        "AND (SELECT count(*) FROM xsthd h WHERE abs(h.yfje + (SELECT total(zje) FROM xsthsp WHERE xsid = h.id)) > "
        "0.005) = 0");
    // In jhgl, j marks a loan and h what ends it: with no dj a plain return, with one a sale.
    // Every such sale must be paid in full and name a loan from the same warehouse.
    row("a year of loans with returns and sales from them",
        "SELECT (SELECT count(*) FROM jhgl WHERE jh = 'j') > 300 "
        "AND (SELECT count(*) FROM jhgl WHERE jh = 'h' AND dj IS NULL) > 0 "
        "AND (SELECT count(*) FROM jhgl WHERE jh = 'h' AND dj IS NOT NULL) = "
        "(SELECT count(*) FROM lsxsd WHERE bid LIKE 'JH%') "
        "AND (SELECT count(DISTINCT ckid) FROM jhgl) = 2 AND (SELECT count(DISTINCT khid) FROM jhgl) > 1 "
        "AND (SELECT count(*) FROM jhgl WHERE jh = 'j' AND (sl < 0 OR rq IS NULL)) = 0 "
        "AND (SELECT count(*) FROM lsxsd h WHERE bid LIKE 'JH%' AND (h.yfje <> h.sfje OR h.bz NOT LIKE '销售：借转销 "
        "%' "
        "OR NOT EXISTS (SELECT 1 FROM jhgl j WHERE j.jhid = h.bid AND j.jh = 'j' AND j.ckid = h.ck))) = 0");
    // The number of quotations follows the number of goods: 200 / 25 = 8 to customers and 200 / 50
    // = 4 from suppliers. Both change if the fill below is given another size.
    row("contact logs, contracts and quotations of every partner in the demo",
        "SELECT (SELECT count(*) FROM ghsxx WHERE ghsmc <> '普通供货商' "
        "AND ((SELECT count(*) FROM ghslx WHERE ghs = ghsxx.id) < 12 OR NOT EXISTS (SELECT 1 FROM htgl WHERE ghs = "
        "ghsxx.id))) = 0 "
        "AND (SELECT count(*) FROM khxx WHERE (SELECT count(*) FROM khlx WHERE kh = khxx.id) < 12 "
        "OR NOT EXISTS (SELECT 1 FROM khhtgl WHERE kh = khxx.id)) = 0 "
        "AND (SELECT count(*) FROM ghslx WHERE jbr NOT IN (SELECT id FROM ygxx) OR nr = '' OR rq > date('now', "
        "'localtime')) = 0 "
        "AND (SELECT count(*) FROM khlx WHERE jbr NOT IN (SELECT id FROM ygxx) OR nr = '') = 0 "
        "AND (SELECT count(*) FROM htgl WHERE jbr NOT IN (SELECT id FROM ygxx) OR htjm = '' OR htjm GLOB '*[^A-Z0-9]*' "
        "OR lj NOT LIKE '%.pdf') = 0 "
        "AND (SELECT count(*) FROM khhtgl WHERE jbr NOT IN (SELECT id FROM ygxx) OR htjm = '') = 0 "
        "AND (SELECT count(*) FROM khbj) = 200 / 25 AND (SELECT count(*) FROM ghsbj) = 200 / 50 "
        "AND (SELECT count(*) FROM khbj WHERE NOT bj > 0 OR spid NOT IN (SELECT id FROM spxx) "
        "OR kh NOT IN (SELECT id FROM khxx) OR jbr NOT IN (SELECT id FROM ygxx)) = 0 "
        "AND (SELECT count(*) FROM ghsbj WHERE NOT bj > 0 OR spid NOT IN (SELECT id FROM spxx) "
        "OR ghs NOT IN (SELECT id FROM ghsxx) OR jbr NOT IN (SELECT id FROM ygxx)) = 0");
    row("every employee handles purchases and sales",
        "SELECT count(*) = 0 FROM ygxx WHERE NOT EXISTS (SELECT 1 FROM jhd WHERE jbr = ygxx.id) "
        "OR NOT EXISTS (SELECT 1 FROM lsxsd WHERE jbr = ygxx.id) "
        "OR NOT EXISTS (SELECT 1 FROM pfxsd WHERE jbr = ygxx.id)");
}

// Runs one row's query on the shared shop. A null or missing result converts to 0 and fails like a
// false condition.
void tst_Makedb::demoShop()
{
    QFETCH(QString, sql);
    // Built by whichever row runs first, so running a single row works too, and a run of other
    // tests does not pay for it.
    if (!m_demo) {
        m_demo = std::make_unique<testing::TestShop>();
        // The figures in the rows rest on these two arguments: 200 goods, and two years for the
        // 730 days and the date limits. Change them together.
        shop::fillDemo(m_demo->db(), 200, 2);
    }
    QCOMPARE(m_demo->value(sql).toInt(), 1);
}

// The short code stored with a name must be the one GetPinyinInitials makes of it, because a user
// types initials to find the entry. Uses a smaller shop of its own, independent of m_demo.
void tst_Makedb::demoShortCodes()
{
    testing::TestShop shop;
    shop::fillDemo(shop.db(), 120);
    // Gathers name and code from six tables into one list of pairs, so a single loop can check
    // them all.
    const QVector<QVariantList> rows = shop.rows(QStringLiteral(
        "SELECT spmc, jm FROM spxx UNION ALL SELECT name, jm FROM lb UNION ALL SELECT ghsmc, jm FROM ghsxx "
        "UNION ALL SELECT khmc, jm FROM khxx UNION ALL SELECT ygmc, jm FROM ygxx UNION ALL SELECT ckmc, jm FROM ckxx"));
    // More rows than the 120 goods, so the loop cannot pass on goods alone or on an empty list.
    QVERIFY(rows.size() > 120);
    for (const QVariantList &r : rows)
        QCOMPARE(r[1].toString(), GetPinyinInitials(r[0].toString()));
}

// Fills the demo through the installer, into an encrypted file, where demoShop calls fillDemo
// directly. No number of years is given, and the bounds below expect one.
void tst_Makedb::demoThroughInstaller()
{
    QTemporaryDir tmp;
    const QString ini = tmp.filePath(QStringLiteral("shop.ini"));
    const shop::CreateShopResult r = shop::createDemoShop(tmp.filePath(QStringLiteral("shop")), ini, 1000);
    QVERIFY2(r.ok, qPrintable(r.error));
    db::Connection c(r.databasePath, storedKey(ini).toUtf8());
    QCOMPARE(db::scalar(c, QStringLiteral("SELECT count(*) FROM spxx")).toInt(), 1000);
    const int lines = db::scalar(c, QStringLiteral("SELECT count(*) FROM lsxssp")).toInt();
    // About one sale line per goods item every 55 days: 365 * 1000 / 55 is some 6636, so between
    // 5310 and 8295 lines pass.
    QVERIFY2(lines > 0.8 * 365 * 1000 / 55 && lines < 1.25 * 365 * 1000 / 55, qPrintable(QString::number(lines)));
    // The same demo shop every time: two installations hold the same goods.
    QTemporaryDir other;
    // The second shop uses the same settings file, so it takes over the key already there and
    // storedKey(ini) opens both.
    QVERIFY(shop::createDemoShop(other.filePath(QStringLiteral("shop")), ini, 1000).ok);
    db::Connection c2(other.filePath(QStringLiteral("shop/data/data.mdb")), storedKey(ini).toUtf8());
    // Joins number, name, barcode and price of all goods into one text, so one comparison covers
    // every item and the order in which they are read.
    const QString digest = QStringLiteral("SELECT group_concat(id || spmc || tm || sj, ',') FROM spxx");
    QCOMPARE(db::scalar(c2, digest).toString(), db::scalar(c, digest).toString());
}

// Starts without a GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(tst_Makedb)
#include "tst_makedb.moc"
