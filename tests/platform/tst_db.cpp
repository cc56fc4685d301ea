#include "common/open_shop.h"
#include "platform/db/connection.h"
#include "platform/db/convert.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/db/transaction.h"
#include "tests/support/testshop.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <sqlite3.h>
#include <thread>
#include <vector>

using testing::TestShop;

class TestDb : public QObject
{
    Q_OBJECT
  private:
    static QByteArray fileHash(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    static void makeStockTables(db::Connection &c)
    {
        c.execScript(QStringLiteral(
            "CREATE TABLE g (id TEXT COLLATE NOCASE PRIMARY KEY, kc REAL DEFAULT 0, n INTEGER DEFAULT 0);"
            "CREATE TABLE t (dh TEXT COLLATE NOCASE, spid TEXT COLLATE NOCASE, sl REAL);"
            "INSERT INTO g (id, kc) VALUES ('A', 10), ('B', 10), ('C', 10);"));
    }

    // n (id INTEGER PRIMARY KEY, name, grp): `count` rows from `first`, names in mixed case
    // with some NULLs, three groups.
    static void fillNumbers(TestShop &shop, int count, int first = 1)
    {
        shop.db().execScript(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS n (id INTEGER PRIMARY KEY, name TEXT COLLATE NOCASE, grp INTEGER)"));
        db::Transaction tr(shop.db());
        db::Query ins(shop.db(), QStringLiteral("INSERT INTO n (id, name, grp) VALUES (:id, :name, :grp)"));
        for (int i = first; i < first + count; ++i) {
            const QString name = i % 11 == 0 ? QString()
                                             : QString(QChar(QLatin1Char(i % 2 ? 'a' : 'A').unicode() + (i * 7) % 26)) +
                                                   QString::number(i % 17);
            ins.bind(QStringLiteral("id"), i)
                .bind(QStringLiteral("name"), name.isNull() ? QVariant() : QVariant(name))
                .bind(QStringLiteral("grp"), i % 3)
                .exec();
        }
        tr.commit();
    }

    // Runs a script as another program of the shop (this test program started again, see
    // otherProgram below); returns "ok" or what failed.
    static QString otherProgram(TestShop &shop, const QString &script)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SHOP_TEST_OTHER_DB"), shop.databasePath());
        env.insert(QStringLiteral("SHOP_TEST_OTHER_KEY"), QString::fromUtf8(shop.key()));
        env.insert(QStringLiteral("SHOP_TEST_OTHER_SCRIPT"), script);
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return QStringLiteral("failed: ") + QString::fromUtf8(p.readAllStandardError());
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Another connection holding the file exclusively (rollback journal, exclusive locking),
    // as a program in the middle of changing it does. Close it with COMMIT and sqlite3_close.
    static sqlite3 *lockExclusively(TestShop &shop)
    {
        shop.db().execScript(QStringLiteral("PRAGMA journal_mode=DELETE"));
        sqlite3 *holder = nullptr;
        sqlite3_open_v2(QFile::encodeName(shop.databasePath()).constData(), &holder, SQLITE_OPEN_READWRITE, nullptr);
        db::applyCipher(holder, db::Cipher::rawKey(shop.key()));
        if (sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("could not lock the file: %s", sqlite3_errmsg(holder));
        return holder;
    }

    // The file of pagesWrittenBeforeStillCheckOut and its key.
    static QString pagesFixture()
    {
        return QDir(qEnvironmentVariable("SHOP_SOURCE_DIR"))
            .filePath(QStringLiteral("tests/data/sqlcipher4-shop-pages.mdb"));
    }
    static constexpr const char *pagesFixtureKey = "c0ffee00112233445566778899aabbccddeeff00112233445566778899aabbcc";

  private Q_SLOTS:
    void missingFileIsAnErrorAndCreatesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data/data.mdb"));
        QVERIFY_THROWS_EXCEPTION(db::Error, db::Connection(path, "k"));
        QVERIFY(!QFile::exists(path));
    }

    void wrongKeyIsRefusedAndLeavesTheFileUnchanged()
    {
        TestShop shop;
        shop.db().execScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        const QByteArray before = fileHash(shop.databasePath());
        QVERIFY_THROWS_EXCEPTION(db::Error, db::Connection(shop.databasePath(), "wrong key"));
        QCOMPARE(fileHash(shop.databasePath()), before);
        // The file is encrypted: no readable header.
        QFile f(shop.databasePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.read(16).startsWith("SQLite format 3"));
    }

    // A damaged shop file is refused with the message that says why, by a connection of either
    // kind and by the programs' open, and nothing is left beside it (no -wal or -shm that a look
    // at the folder, a copy or a backup would take for part of the shop).
    void damagedFileIsRefusedAndLeavesNothingBeside_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message"); // how the message of every open begins
        const QString notReadable = QStringLiteral("数据库文件无法读取（口令错误或不是数据库文件）");
        QTest::newRow("not a database") << "random" << notReadable;
        QTest::newRow("wrong key") << "key" << notReadable;
        QTest::newRow("cut inside the first page") << "cut 1000" << notReadable;
        QTest::newRow("cut after the first page") << "cut 4096" << QStringLiteral("数据库文件无法读取：");
        QTest::newRow("cut after the second page") << "cut 8192" << QStringLiteral("数据库文件无法读取：");
    }
    void damagedFileIsRefusedAndLeavesNothingBeside()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        TestShop shop;
        // The whole shop in its file (as a closed shop is).
        shop.db().execScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        QByteArray key = shop.key();
        if (damage == QLatin1String("key"))
            key.back() = key.back() == 'a' ? 'b' : 'a';
        const QVector<QPair<QString, std::function<void(const QString &)>>> opens{
            {QStringLiteral("read and write"), [&](const QString &path) { db::Connection c(path, key); }},
            {QStringLiteral("read only"),
             [&](const QString &path) { db::Connection c(path, key, db::OpenMode::ReadOnly); }},
            {QStringLiteral("a program"), [&](const QString &path) { shop::openShopDatabase(path, key); }},
        };
        for (const auto &[name, open] : opens) {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("data.mdb"));
            QVERIFY(QFile::copy(shop.databasePath(), path));
            {
                QFile f(path);
                QVERIFY(f.open(QIODevice::ReadWrite));
                if (damage == QLatin1String("random")) {
                    QByteArray bytes(3 * 4096, Qt::Uninitialized);
                    for (char &b : bytes)
                        b = char(QRandomGenerator::global()->bounded(256));
                    f.write(bytes);
                    f.resize(bytes.size());
                } else if (damage.startsWith(QLatin1String("cut "))) {
                    QVERIFY(f.resize(damage.section(QLatin1Char(' '), 1).toLongLong()));
                }
            }
            const QByteArray before = fileHash(path);
            QString shown = QStringLiteral("opened");
            try {
                open(path);
            } catch (const db::Error &e) {
                shown = e.message();
            }
            QVERIFY2(shown.startsWith(message), qPrintable(name + QLatin1String(": ") + shown));
            QVERIFY2(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden) == QStringList{QStringLiteral("data.mdb")},
                     qPrintable(name + QLatin1String(": ") +
                                QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' '))));
            QCOMPARE(fileHash(path), before);
        }
    }

    // Readers and a writer side by side (write-ahead log), a writer waits for another instead
    // of failing at once, no foreign keys, temporary tables in memory, a 64 MB page cache,
    // and the file in the SQLCipher 4 scheme (4096-byte pages).
    void connectionSettings()
    {
        TestShop shop;
        const auto second = shop.openSecond();
        for (db::Connection *c : {&shop.db(), second.get()}) {
            QCOMPARE(db::scalar(*c, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
            QCOMPARE(db::scalar(*c, QStringLiteral("PRAGMA busy_timeout")).toInt(), 5000);
            QCOMPARE(db::scalar(*c, QStringLiteral("PRAGMA foreign_keys")).toInt(), 0);
            QCOMPARE(db::scalar(*c, QStringLiteral("PRAGMA temp_store")).toInt(), 2);
            QCOMPARE(db::scalar(*c, QStringLiteral("PRAGMA cache_size")).toInt(), -65536);
            QCOMPARE(db::scalar(*c, QStringLiteral("PRAGMA page_size")).toInt(), 4096);
        }
        second->setCacheSize(8);
        QCOMPARE(db::scalar(*second, QStringLiteral("PRAGMA cache_size")).toInt(), -8192);
    }

    // The engine as the build promises it: the version, the compile options, and the SQL
    // that the ledgers and reports use.
    void engineBuild()
    {
        TestShop shop;
        QCOMPARE(db::scalar(shop.db(), QStringLiteral("SELECT sqlite_version()")).toString(), QStringLiteral("3.53.4"));
        QStringList options;
        for (const QVariantList &row : shop.rows(QStringLiteral("PRAGMA compile_options")))
            options << row.value(0).toString();
        for (const char *option :
             {"THREADSAFE=1", "ENABLE_FTS5", "ENABLE_MATH_FUNCTIONS", "TEMP_STORE=2", "DEFAULT_MEMSTATUS=0"})
            QVERIFY2(options.contains(QLatin1String(option)), option);
        shop.db().execScript(QStringLiteral("CREATE TABLE d (rq TEXT PRIMARY KEY, je REAL DEFAULT 0)"));
        for (double je : {2.5, 4.0})
            shop.exec(QStringLiteral("INSERT INTO d (rq, je) VALUES ('2026-03-15', :je) "
                                     "ON CONFLICT(rq) DO UPDATE SET je = je + excluded.je"),
                      {{QStringLiteral("je"), je}});
        QCOMPARE(shop.value(QStringLiteral("SELECT je FROM d")).toDouble(), 6.5);
        QCOMPARE(shop.value(QStringLiteral("UPDATE d SET je = je * 2 RETURNING je")).toDouble(), 13.0);
        QCOMPARE(shop.value(QStringLiteral("SELECT sum(x) OVER (ORDER BY x) FROM (SELECT 1 AS x UNION SELECT 2) "
                                           "ORDER BY 1 DESC LIMIT 1"))
                     .toInt(),
                 3);
        QCOMPARE(shop.value(QStringLiteral("SELECT floor(pow(2, 10))")).toInt(), 1024);
        shop.db().execScript(QStringLiteral("CREATE VIRTUAL TABLE names USING fts5(spmc, tokenize='trigram')"));
        shop.exec(QStringLiteral("INSERT INTO names VALUES ('红星矿泉水大包'), ('金龙饼干')"));
        QCOMPARE(shop.value(QStringLiteral("SELECT spmc FROM names WHERE spmc MATCH '矿泉水'")).toString(),
                 QStringLiteral("红星矿泉水大包"));
    }

    // Standard SQLCipher 4 settings open a shop file with its key written x'...' (the raw key,
    // no derivation); the settings of SQLCipher 3 do not.
    void fileIsInTheSqlCipher4Scheme_data()
    {
        QTest::addColumn<int>("legacy");
        QTest::addColumn<bool>("opens");
        QTest::newRow("SQLCipher 4") << 4 << true;
        QTest::newRow("SQLCipher 3") << 3 << false;
    }
    void fileIsInTheSqlCipher4Scheme()
    {
        QFETCH(int, legacy);
        QFETCH(bool, opens);
        TestShop shop;
        shop.db().execScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        sqlite3 *handle = nullptr;
        QCOMPARE(
            sqlite3_open_v2(QFile::encodeName(shop.databasePath()).constData(), &handle, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
        const QByteArray pragmas = "PRAGMA cipher = 'sqlcipher'; PRAGMA legacy = " + QByteArray::number(legacy) +
                                   "; PRAGMA key = \"x'" + shop.key() + "'\";";
        QCOMPARE(sqlite3_exec(handle, pragmas.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        const int rc = sqlite3_exec(handle, "SELECT count(*) FROM czy", nullptr, nullptr, nullptr);
        sqlite3_close(handle);
        QCOMPARE(rc == SQLITE_OK, opens);
    }

    // A file written by the engine with its own portable SHA-512 and AES (before the page
    // checksums went through libcrypto and the pages through the processor's AES instructions):
    // table rz of 400 rows and an index, rollback journal, raw key pagesFixtureKey. Every page
    // must still decipher and its checksum match, and a key one digit off must not.
    void pagesWrittenBeforeStillCheckOut()
    {
        const QString fixture = pagesFixture();
        QVERIFY2(QFile::exists(fixture), qPrintable(fixture));
        const QByteArray key = pagesFixtureKey;
        db::Connection c(fixture, key, db::OpenMode::ReadOnlyImmutable);
        QCOMPARE(db::scalar(c, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(db::scalar(c, QStringLiteral("SELECT count(*) FROM rz")).toInt(), 400);
        QCOMPARE(db::scalar(c, QStringLiteral("SELECT nr FROM rz ORDER BY rowid DESC LIMIT 1")).toString(),
                 QStringLiteral("登录 第400次"));
        QByteArray wrong = key;
        wrong.back() = 'd';
        QVERIFY_THROWS_EXCEPTION(db::Error, db::Connection(fixture, wrong, db::OpenMode::ReadOnlyImmutable));
    }

    // A page whose checksum no longer matches (one byte changed on disk) is refused, not read.
    void changedPageIsRefused()
    {
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("pages.mdb"));
        QVERIFY(QFile::copy(pagesFixture(), copy));
        QFile f(copy);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Inside the data of the last page (the first pages hold the schema and are read at open).
        const qint64 at = f.size() - 2000;
        f.seek(at);
        char byte = 0;
        QVERIFY(f.getChar(&byte));
        f.seek(at);
        QVERIFY(f.putChar(char(byte ^ 0x01)));
        f.close();
        const QByteArray key = pagesFixtureKey;
        QVERIFY_THROWS_EXCEPTION(db::Error, [&] {
            db::Connection c(copy, key, db::OpenMode::ReadOnlyImmutable);
            // Every page of the table, then every page of its index.
            db::scalar(c, QStringLiteral("SELECT max(sj || nr) FROM rz NOT INDEXED"));
            db::scalar(c, QStringLiteral("SELECT count(*) FROM rz INDEXED BY idx_rz_nr WHERE nr > ''"));
        }());
    }

    // The key is a raw key of 64 hex digits; anything else is refused before the file is read
    // or made.
    void onlyARawKeyIsAccepted_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("a passphrase") << QByteArray("0123456789abcdef0123456789abcdef");
        QTest::newRow("63 digits") << QByteArray(63, 'a');
        QTest::newRow("not hex") << QByteArray(64, 'g');
    }
    void onlyARawKeyIsAccepted()
    {
        QFETCH(QByteArray, key);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("new.mdb"));
        QVERIFY_THROWS_EXCEPTION(db::Error, db::Connection::create(path, key));
        QVERIFY(!QFile::exists(path));
        db::Connection::create(path, QByteArray(64, 'A')).reset();
        QVERIFY_THROWS_EXCEPTION(db::Error, db::Connection(path, key));
        db::Connection(path, QByteArray(64, 'a')); // hex digits in either case
    }

    // A statement run again is taken from the connection's cache, not prepared again; the
    // cache stays bounded; two queries of one text read apart; a cached statement follows a
    // change of its table.
    void preparedStatementsAreKeptByTheirText()
    {
        TestShop shop;
        db::Connection &c = shop.db();
        c.execScript(QStringLiteral("CREATE TABLE n (v INTEGER)"));
        const auto statements = [&] {
            int n = 0;
            for (sqlite3_stmt *s = sqlite3_next_stmt(c.handle(), nullptr); s; s = sqlite3_next_stmt(c.handle(), s))
                ++n;
            return n;
        };
        db::exec(c, QStringLiteral("INSERT INTO n VALUES (:v)"), {{QStringLiteral("v"), 0}});
        QCOMPARE(statements(), 1);
        sqlite3_stmt *const kept = sqlite3_next_stmt(c.handle(), nullptr);
        {
            db::Transaction tr(c);
            for (int i = 1; i < 100; ++i)
                db::exec(c, QStringLiteral("INSERT INTO n VALUES (:v)"), {{QStringLiteral("v"), i}});
            tr.commit();
        }
        QCOMPARE(statements(), 1);
        QCOMPARE(sqlite3_next_stmt(c.handle(), nullptr), kept);
        QCOMPARE(shop.count(QStringLiteral("n")), 100);

        for (int i = 0; i < 1000; ++i)
            db::scalar(c, QStringLiteral("SELECT %1").arg(i));
        QVERIFY2(statements() <= 210, qPrintable(QString::number(statements())));

        db::Query a(c, QStringLiteral("SELECT v FROM n WHERE v < :max ORDER BY v"));
        db::Query b(c, QStringLiteral("SELECT v FROM n WHERE v < :max ORDER BY v"));
        a.bind(QStringLiteral("max"), 1000).open();
        b.bind(QStringLiteral("max"), 3).open();
        QCOMPARE(b.fetchAll(), 3);
        QCOMPARE(a.fetchAll(), 100);
        QCOMPARE(a.value(99, 0).toInt(), 99);

        c.execScript(QStringLiteral("DROP TABLE n; CREATE TABLE n (v INTEGER, w TEXT); INSERT INTO n VALUES (5, 'x')"));
        a.open();
        QCOMPARE(a.fetchAll(), 1);
        QCOMPARE(a.value(0, 0).toInt(), 5);

        // The column names kept with a cached statement follow a change of its table: a
        // column added, or one renamed, under the same text.
        const QString everything = QStringLiteral("SELECT * FROM n");
        {
            db::Query first(c, everything);
            first.open();
            QCOMPARE(first.columns(), (QStringList{"v", "w"}));
        }
        c.execScript(QStringLiteral("ALTER TABLE n ADD COLUMN z REAL"));
        db::Query added(c, everything);
        added.open();
        QCOMPARE(added.columns(), (QStringList{"v", "w", "z"}));
        added.close();
        c.execScript(QStringLiteral("ALTER TABLE n RENAME COLUMN w TO t"));
        db::Query renamed(c, everything);
        renamed.open();
        QCOMPARE(renamed.columns(), (QStringList{"v", "t", "z"}));
        QCOMPARE(renamed.text(QStringLiteral("t")), QStringLiteral("x"));
    }

    // A copy between two ciphers (the engine's backup refuses it): every row, the indexes and
    // the counters; the plain copy is an ordinary SQLite file. A copy over an existing file
    // or from a file that does not open with its key is refused and leaves nothing.
    void copyBetweenCiphers()
    {
        TestShop shop;
        shop.addGoods(QStringLiteral("G1"), QStringLiteral("矿泉水"), 2.5, 1.2, -1, QStringLiteral("690123"));
        shop.exec(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES ('临时')"));
        shop.exec(QStringLiteral("DELETE FROM ckxx WHERE ckmc = '临时'"));
        const QString plain = QDir(shop.dir()).filePath(QStringLiteral("plain.db"));
        db::copyDatabaseFile(shop.databasePath(), db::Cipher::rawKey(shop.key()), plain, db::Cipher::plain(),
                             db::CopyCheck::RowCounts);
        QFile f(plain);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(16).startsWith("SQLite format 3"));
        f.close();
        {
            db::Connection copy(plain, db::Cipher::plain());
            QCOMPARE(db::scalar(copy, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
            QCOMPARE(db::scalar(copy, QStringLiteral("SELECT spmc FROM spxx WHERE tm = '690123'")).toString(),
                     QStringLiteral("矿泉水"));
            QVERIFY(db::scalar(copy, QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM spxx WHERE tm = '690123'"))
                        .isValid());
            for (const QString &sql : {QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT name FROM "
                                                      "sqlite_master ORDER BY name)"),
                                       QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'ckxx'"),
                                       QStringLiteral("PRAGMA user_version")})
                QCOMPARE(db::scalar(copy, sql), shop.value(sql));
        }
        QVERIFY_THROWS_EXCEPTION(db::Error, db::copyDatabaseFile(shop.databasePath(), db::Cipher::rawKey(shop.key()),
                                                                 plain, db::Cipher::plain()));
        QVERIFY(QFile::exists(plain));
        const QString other = QDir(shop.dir()).filePath(QStringLiteral("other.db"));
        QVERIFY_THROWS_EXCEPTION(db::Error,
                                 db::copyDatabaseFile(shop.databasePath(), db::Cipher::rawKey(QByteArray(64, 'd')),
                                                      other, db::Cipher::plain()));
        QVERIFY(!QFile::exists(other));
    }

    void namedParametersBindByNameAndType()
    {
        TestShop shop;
        db::Connection &c = shop.db();
        c.execScript(QStringLiteral("CREATE TABLE p (a TEXT, b INTEGER, c REAL, d INTEGER, e TEXT)"));
        db::Query q(c, QStringLiteral("INSERT INTO p VALUES (:a, :b, :c, :d, :e)"));
        q.bind(QStringLiteral("e"), QVariant())
            .bind(QStringLiteral(":a"), QStringLiteral("x'; DROP TABLE p; --"))
            .bind(QStringLiteral("b"), 7)
            .bind(QStringLiteral("c"), 2.5)
            .bind(QStringLiteral("d"), true);
        QCOMPARE(q.exec(), 1);
        const auto rows = shop.rows(QStringLiteral("SELECT a, b, c, d, e IS NULL, typeof(b), typeof(c) FROM p"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][0].toString(), QStringLiteral("x'; DROP TABLE p; --"));
        QCOMPARE(rows[0][1].toLongLong(), 7);
        QCOMPARE(rows[0][2].toDouble(), 2.5);
        QCOMPARE(rows[0][3].toLongLong(), 1);
        QCOMPARE(rows[0][4].toLongLong(), 1);
        QCOMPARE(rows[0][5].toString(), QStringLiteral("integer"));
        QCOMPARE(rows[0][6].toString(), QStringLiteral("real"));
        // The same name used twice takes one value; an unknown name is an error.
        QCOMPARE(db::scalar(c, QStringLiteral("SELECT :v + :v"), {{QStringLiteral("v"), 4}}).toInt(), 8);
        db::Query bad(c, QStringLiteral("SELECT :v"));
        bad.bind(QStringLiteral("w"), 1);
        QVERIFY_THROWS_EXCEPTION(db::Error, bad.open());
    }

    // Dates bound as Qt values compare with the date texts the tables hold.
    void datesBindAsTheTablesTexts()
    {
        TestShop shop;
        const QDateTime t(QDate(2026, 3, 5), QTime(9, 8, 7, 45));
        QCOMPARE(db::scalar(shop.db(), QStringLiteral("SELECT :v"), {{QStringLiteral("v"), t}}).toString(),
                 QStringLiteral("2026-03-05 09:08:07"));
        QCOMPARE(db::scalar(shop.db(), QStringLiteral("SELECT :v"), {{QStringLiteral("v"), t.date()}}).toString(),
                 QStringLiteral("2026-03-05"));
        QCOMPARE(db::scalar(shop.db(), QStringLiteral("SELECT :v"), {{QStringLiteral("v"), t.time()}}).toString(),
                 QStringLiteral("09:08:07"));
        shop.exec(QStringLiteral("INSERT INTO rz (sj, czy, nr) VALUES ('2026-03-05 23:59:59', 'a', 'x')"));
        QCOMPARE(shop.count(QStringLiteral("rz"), QStringLiteral("sj <= :to"),
                            {{QStringLiteral("to"), QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59))}}),
                 1);
    }

    void joinedUpdateCountsEveryLineOfOneGoods_data()
    {
        QTest::addColumn<QString>("lines");    // spid:sl,...
        QTest::addColumn<QString>("expected"); // id:kc:n,...
        QTest::newRow("one line") << "A:2"
                                  << "A:8:1,B:10:0,C:10:0";
        QTest::newRow("two lines of one goods") << "A:2,A:3"
                                                << "A:5:2,B:10:0,C:10:0";
        QTest::newRow("two goods") << "A:1,B:4,A:1"
                                   << "A:8:2,B:6:1,C:10:0";
        QTest::newRow("no lines") << ""
                                  << "A:10:0,B:10:0,C:10:0";
    }
    void joinedUpdateCountsEveryLineOfOneGoods()
    {
        QFETCH(QString, lines);
        QFETCH(QString, expected);
        TestShop shop;
        makeStockTables(shop.db());
        for (const QString &line : lines.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList p = line.split(QLatin1Char(':'));
            shop.exec(QStringLiteral("INSERT INTO t VALUES ('D1', :s, :q)"), {{"s", p[0]}, {"q", p[1].toDouble()}});
        }
        shop.exec(QStringLiteral("INSERT INTO t VALUES ('D2', 'C', 5)")); // another document
        shop.exec(QStringLiteral("UPDATE g SET kc = kc - (SELECT total(sl) FROM t WHERE spid = g.id AND dh = :dh), "
                                 "n = n + (SELECT count(*) FROM t WHERE spid = g.id AND dh = :dh) "
                                 "WHERE id IN (SELECT spid FROM t WHERE dh = :dh)"),
                  {{"dh", "d1"}});
        QStringList got;
        for (const auto &r : shop.rows(QStringLiteral("SELECT id, kc, n FROM g ORDER BY id")))
            got << QStringLiteral("%1:%2:%3").arg(r[0].toString()).arg(r[1].toDouble()).arg(r[2].toInt());
        QCOMPARE(got.join(QLatin1Char(',')), expected);
    }

    void sumOverNoRowsIsZero()
    {
        TestShop shop;
        makeStockTables(shop.db());
        const QVariant v =
            shop.value(QStringLiteral("SELECT (SELECT total(sl) FROM t WHERE dh = :dh)"), {{"dh", "none"}});
        QVERIFY(!v.isNull());
        QCOMPARE(v.toDouble(), 0.0);
    }

    void failedLastStepLeavesEveryTableAsItWas()
    {
        TestShop shop;
        makeStockTables(shop.db());
        const QStringList before = shop.dump(QStringLiteral("g")) + shop.dump(QStringLiteral("t"));
        QString shownText;
        try {
            db::Transaction tr(shop.db());
            db::Steps steps;
            steps.run(QStringLiteral("错误号：0x070001"),
                      [&] { shop.exec(QStringLiteral("INSERT INTO t VALUES ('D', 'A', 1)")); });
            steps.run(QStringLiteral("错误号：0x070002"),
                      [&] { shop.exec(QStringLiteral("UPDATE g SET kc = kc - 1")); });
            steps.run(QStringLiteral("错误号：0x070003"),
                      [&] { shop.exec(QStringLiteral("INSERT INTO missing VALUES (1)")); });
            tr.commit();
            QFAIL("the last step must fail");
        } catch (const db::StepError &e) {
            shownText = e.stepText();
            QVERIFY(e.engineMessage().contains(QStringLiteral("missing")));
        }
        QCOMPARE(shownText, QStringLiteral("错误号：0x070003"));
        QCOMPARE(shop.dump(QStringLiteral("g")) + shop.dump(QStringLiteral("t")), before);
        QVERIFY(!shop.db().inTransaction());
    }

    void nestedTransactionIsASavepoint()
    {
        TestShop shop;
        makeStockTables(shop.db());
        {
            db::Transaction outer(shop.db());
            shop.exec(QStringLiteral("UPDATE g SET kc = 1 WHERE id = 'A'"));
            {
                db::Transaction inner(shop.db());
                shop.exec(QStringLiteral("UPDATE g SET kc = 2 WHERE id = 'B'"));
            } // rolled back alone
            outer.commit();
        }
        QCOMPARE(shop.value(QStringLiteral("SELECT kc FROM g WHERE id='A'")).toDouble(), 1.0);
        QCOMPARE(shop.value(QStringLiteral("SELECT kc FROM g WHERE id='B'")).toDouble(), 10.0);
    }

    void secondProgramReadsWhileFirstWrites()
    {
        TestShop shop;
        makeStockTables(shop.db());
        auto other = shop.openSecond();
        db::Transaction tr(shop.db());
        shop.exec(QStringLiteral("UPDATE g SET kc = 99 WHERE id = 'A'"));
        // The reader is not blocked and sees the last committed value.
        QCOMPARE(db::scalar(*other, QStringLiteral("SELECT kc FROM g WHERE id = 'A'")).toDouble(), 10.0);
        tr.commit();
        QCOMPARE(db::scalar(*other, QStringLiteral("SELECT kc FROM g WHERE id = 'A'")).toDouble(), 99.0);
    }

    // The same with a second process: its read is not held up by this program's write (it
    // would wait out the busy timeout and fail), and it sees the write once committed.
    void anotherProcessReadsWhileThisOneWrites()
    {
        TestShop shop;
        makeStockTables(shop.db());
        const auto other = [&](const QString &sql) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("SHOP_TEST_OTHER_DB"), shop.databasePath());
            env.insert(QStringLiteral("SHOP_TEST_OTHER_KEY"), QString::fromUtf8(shop.key()));
            env.insert(QStringLiteral("SHOP_TEST_OTHER_SQL"), sql);
            p.setProcessEnvironment(env);
            p.start(QCoreApplication::applicationFilePath(), {});
            if (!p.waitForFinished(60000) || p.exitCode() != 0)
                return QStringLiteral("failed: ") + QString::fromUtf8(p.readAllStandardError());
            return QString::fromUtf8(p.readAllStandardOutput());
        };
        {
            db::Transaction tr(shop.db());
            shop.exec(QStringLiteral("UPDATE g SET kc = 99 WHERE id = 'A'"));
            QCOMPARE(other(QStringLiteral("SELECT kc FROM g WHERE id = 'A'")), QStringLiteral("10"));
            tr.commit();
        }
        QCOMPARE(other(QStringLiteral("SELECT kc FROM g WHERE id = 'A'")), QStringLiteral("99"));
        // The other program writes in turn, and this one sees it.
        QCOMPARE(other(QStringLiteral("UPDATE g SET kc = 7 WHERE id = 'A'")), QStringLiteral("1"));
        QCOMPARE(shop.value(QStringLiteral("SELECT kc FROM g WHERE id = 'A'")).toDouble(), 7.0);
    }

    void textComparisonIgnoresCase()
    {
        TestShop shop;
        makeStockTables(shop.db());
        QCOMPARE(shop.count(QStringLiteral("g"), QStringLiteral("id = 'a'")), 1);
    }

    // A long list that a window has open and not scrolled to its end must not keep this
    // program on an old view of the file: it sees what the other program commits, it can
    // still save after that, and the list still gets all of its rows, none twice.
    void openListDoesNotHoldBackTheOtherProgram_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("a few pages") << 300;
        QTest::newRow("longer than one read-ahead") << 5000;
    }
    void openListDoesNotHoldBackTheOtherProgram()
    {
        QFETCH(int, rows);
        TestShop shop;
        shop.db().execScript(QStringLiteral("CREATE TABLE n (v INTEGER)"));
        {
            db::Transaction tr(shop.db());
            db::Query ins(shop.db(), QStringLiteral("INSERT INTO n VALUES (:v)"));
            for (int i = 0; i < rows; ++i)
                ins.bind(QStringLiteral("v"), i).exec();
            tr.commit();
        }
        db::Query list(shop.db(), QStringLiteral("SELECT v FROM n WHERE v < :max ORDER BY v"));
        list.bind(QStringLiteral("max"), 1000000);
        list.open();
        db::RowsModel model(&list);
        QVERIFY(model.canFetchMore({}));
        const int shown = model.rowCount();

        auto other = shop.openSecond();
        db::exec(*other, QStringLiteral("INSERT INTO n VALUES (:v)"), {{QStringLiteral("v"), 1000001}});
        // This program reads what the other committed ...
        QCOMPARE(shop.count(QStringLiteral("n")), rows + 1);
        // ... and saves after it, in a transaction and statement by statement.
        db::exec(*other, QStringLiteral("INSERT INTO n VALUES (:v)"), {{QStringLiteral("v"), 1000002}});
        {
            db::Transaction tr(shop.db());
            shop.exec(QStringLiteral("INSERT INTO n VALUES (1000003)"));
            tr.commit();
        }
        db::exec(*other, QStringLiteral("INSERT INTO n VALUES (:v)"), {{QStringLiteral("v"), 1000004}});
        shop.exec(QStringLiteral("INSERT INTO n VALUES (1000005)"));
        QCOMPARE(db::scalar(*other, QStringLiteral("SELECT count(*) FROM n")).toInt(), rows + 5);

        // The grid scrolls on from where it was: every row in order, none lost or twice.
        QCOMPARE(model.rowCount(), shown);
        while (model.canFetchMore({}))
            model.fetchMore({});
        QCOMPARE(model.rowCount(), rows);
        for (int i = 0; i < rows; ++i)
            QCOMPARE(model.rawValue(i, QStringLiteral("v")).toInt(), i);
        // A refresh shows the new rows too.
        model.refresh();
        while (model.canFetchMore({}))
            model.fetchMore({});
        QCOMPARE(model.rowCount(), rows);
        QCOMPARE(list.boundValue(QStringLiteral("max")).toInt(), 1000000);
    }

    void rowsModelFetchesAsItScrollsAndKeepsTheRow()
    {
        TestShop shop;
        shop.db().execScript(QStringLiteral("CREATE TABLE n (id INTEGER PRIMARY KEY, v REAL)"));
        {
            db::Transaction tr(shop.db());
            db::Query ins(shop.db(), QStringLiteral("INSERT INTO n (id, v) VALUES (:id, :v)"));
            for (int i = 1; i <= 1000; ++i)
                ins.bind(QStringLiteral("id"), i).bind(QStringLiteral("v"), i * 1.5).exec();
            tr.commit();
        }
        db::Query q(shop.db(), QStringLiteral("SELECT id, v FROM n WHERE v >= :min ORDER BY id"));
        q.bind(QStringLiteral("min"), 0);
        q.open();
        db::RowsModel model(&q);
        model.setTitle(QStringLiteral("v"), QStringLiteral("数量"));
        QVERIFY(model.rowCount() < 1000);
        QVERIFY(model.canFetchMore({}));
        while (model.canFetchMore({}))
            model.fetchMore({});
        QCOMPARE(model.rowCount(), 1000);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("数量"));
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("1.5"));
        // Row 700 (id 701) changes value; the refresh stays on it.
        shop.exec(QStringLiteral("UPDATE n SET v = 0.25 WHERE id = 701"));
        QCOMPARE(model.refreshKeepRow(QStringLiteral("id"), 700), 700);
        QCOMPARE(model.rawValue(700, QStringLiteral("v")).toDouble(), 0.25);
        // The row is gone: the nearest row by position.
        shop.exec(QStringLiteral("DELETE FROM n WHERE id >= 990"));
        QCOMPARE(model.refreshKeepRow(QStringLiteral("id"), 995), 988);
        shop.exec(QStringLiteral("DELETE FROM n"));
        QCOMPARE(model.refreshKeepRow(QStringLiteral("id"), 3), -1);
    }

    // The engine's memory (its page cache's taken in huge pages): every allocation holds what
    // was asked and keeps its bytes when it grows or shrinks, on both sides of a page's size.
    void engineMemoryKeepsEveryAllocation_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("resized");
        QTest::newRow("small, grown into a page") << 100 << 4200;
        QTest::newRow("tiny, grown within its class") << 1 << 16;
        QTest::newRow("small, grown to the next class") << 16 << 17;
        QTest::newRow("the largest small, grown past them") << 1024 << 1025;
        QTest::newRow("between the small ones and the pages, shrunk to a small one") << 2000 << 300;
        QTest::newRow("small, shrunk") << 1000 << 8;
        QTest::newRow("just below a page") << 4095 << 4097;
        QTest::newRow("a page, shrunk") << 4096 << 64;
        QTest::newRow("a cache page, grown within the pages") << 4264 << 5000;
        QTest::newRow("the largest page, grown past them") << 5120 << 5121;
        QTest::newRow("large, shrunk to a page") << 70000 << 4300;
    }

    void engineMemoryKeepsEveryAllocation()
    {
        QFETCH(int, bytes);
        QFETCH(int, resized);
        TestShop shop; // the engine runs with the memory connections give it
        QCOMPARE(db::scalar(shop.db(), QStringLiteral("SELECT 1")).toInt(), 1);
        std::vector<unsigned char *> held;
        for (int i = 0; i < 50; ++i) {
            auto *p = static_cast<unsigned char *>(sqlite3_malloc(bytes));
            QVERIFY(p);
            QVERIFY(sqlite3_msize(p) >= sqlite3_uint64(bytes));
            QCOMPARE(reinterpret_cast<uintptr_t>(p) % 8, uintptr_t(0));
            std::memset(p, i, size_t(bytes));
            held.push_back(p);
        }
        for (int i = 0; i < 50; ++i) {
            auto *p = static_cast<unsigned char *>(sqlite3_realloc(held[size_t(i)], resized));
            QVERIFY(p);
            QVERIFY(sqlite3_msize(p) >= sqlite3_uint64(resized));
            const int kept = std::min(bytes, resized);
            QVERIFY(std::all_of(p, p + kept, [i](unsigned char b) { return b == static_cast<unsigned char>(i); }));
            held[size_t(i)] = p;
        }
        for (unsigned char *p : held)
            sqlite3_free(p);
        // What was freed is taken again, and the file reads on.
        QVERIFY(db::scalar(shop.db(), QStringLiteral("SELECT count(*) FROM sqlite_master")).toInt() > 0);
    }

    // A long read shares the texts that repeat down a column: every value still reads as it
    // is stored, whatever the column holds, as a short read gives it and as the engine holds it
    // (its own interface as the oracle: whole numbers, reals, texts, blobs, NULL).
    void longReadGivesEveryTextAsStored_data()
    {
        QTest::addColumn<QString>("value"); // of the row number r
        QTest::newRow("a few names over and over")
            << QStringLiteral("CASE r % 5 WHEN 0 THEN '红星饼干' WHEN 1 THEN '天山方便面' WHEN 2 THEN 'W1' "
                              "WHEN 3 THEN '东方' ELSE '供应商甲' END");
        QTest::newRow("nothing but empty texts") << QStringLiteral("''");
        QTest::newRow("names that differ only in case")
            << QStringLiteral("CASE r % 3 WHEN 0 THEN 'Abc' ELSE 'abc' END");
        QTest::newRow("every text its own") << QStringLiteral("'G' || r");
        QTest::newRow("empty texts and NULL")
            << QStringLiteral("CASE r % 3 WHEN 1 THEN '' WHEN 2 THEN NULL ELSE 'x' END");
        QTest::newRow("texts alike but for their last character") << QStringLiteral("printf('%.40c', '长') || (r % 3)");
        QTest::newRow("long texts") << QStringLiteral("printf('%.300c', '长') || (r % 3)");
        QTest::newRow("texts that repeat, then do not")
            << QStringLiteral("CASE WHEN r < 700 THEN '同一' ELSE '不同' || r END");
        // One in eight repeats: read plainly from the 256th text on, itself a repeat.
        QTest::newRow("texts that seldom repeat")
            << QStringLiteral("CASE WHEN r % 8 = 0 THEN '同一' ELSE 'n' || r END");
        QTest::newRow("texts that do not, then repeat")
            << QStringLiteral("CASE WHEN r < 700 THEN 'n' || r ELSE '同一' END");
        QTest::newRow("bytes that are not UTF-8")
            << QStringLiteral("CASE r % 2 WHEN 0 THEN CAST(x'ff41' AS TEXT) ELSE CAST(x'41fe' AS TEXT) END");
        QTest::newRow("texts among numbers and blobs")
            << QStringLiteral("CASE r % 4 WHEN 0 THEN 'n' WHEN 1 THEN r WHEN 2 THEN x'00ff' ELSE r + 0.5 END");
        QTest::newRow("texts with a zero character, empty blobs, large numbers")
            << QStringLiteral("CASE r % 4 WHEN 0 THEN 'a' || char(0) || 'b' WHEN 1 THEN zeroblob(0) "
                              "WHEN 2 THEN 9223372036854775807 - r ELSE -1e300 * r END");
    }

    // The rows of a statement as the engine gives them, value by value.
    static QVector<QVariantList> engineRows(db::Connection &c, const QString &sql)
    {
        sqlite3_stmt *statement = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(c.handle(), text.constData(), -1, &statement, nullptr) != SQLITE_OK)
            return {};
        QVector<QVariantList> rows;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QVariantList row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const int bytes = sqlite3_column_bytes(statement, i);
                switch (sqlite3_column_type(statement, i)) {
                case SQLITE_INTEGER:
                    row << QVariant(qint64(sqlite3_column_int64(statement, i)));
                    break;
                case SQLITE_FLOAT:
                    row << QVariant(sqlite3_column_double(statement, i));
                    break;
                case SQLITE_TEXT:
                    row << QVariant(
                        QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i)), bytes));
                    break;
                case SQLITE_BLOB:
                    row << QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, i)), bytes));
                    break;
                default:
                    row << QVariant();
                }
            }
            rows << row;
        }
        sqlite3_finalize(statement);
        return rows;
    }

    void longReadGivesEveryTextAsStored()
    {
        QFETCH(QString, value);
        TestShop shop;
        const QString sql = QStringLiteral("WITH RECURSIVE s(r) AS (SELECT 1 UNION ALL SELECT r + 1 FROM s "
                                           "WHERE r < 5000) SELECT r, %1 AS t, %1 AS u FROM s")
                                .arg(value);
        db::Query longRead(shop.db(), sql);
        longRead.open();
        QCOMPARE(longRead.fetchAll(), 5000);
        db::Query shortReads(shop.db(), sql);
        shortReads.open();
        while (shortReads.canFetchMore())
            shortReads.fetchMore(100);
        QCOMPARE(shortReads.fetchedRows(), 5000);
        const QVector<QVariantList> engine = engineRows(shop.db(), sql);
        QCOMPARE(engine.size(), 5000);
        for (int row = 0; row < 5000; ++row) {
            for (int column = 0; column < 3; ++column) {
                const QVariant stored = engine[row][column];
                for (const QVariant &got : {longRead.value(row, column), shortReads.value(row, column)}) {
                    QCOMPARE(got.typeId(), stored.typeId());
                    QCOMPARE(got.isNull(), stored.isNull());
                    if (stored.typeId() == QMetaType::QByteArray)
                        QCOMPARE(got.toByteArray().isNull(), stored.toByteArray().isNull());
                    if (stored.typeId() == QMetaType::QString) {
                        QCOMPARE(got.toString(), stored.toString());
                        QCOMPARE(got.toString().isNull(), stored.toString().isNull());
                    } else {
                        QCOMPARE(got, stored);
                    }
                }
            }
        }
    }

    // ---- transactions

    // A transaction that no Transaction object owns (begun by hand, or left open by a failed
    // ending) would turn every later save into a savepoint of it that is never committed:
    // the next Transaction throws instead, after ending it, and the save after that commits.
    void strayTransactionIsRefused()
    {
        TestShop shop;
        makeStockTables(shop.db());
        shop.db().execScript(QStringLiteral("BEGIN IMMEDIATE"));
        shop.exec(QStringLiteral("UPDATE g SET kc = 0 WHERE id = 'A'"));
        QVERIFY_THROWS_EXCEPTION(db::Error, db::Transaction(shop.db()));
        QVERIFY(!shop.db().inTransaction());
        {
            db::Transaction t(shop.db());
            shop.exec(QStringLiteral("UPDATE g SET kc = 5 WHERE id = 'B'"));
            t.commit();
        }
        auto other = shop.openSecond();
        QCOMPARE(db::scalar(*other, QStringLiteral("SELECT group_concat(kc, ',') FROM g ORDER BY id")).toString(),
                 QStringLiteral("10.0,5.0,10.0"));
    }

    // The engine rolls a transaction back by itself on some failures (disk full, I/O error,
    // an interrupted write): a caller that goes on must not run its next statements one by
    // one outside the transaction. They throw "transaction lost" and nothing of the save stays.
    void transactionRolledBackByTheEngineIsLost()
    {
        TestShop shop;
        makeStockTables(shop.db());
        db::Connection &c = shop.db();
        {
            db::Transaction t(c);
            shop.exec(QStringLiteral("UPDATE g SET kc = 1 WHERE id = 'A'"));
            sqlite3_progress_handler(
                c.handle(), 1, [](void *) { return 1; }, nullptr);
            QVERIFY_THROWS_EXCEPTION(db::Error, shop.exec(QStringLiteral("UPDATE g SET kc = 2 WHERE id = 'B'")));
            sqlite3_progress_handler(c.handle(), 0, nullptr, nullptr);
            QVERIFY(!c.inTransaction());
            try {
                shop.exec(QStringLiteral("UPDATE g SET kc = 3 WHERE id = 'C'"));
                QFAIL("ran outside the transaction");
            } catch (const db::Error &e) {
                QCOMPARE(e.message(), db::transactionLostText());
            }
            QVERIFY_THROWS_EXCEPTION(db::Error, t.commit());
        }
        QCOMPARE(shop.dump(QStringLiteral("g")),
                 (QStringList{QStringLiteral("A|10|0"), QStringLiteral("B|10|0"), QStringLiteral("C|10|0")}));
        // The next save works as usual.
        db::Transaction t(c);
        shop.exec(QStringLiteral("UPDATE g SET kc = 4 WHERE id = 'C'"));
        t.commit();
        QCOMPARE(shop.value(QStringLiteral("SELECT kc FROM g WHERE id = 'C'")).toDouble(), 4.0);
    }

    // A rollback that fails leaves a transaction open that nothing will end: the connection
    // is broken and says so at every later statement, instead of saving into it.
    void failedRollbackBreaksTheConnection()
    {
        TestShop shop;
        makeStockTables(shop.db());
        db::Connection &c = shop.db();
        {
            db::Transaction t(c);
            shop.exec(QStringLiteral("UPDATE g SET kc = 1 WHERE id = 'A'"));
            sqlite3_progress_handler(
                c.handle(), 1, [](void *) { return 1; }, nullptr);
        } // the rollback is interrupted
        sqlite3_progress_handler(c.handle(), 0, nullptr, nullptr);
        QVERIFY(c.isBroken());
        for (const auto &statement : QVector<std::function<void()>>{
                 [&] { shop.exec(QStringLiteral("UPDATE g SET kc = 2 WHERE id = 'B'")); },
                 [&] { shop.value(QStringLiteral("SELECT kc FROM g WHERE id = 'A'")); },
                 [&] { db::Transaction again(c); }, [&] { c.execScript(QStringLiteral("DELETE FROM g")); }}) {
            try {
                statement();
                QFAIL("a broken connection ran a statement");
            } catch (const db::Error &e) {
                QCOMPARE(e.message(), db::brokenConnectionText());
            }
        }
        auto other = shop.openSecond();
        QCOMPARE(db::scalar(*other, QStringLiteral("SELECT total(kc) FROM g")).toDouble(), 30.0);
    }

    // ---- binding

    // What the engine would run silently: a parameter left unbound (NULL), a second statement
    // after the first (dropped). Both are errors, and nothing runs.
    void bindingIsStrict_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("bound"); // names bound (to 7)
        QTest::newRow("unbound parameter") << "UPDATE g SET kc = :price WHERE id = 'A' OR n = :id" << QStringList{"id"};
        QTest::newRow("second statement") << "UPDATE g SET kc = :v WHERE id = 'A'; DELETE FROM g" << QStringList{"v"};
        QTest::newRow("second statement after a comment")
            << "UPDATE g SET kc = :v WHERE id = 'A'; -- clean up\nDELETE FROM g" << QStringList{"v"};
        QTest::newRow("name the statement does not use") << "UPDATE g SET kc = :v" << QStringList{"v", "w"};
        QTest::newRow("positional parameter") << "UPDATE g SET kc = ? WHERE id = :v" << QStringList{"v"};
    }
    void bindingIsStrict()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, bound);
        TestShop shop;
        makeStockTables(shop.db());
        const QStringList before = shop.dump(QStringLiteral("g"));
        db::Query q(shop.db(), sql);
        for (const QString &name : bound)
            q.bind(name, 7);
        QVERIFY_THROWS_EXCEPTION(db::Error, q.exec());
        QCOMPARE(shop.dump(QStringLiteral("g")), before);
        // A statement followed by blanks, ';' and comments is one statement.
        QCOMPARE(shop.exec(QStringLiteral("UPDATE g SET n = 1 WHERE id = 'A'; -- done\n ;")), 1);
    }

    // Money and quantities are finite numbers: NaN and infinity are refused when bound.
    void nonFiniteNumbersAreRefused_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
    }
    void nonFiniteNumbersAreRefused()
    {
        QFETCH(double, value);
        TestShop shop;
        makeStockTables(shop.db());
        db::Query q(shop.db(), QStringLiteral("UPDATE g SET kc = :kc"));
        QVERIFY_THROWS_EXCEPTION(db::Error, q.bindNumber(QStringLiteral("kc"), value));
        QVERIFY_THROWS_EXCEPTION(db::Error, q.bind(QStringLiteral("kc"), value));
        QVERIFY_THROWS_EXCEPTION(db::Error, shop.exec(QStringLiteral("UPDATE g SET kc = :kc"), {{"kc", value}}));
        QCOMPARE(shop.value(QStringLiteral("SELECT total(kc) FROM g")).toDouble(), 30.0);
        q.bindNumber(QStringLiteral("kc"), 2.5).exec();
        QCOMPARE(shop.value(QStringLiteral("SELECT total(kc) FROM g")).toDouble(), 7.5);
    }

    // A date box left empty gives an invalid date: it binds NULL, never an empty text that
    // compares below every date.
    void invalidDatesBindNull()
    {
        TestShop shop;
        for (const QVariant &v : {QVariant(QDate()), QVariant(QDateTime()), QVariant(QTime())})
            QCOMPARE(db::scalar(shop.db(), QStringLiteral("SELECT typeof(:d)"), {{QStringLiteral("d"), v}}).toString(),
                     QStringLiteral("null"));
    }

    // The number columns of the shop refuse a text that is not a number (a typed "1,234.50"
    // would otherwise be stored, and compare above every number); a number given as text is
    // stored as the number.
    void numberColumnsRefuseText_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("column");
        QTest::newRow("gift stock") << "INSERT INTO zpxx (zpid, zpsl) VALUES ('Z1', :v)"
                                    << "SELECT zpsl FROM zpxx";
        QTest::newRow("goods stock") << "INSERT INTO spxx (id, kc) VALUES ('G1', :v)"
                                     << "SELECT kc FROM spxx";
        QTest::newRow("warehouse stock") << "INSERT INTO kc (spid, ck, sl) VALUES ('G1', 1, :v)"
                                         << "SELECT sl FROM kc";
        QTest::newRow("member points") << "INSERT INTO hyxx (id, jf) VALUES ('1', :v)"
                                       << "SELECT jf FROM hyxx";
        QTest::newRow("working line") << "INSERT INTO tmp (idate, sl) VALUES ('k', :v)"
                                      << "SELECT sl FROM tmp";
    }
    void numberColumnsRefuseText()
    {
        QFETCH(QString, insert);
        QFETCH(QString, column);
        TestShop shop;
        QVERIFY_THROWS_EXCEPTION(db::Error, shop.exec(insert, {{"v", QStringLiteral("1,234.50")}}));
        QVERIFY_THROWS_EXCEPTION(db::Error, shop.exec(insert, {{"v", QByteArray("\x01\x02")}}));
        shop.exec(insert, {{"v", QStringLiteral("12.5")}});
        const QVariant stored = shop.value(column);
        QCOMPARE(stored.typeId(), QMetaType::Double);
        QCOMPARE(stored.toDouble(), 12.5);
    }

    // ---- lists

    // A new parameter value closes the list: its rows are never a mix of two values.
    void bindClosesAnOpenList()
    {
        TestShop shop;
        fillNumbers(shop, 3000);
        db::Query list(shop.db(), QStringLiteral("SELECT id FROM n WHERE id <= :max ORDER BY id"));
        list.setParkingOrder({QStringLiteral("id")});
        list.bind(QStringLiteral("max"), 3000).open();
        QVERIFY(list.canFetchMore());
        list.suspend();
        list.bind(QStringLiteral("max"), 10);
        QVERIFY(!list.isOpen());
        QCOMPARE(list.fetchedRows(), 0);
        QVERIFY(!list.canFetchMore());
        list.open();
        QCOMPARE(list.fetchAll(), 10);
    }

    // A save that loops over a list opened before its transactions (here one transaction per
    // row, each moving the row) sees every row: the list is parked at each transaction and
    // goes on after the row it holds last, or was read to its end when it has no order to
    // go on by.
    void saveLoopingOverAnOpenListSeesEveryRow_data()
    {
        QTest::addColumn<bool>("ordered");
        QTest::newRow("parking order") << true;
        QTest::newRow("no parking order") << false;
    }
    void saveLoopingOverAnOpenListSeesEveryRow()
    {
        QFETCH(bool, ordered);
        TestShop shop;
        fillNumbers(shop, 3000);
        shop.db().execScript(QStringLiteral("CREATE TABLE moved (id INTEGER PRIMARY KEY)"));
        db::Query list(shop.db(), QStringLiteral("SELECT id FROM n ORDER BY id"));
        if (ordered)
            list.setParkingOrder({QStringLiteral("id")});
        list.open();
        int seen = 0;
        while (list.next()) {
            db::Transaction t(shop.db());
            shop.exec(QStringLiteral("INSERT INTO moved (id) VALUES (:id)"),
                      {{"id", list.integer(QStringLiteral("id"))}});
            shop.exec(QStringLiteral("DELETE FROM n WHERE id = :id"), {{"id", list.integer(QStringLiteral("id"))}});
            t.commit();
            ++seen;
        }
        QCOMPARE(seen, 3000);
        QCOMPARE(shop.count(QStringLiteral("moved")), 3000);
        QCOMPARE(shop.count(QStringLiteral("n")), 0);
        // readAll reads to the end before the first write.
        fillNumbers(shop, 500, 10000);
        int written = 0;
        for (const db::Row &row : db::readAll(shop.db(), QStringLiteral("SELECT id FROM n ORDER BY id"))) {
            shop.exec(QStringLiteral("DELETE FROM n WHERE id = :id"), {{"id", row.integer(QStringLiteral("id"))}});
            shop.exec(QStringLiteral("INSERT INTO n (id, name) VALUES (:id, 'again')"),
                      {{"id", row.integer(QStringLiteral("id")) + 100000}});
            ++written;
        }
        QCOMPARE(written, 500);
    }

    // A list parked while the other program inserts and deletes rows goes on after the last
    // row it holds: no row twice, none that exists and sorts after it missing, in its order,
    // with NULLs, letter case, and either direction. A list about to be replaced is parked at
    // once (park()), holding no row more than it had.
    void parkedListGoesOnAfterItsLastRow_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("key") << QStringList{"id"} << false;
        QTest::newRow("name, key") << QStringList{"name", "id"} << false;
        QTest::newRow("name down, key") << QStringList{"name DESC", "id"} << false;
        QTest::newRow("group, name down without case, key down")
            << QStringList{"grp", "name COLLATE NOCASE DESC", "id DESC"} << false;
        QTest::newRow("key, parked at once") << QStringList{"id"} << true;
        QTest::newRow("group, name down without case, key down, parked at once")
            << QStringList{"grp", "name COLLATE NOCASE DESC", "id DESC"} << true;
    }
    void parkedListGoesOnAfterItsLastRow()
    {
        QFETCH(QStringList, order);
        QFETCH(bool, atOnce);
        TestShop shop;
        fillNumbers(shop, 5000);
        const QString sql = QStringLiteral("SELECT id, name, grp FROM n WHERE id > :min ORDER BY ") + order.join(", ");
        db::Query list(shop.db(), sql);
        list.setParkingOrder(order);
        list.bind(QStringLiteral("min"), 0).open();
        list.fetchMore(100);
        const int read = list.fetchedRows();
        if (atOnce)
            list.park();
        // Another statement of this program parks the list (or finds it parked).
        QCOMPARE(shop.count(QStringLiteral("n")), 5000);
        QVERIFY(list.isSuspended());
        const int held = list.fetchedRows();
        QVERIFY(held < 5000);
        QCOMPARE(held == read, atOnce);
        const qint64 last = list.value(held - 1, QStringLiteral("id")).toLongLong();

        // The other program: rows that sort everywhere, before and after the place, some with
        // the name of the last row held; and rows deleted everywhere but that one.
        const QString lastName = list.value(held - 1, QStringLiteral("name")).toString();
        QCOMPARE(
            otherProgram(
                shop, QStringLiteral("INSERT INTO n (id, name, grp) SELECT id + 10000, CASE WHEN id % 5 = 0 THEN '%1' "
                                     "WHEN id % 13 = 0 THEN NULL ELSE upper(name) END, grp FROM n WHERE id % 4 = 1;"
                                     "DELETE FROM n WHERE id % 7 = 3 AND id <> %2;")
                          .arg(lastName)
                          .arg(last)),
            QStringLiteral("ok"));

        list.fetchAll();
        QVector<qint64> after;
        for (int r = held; r < list.fetchedRows(); ++r)
            after << list.value(r, QStringLiteral("id")).toLongLong();
        // What a fresh read gives after that row.
        QVector<qint64> expected;
        bool past = false;
        for (const QVariantList &row : shop.rows(sql, {{"min", 0}})) {
            if (past)
                expected << row[0].toLongLong();
            past = past || row[0].toLongLong() == last;
        }
        QVERIFY(past);
        QCOMPARE(after.size(), expected.size());
        QCOMPARE(after, expected);
    }

    // A read error while a list is parked or fetched is kept and thrown at the next fetch (the
    // grid shows it), never a list ending short in silence.
    void readErrorIsKeptAndShown_data()
    {
        QTest::addColumn<bool>("ordered");
        QTest::newRow("parking order") << true;
        QTest::newRow("no parking order") << false;
    }
    void readErrorIsKeptAndShown()
    {
        QFETCH(bool, ordered);
        TestShop shop;
        fillNumbers(shop, 3000);
        // Row 500 cannot be computed (the absolute value of the least integer overflows).
        db::Query list(shop.db(), QStringLiteral("SELECT id, CASE WHEN id = 500 THEN abs(-9223372036854775807 - 1) "
                                                 "ELSE id END AS v FROM n ORDER BY id"));
        if (ordered)
            list.setParkingOrder({QStringLiteral("id")});
        list.open();
        db::RowsModel model(&list);
        QCOMPARE(model.rowCount(), 64);
        shop.count(QStringLiteral("n")); // parks the list: its read-ahead meets the error
        QVERIFY(model.canFetchMore({}));
        QVERIFY_THROWS_EXCEPTION(db::Error, list.fetchMore());
        QVERIFY_THROWS_EXCEPTION(db::Error, list.fetchMore());
        // The grid scrolls to the rows read before the error, then is told.
        for (int i = 0; i < 10 && model.canFetchMore({}); ++i)
            model.fetchMore({});
        QCOMPARE(shop.shown.size(), 1);
        QCOMPARE(shop.shown[0].caption, QStringLiteral("错误"));
        QVERIFY2(shop.lastMessage().startsWith(db::RowsModel::readFailureText(QString())),
                 qPrintable(shop.lastMessage()));
        QCOMPARE(model.rowCount(), 499);
        QVERIFY(!model.canFetchMore({}));
        model.fetchMore({});
        QCOMPARE(shop.shown.size(), 1);
    }

    // ---- opening

    // Two programs starting together: the second waits for the first's lock before its first
    // read, instead of taking a busy file for a wrong key.
    void openingWaitsForAnotherProgramsLock()
    {
        TestShop shop;
        sqlite3 *holder = lockExclusively(shop);
        std::thread release([holder] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(holder);
        });
        try {
            db::Connection c(shop.databasePath(), shop.key());
            QCOMPARE(db::scalar(c, QStringLiteral("SELECT count(*) FROM czy")).toInt(), 1);
        } catch (const db::Error &e) {
            release.join();
            QFAIL(qPrintable(e.message()));
        }
        release.join();
    }

    // Only a file the key does not decrypt is "wrong key or not a database"; a file held by
    // another program past the busy wait says it is in use.
    void busyFileIsNotAWrongKey()
    {
        TestShop shop;
        sqlite3 *holder = lockExclusively(shop);
        try {
            db::Connection c(shop.databasePath(), shop.key());
            QFAIL("opened a locked file");
        } catch (const db::Error &e) {
            QCOMPARE(e.code() & 0xff, SQLITE_BUSY);
            QVERIFY2(e.message().contains(QStringLiteral("正被其他程序使用")), qPrintable(e.message()));
            QVERIFY2(!e.message().contains(QStringLiteral("口令错误")), qPrintable(e.message()));
        }
        sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
        try {
            db::Connection c(shop.databasePath(), QByteArray(64, 'f'));
            QFAIL("opened with a wrong key");
        } catch (const db::Error &e) {
            QCOMPARE(e.code() & 0xff, SQLITE_NOTADB);
            QVERIFY2(e.message().contains(QStringLiteral("口令错误")), qPrintable(e.message()));
        }
    }

    // A connection that cannot have the write-ahead log is not handed out: here another program
    // reads the file in the rollback journal mode, so the switch cannot take the file.
    void connectionWithoutTheLogIsRefused()
    {
        TestShop shop;
        shop.db().execScript(QStringLiteral("PRAGMA journal_mode=DELETE"));
        sqlite3 *reader = nullptr;
        sqlite3_open_v2(QFile::encodeName(shop.databasePath()).constData(), &reader, SQLITE_OPEN_READWRITE, nullptr);
        db::applyCipher(reader, db::Cipher::rawKey(shop.key()));
        QCOMPARE(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        try {
            db::Connection c(shop.databasePath(), shop.key());
            QFAIL(qPrintable(QStringLiteral("opened in the journal mode ") +
                             db::scalar(c, QStringLiteral("PRAGMA journal_mode")).toString()));
        } catch (const db::Error &e) {
            QVERIFY2(!e.message().isEmpty(), "refused without a reason");
        }
        sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(reader);
        QCOMPARE(db::scalar(shop.db(), QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    }

    void numberFormats_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 12.0 << "0.##"
                               << "12";
        QTest::newRow("one place") << 12.5 << "0.##"
                                   << "12.5";
        QTest::newRow("half rounds away") << 10.625 << "0.##"
                                          << "10.63";
        QTest::newRow("negative half") << -10.625 << "0.##"
                                       << "-10.63";
        QTest::newRow("fixed places") << 3.1 << "0.00"
                                      << "3.10";
        QTest::newRow("negative zero") << -0.001 << "0.##"
                                       << "0";
    }
    void numberFormats()
    {
        QFETCH(double, value);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(db::RowsModel::formatNumber(value, format), expected);
    }
};

// Run with SHOP_TEST_OTHER_DB set, this program plays the other program of the shop: it
// opens that file with SHOP_TEST_OTHER_KEY, runs SHOP_TEST_OTHER_SQL and prints the first
// value of a SELECT, or the rows changed by any other statement; or runs the statements of
// SHOP_TEST_OTHER_SCRIPT and prints "ok".
static int otherProgram()
{
    try {
        db::Connection c(qEnvironmentVariable("SHOP_TEST_OTHER_DB"), qgetenv("SHOP_TEST_OTHER_KEY"));
        if (qEnvironmentVariableIsSet("SHOP_TEST_OTHER_SCRIPT")) {
            c.execScript(qEnvironmentVariable("SHOP_TEST_OTHER_SCRIPT"));
            std::fputs("ok", stdout);
            return 0;
        }
        const QString sql = qEnvironmentVariable("SHOP_TEST_OTHER_SQL");
        const QString out = sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
                                ? db::scalar(c, sql).toString()
                                : QString::number(db::exec(c, sql));
        std::fputs(out.toUtf8().constData(), stdout);
        return 0;
    } catch (const db::Error &e) {
        std::fputs(e.message().toUtf8().constData(), stderr);
        return 1;
    }
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("SHOP_TEST_OTHER_DB")) {
        QCoreApplication app(argc, argv);
        return otherProgram();
    }
    QApplication app(argc, argv);
    TestDb test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_db.moc"
