// Backup, restore and compaction of a database file (platform/db/backup).
#include "common/schema.h"
#include "platform/db/backup.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/files.h"
#include "tests/support/own_file_system.h"
#include "tests/support/testshop.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <sqlite3.h>
#include <unistd.h>

using testing::fileHash;
using testing::listing;
using testing::OwnFileSystem;
using testing::TestShop;

namespace
{

// Mode 0444. Root passes over permission bits, so these values stop writes only when the tests run
// as an ordinary user.
const QFileDevice::Permissions ReadOnlyFile = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
// Mode 0555: the execute bits keep the files inside reachable, while creating, renaming or
// removing entries is refused.
const QFileDevice::Permissions ReadOnlyFolder =
    ReadOnlyFile | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
// Mode 0700, put back after a protected-folder case so that the temporary folder can be cleared
// away.
const QFileDevice::Permissions OwnerFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Log rows of some size, so that a copy takes many steps.
void fillLog(db::Connection &c, int rows, const QString &who = QStringLiteral("填充"))
{
    // One transaction around all rows; otherwise each insert would be a commit of its own and
    // large fills would be slow.
    db::Transaction t(c);
    // Prepared once and bound again for each row.
    db::Query q(c, QStringLiteral("INSERT INTO rz (sj, czy, nr) VALUES ('2026-01-01 08:00:00', :czy, :nr)"));
    // The text grows with the row number: row 7 gives "日志 7 ", 5 characters, repeated to 40; row
    // 1999 gives 8 characters, repeated to 64.
    for (int i = 0; i < rows; ++i)
        q.bind(QStringLiteral("czy"), who)
            .bind(QStringLiteral("nr"), QStringLiteral("日志 %1 ").arg(i).repeated(8))
            .exec();
    t.commit();
}

// Opens the file afresh for a single value and closes it on return, so no connection lingers to
// disturb a later folder listing or hash. A key that does not fit throws from the constructor.
QVariant valueIn(const QString &path, const QByteArray &key, const QString &sql)
{
    db::Connection c(path, key, db::OpenMode::ReadOnlyImmutable);
    return db::scalar(c, sql);
}

// toInt() also turns a null value into 0, so this suits count(*) queries, which return a number
// even when no row matches.
int countIn(const QString &path, const QByteArray &key, const QString &sql)
{
    return valueIn(path, key, sql).toInt();
}

// The acceptance check handed to restoreFile: an empty string accepts the file, any other text
// refuses it and becomes the reason shown. The text has no full stop because
// CopyError::reasonText() adds it.
QString shopCheck(db::Connection &c)
{
    return shop::isShopDatabase(c) ? QString() : QStringLiteral("文件不是本系统的数据库");
}

// A shop database file in the old backup form: closed while in write-ahead-log mode.
void writeWalShop(const QString &path, const QByteArray &key, int logRows)
{
    // The connection closes when this function returns, so callers find a finished file. SQLite
    // keeps the write-ahead-log mark in the file header after the close, and that mark is what
    // makes this form harder to read from a protected folder.
    auto c = db::Connection::create(path, key);
    shop::createShopDatabase(*c);
    fillLog(*c, logRows, QStringLiteral("旧备份"));
}

// Turns the outcome of a copy into a value that QCOMPARE can check. Just CopyError is caught; any
// other exception passes on and fails the test instead of being mistaken for a known reason.
db::CopyFailure failureOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const db::CopyError &e) {
        return e.reason();
    }
    // None means that the work ended without throwing, so a test expecting a failure also notices
    // an unexpected success.
    return db::CopyFailure::None;
}

} // namespace

// Lets the enum be a column type for QTest::addColumn and QFETCH. It has to stand outside any
// namespace and before the first use in the class below.
Q_DECLARE_METATYPE(db::CopyFailure)

