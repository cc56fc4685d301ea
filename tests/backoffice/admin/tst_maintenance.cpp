/*
 * Drives the maintenance window of the back office as a user would and checks what reaches the
 * database, the disk and the screen. Tests of the window's pages build a shop database, put a
 * DataModule on its connection, open the window, fill fields and click buttons, then compare
 * stored rows, files and messages. The DataModule has to exist before the window, and local
 * variables are destroyed in reverse, so the window goes first. Backup and restore run on after
 * the click returns, so a test waits for them before it looks at results. The operator id and text
 * are shared by the whole program and must be reset between tests.
 */
#include "backoffice/admin/logic/maintenance_save.h"
#include "backoffice/admin/maintenance_window.h"
#include "backoffice/app/main_window.h"
#include "backoffice/core/logic/data_module.h"
#include "common/install.h"
#include "common/password.h"
#include "common/schema.h"
#include "common/session.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/sys/settings.h"
#include "platform/ui/modal.h"
#include "tests/support/files.h"
#include "tests/support/testshop.h"
#include "tests/support/ui/boxes.h"
#include "tests/support/ui/widgets.h"
#include "tools/makedb/demo.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>

using testing::child;
using testing::fileHash;
using testing::listing;
using testing::TestShop;

namespace
{

// Log rows of some size, so that a copy of the database takes several steps.
void fillLog(db::Connection &c, int rows)
{
    // One prepared statement serves all the rows; only :nr is bound again on each pass. The number
    // in the text makes each row different.
    db::Query q(c, QStringLiteral("INSERT INTO rz (sj, czy, nr) VALUES ('2026-01-01 08:00:00', '填充', :nr)"));
    // A single transaction for all rows. Without it each INSERT would commit by itself, which is
    // far slower for thousands of rows.
    c.execScript(QStringLiteral("BEGIN"));
    for (int i = 0; i < rows; ++i) {
        // Eight repeats give each row some bulk: for i = 11999 the piece is 11 characters long, so
        // the text has 88 characters, or 152 bytes in UTF-8.
        q.bind(QStringLiteral("nr"), QStringLiteral("填充日志 %1 ").arg(i).repeated(8));
        q.exec();
    }
    c.execScript(QStringLiteral("COMMIT"));
}

// Runs one counting query on a database file through a connection of its own, which closes on
// return, so the file is free again for later checks. Opening with `key` also proves that the file
// was written with that key.
int countIn(const QString &path, const QByteArray &key, const QString &sql)
{
    db::Connection c(path, key);
    return db::scalar(c, sql).toInt();
}

// The maintenance window for the logged-in administrator, shown as the main window shows it.
struct Window {
    // Sets the operator first, because the window decides by operator which pages it offers, and
    // tests look at the pages as soon as this constructor is done. The default, 01, is the
    // administrator that a new test shop already contains.
    explicit Window(const QString &operatorId = QStringLiteral("01"))
    {
        shop::setOperatorId(operatorId);
        window = std::make_unique<MaintenanceWindow>();
        window->show();
    }
    // Owns the window, so a test may close it and still ask whether it is visible. It has no
    // parent and is deleted when the test's Window goes out of scope.
    std::unique_ptr<MaintenanceWindow> window;
    MaintenanceWindow *get() { return window.get(); }
    MaintenanceWindow *operator->() { return window.get(); }

    // The pages (pgc1) by object name: ts1 常规, ts2 数据管理, ts3 日志管理, ts4 密码设置.
    QTabWidget *pages() { return child<QTabWidget>(get(), "pgc1"); }
    // Looks the page up by object name, which also finds a page whose tab is hidden; the other
    // helpers rely on that.
    QWidget *page(const char *name) { return child<QWidget>(get(), name); }
    void choosePage(const char *name) { pages()->setCurrentWidget(page(name)); }
    // A page without the right stays in the tab widget and only its tab is hidden, so indexOf
    // still finds it and the answer comes from the tab's visibility.
    bool offers(const char *name) { return pages()->isTabVisible(pages()->indexOf(page(name))); }
};

// Lets the backup or restore that a button started run to its end (the window goes on meanwhile).
void finishCopy(MaintenanceWindow *w)
{
    // Keeps the event loop turning while it polls, which the copy's progress and final message
    // need. It returns at once when no copy is running, so it may also follow a click that was
    // refused. The limit is 60 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!w->isCopying(), 60000);
}

// The log rows listed.
db::RowsModel *logRows(MaintenanceWindow *w)
{
    // The cast yields null if the grid has some other model, so callers count on dbgrdh1 being
    // filled from a query.
    return qobject_cast<db::RowsModel *>(testing::child<grid::DataGrid>(w, "dbgrdh1")->model());
}

// Answers the next file dialog with `path` (an empty path cancels it).
void answerFileDialog(const QString &path)
{
    // The path is captured by value because the hook runs later, when the button under test opens
    // its dialog, long after this function has returned. Call this before the click.
    ui::setModalHook([path](QDialog *d) {
        auto *f = qobject_cast<QFileDialog *>(d);
        QVERIFY(f);
        if (path.isEmpty()) {
            f->reject();
            return;
        }
        f->selectFile(path);
        // QFileDialog::accept is protected while QDialog::accept is public. Calling through the
        // base pointer gets past the access check, and since accept is virtual the file dialog's
        // version still runs.
        static_cast<QDialog *>(f)->accept(); // runs the file dialog's own accept
    });
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name with _data
// supplies rows. In the window, edt1 holds the backup path and btn1 starts the backup, while edt3
// and btn3 do the same for a restore. btn5 compacts, btn7 clears the log, btn9 searches it and
// btn10 changes the password.
class TestAdminMaintenance : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // Runs after each test and each data row, also after a failed one, so that no operator id
    // leaks into the next. The operator text is not reset here; tests that set it clear it
    // themselves.
    void cleanup() { shop::setOperatorId(QString()); }

    void backupTargetGetsTheDefaultExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("target");
        QTest::newRow("no extension") << "/b/shop"
                                      << "/b/shop.dbak";
        QTest::newRow("own extension") << "/b/shop.bak"
                                       << "/b/shop.bak";
        // Only a dot in the file name counts as an extension. Searching the whole path for one
        // would find the dot in "/b.d" and leave "shop" without .dbak.
        QTest::newRow("dot in the folder only") << "/b.d/shop"
                                                << "/b.d/shop.dbak";
        QTest::newRow("default extension") << "/b/shop.dbak"
                                           << "/b/shop.dbak";
    }
    // Checks the naming rule alone, with no window or file: .dbak is added only to a name that has
    // no extension, and one the user typed is kept.
    void backupTargetGetsTheDefaultExtension()
    {
        QFETCH(QString, path);
        QFETCH(QString, target);
        QCOMPARE(admin::backupTarget(path), target);
    }

