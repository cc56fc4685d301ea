// The settings file of the shop and what a program does about its key at start.
#include "platform/sys/core_dumps.h"
#include "platform/sys/settings.h"
#include "tests/support/own_file_system.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

// Lets addColumn and QFETCH carry the enum through a data table. It has to stand outside any
// namespace and before the first use.
Q_DECLARE_METATYPE(sys::SettingsSource)

namespace
{

// Mode 0600 in the owner bits only, the same form modeOf returns, so the two can be compared
// directly.
const QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Creates the parent folders, writes, then sets the mode explicitly, because the mode of a new
// file depends on the umask. A failed QVERIFY returns from this helper only; the calling test goes
// on.
void writeFile(const QString &path, const QByteArray &text, QFileDevice::Permissions permissions)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    QVERIFY(QFile::setPermissions(path, permissions));
}

// A file that cannot be opened gives an empty array, just like an empty file, so compare the
// result with text that is not empty.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// On Unix, Qt reports the rights of the current user beside those of the owner. A 0600 file of our
// own comes back with both sets of bits; masking the user's leaves OwnerOnly.
QFileDevice::Permissions modeOf(const QString &path)
{
    return QFile::permissions(path) &
           ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser); // the owner's, as ls shows
}

} // namespace

// The settings tests build a shop folder and a program folder in temporary places, call
// useShopFolder, and check what it returned, which file is in use and what is left on disk.
class TestSys : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // The path stays set between tests. Clearing it keeps one test's deleted folder away from the
    // next, and the test of the default path relies on it.
    void cleanup() { sys::Settings::setPath({}); }

    // The settings live in the shop folder; an older shop.ini beside the programs moves there.
    void settingsOfTheShopFolder_data()
    {
        // `database` says whether data/data.mdb exists in the shop folder. The two rows with only
        // an older file differ in nothing else: with the database the file moves, without it the
        // file is read where it is.
        QTest::addColumn<bool>("inShop");
        QTest::addColumn<bool>("besidePrograms");
        QTest::addColumn<bool>("database");
        QTest::addColumn<sys::SettingsSource>("source");
        QTest::newRow("shop.ini in the shop") << true << false << true << sys::SettingsSource::ShopFolder;
        QTest::newRow("the shop's own wins over an older one")
            << true << true << true << sys::SettingsSource::ShopFolder;
        QTest::newRow("older shop.ini beside the programs")
            << false << true << true << sys::SettingsSource::MovedIntoShopFolder;
        QTest::newRow("older shop.ini, no shop in the folder")
            << false << true << false << sys::SettingsSource::BesidePrograms;
        QTest::newRow("no shop.ini anywhere") << false << false << true << sys::SettingsSource::None;
    }
    void settingsOfTheShopFolder()
    {
        QFETCH(bool, inShop);
        QFETCH(bool, besidePrograms);
        QFETCH(bool, database);
        QFETCH(sys::SettingsSource, source);
        QTemporaryDir tmp;
        const QString shopDir = tmp.filePath(QStringLiteral("shop"));
        const QString programDir = tmp.filePath(QStringLiteral("build/bin"));
        QVERIFY(QDir().mkpath(shopDir) && QDir().mkpath(programDir));
        const QString own = QDir(shopDir).filePath(QStringLiteral("shop.ini"));
        const QString old = QDir(programDir).filePath(QStringLiteral("shop.ini"));
        // The passwords "own" and "older" mark the two files, so the value read later tells which
        // one is in use.
        if (inShop)
            writeFile(own, "[shop]\nDatabasePassword=own\n", OwnerOnly);
        // Written by hand long ago, readable by all: the move makes it owner-only.
        if (besidePrograms)
            writeFile(old, "[shop]\nDatabasePassword=older\nSupportAddress=help@example.com\n",
                      OwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        if (database)
            writeFile(QDir(shopDir).filePath(QStringLiteral("data/data.mdb")), "db", OwnerOnly);

        // The expected source also picks the checks that follow, so each outcome is checked for
        // its own effects on disk.
        QCOMPARE(sys::Settings::useShopFolder(shopDir, programDir), source);
        switch (source) {
        case sys::SettingsSource::ShopFolder:
            QCOMPARE(sys::Settings::path(), own);
            QCOMPARE(sys::Settings::value(sys::Settings::DatabasePassword), QStringLiteral("own"));
            QCOMPARE(QFile::exists(old), besidePrograms); // another shop's, perhaps: left alone
            break;
        case sys::SettingsSource::MovedIntoShopFolder:
            QCOMPARE(sys::Settings::path(), own);
            QVERIFY(!QFile::exists(old));
            QCOMPARE(modeOf(own), OwnerOnly);
            QCOMPARE(sys::Settings::value(sys::Settings::DatabasePassword), QStringLiteral("older"));
            QCOMPARE(sys::Settings::value(sys::Settings::SupportAddress), QStringLiteral("help@example.com"));
            break;
        case sys::SettingsSource::BesidePrograms:
            QCOMPARE(sys::Settings::path(), old);
            QVERIFY(!QFile::exists(own));
            QCOMPARE(sys::Settings::value(sys::Settings::DatabasePassword), QStringLiteral("older"));
            break;
        case sys::SettingsSource::None:
            // The path already names the shop's own file, yet looking for settings must not create
            // it.
            QCOMPARE(sys::Settings::path(), own);
            QVERIFY(!QFile::exists(own));
            break;
        }
    }

    // The programs on another file system than the shop (the move is a copy then): the key is
    // never in a file that others can read. Needs the right to mount (root).
    void olderSettingsMoveAcrossFileSystems()
    {
        testing::OwnFileSystem programs;
        if (!programs.mounted())
            QSKIP("cannot mount a file system here");
        QTemporaryDir shop;
        writeFile(QDir(programs.path()).filePath(QStringLiteral("shop.ini")), "[shop]\nDatabasePassword=older\n",
                  OwnerOnly | QFileDevice::ReadOther);
        writeFile(QDir(shop.path()).filePath(QStringLiteral("data/data.mdb")), "db", OwnerOnly);
        QCOMPARE(sys::Settings::useShopFolder(shop.path(), programs.path()), sys::SettingsSource::MovedIntoShopFolder);
        const QString own = QDir(shop.path()).filePath(QStringLiteral("shop.ini"));
        QCOMPARE(modeOf(own), OwnerOnly);
        // The text must arrive byte for byte, and the older file must be gone afterwards.
        QCOMPARE(readFile(own), QByteArray("[shop]\nDatabasePassword=older\n"));
        QVERIFY(!QFile::exists(QDir(programs.path()).filePath(QStringLiteral("shop.ini"))));
    }

    // A shop folder that cannot take the file: the older one is read where it is.
    void olderSettingsStayWhenTheShopFolderIsWriteProtected()
    {
        testing::OwnFileSystem shop;
        if (!shop.mounted())
            QSKIP("cannot mount a file system here");
        QTemporaryDir programs;
        writeFile(QDir(programs.path()).filePath(QStringLiteral("shop.ini")), "[shop]\nDatabasePassword=older\n",
                  OwnerOnly);
        writeFile(QDir(shop.path()).filePath(QStringLiteral("data/data.mdb")), "db", OwnerOnly);
        // Comes after the database file is written, since nothing can be added later. With that
        // file present the settings would move; only the write protection prevents it.
        QVERIFY(shop.makeReadOnly());
        QCOMPARE(sys::Settings::useShopFolder(shop.path(), programs.path()), sys::SettingsSource::BesidePrograms);
        QCOMPARE(sys::Settings::value(sys::Settings::DatabasePassword), QStringLiteral("older"));
    }

    void defaultSettingsAreInTheCurrentFolder()
    {
        QTemporaryDir tmp;
        const QString before = QDir::currentPath();
        QDir::setCurrent(tmp.path());
        const QString path = sys::Settings::path();
        // The old folder is restored before the comparison, because a failing QCOMPARE returns at
        // once and would leave the process in a folder about to be deleted.
        QDir::setCurrent(before);
        QCOMPARE(path, QDir(tmp.path()).filePath(QStringLiteral("shop.ini")));
    }

    // Stands last because its effect stays with the process: without privileges a hard limit of 0
    // cannot be raised again.
    void coreDumpsAreTurnedOff()
    {
        QVERIFY(sys::disableCoreDumps());
        rlimit limit{};
        // `limit` starts as zeros, so the return value must be checked first; otherwise a failed
        // call would look like limits of 0.
        QCOMPARE(getrlimit(RLIMIT_CORE, &limit), 0);
        QCOMPARE(limit.rlim_cur, rlim_t(0));
        QCOMPARE(limit.rlim_max, rlim_t(0));
        // The dumpable flag is needed beside the limit, because Linux does not enforce RLIMIT_CORE
        // when dumps are piped to a program.
        QCOMPARE(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
    }
};

// Nothing here needs a window, so the tests run without a display.
QTEST_GUILESS_MAIN(TestSys)
#include "tst_sys.moc"