class TestBackup : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // ---- backup

    void backupIsOneSelfContainedFileThatOpensReadOnly()
    {
        TestShop shop;
        fillLog(shop.db(), 2000);
        // A folder apart from the shop's own files, so the listing can be compared with exactly
        // one name.
        const QString folder = QDir(shop.dir()).filePath(QStringLiteral("bak"));
        QVERIFY(QDir().mkpath(folder));
        const QString target = QDir(folder).filePath(QStringLiteral("shop.dbak"));
        // Starting at -1 lets a first report of 0 pass the check that progress does not fall.
        qint64 lastDone = -1, lastTotal = -1;
        int steps = 0;
        db::backupFile(shop.databasePath(), shop.key(), target, [&](qint64 done, qint64 total) {
            // QVERIFY leaves its function with a plain return, which does not compile in a
            // callback returning bool, hence the inner lambda. A failed check marks the test as
            // failed, but the copy runs on.
            [&] { QVERIFY(done >= lastDone); }();
            lastDone = done;
            lastTotal = total;
            ++steps;
            return true;
        });
        // The last report must be the complete one, or a progress bar would stop short of its end.
        QCOMPARE(lastDone, lastTotal);
        QVERIFY(steps > 10); // the progress moves along the copy
        // The backup alone, nothing beside it.
        QCOMPARE(listing(folder), QStringList{QStringLiteral("shop.dbak")});
        {
            // In rollback journal mode: a read-only connection that takes part in locking
            // creates no write-ahead log beside it.
            db::Connection copy(target, shop.key(), db::OpenMode::ReadOnly);
            QCOMPARE(db::scalar(copy, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
            QCOMPARE(db::scalar(copy, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            QVERIFY(shop::isShopDatabase(copy));
            QCOMPARE(db::scalar(copy, QStringLiteral("SELECT count(*) FROM rz WHERE czy = '填充'")).toInt(), 2000);
        }
        // Listed again after the reading connection has closed, to show that opening the backup
        // left nothing behind either.
        QCOMPARE(listing(folder), QStringList{QStringLiteral("shop.dbak")});
        // The wrong key has to fail while opening, not at some later query.
        QVERIFY_THROWS_EXCEPTION(db::Error, db::Connection(target, "wrong key", db::OpenMode::ReadOnlyImmutable));
    }

    // The copy is taken from one read of the file: another program that commits meanwhile
    // neither stops nor restarts it, and the copy holds the file as it was when it began.
    void backupIsOneReadWhileAnotherProgramCommits()
    {
        TestShop shop;
        fillLog(shop.db(), 3000);
        // A second connection to the same file plays the other program. It is used from inside the
        // progress callback, on the same thread, so a backup that locked out writers would make
        // its commits fail.
        auto till = shop.openSecond();
        const QString target = QDir(shop.dir()).filePath(QStringLiteral("shop.dbak"));
        // A sale of the till still open when the backup begins is not in it.
        till->execScript(QStringLiteral("BEGIN IMMEDIATE"));
        db::exec(*till,
                 QStringLiteral("INSERT INTO rz (sj, czy, nr) VALUES ('2026-03-15 10:00:00', '收银', '未提交')"));
        int steps = 0;
        int commits = 0;
        qint64 lastDone = 0;
        db::backupFile(shop.databasePath(), shop.key(), target, [&](qint64 done, qint64) {
            // SQLite's backup can start over when another connection changes the source. That
            // would show here as a falling count of finished pages.
            [&] { QVERIFY2(done >= lastDone, "the copy started again"); }();
            lastDone = done;
            // The first report comes when the copy is already under way, so this commit falls
            // after the state being copied and must stay out of the backup.
            if (++steps == 1)
                till->execScript(QStringLiteral("COMMIT"));
            // A separate committed insert at steps 5, 10, 15 and so on. The later check for more
            // than 3 commits therefore needs at least 20 steps.
            if (steps % 5 == 0) {
                db::exec(*till,
                         QStringLiteral("INSERT INTO rz (sj, czy, nr) VALUES ('2026-03-15 10:00:01', '收银', '结账')"));
                ++commits;
            }
            return true;
        });
        QVERIFY(commits > 3);
        // Proves that the commits really reached the shop; without this, their absence from the
        // backup would mean little.
        QCOMPARE(shop.count(QStringLiteral("rz"), QStringLiteral("nr = '结账'")), commits);
        QCOMPARE(countIn(target, shop.key(), QStringLiteral("SELECT count(*) FROM rz WHERE czy = '填充'")), 3000);
        // Both the sale left open at the start and the later ones carry '收银', so this one count
        // covers them all.
        QCOMPARE(countIn(target, shop.key(), QStringLiteral("SELECT count(*) FROM rz WHERE czy = '收银'")), 0);
        QCOMPARE(valueIn(target, shop.key(), QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
    }

    // A cancelled copy must not touch the finished backup already at the target. The copy grows in
    // a file ending in .part beside it, which has to be gone after the cancel.
    void cancelledBackupKeepsTheOldOne()
    {
        TestShop shop;
        fillLog(shop.db(), 2000);
        const QString target = QDir(shop.dir()).filePath(QStringLiteral("shop.dbak"));
        db::backupFile(shop.databasePath(), shop.key(), target);
        const QByteArray old = fileHash(target);
        // Changes the shop after the first backup, so that the old and the new backup can be told
        // apart by their operators.
        shop.addOperator(QStringLiteral("05"), QStringLiteral("小赵"), QStringLiteral("x"));
        int steps = 0;
        QCOMPARE(failureOf([&] {
                     // Returns true for steps 1 and 2 and false at step 3, so the cancel comes
                     // when part of the copy has been written.
                     db::backupFile(shop.databasePath(), shop.key(), target,
                                    [&](qint64, qint64) { return ++steps < 3; });
                 }),
                 db::CopyFailure::Cancelled);
        QCOMPARE(fileHash(target), old);
        QCOMPARE(listing(shop.dir()).filter(QStringLiteral(".part")), QStringList());
        // The next one replaces it.
        db::backupFile(shop.databasePath(), shop.key(), target);
        // Two operators: the one the shop had, and '05', added after the first backup. A count of
        // 1 would mean that the old backup was still in place.
        QCOMPARE(countIn(target, shop.key(), QStringLiteral("SELECT count(*) FROM czy")), 2);
    }

    // The kind column picks the setup in the test body; the failure column holds the reason that
    // the setup has to produce.
    void backupFailuresAreToldApart_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<db::CopyFailure>("failure");
        QTest::newRow("folder missing") << "no folder" << db::CopyFailure::FolderNotWritable;
        QTest::newRow("write-protected backup file") << "read-only file" << db::CopyFailure::FileReadOnly;
        QTest::newRow("name taken by a folder") << "folder" << db::CopyFailure::Refused;
        QTest::newRow("a backup into the same file running") << "running" << db::CopyFailure::Busy;
        // Root may write into a 0555 folder, so as root this row would see a successful backup.
        if (::geteuid() != 0)
            QTest::newRow("write-protected folder") << "read-only folder" << db::CopyFailure::FolderNotWritable;
    }
    void backupFailuresAreToldApart()
    {
        QFETCH(QString, kind);
        QFETCH(db::CopyFailure, failure);
        TestShop shop;
        const QString folder = QDir(shop.dir()).filePath(QStringLiteral("bak"));
        QString target = QDir(folder).filePath(QStringLiteral("shop.dbak"));
        if (kind != QLatin1String("no folder"))
            QVERIFY(QDir().mkpath(folder));
        // Stays empty for the kinds without an earlier backup, which skips the comparison at the
        // end.
        QByteArray old;
        if (kind == QLatin1String("read-only file") || kind == QLatin1String("read-only folder")) {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Not a database, and it need not be: what counts is that these bytes are still there
            // after the failed backup.
            f.write("previous backup");
            f.close();
            old = fileHash(target);
        }
        if (kind == QLatin1String("read-only file"))
            QVERIFY(QFile::setPermissions(target, ReadOnlyFile));
        // Protected after the file has been written, since afterwards nothing could be created in
        // the folder.
        if (kind == QLatin1String("read-only folder"))
            QVERIFY(QFile::setPermissions(folder, ReadOnlyFolder));
        // mkpath creates the target itself as a folder with another one inside. Being non-empty,
        // it cannot be removed as an empty folder to make room for the backup.
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(QDir(target).filePath(QStringLiteral("inside"))));

        db::CopyFailure got = db::CopyFailure::None;
        if (kind == QLatin1String("running")) {
            // The second backup starts from the progress callback of the first, so the first is
            // certain to be running. Once a reason has been recorded, later steps do not try
            // again.
            db::backupFile(shop.databasePath(), shop.key(), target, [&](qint64, qint64) {
                if (got == db::CopyFailure::None)
                    got = failureOf([&] { db::backupFile(shop.databasePath(), shop.key(), target); });
                return true;
            });
            QVERIFY(QFile::exists(target)); // the first one finished
        } else {
            got = failureOf([&] { db::backupFile(shop.databasePath(), shop.key(), target); });
        }
        // Before the checks, because a failing QCOMPARE returns at once and would leave a
        // protected folder that cannot be cleared away.
        QFile::setPermissions(folder, OwnerFolder);
        QCOMPARE(got, failure);
        // Whatever the reason, an earlier backup must come through unchanged.
        if (!old.isEmpty())
            QCOMPARE(fileHash(target), old);
        QCOMPARE(listing(folder).filter(QStringLiteral(".part")), QStringList());
    }

    // Needs the right to mount a small file system (root); skipped elsewhere.
    void fullDiskIsToldApartAndLeavesNothing()
    {
        OwnFileSystem small("size=256k");
        if (!small.mounted())
            QSKIP("cannot mount a small file system here");
        TestShop shop;
        // More than the disk holds: in UTF-8 the nr texts of 3000 rows alone take 279,120 bytes,
        // against 262,144 bytes in 256k.
        fillLog(shop.db(), 3000);
        const QString target = QDir(small.path()).filePath(QStringLiteral("shop.dbak"));
        // Keeps the whole exception for the checks below, since failureOf would hand back the
        // reason without its text.
        db::CopyError error(db::CopyFailure::None);
        try {
            db::backupFile(shop.databasePath(), shop.key(), target);
            QFAIL("a backup larger than the disk succeeded");
        } catch (const db::CopyError &e) {
            error = e;
        }
        QCOMPARE(error.reason(), db::CopyFailure::DiskFull);
        QCOMPARE(error.reasonText(), QStringLiteral("磁盘已满。"));
        // The partly written file must go too, or it would keep the full disk full.
        QCOMPARE(listing(small.path()), QStringList());
    }

    // First the leftovers of an interrupted backup, which must go, then the same call during a
    // live backup, where the part file must stay.
    void unfinishedBackupIsRemovedUnlessItIsRunning()
    {
        TestShop shop;
        const QString target = QDir(shop.dir()).filePath(QStringLiteral("shop.dbak"));
        // The part file and the rollback journal that SQLite keeps beside it while writing.
        const QStringList left = {QStringLiteral("shop.dbak.part"), QStringLiteral("shop.dbak.part-journal")};
        for (const QString &name : left) {
            QFile f(QDir(shop.dir()).filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("interrupted");
        }
        // Ends in .part but does not belong to the target, so the removal must leave it alone.
        QFile other(QDir(shop.dir()).filePath(QStringLiteral("notes.part")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        db::removeUnfinishedBackup(target);
        QCOMPARE(listing(shop.dir()).filter(QStringLiteral(".part")), QStringList{QStringLiteral("notes.part")});

        // A backup into that file is running: its part file stays.
        bool partSeen = false;
        fillLog(shop.db(), 1000);
        db::backupFile(shop.databasePath(), shop.key(), target, [&](qint64, qint64) {
            // The order matters: removal is tried first and the file looked for afterwards, so
            // seeing it once proves that it survived an attempt.
            db::removeUnfinishedBackup(target);
            partSeen = partSeen || QFile::exists(target + QStringLiteral(".part"));
            return true;
        });
        QVERIFY(partSeen);
        // The backup also ends complete, although removal was tried at every step.
        QCOMPARE(countIn(target, shop.key(), QStringLiteral("SELECT count(*) FROM rz")), 1000);
    }

    // ---- restore

    // The backup is read without writing to it or beside it: a write-protected file or folder
    // (a stick, a CD) restores, and so does an older backup in write-ahead-log mode.
    void restoreWritesNothingToTheBackup_data()
    {
        QTest::addColumn<bool>("oldForm");
        QTest::addColumn<bool>("protectFolder");
        QTest::newRow("0444 file") << false << false;
        QTest::newRow("0444 file in a 0555 folder") << false << true;
        QTest::newRow("older backup in write-ahead-log mode, 0555 folder") << true << true;
    }
    void restoreWritesNothingToTheBackup()
    {
        QFETCH(bool, oldForm);
        QFETCH(bool, protectFolder);
        TestShop shop;
        const QString folder = QDir(shop.dir()).filePath(QStringLiteral("stick"));
        QVERIFY(QDir().mkpath(folder));
        const QString source = QDir(folder).filePath(QStringLiteral("shop.dbak"));
        if (oldForm) {
            // Uses the shop's own key, so the journal form is what sets this source apart from the
            // one in the other branch.
            writeWalShop(source, shop.key(), 40);
        } else {
            fillLog(shop.db(), 40, QStringLiteral("旧备份"));
            db::backupFile(shop.databasePath(), shop.key(), source);
            // Emptied after the backup, so the 40 rows found later can come from nowhere but the
            // restore.
            shop.exec(QStringLiteral("DELETE FROM rz"));
        }
        // Added to the shop and absent from the backup. It must be gone afterwards, since a
        // restore replaces the data and does not merge it.
        shop.addOperator(QStringLiteral("06"), QStringLiteral("小钱"), QStringLiteral("x"));
        QVERIFY(QFile::setPermissions(source, ReadOnlyFile));
        if (protectFolder)
            QVERIFY(QFile::setPermissions(folder, ReadOnlyFolder));
        // Taken once the permissions are set, just before the restore, as the state that the
        // folder must still have afterwards.
        const QStringList before = listing(folder);
        const QByteArray hash = fileHash(source);
        // Opened before the restore and kept open through it. If the database file were swapped
        // for a new one, this connection would go on reading the old one.
        auto till = shop.openSecond();

        db::restoreFile(source, shop.key(), shop.databasePath(), shopCheck);
        QFile::setPermissions(folder, OwnerFolder);
        QCOMPARE(listing(folder), before);
        QCOMPARE(fileHash(source), hash);
        QCOMPARE(shop.count(QStringLiteral("rz"), QStringLiteral("czy = '旧备份'")), 40);
        QCOMPARE(shop.count(QStringLiteral("czy"), QStringLiteral("id = '06'")), 0);
        // The other program sees the restored data too.
        QCOMPARE(db::scalar(*till, QStringLiteral("SELECT count(*) FROM rz WHERE czy = '旧备份'")).toInt(), 40);
        QCOMPARE(shop.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // The shop stays in write-ahead-log mode although a new backup is in rollback journal
        // mode: the journal form of the source must not carry over.
        QCOMPARE(shop.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    }

    // A restore over a shop whose other program holds its write lock gives up after a bounded
    // wait, says the file is in use, and leaves the shop as it was.
    void restoreGivesUpWhileTheShopIsBusy()
    {
        TestShop shop;
        const QString source = QDir(shop.dir()).filePath(QStringLiteral("shop.dbak"));
        fillLog(shop.db(), 10, QStringLiteral("旧备份"));
        db::backupFile(shop.databasePath(), shop.key(), source);
        shop.exec(QStringLiteral("DELETE FROM rz"));
        auto till = shop.openSecond();
        // BEGIN IMMEDIATE takes the write lock at once, without a write of its own, and holds it
        // until the COMMIT below.
        till->execScript(QStringLiteral("BEGIN IMMEDIATE"));
        QCOMPARE(failureOf([&] { db::restoreFile(source, shop.key(), shop.databasePath(), shopCheck); }),
                 db::CopyFailure::Busy);
        till->execScript(QStringLiteral("COMMIT"));
        // The log was emptied after the backup, so a single '旧备份' row here would mean that part of
        // the restore had gone through.
        QCOMPARE(shop.count(QStringLiteral("rz"), QStringLiteral("czy = '旧备份'")), 0);
        QCOMPARE(shop.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    // Needs the right to mount (root); skipped elsewhere. The file system itself refuses writes.
    void restoreFromAReadOnlyFileSystem()
    {
        OwnFileSystem stick("size=8m");
        if (!stick.mounted())
            QSKIP("cannot mount a file system here");
        TestShop shop;
        fillLog(shop.db(), 30, QStringLiteral("旧备份"));
        const QString source = QDir(stick.path()).filePath(QStringLiteral("shop.dbak"));
        db::backupFile(shop.databasePath(), shop.key(), source);
        const QString oldForm = QDir(stick.path()).filePath(QStringLiteral("old.dbak"));
        // Both forms are written while the file system still takes writes; makeReadOnly() has to
        // come after this.
        writeWalShop(oldForm, shop.key(), 20);
        QVERIFY(stick.makeReadOnly());
        const QStringList before = listing(stick.path());
        shop.exec(QStringLiteral("DELETE FROM rz"));
        db::restoreFile(source, shop.key(), shop.databasePath(), shopCheck);
        QCOMPARE(shop.count(QStringLiteral("rz"), QStringLiteral("czy = '旧备份'")), 30);
        db::restoreFile(oldForm, shop.key(), shop.databasePath(), shopCheck);
        // 20 and not 50: the second restore replaces the 30 rows of the first.
        QCOMPARE(shop.count(QStringLiteral("rz"), QStringLiteral("czy = '旧备份'")), 20);
        QCOMPARE(listing(stick.path()), before);
    }

    // The reasons follow the order of the obstacles: no file, no content, not readable with this
    // key, readable but damaged, and intact but not a shop. "missing" needs no branch in the test,
    // as the source is then never created.
    void restoreRefusesWhatIsNotAnIntactBackup_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<db::CopyFailure>("failure");
        QTest::newRow("missing file") << "missing" << db::CopyFailure::Missing;
        QTest::newRow("zero bytes") << "empty" << db::CopyFailure::Empty;
        QTest::newRow("text file") << "text" << db::CopyFailure::WrongKeyOrNotDatabase;
        QTest::newRow("backup of another key") << "other key" << db::CopyFailure::WrongKeyOrNotDatabase;
        QTest::newRow("pages overwritten") << "torn" << db::CopyFailure::Damaged;
        QTest::newRow("index out of step with its table") << "index" << db::CopyFailure::Damaged;
        QTest::newRow("not a shop database") << "foreign" << db::CopyFailure::Refused;
    }
    void restoreRefusesWhatIsNotAnIntactBackup()
    {
        QFETCH(QString, kind);
        QFETCH(db::CopyFailure, failure);
        TestShop shop;
        // These rows must outlast every refused restore; they are compared row by row through
        // dump().
        fillLog(shop.db(), 500);
        const QString source = QDir(shop.dir()).filePath(QStringLiteral("source.dbak"));
        // Opening for writing is enough to create the file of zero bytes. The text variant is 22
        // bytes repeated 200 times, 4400 bytes.
        if (kind == QLatin1String("empty") || kind == QLatin1String("text")) {
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (kind == QLatin1String("text"))
                f.write(QByteArray("not a database at all\n").repeated(200));
        } else if (kind == QLatin1String("other key")) {
            // An intact shop database under another key. It shares its reason with the text file
            // because an encrypted file opened with the wrong key looks like no database at all.
            writeWalShop(source, QByteArray(64, 'e'), 1);
        } else if (kind == QLatin1String("torn")) {
            db::backupFile(shop.databasePath(), shop.key(), source);
            QFile f(source);
            QVERIFY(f.open(QIODevice::ReadWrite));
            const qint64 size = f.size();
            // Overwrites 2048 bytes from 3072 before the end, so the last 1024 bytes and the
            // length stay as they were. The beginning is whole, so the key still fits and the
            // damage shows only when the later pages are read.
            QVERIFY(f.seek(size - 3 * 1024));
            f.write(QByteArray(2 * 1024, 'x'));
        } else if (kind == QLatin1String("index")) {
            auto c = db::Connection::create(source, shop.key());
            shop::createShopDatabase(*c);
            // The index is filled with the values of a (1, 2, 3), then its stored definition is
            // switched to column b (10, 20, 30). Each page stays readable, so the fault shows only
            // when index entries are compared with their table, as integrity_check does. The file
            // is otherwise a shop database, so shopCheck would accept it.
            c->execScript(
                QStringLiteral("CREATE TABLE t (a INTEGER, b INTEGER); CREATE INDEX t_a ON t (a);"
                               "INSERT INTO t VALUES (1, 10), (2, 20), (3, 30);"
                               "PRAGMA writable_schema = ON;"
                               "UPDATE sqlite_master SET sql = 'CREATE INDEX t_a ON t (b)' WHERE name = 't_a';"
                               "PRAGMA writable_schema = OFF;"));
        } else if (kind == QLatin1String("foreign")) {
            // An intact database with the right key, so shopCheck is the only thing left to refuse
            // it.
            auto c = db::Connection::create(source, shop.key());
            c->execScript(QStringLiteral("CREATE TABLE notes (t TEXT); INSERT INTO notes VALUES ('x');"));
        }
        const QStringList rz = shop.dump(QStringLiteral("rz"));
        const QByteArray hash = fileHash(source);
        QCOMPARE(failureOf([&] { db::restoreFile(source, shop.key(), shop.databasePath(), shopCheck); }), failure);
        QCOMPARE(shop.dump(QStringLiteral("rz")), rz);
        QCOMPARE(fileHash(source), hash);
        QCOMPARE(shop.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    // ---- reasons

    void engineResultsNameTheirReason_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<db::CopyFailure>("failure");
        QTest::newRow("disk full") << SQLITE_FULL << db::CopyFailure::DiskFull;
        QTest::newRow("read-only") << SQLITE_READONLY << db::CopyFailure::FileReadOnly;
        // SQLite keeps the primary result in the low 8 bits of an extended code: 8 | 256 is 264,
        // and 264 & 255 is 8 again, SQLITE_READONLY.
        QTest::newRow("read-only, extended") << (SQLITE_READONLY | (1 << 8)) << db::CopyFailure::FileReadOnly;
        QTest::newRow("wrong key or not a database") << SQLITE_NOTADB << db::CopyFailure::WrongKeyOrNotDatabase;
        QTest::newRow("damaged") << SQLITE_CORRUPT << db::CopyFailure::Damaged;
        QTest::newRow("busy") << SQLITE_BUSY << db::CopyFailure::Busy;
        // A code without a reason of its own gives the fallback passed as the second argument,
        // here Other.
        QTest::newRow("anything else") << SQLITE_IOERR << db::CopyFailure::Other;
    }
    void engineResultsNameTheirReason()
    {
        QFETCH(int, code);
        QFETCH(db::CopyFailure, failure);
        QCOMPARE(db::failureOfEngineCode(code, db::CopyFailure::Other), failure);
    }

    // Reasons with a fixed text must hide the engine's detail and differ from each other; Refused
    // and Other have nothing better to show and pass the detail on.
    void reasonsReadApart()
    {
        const QList<db::CopyFailure> reasons = {db::CopyFailure::WrongKeyOrNotDatabase,
                                                db::CopyFailure::FileReadOnly,
                                                db::CopyFailure::FolderNotWritable,
                                                db::CopyFailure::DiskFull,
                                                db::CopyFailure::Empty,
                                                db::CopyFailure::Damaged,
                                                db::CopyFailure::Missing,
                                                db::CopyFailure::Busy};
        QSet<QString> texts;
        for (db::CopyFailure r : reasons) {
            const QString text = db::CopyError(r, QStringLiteral("engine detail")).reasonText();
            QVERIFY(text.endsWith(QStringLiteral("。")));
            QVERIFY(!text.contains(QStringLiteral("engine detail")));
            texts.insert(text);
        }
        // The set drops duplicates, so equal sizes mean that no two reasons share a text.
        QCOMPARE(texts.size(), reasons.size());
        QCOMPARE(db::CopyError(db::CopyFailure::Refused, QStringLiteral("文件不是本系统的数据库")).reasonText(),
                 QStringLiteral("文件不是本系统的数据库。"));
        QCOMPARE(db::CopyError(db::CopyFailure::Other, QStringLiteral("disk I/O error")).reasonText(),
                 QStringLiteral("disk I/O error。"));
    }

    // ---- running a copy on a thread of its own

    void jobReportsOnTheThreadThatStartedIt()
    {
        // Written on the worker thread and read here only after the job has finished.
        QThread *worker = nullptr;
        db::CopyJob job([&worker](const db::CopyProgress &progress) {
            worker = QThread::currentThread();
            for (int i = 1; i <= 4; ++i) {
                // Four pauses of 20 ms keep the job alive for at least 80 ms, long enough for
                // isRunning() to be seen as true after start().
                QThread::msleep(20);
                progress(i, 4);
            }
        });
        QList<int> seen;
        QList<QThread *> threads;
        // With this as the context object, a signal sent from another thread is queued and the
        // lambda runs on the test's thread, so the two lists need no lock.
        connect(&job, &db::CopyJob::progressed, this, [&](int p) {
            seen << p;
            threads << QThread::currentThread();
        });
        // Set up before start(), so that the signal cannot be missed.
        QSignalSpy finished(&job, &db::CopyJob::finished);
        job.start();
        QVERIFY(job.isRunning());
        // Waiting runs the event loop, which also delivers the queued progress reports.
        QVERIFY(finished.wait(10000));
        QVERIFY(!job.isRunning());
        QVERIFY(job.succeeded());
        // progress(i, 4) arrives as a percentage: 1 of 4 is 25. All four must have come by the
        // time the job has finished.
        QCOMPARE(seen, (QList<int>{25, 50, 75, 100}));
        QVERIFY(worker && worker != QThread::currentThread());
        for (QThread *t : threads)
            QCOMPARE(t, QThread::currentThread());
    }

    // An exception cannot leave a thread's function without ending the program, so the job has to
    // catch it and keep its reason and text for the thread that started it.
    void jobTellsWhyItFailed()
    {
        db::CopyJob job([](const db::CopyProgress &) { throw db::CopyError(db::CopyFailure::DiskFull); });
        QSignalSpy finished(&job, &db::CopyJob::finished);
        job.start();
        QVERIFY(finished.wait(10000));
        QCOMPARE(job.failure(), db::CopyFailure::DiskFull);
        QCOMPARE(job.failureText(), QStringLiteral("磁盘已满。"));
    }

    // Ending a running job (its window closes, the program ends) stops the copy and waits.
    void destroyingARunningJobStopsTheCopy()
    {
        TestShop shop;
        fillLog(shop.db(), 10000);
        const QString target = QDir(shop.dir()).filePath(QStringLiteral("shop.dbak"));
        // Counted on the worker thread and polled on this one. Like the other captured values, it
        // is declared outside the block below because the work holds references to them until the
        // job is destroyed.
        std::atomic_int steps{0};
        const QString database = shop.databasePath();
        const QByteArray key = shop.key();
        {
            db::CopyJob job([&](const db::CopyProgress &progress) {
                db::backupFile(database, key, target, [&](qint64 done, qint64 total) {
                    ++steps;
                    // Slows the copy down so that it is still running when the job goes out of
                    // scope.
                    QThread::msleep(50);
                    // Hands the job's answer on to the backup: once progress returns false, the
                    // copy ends as cancelled. Ignoring it would make the destructor wait for the
                    // whole copy.
                    return progress(done, total);
                });
            });
            job.start();
            // The copy must have begun, or the job might be destroyed before there was anything to
            // stop.
            QTRY_VERIFY(steps > 0);
        }
        // The destructor has waited for the thread, so the folder can be checked at once, with no
        // late write to fear.
        QVERIFY(!QFile::exists(target));
        QCOMPARE(listing(shop.dir()).filter(QStringLiteral(".part")), QStringList());
    }

    // ---- compaction

    void compactionWithAnOpenGrid()
    {
        TestShop shop;
        shop.db().execScript(QStringLiteral("CREATE TABLE n (v INTEGER)"));
        {
            // The block ends the transaction and the insert statement, leaving the list query as
            // the only one open when compaction starts.
            db::Transaction tr(shop.db());
            db::Query ins(shop.db(), QStringLiteral("INSERT INTO n VALUES (:v)"));
            for (int i = 0; i < 2000; ++i)
                ins.bind(QStringLiteral("v"), i).exec();
            tr.commit();
        }
        db::Query list(shop.db(), QStringLiteral("SELECT v FROM n ORDER BY v"));
        list.open();
        // Rows are still waiting, so the statement is in the middle of its result. SQLite refuses
        // VACUUM while another statement is active on the connection, which is the case compact()
        // has to cope with.
        QVERIFY(list.canFetchMore());
        db::compact(shop.db());
        QCOMPARE(shop.count(QStringLiteral("n")), 2000);
        // The grid still gets every row afterwards.
        QCOMPARE(list.fetchAll(), 2000);
        // Values 0 to 1999 in order put 1999 in the last row, so no row was lost or repeated
        // across the compaction.
        QCOMPARE(list.value(1999, 0).toInt(), 1999);
    }
};

// Runs under a QCoreApplication, with no display needed; the job tests rely on its event loop for
// their queued signals.
QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