    // A demo shop of 20,000 goods and a year of business (some 130,000 sale lines), made once for
    // this test program.
    void initTestCase()
    {
        // Qt Test calls initTestCase before the first test wherever it is declared, and a failure
        // here keeps the tests from running. The folder must be usable before the large shop is
        // built in it.
        QVERIFY(m_demo.isValid());
        const shop::CreateShopResult r = shop::createDemoShop(m_demo.path(), QString(), 20000);
        QVERIFY2(r.ok, qPrintable(r.error));
        m_demoDatabase = r.databasePath;
        // The key is read from the settings file written with the shop, so the test opens the
        // database with whatever key it was created with.
        m_demoKey = QSettings(r.settingsPath, QSettings::IniFormat)
                        .value(QStringLiteral("shop/DatabasePassword"))
                        .toByteArray();
    }

    // The backup of a large shop finishes while the till commits a sale every 50 ms, and the
    // window goes on meanwhile: the till's timer runs, the progress bar moves and the window
    // stays open until the copy has ended.
    void backupFinishesWhileTheTillWritesEvery50ms()
    {
        // Two connections to the same file stand for two programs: the window works through `pos`,
        // and the sales are committed through `till`.
        db::Connection pos(m_demoDatabase, m_demoKey);
        db::Connection till(m_demoDatabase, m_demoKey);
        DataModule dm(&pos);
        QStringList shown;
        // Answers each message box with OK and notes its text. The hook refers to the local list
        // `shown`, so it has to be removed before this function ends.
        ui::setMessageHook([&shown](QMessageBox &box, const ui::Shown &m) {
            shown << m.text;
            testing::pressAnswer(box, m, ui::Answer::Ok);
        });
        Window w;
        // The folder bak does not exist yet; the backup has to create it.
        const QString target = QDir(m_demo.path()).filePath(QStringLiteral("bak/demo.dbak"));
        child<QLineEdit>(w.get(), "edt1")->setText(target);
        // The bar is back at 0 after the copy, so its final value says nothing about the progress.
        // The values are collected as they change.
        QList<int> progress;
        connect(child<QProgressBar>(w.get(), "pb1"), &QProgressBar::valueChanged, this,
                [&progress](int v) { progress << v; });
        int sales = 0;
        int salesDuringCopy = 0;
        QTimer register_;
        register_.setInterval(50);
        // The timer fires only while the event loop runs, in the same thread as the window. Sales
        // counted during the copy therefore show both that the window stayed responsive and that
        // the copy let another writer in.
        connect(&register_, &QTimer::timeout, this, [&] {
            db::exec(till,
                     QStringLiteral("INSERT INTO rz (sj, czy, nr) VALUES ('2026-03-15 10:00:00', '收银', '结账')"));
            ++sales;
            if (w->isCopying())
                ++salesDuringCopy;
        });
        register_.start();
        QElapsedTimer clock;
        clock.start();
        child<QPushButton>(w.get(), "btn1")->click();
        // No events have been handled since the click, so the copy cannot have been seen to end
        // yet. A backup that blocked inside the click would fail here.
        QVERIFY(w->isCopying()); // the button returned at once
        w->close();
        QVERIFY(w->isVisible()); // no closing in the middle of a copy
        finishCopy(w.get());
        const qint64 took = clock.elapsed();
        // Stopped before the counts are compared, so that no further sale comes between reading
        // the database and reading `sales`.
        register_.stop();
        ui::setMessageHook({});
        qInfo("backup of the 20,000-goods demo shop beside a writer every 50 ms: %lld ms, %d sales meanwhile", took,
              salesDuringCopy);
        // Exactly one message in the whole run: the refused close in the middle of the copy was
        // silent, and success was announced once.
        QCOMPARE(shown, QStringList{QStringLiteral("数据备份完成。")});
        QVERIFY2(salesDuringCopy >= 2, qPrintable(QString::number(salesDuringCopy)));
        // A jump from 0 straight to 100 would not pass; at least one value in between must have
        // been shown.
        QVERIFY(std::any_of(progress.begin(), progress.end(), [](int v) { return v > 0 && v < 100; }));
        QCOMPARE(child<QProgressBar>(w.get(), "pb1")->value(), 0);
        // Listed before the copy is opened below, so that what is found is what the backup itself
        // left: the finished file and no part file.
        QCOMPARE(listing(QFileInfo(target).absolutePath()), QStringList{QStringLiteral("demo.dbak")});
        {
            // The braces close this connection before the test goes on. The goods count of 20000
            // matches the size asked for in initTestCase.
            db::Connection copy(target, m_demoKey, db::OpenMode::ReadOnlyImmutable);
            QCOMPARE(db::scalar(copy, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            QCOMPARE(db::scalar(copy, QStringLiteral("SELECT count(*) FROM spxx")).toInt(), 20000);
            // The copy may lack sales committed late in the run, so its count can be lower than
            // `sales` but not higher. The shop itself, checked next, must have them all.
            QVERIFY(db::scalar(copy, QStringLiteral("SELECT count(*) FROM rz WHERE czy = '收银'")).toInt() <= sales);
        }
        QCOMPARE(db::scalar(pos, QStringLiteral("SELECT count(*) FROM rz WHERE czy = '收银'")).toInt(), sales);
        // The same call that was refused during the copy now closes the window, so the refusal
        // ended with the copy.
        w->close();
        QVERIFY(!w->isVisible());
    }

    // Covers the plain case from path to file: the missing folders new/folder are made, .dbak is
    // added to "shop", and the result opens with the shop's key.
    void backupButtonWritesACopyThatOpensWithTheKey()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        Window w;
        const QString path = QDir(shop.dir()).filePath(QStringLiteral("new/folder/shop"));
        child<QLineEdit>(w.get(), "edt1")->setText(path);
        child<QPushButton>(w.get(), "btn1")->click();
        finishCopy(w.get());
        QCOMPARE(shop.lastMessage(), QStringLiteral("数据备份完成。"));
        QCOMPARE(child<QProgressBar>(w.get(), "pb1")->value(), 0);
        QVERIFY(QFile::exists(path + QStringLiteral(".dbak")));
        // A new test shop has one operator, so a count of 1 shows that the rows came over and not
        // just the empty tables.
        QCOMPARE(countIn(path + QStringLiteral(".dbak"), shop.key(), QStringLiteral("SELECT count(*) FROM czy")), 1);
    }

    void existingBackupIsReplacedOnlyAfterOk_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("OK replaces it") << true;
        QTest::newRow("Cancel keeps it") << false;
    }
    // The backup is made while the shop has one operator, then a second is added. After OK the
    // file must hold 2 operators; after Cancel it must be the same byte for byte.
    void existingBackupIsReplacedOnlyAfterOk()
    {
        QFETCH(bool, confirm);
        TestShop shop;
        DataModule dm(&shop.db());
        const QString target = QDir(shop.dir()).filePath(QStringLiteral("shop.dbak"));
        // Calls the backup logic directly, without window or question, so the old file is complete
        // when the next line hashes it.
        admin::backupDatabase(shop.db(), target);
        const QByteArray old = fileHash(target);
        shop.addOperator(QStringLiteral("05"), QStringLiteral("小赵"), QStringLiteral("x"));
        Window w;
        child<QLineEdit>(w.get(), "edt1")->setText(target);
        // Forgets earlier messages, so that entry 0 below is the question about overwriting.
        shop.clearShown();
        shop.answer = confirm ? ui::Answer::Ok : ui::Answer::Cancel;
        child<QPushButton>(w.get(), "btn1")->click();
        finishCopy(w.get());
        QCOMPARE(shop.shown.value(0).text, QStringLiteral("文件已存在，是否覆盖？"));
        QCOMPARE(shop.shown.value(0).icon, ui::Icon::Warning);
        QCOMPARE(shop.shown.value(0).buttons, ui::Buttons::OkCancel);
        if (confirm) {
            QCOMPARE(shop.lastMessage(), QStringLiteral("数据备份完成。"));
            QCOMPARE(countIn(target, shop.key(), QStringLiteral("SELECT count(*) FROM czy")), 2);
        } else {
            // The question is the only message after Cancel: neither success nor failure is
            // reported for a backup that did not start.
            QCOMPARE(shop.shown.size(), 1);
            QCOMPARE(fileHash(target), old);
        }
    }

    // A failed backup keeps the old one, leaves no part file and says why.
    void failedBackupSaysWhyAndKeepsWhatWasThere_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("name taken by a folder")
            << "folder" << QStringLiteral("备份文件失败。备份文件的名称已被文件夹占用。");
        QTest::newRow("write-protected old backup") << "read-only" << QStringLiteral("备份文件失败。文件只读。");
        QTest::newRow("the open database itself")
            << "database" << QStringLiteral("备份文件失败。备份文件不能是当前数据库文件。");
    }
    // Each kind puts a different obstacle at the target. The same checks then apply to all three:
    // the reason is shown, the old content is unchanged, no .part file stays, and the shop still
    // reads.
    void failedBackupSaysWhyAndKeepsWhatWasThere()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        TestShop shop;
        DataModule dm(&shop.db());
        QString target = QDir(shop.dir()).filePath(QStringLiteral("busy.dbak"));
        if (kind == QLatin1String("folder")) {
            QDir().mkpath(target);
            // A folder has no content to hash, so a file inside it stands for what must survive.
            QFile keep(QDir(target).filePath(QStringLiteral("keep.txt")));
            QVERIFY(keep.open(QIODevice::WriteOnly));
            keep.write("old");
        } else if (kind == QLatin1String("read-only")) {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("previous backup");
            old.close();
            // The content is written first and the write permission taken away afterwards. Read
            // permission stays, as the test hashes the file before and after.
            QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        } else {
            // The database exists already, so the backup must recognise its own source by path.
            // Otherwise it would replace the file it is reading from.
            target = shop.databasePath();
        }
        const QByteArray before =
            fileHash(kind == QLatin1String("folder") ? target + QStringLiteral("/keep.txt") : target);
        Window w;
        child<QLineEdit>(w.get(), "edt1")->setText(target);
        // OK to whatever is asked: should the existing target raise the overwrite question, the
        // attempt still goes on to the failure being tested. That is why the last message is
        // checked and not the first.
        shop.answer = ui::Answer::Ok;
        child<QPushButton>(w.get(), "btn1")->click();
        finishCopy(w.get());
        QCOMPARE(shop.lastMessage(), message);
        QCOMPARE(shop.shown.last().caption, QStringLiteral("提示"));
        QCOMPARE(fileHash(kind == QLatin1String("folder") ? target + QStringLiteral("/keep.txt") : target), before);
        QCOMPARE(listing(shop.dir()).filter(QStringLiteral(".part")), QStringList());
        // The shop still answers queries and has its one operator, which matters most where the
        // target was the database itself.
        QCOMPARE(shop.count(QStringLiteral("czy")), 1);
        QCOMPARE(child<QProgressBar>(w.get(), "pb1")->value(), 0);
    }

    // What a backup that was interrupted (the program ended in the middle) left beside the
    // backup file is gone when the page starts again.
    void unfinishedBackupIsClearedWhenThePageStarts()
    {
        TestShop shop;
        const QString path = QDir(shop.dir()).filePath(QStringLiteral("bak/shop"));
        QVERIFY(QDir().mkpath(QDir(shop.dir()).filePath(QStringLiteral("bak"))));
        // The path must be stored and the files written before the window is opened, since the
        // clearing happens as it starts.
        shop.exec(QStringLiteral("UPDATE bf SET zdbf = 1, sj = 2, lj = :lj"), {{QStringLiteral("lj"), path}});
        for (const char *left : {"shop.dbak.part", "shop.dbak.part-journal"}) {
            QFile f(QDir(shop.dir()).filePath(QStringLiteral("bak/") + QLatin1String(left)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("interrupted");
        }
        DataModule dm(&shop.db());
        Window w;
        // An empty folder shows more than the clearing: with zdbf at 1, opening the window has not
        // written a backup at once either.
        QCOMPARE(listing(QDir(shop.dir()).filePath(QStringLiteral("bak"))), QStringList());
    }

    void backupWithoutPathAsksForOne()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        Window w;
        const QString chosen = QDir(shop.dir()).filePath(QStringLiteral("picked.dbak"));
        // The answer must be in place before the click, because the empty path makes btn1 open the
        // file dialog.
        answerFileDialog(chosen);
        child<QLineEdit>(w.get(), "edt1")->clear();
        child<QPushButton>(w.get(), "btn1")->click();
        finishCopy(w.get());
        QCOMPARE(shop.lastMessage(), QStringLiteral("数据备份完成。"));
        // The chosen path is put into the field, so the next backup goes to the same file without
        // asking.
        QCOMPARE(child<QLineEdit>(w.get(), "edt1")->text(), chosen);
        QVERIFY(QFile::exists(chosen));

        shop.clearShown();
        // Second round: the dialog is cancelled. The path stays empty and no copy starts, so the
        // message is there as soon as click returns and nothing has to be waited for.
        answerFileDialog(QString());
        child<QLineEdit>(w.get(), "edt1")->clear();
        child<QPushButton>(w.get(), "btn1")->click();
        QCOMPARE(shop.lastMessage(), QStringLiteral("不能创建目录 "));
    }

    void restoreRefusesAnythingButAShopDatabase_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("text file") << "text" << QStringLiteral("恢复失败。口令错误或不是数据库文件。");
        QTest::newRow("empty file") << "empty" << QStringLiteral("恢复失败。文件是空的（0 字节），不是数据库文件。");
        QTest::newRow("database of another key")
            << "otherkey" << QStringLiteral("恢复失败。口令错误或不是数据库文件。");
        QTest::newRow("old format, its passphrase unknown")
            << "old" << QStringLiteral("恢复失败。口令错误或不是数据库文件。");
        QTest::newRow("database without the shop tables")
            << "foreign" << QStringLiteral("恢复失败。文件不是本系统的数据库。");
        QTest::newRow("missing file") << "missing" << QStringLiteral("恢复失败。文件不存在。");
        QTest::newRow("the open database itself")
            << "self" << QStringLiteral("恢复失败。恢复文件不能是当前数据库文件。");
    }
    // Each kind prepares a different source file, and `missing` prepares none. A refused restore
    // must leave the shop's operators and rights, the database's validity and the source as they
    // were.
    void restoreRefusesAnythingButAShopDatabase()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        TestShop shop;
        // With a second operator the shop differs from a new one, so a restore that had replaced
        // the data with a fresh shop would show in the comparison.
        shop.addOperator(QStringLiteral("05"), QStringLiteral("小赵"), QStringLiteral("x"));
        DataModule dm(&shop.db());
        QString source = QDir(shop.dir()).filePath(QStringLiteral("source.dbak"));
        if (kind == QLatin1String("text")) {
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 22 bytes times 200 make 4400, more than one 4 KB page, so the file is long enough to
            // be read as a database and fails on its content.
            f.write(QByteArray("not a database at all\n").repeated(200));
        } else if (kind == QLatin1String("empty")) {
            QFile f(source);
            // Opening for writing creates the file, and nothing is written, so it has 0 bytes.
            // This case has a message of its own.
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (kind == QLatin1String("otherkey")) {
            // The connection is closed at the end of the branch, so the file is complete before it
            // is hashed and offered for the restore.
            auto other = db::Connection::create(source, QByteArray(64, 'e'));
            shop::createShopDatabase(*other);
        } else if (kind == QLatin1String("old")) {
            // The shop's settings are given no old passphrase in this test, so the file cannot be
            // told from one with a wrong key and gets the same message.
            // restoreConvertsABackupOfTheOldFormat supplies the passphrase and succeeds.
            auto other = db::Connection::create(source, db::Cipher::legacy("00112233445566778899aabbccddeeff"));
            shop::createShopDatabase(*other);
        } else if (kind == QLatin1String("foreign")) {
            // Uses the shop's own key on purpose: the file opens, so only the check for the shop's
            // tables can refuse it.
            auto other = db::Connection::create(source, shop.key());
            other->execScript(QStringLiteral("CREATE TABLE notes (t TEXT); INSERT INTO notes VALUES ('x');"));
        } else if (kind == QLatin1String("self")) {
            source = shop.databasePath();
        }
        const QStringList czy = shop.dump(QStringLiteral("czy"));
        const QStringList qx = shop.dump(QStringLiteral("qx"));
        const QByteArray sourceBefore = fileHash(source);
        Window w;
        child<QLineEdit>(w.get(), "edt3")->setText(source);
        child<QPushButton>(w.get(), "btn3")->click();
        finishCopy(w.get());
        QCOMPARE(shop.lastMessage(), message);
        QCOMPARE(child<QProgressBar>(w.get(), "pb1")->value(), 0);
        QCOMPARE(shop.dump(QStringLiteral("czy")), czy);
        QCOMPARE(shop.dump(QStringLiteral("qx")), qx);
        QVERIFY(shop::isShopDatabase(shop.db()));
        // For `self` the source is the live database, which is in use and may be written to, so
        // its bytes are not compared.
        if (kind != QLatin1String("self"))
            QCOMPARE(fileHash(source), sourceBefore);
    }

    // A backup made before the format change (SQLCipher 3, the old passphrase that shop.ini
    // kept when the shop was converted) is converted on the way.
    void restoreConvertsABackupOfTheOldFormat()
    {
        TestShop shop;
        const QByteArray passphrase = "00112233445566778899aabbccddeeff";
        const QString backup = QDir(shop.dir()).filePath(QStringLiteral("old.dbak"));
        {
            auto old = db::Connection::create(backup, db::Cipher::legacy(passphrase));
            shop::createShopDatabase(*old);
            // Operator 07 exists only in the backup, so finding him in the shop afterwards proves
            // that the data came from there.
            db::exec(*old, QStringLiteral("INSERT INTO czy (id, mc, mm, pos, gz) VALUES ('07', '老店员', '', 0, 0)"));
        }
        const QByteArray backupBefore = fileHash(backup);
        // The passphrase must be in the settings before the restore begins; it is the only way the
        // restore learns how to read the old format.
        sys::Settings::setValue(sys::Settings::OldDatabasePassword, QString::fromLatin1(passphrase));
        DataModule dm(&shop.db());
        Window w;
        child<QLineEdit>(w.get(), "edt3")->setText(backup);
        child<QPushButton>(w.get(), "btn3")->click();
        finishCopy(w.get());
        QCOMPARE(shop.lastMessage(), QStringLiteral("恢复成功。"));
        QCOMPARE(shop.value(QStringLiteral("SELECT mc FROM czy WHERE id = '07'")).toString(), QStringLiteral("老店员"));
        // The page size shows that the shop kept its own format and did not take over that of the
        // old file.
        QCOMPARE(shop.value(QStringLiteral("PRAGMA page_size")).toInt(), 4096);
        QCOMPARE(fileHash(backup), backupBefore);
        // The converted copy was a passing file, and nothing was written beside the backup.
        QCOMPARE(
            QDir(QFileInfo(shop.databasePath()).absolutePath()).entryList(QDir::Files),
            QStringList({QStringLiteral("data.mdb"), QStringLiteral("data.mdb-shm"), QStringLiteral("data.mdb-wal")}));
        QVERIFY(!QFile::exists(backup + QStringLiteral("-shm")));
        QVERIFY(!QFile::exists(backup + QStringLiteral("-journal")));
    }

    // A backup made by an older build (the first schema) restores, and the shop has the
    // current schema afterwards.
    void restoreUpgradesABackupOfTheFirstSchema()
    {
        TestShop shop;
        const QString backup = QDir(shop.dir()).filePath(QStringLiteral("first.dbak"));
        {
            auto old = db::Connection::create(backup, shop.key());
            testing::createFirstSchemaShop(*old);
            db::exec(*old, QStringLiteral("INSERT INTO czy (id, mc, mm, pos, gz) VALUES ('07', '老店员', '', 0, 0)"));
            // Makes the backup one self-contained file. If it was in WAL mode, this moves the
            // contents of the -wal file into it and removes that file.
            old->execScript(QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        DataModule dm(&shop.db());
        Window w;
        child<QLineEdit>(w.get(), "edt3")->setText(backup);
        child<QPushButton>(w.get(), "btn3")->click();
        finishCopy(w.get());
        QCOMPARE(shop.lastMessage(), QStringLiteral("恢复成功。"));
        QCOMPARE(shop.value(QStringLiteral("SELECT mc FROM czy WHERE id = '07'")).toString(), QStringLiteral("老店员"));
        // The version number alone could be set without changing a table, so the next line also
        // tries an insert: the current schema has to refuse the text 'x' in kc.
        QCOMPARE(shop.value(QStringLiteral("PRAGMA user_version")).toInt(), shop::schemaVersion());
        QVERIFY_THROWS_EXCEPTION(db::Error, shop.exec(QStringLiteral("INSERT INTO spxx (id, kc) VALUES ('T1', 'x')")));
    }

    // The backup lies on a write-protected medium (a 0555 folder, a 0444 file): it restores,
    // and nothing is written to it or beside it.
    void restoreBringsBackABackupWhileTheTillIsOpen()
    {
        TestShop shop;
        // These settings go into the backup. They are changed again below, so the values 1, 6 and
        // D:/backup/a.dbak can only come back through the restore.
        shop.exec(QStringLiteral("UPDATE bf SET zdbf = 1, sj = 6, lj = 'D:/backup/a.dbak'"));
        shop.addOperator(QStringLiteral("05"), QStringLiteral("小赵"), QStringLiteral("x"));
        const QString stick = QDir(shop.dir()).filePath(QStringLiteral("stick"));
        QVERIFY(QDir().mkpath(stick));
        const QString backup = QDir(stick).filePath(QStringLiteral("good.dbak"));
        admin::backupDatabase(shop.db(), backup);
        QVERIFY(
            QFile::setPermissions(backup, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        // The folder is locked after the file inside it, once nothing more has to be created. The
        // execute permission stays because without it the file could not be reached at all.
        QVERIFY(QFile::setPermissions(stick, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const QStringList onTheStick = listing(stick);
        const QByteArray backupHash = fileHash(backup);
        // Later changes that the restore undoes.
        shop.exec(QStringLiteral("DELETE FROM czy WHERE id = '05'"));
        shop.addOperator(QStringLiteral("06"), QStringLiteral("小钱"), QStringLiteral("x"));
        shop.exec(QStringLiteral("UPDATE bf SET zdbf = 0, sj = 2, lj = 'E:/b.dbak'"));
        auto till = shop.openSecond();
        // The till reads before the restore, so its connection is already in use when the content
        // of the database is replaced.
        QCOMPARE(db::scalar(*till, QStringLiteral("SELECT count(*) FROM czy WHERE id = '06'")).toInt(), 1);

        DataModule dm(&shop.db());
        Window w;
        // The window has loaded the later settings. After the restore it must load them again, or
        // closing it would store E:/b.dbak over the restored path.
        QCOMPARE(child<QLineEdit>(w.get(), "edt1")->text(), QStringLiteral("E:/b.dbak"));
        // btn2 only picks the file and puts it into edt3; the restore itself waits for btn3.
        answerFileDialog(backup);
        child<QPushButton>(w.get(), "btn2")->click();
        QCOMPARE(child<QLineEdit>(w.get(), "edt3")->text(), backup);
        child<QPushButton>(w.get(), "btn3")->click();
        finishCopy(w.get());
        // Write permission comes back before the checks. A failed check leaves the function at
        // once, and the files in a folder without write permission could not be deleted
        // afterwards.
        QFile::setPermissions(stick, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(shop.lastMessage(), QStringLiteral("恢复成功。"));
        QCOMPARE(listing(stick), onTheStick);
        QCOMPARE(fileHash(backup), backupHash);
        QCOMPARE(shop.count(QStringLiteral("czy"), QStringLiteral("id = '05'")), 1);
        QCOMPARE(shop.count(QStringLiteral("czy"), QStringLiteral("id = '06'")), 0);
        // The till's connection reads the restored data too.
        QCOMPARE(db::scalar(*till, QStringLiteral("SELECT count(*) FROM czy WHERE id IN ('05', '06')")).toInt(), 1);
        // The page shows the restored settings, and closing keeps them.
        QCOMPARE(child<QLineEdit>(w.get(), "edt1")->text(), QStringLiteral("D:/backup/a.dbak"));
        QVERIFY(child<QCheckBox>(w.get(), "chk1")->isChecked());
        // Closing stores what the page shows. The row compared next is therefore written from the
        // reloaded fields and must equal the restored one: 1, 6 and D:/backup/a.dbak.
        w->close();
        QCOMPARE(shop.rows(QStringLiteral("SELECT zdbf, sj, lj FROM bf WHERE id = 1")).value(0),
                 (QVariantList{1, 6, "D:/backup/a.dbak"}));
    }

    // A restore without a file stops at the message. Unlike the backup with an empty path, it does
    // not open a file dialog.
    void restoreWithoutFileAsksForOne()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        Window w;
        child<QPushButton>(w.get(), "btn3")->click();
        QCOMPARE(shop.lastMessage(), QStringLiteral("请选择恢复文件。"));
    }

    // Fills and empties the log so that the file holds many free pages, then compacts it while a
    // second connection is open. Afterwards the file must be less than half as large, and sound,
    // and the text index must still fit the goods.
    void compactionShrinksTheOpenFileWhileTheTillReads()
    {
        TestShop shop;
        fillLog(shop.db(), 12000); // several times the pages of the empty tables (4 KB each)
        shop.exec(QStringLiteral("DELETE FROM rz"));
        for (int i = 0; i < 20; ++i)
            shop.addGoods(QStringLiteral("G%1").arg(i), QStringLiteral("压缩商品%1号").arg(i), 2, 1);
        // Leaves gaps in the row numbers. If compaction numbered the goods afresh, G12 would move
        // up by three places, as G0, G5 and G11 before it are gone, and the text index would point
        // at the wrong goods.
        shop.exec(QStringLiteral("DELETE FROM spxx WHERE id IN ('G0', 'G5', 'G11')"));
        // In WAL mode changes wait in the -wal file. Moving them into the database and emptying
        // the log makes the size of the main file meaningful; the same is done before the second
        // measurement.
        shop.db().execScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        const qint64 before = QFileInfo(shop.databasePath()).size();
        auto till = shop.openSecond();
        // The till has read and finished, so it has the file open but holds no lock that would
        // stop the compaction.
        QCOMPARE(db::scalar(*till, QStringLiteral("SELECT count(*) FROM czy")).toInt(), 1);

        DataModule dm(&shop.db());
        Window w;
        child<QPushButton>(w.get(), "btn5")->click();
        QCOMPARE(shop.shown.value(0).text, QStringLiteral("确定压缩数据库吗？"));
        QCOMPARE(shop.lastMessage(), QStringLiteral("压缩完成。"));
        shop.db().execScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        QVERIFY2(QFileInfo(shop.databasePath()).size() < before / 2,
                 qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(QFileInfo(shop.databasePath()).size())));
        QCOMPARE(db::scalar(shop.db(), QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(db::scalar(*till, QStringLiteral("SELECT count(*) FROM czy")).toInt(), 1);
        // The index of the goods texts still names the goods rows.
        shop.exec(QStringLiteral("INSERT INTO spxx_text (spxx_text, rank) VALUES ('integrity-check', 1)"));
        // Follows the index back to the goods by rowid. The text of G12 is the only one with
        // 商品12号, so exactly that id must come out.
        QCOMPARE(db::scalar(shop.db(), QStringLiteral("SELECT group_concat(s.id) FROM spxx_text JOIN spxx s ON "
                                                      "s.rowid = spxx_text.rowid WHERE spxx_text MATCH '\"商品12号\"'"))
                     .toString(),
                 QStringLiteral("G12"));
    }

    void compactionFailsWhileTheTillIsWriting()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        auto till = shop.openSecond();
        // BEGIN IMMEDIATE takes the write lock at once and holds it until COMMIT. Compaction needs
        // that lock, while opening the window must manage with reading.
        till->execScript(QStringLiteral("BEGIN IMMEDIATE"));
        db::exec(*till, QStringLiteral("INSERT INTO rz (sj, czy, nr) VALUES ('2026-03-15 10:00:00', '收银', '结账')"));
        Window w;
        child<QPushButton>(w.get(), "btn5")->click();
        QCOMPARE(shop.lastMessage(), QStringLiteral("压缩失败，请关闭其它程序对数据库的操作。"));
        till->execScript(QStringLiteral("COMMIT"));
        // The till's transaction commits after the failed attempt and its row is there, so the
        // attempt did not disturb the other program's work.
        QCOMPARE(shop.count(QStringLiteral("rz"), QStringLiteral("nr = '结账'")), 1);
    }

    void closingStoresTheBackupSettings_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QVariantList>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("interval and automatic backup") << "tick" << QVariantList{1, 5, "/old/a.dbak"} << QString();
        QTest::newRow("typed path") << "type" << QVariantList{0, 3, "/new/b.dbak"}
                                    << QStringLiteral("备份路径已修改，重新启动后生效。");
        // The folder is not known until the shop exists, so "@dir" is a marker: the test replaces
        // the whole path with the real one.
        QTest::newRow("path chosen with the dialog") << "browse" << QVariantList{0, 3, "@dir/c.dbak"} << QString();
        QTest::newRow("nothing changed") << "none" << QVariantList{0, 3, "/old/a.dbak"} << QString();
    }
    // Opens the window on the settings 0, 3 and /old/a.dbak, changes them in one way, closes it
    // and reads them back. Ticking and setting 5, for instance, must store 1, 5 and the old path.
    // Only a typed path brings the notice about restarting.
    void closingStoresTheBackupSettings()
    {
        QFETCH(QString, how);
        QFETCH(QVariantList, stored);
        QFETCH(QString, message);
        TestShop shop;
        shop.exec(QStringLiteral("UPDATE bf SET zdbf = 0, sj = 3, lj = '/old/a.dbak'"));
        DataModule dm(&shop.db());
        Window w;
        QCOMPARE(w.pages()->currentWidget(), w.page("ts1"));
        QVERIFY(!child<QCheckBox>(w.get(), "chk1")->isChecked());
        QCOMPARE(child<QSpinBox>(w.get(), "se1")->value(), 3);
        QCOMPARE(child<QLineEdit>(w.get(), "edt2")->text(), shop.databasePath());
        if (how == QLatin1String("tick")) {
            child<QCheckBox>(w.get(), "chk1")->setChecked(true);
            child<QSpinBox>(w.get(), "se1")->setValue(5);
        } else if (how == QLatin1String("type")) {
            child<QLineEdit>(w.get(), "edt1")->clear();
            // Types the path key by key, as a user would. setText would change the field without
            // sending textEdited, the signal by which a line edit tells typing from a change made
            // by the program.
            QTest::keyClicks(child<QLineEdit>(w.get(), "edt1"), QStringLiteral("/new/b.dbak"));
        } else if (how == QLatin1String("browse")) {
            const QString chosen = QDir(shop.dir()).filePath(QStringLiteral("c.dbak"));
            stored[2] = chosen;
            answerFileDialog(chosen);
            child<QPushButton>(w.get(), "btn4")->click(); // chooses and backs up at once
            finishCopy(w.get());
            QCOMPARE(shop.lastMessage(), QStringLiteral("数据备份完成。"));
            QVERIFY(QFile::exists(chosen));
        }
        // Forgets the success message of the backup, so that the last message below is the one
        // from closing, or empty when there is none.
        shop.clearShown();
        w->close();
        QCOMPARE(shop.rows(QStringLiteral("SELECT zdbf, sj, lj FROM bf WHERE id = 1")).value(0), stored);
        QCOMPARE(shop.lastMessage(), message);
    }

    void pagesFollowTheOperatorsRights_data()
    {
        QTest::addColumn<QString>("qtcz");
        QTest::addColumn<bool>("general");
        QTest::addColumn<bool>("log");
        // The digits are counted from 1: in "0000000100" the eighth is set, the right to the
        // general and data pages, and in "0000000010" the ninth, the right to the log. The last
        // row sets all but these two and the tenth.
        QTest::newRow("backup right (8)") << "0000000100" << true << false;
        QTest::newRow("log right (9)") << "0000000010" << false << true;
        QTest::newRow("both") << "0000000110" << true << true;
        QTest::newRow("neither") << "1111111001" << false << false;
    }
    // Checks the rights twice: by which tabs are offered, and by clicking buttons on pages that
    // are not. The password page is offered to each of these operators.
    void pagesFollowTheOperatorsRights()
    {
        QFETCH(QString, qtcz);
        QFETCH(bool, general);
        QFETCH(bool, log);
        TestShop shop;
        shop.addOperator(QStringLiteral("05"), QStringLiteral("小赵"), QStringLiteral("pw"),
                         {"00000", "000000", "0000", "0000000000", "000000", qtcz});
        shop.exec(QStringLiteral("UPDATE bf SET zdbf = 1, sj = 4, lj = '/keep.dbak'"));
        shop.exec(QStringLiteral("INSERT INTO rz (sj, czy, nr) VALUES ('2026-03-15 08:00:00', '小赵', '登录')"));
        shop.exec(QStringLiteral("UPDATE zpxx SET zpsl = 5"));
        DataModule dm(&shop.db());
        // Taken before the window opens, so that a write at opening would show as well as one at
        // closing.
        const QStringList bf = shop.dump(QStringLiteral("bf"));
        Window w(QStringLiteral("05"));
        QCOMPARE(w.offers("ts1"), general);
        QCOMPARE(w.offers("ts2"), general);
        QCOMPARE(w.offers("ts3"), log);
        QVERIFY(w.offers("ts4"));
        QWidget *first = general ? w.page("ts1") : (log ? w.page("ts3") : w.page("ts4"));
        QCOMPARE(w.pages()->currentWidget(), first);

        // The handlers of a page without the right do nothing.
        shop.answer = ui::Answer::Ok;
        if (!log) {
            // click() works on a button whose page is hidden, so the handler itself is reached and
            // has to check the right. With OK as the answer, an unprotected handler would empty
            // the log.
            child<QPushButton>(w.get(), "btn7")->click();
            QCOMPARE(shop.count(QStringLiteral("rz")), 1);
        }
        if (!general) {
            child<QComboBox>(w.get(), "cbb1")->addItem(QStringLiteral("默认员工"));
            child<QPushButton>(w.get(), "btn6")->click();
            child<QPushButton>(w.get(), "btn1")->click();
            QCOMPARE(shop.count(QStringLiteral("rz")), 1);
            // Neither a question nor a success message has appeared, also not from btn7 where that
            // was clicked too: the handlers stop before they say anything.
            QVERIFY(shop.shown.isEmpty());
        }
        w->close();
        // Without the right to the general page, closing does not touch the backup settings.
        if (!general)
            QCOMPARE(shop.dump(QStringLiteral("bf")), bf);
    }

    void logListSearchesTheWholeEndDay()
    {
        TestShop shop;
        // The rows lie on both sides of the limits: one second before 1 March, at its first
        // second, on the evening of the 15th and at the first second of the 16th.
        shop.exec(QStringLiteral("INSERT INTO rz (sj, czy, nr) VALUES "
                                 "('2026-02-28 23:59:59', '小赵', '上月'), "
                                 "('2026-03-01 00:00:00', '小赵', '登录'), "
                                 "('2026-03-10 09:00:00', '小钱', '增加进货单CJ1,共2种商品'), "
                                 "('2026-03-15 18:30:00', '小钱', '登录'), "
                                 "('2026-03-16 00:00:00', '小孙', '明天')"));
        DataModule dm(&shop.db());
        Window w;
        w.choosePage("ts3");
        // The list opens on the span from the first of the month to the shop's current day.
        QCOMPARE(child<QDateEdit>(w.get(), "dtp3")->date(), QDate(2026, 3, 1));
        QCOMPARE(child<QDateEdit>(w.get(), "dtp4")->date(), QDate(2026, 3, 15));
        // Reads the texts in the order listed. The model is looked up again on each call, so the
        // result is that of the latest search.
        auto listed = [&] {
            QStringList out;
            for (int r = 0; r < logRows(w.get())->rowCount(); ++r)
                out << logRows(w.get())->rawValue(r, QStringLiteral("nr")).toString();
            return out;
        };
        // The row of 15 March at 18:30 is in and that of 16 March at 00:00 is out, so the end date
        // stands for the whole day. Comparing with the bare date would lose the evening row.
        QCOMPARE(listed(), (QStringList{"登录", "增加进货单CJ1,共2种商品", "登录"}));
        QCOMPARE(child<grid::DataGrid>(w.get(), "dbgrdh1")->footerText(QStringLiteral("sj")),
                 QStringLiteral("日志记录数：3"));

        // The search text is matched against the operator's name as well as the log text: 小钱 finds
        // two rows by name, 进货 one row by its text.
        child<QLineEdit>(w.get(), "edt4")->setText(QStringLiteral("小钱"));
        child<QPushButton>(w.get(), "btn9")->click();
        QCOMPARE(listed(), (QStringList{"增加进货单CJ1,共2种商品", "登录"}));
        child<QLineEdit>(w.get(), "edt4")->setText(QStringLiteral("进货"));
        child<QPushButton>(w.get(), "btn9")->click();
        QCOMPARE(listed(), (QStringList{"增加进货单CJ1,共2种商品"}));
        QCOMPARE(child<grid::DataGrid>(w.get(), "dbgrdh1")->footerText(QStringLiteral("sj")),
                 QStringLiteral("日志记录数：1"));
        // This text exists, but in a row outside the dates. The search narrows the span of dates
        // and does not replace it.
        child<QLineEdit>(w.get(), "edt4")->setText(QStringLiteral("明天"));
        child<QPushButton>(w.get(), "btn9")->click();
        QCOMPARE(listed(), QStringList{});
        child<QLineEdit>(w.get(), "edt4")->clear();
        child<QDateEdit>(w.get(), "dtp3")->setDate(QDate(2026, 2, 28));
        child<QPushButton>(w.get(), "btn9")->click();
        // With the start moved to 28 February the row at 23:59:59 joins the three of March, and
        // the one of 16 March stays out.
        QCOMPARE(listed().size(), 4);

        // Copy the current row's text.
        child<grid::DataGrid>(w.get(), "dbgrdh1")->setCurrentRow(1);
        child<QAction>(w.get(), "mniN1")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("登录"));
    }

    void clearingTheLogAsksFirst_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    // One row lies in the month shown and one in 2020. OK must delete both, the unlisted one too;
    // after Cancel the table keeps 2 rows and the list shows 1.
    void clearingTheLogAsksFirst()
    {
        QFETCH(bool, confirm);
        TestShop shop;
        shop.exec(QStringLiteral("INSERT INTO rz (sj, czy, nr) VALUES ('2026-03-02 08:00:00', 'a', 'x'), "
                                 "('2020-01-01 08:00:00', 'b', 'y')"));
        DataModule dm(&shop.db());
        Window w;
        w.choosePage("ts3");
        shop.answer = confirm ? ui::Answer::Ok : ui::Answer::Cancel;
        child<QPushButton>(w.get(), "btn7")->click();
        QCOMPARE(shop.shown.value(0).text, QStringLiteral("系统日志将全部清空，确定吗？"));
        QCOMPARE(shop.count(QStringLiteral("rz")), confirm ? 0 : 2);
        QCOMPARE(logRows(w.get())->rowCount(), confirm ? 0 : 1);
    }

    void passwordPageChangesOnlyTheLoggedInOperator_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("new1");
        QTest::addColumn<QString>("new2");
        QTest::addColumn<QString>("message");
        QTest::newRow("changed") << "Old1"
                                 << "n3w"
                                 << "n3w"
                                 << "密码修改成功。";
        QTest::newRow("wrong old password") << "other"
                                            << "n3w"
                                            << "n3w"
                                            << "原密码错误，请重新输入。";
        // Two operators share a name but not a password. If the page looked up the operator by
        // name, it could accept "twin" for operator 05.
        QTest::newRow("the namesake's password") << "twin"
                                                 << "n3w"
                                                 << "n3w"
                                                 << "原密码错误，请重新输入。";
        // The two entries differ only in the case of one letter, so the comparison must respect
        // case.
        QTest::newRow("confirmation differs") << "Old1"
                                              << "n3w"
                                              << "n3W"
                                              << "新密码与确认密码不同，请重新输入。";
        QTest::newRow("empty new password") << "Old1"
                                            << ""
                                            << ""
                                            << "新密码不能为空，请重新输入。";
    }
    // Tries to change the password of operator 05 beside a namesake, 06. Only the first row
    // succeeds; in the others the stored value of 05 must stay the same, and that of 06 must never
    // change.
    void passwordPageChangesOnlyTheLoggedInOperator()
    {
        QFETCH(QString, old);
        QFETCH(QString, new1);
        QFETCH(QString, new2);
        QFETCH(QString, message);
        TestShop shop;
        shop.addOperator(QStringLiteral("05"), QStringLiteral("小赵"), HashPassword(QStringLiteral("Old1")));
        shop.addOperator(QStringLiteral("06"), QStringLiteral("小赵"), HashPassword(QStringLiteral("twin")));
        DataModule dm(&shop.db());
        // The session's text carries a label and blanks around the name, while the page has to
        // show the bare name.
        shop::setOperatorText(QStringLiteral("操作员: 小赵 "));
        const QString twin = shop.value(QStringLiteral("SELECT mm FROM czy WHERE id = '06'")).toString();
        const QString before = shop.value(QStringLiteral("SELECT mm FROM czy WHERE id = '05'")).toString();
        Window w(QStringLiteral("05"));
        QCOMPARE(w.pages()->currentWidget(), w.page("ts4")); // no maintenance rights: only the password page
        QCOMPARE(child<QLabel>(w.get(), "lbe15")->text(), QStringLiteral("小赵"));
        child<QLineEdit>(w.get(), "edt5")->setText(old);
        child<QLineEdit>(w.get(), "edt6")->setText(new1);
        child<QLineEdit>(w.get(), "edt7")->setText(new2);
        child<QPushButton>(w.get(), "btn10")->click();
        QCOMPARE(shop.lastMessage(), message);
        const QString after = shop.value(QStringLiteral("SELECT mm FROM czy WHERE id = '05'")).toString();
        if (message == QStringLiteral("密码修改成功。")) {
            // Both directions count: the new password is accepted and the old one no longer is.
            // The stored value is checked through CheckPassword, as it is a hash and not the text
            // typed.
            QVERIFY(CheckPassword(new1, after).match);
            QVERIFY(!CheckPassword(old, after).match);
        } else {
            QCOMPARE(after, before);
        }
        QCOMPARE(shop.value(QStringLiteral("SELECT mm FROM czy WHERE id = '06'")).toString(), twin);
        // cleanup() resets only the operator id, so the text is cleared here.
        shop::setOperatorText(QString());
    }

    // A maintenance window opened from a main window takes its operator from there and not from
    // the session. Pages, name and the password to be changed must all be those of operator 05,
    // although the session says 01.
    void operatorOfTheOpeningMainWindowCounts()
    {
        TestShop shop;
        shop.addOperator(QStringLiteral("05"), QStringLiteral("小赵"), QStringLiteral("zhao"));
        DataModule dm(&shop.db());
        // The session was last logged in as the administrator (a re-login stacked on top and
        // closed again); the window belongs to the main window of operator 05.
        shop::setOperatorId(QStringLiteral("01"));
        shop::setOperatorText(QStringLiteral("操作员:系统管理员"));
        MainWindow mainWindow(QStringLiteral("05"), QStringLiteral("小赵"));
        // As a child of the main window it would be deleted with it; the test deletes it earlier,
        // which also takes it off the parent's list of children.
        auto *maintenance = new MaintenanceWindow(&mainWindow);
        maintenance->show();
        QCOMPARE(maintenance->operatorId(), QStringLiteral("05"));
        QVERIFY(!maintenance->generalPagesAllowed());
        QVERIFY(!maintenance->logPageAllowed());
        QCOMPARE(child<QTabWidget>(maintenance, "pgc1")->currentWidget(), child<QWidget>(maintenance, "ts4"));
        QCOMPARE(child<QLabel>(maintenance, "lbe15")->text(), QStringLiteral("小赵"));
        child<QLineEdit>(maintenance, "edt5")->setText(QStringLiteral("zhao"));
        child<QLineEdit>(maintenance, "edt6")->setText(QStringLiteral("zhao2"));
        child<QLineEdit>(maintenance, "edt7")->setText(QStringLiteral("zhao2"));
        child<QPushButton>(maintenance, "btn10")->click();
        QCOMPARE(shop.lastMessage(), QStringLiteral("密码修改成功。"));
        QVERIFY(CheckPassword(QStringLiteral("zhao2"),
                              shop.value(QStringLiteral("SELECT mm FROM czy WHERE id = '05'")).toString())
                    .match);
        // The administrator's password is still empty, so the change did not go to the operator
        // named by the session.
        QCOMPARE(shop.value(QStringLiteral("SELECT mm FROM czy WHERE id = '01'")).toString(), QString());
        delete maintenance;
        shop::setOperatorText(QString());
    }

    // The field for the old password stays empty, which matches the empty password that the
    // administrator of a new shop has. A first password can therefore be set without knowing one.
    void administratorWithEmptyPasswordSetsOne()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        Window w;
        w.choosePage("ts4");
        child<QLineEdit>(w.get(), "edt6")->setText(QStringLiteral("admin!"));
        child<QLineEdit>(w.get(), "edt7")->setText(QStringLiteral("admin!"));
        child<QPushButton>(w.get(), "btn10")->click();
        QCOMPARE(shop.lastMessage(), QStringLiteral("密码修改成功。"));
        QVERIFY(CheckPassword(QStringLiteral("admin!"),
                              shop.value(QStringLiteral("SELECT mm FROM czy WHERE id = '01'")).toString())
                    .match);
    }

  private:
    // Holds the demo shop and the backup made from it, and deletes the folder when the test object
    // is destroyed. The tests that build a TestShop do not touch it.
    QTemporaryDir m_demo;
    QString m_demoDatabase;
    QByteArray m_demoKey;
};

// Supplies main() with a QApplication, which widgets need before any is built. The .moc file is
// included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestAdminMaintenance)
#include "tst_maintenance.moc"
