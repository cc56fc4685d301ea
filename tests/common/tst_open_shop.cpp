// Opening the shop's database for the programs: a file that is not the shop is refused with a
// message that says so, and nothing is written into it.
#include "common/open_shop.h"
#include "common/schema.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "tests/support/files.h"
#include "tests/support/testshop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using testing::fileHash;
using testing::listing;

class TestOpenShop : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void refusesWhatIsNotTheShop_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero bytes") << "empty" << QStringLiteral("数据库文件是空的（0 字节），不是本系统的数据库");
        QTest::newRow("no shop tables") << "foreign" << QStringLiteral("数据库文件中没有本系统的数据表");
        QTest::newRow("wrong key") << "other key" << QStringLiteral("口令错误或不是数据库文件");
        QTest::newRow("missing") << "missing" << QStringLiteral("数据库文件不存在");
    }
    void refusesWhatIsNotTheShop()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir tmp;
        const QString folder = tmp.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(QStringLiteral("data.mdb"));
        const QByteArray key(64, 'a');
        if (kind == QLatin1String("empty")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (kind == QLatin1String("foreign")) {
            auto c = db::Connection::create(path, key);
            c->execScript(QStringLiteral("PRAGMA journal_mode=DELETE; CREATE TABLE notes (t TEXT);"));
        } else if (kind == QLatin1String("other key")) {
            auto c = db::Connection::create(path, QByteArray(64, 'b'));
            shop::createShopDatabase(*c);
        }
        const QStringList files = listing(folder);
        const QByteArray hash = fileHash(path);
        try {
            shop::openShopDatabase(path, key);
            QFAIL("opened");
        } catch (const db::Error &e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
            if (kind != QLatin1String("other key"))
                QVERIFY2(e.message().contains(path), qPrintable(e.message()));
        }
        QCOMPARE(listing(folder), files);
        QCOMPARE(fileHash(path), hash);
    }

    void opensTheShop()
    {
        testing::TestShop shop;
        auto c = shop::openShopDatabase(shop.databasePath(), shop.key());
        QCOMPARE(db::scalar(*c, QStringLiteral("SELECT mc FROM czy WHERE id = '01'")).toString(),
                 QStringLiteral("系统管理员"));
        QCOMPARE(db::scalar(*c, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    }

    // A backup put in the place of data.mdb (a shop copied to another machine) opens, and from
    // then on is used as the programs use it.
    void opensABackupPutInItsPlace()
    {
        testing::TestShop shop;
        QTemporaryDir other;
        QVERIFY(QDir().mkpath(other.filePath(QStringLiteral("data"))));
        const QString copy = other.filePath(QStringLiteral("data/data.mdb"));
        {
            auto c = db::Connection::create(copy, shop.key());
            shop::createShopDatabase(*c);
            c->execScript(QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        auto c = shop::openShopDatabase(copy, shop.key());
        QVERIFY(shop::isShopDatabase(*c));
        QCOMPARE(db::scalar(*c, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    }

    // A shop made by the first schema (number columns without checks, tmp.idate not unique)
    // is upgraded when it is opened: every row and value stays, the counters too; number
    // columns refuse text from then on, except in a table that already held a text in one
    // (it stays as it was); two lines that shared a key get distinct keys.
    void upgradesAShopOfTheFirstSchema()
    {
        testing::TestShop fresh; // also makes the schema resources readable
        QTemporaryDir tmp;
        QVERIFY(QDir().mkpath(tmp.filePath(QStringLiteral("data"))));
        const QString path = tmp.filePath(QStringLiteral("data/data.mdb"));
        QStringList before;
        qint64 counter = 0;
        {
            auto c = db::Connection::create(path, fresh.key());
            testing::createFirstSchemaShop(*c);
            c->execScript(QStringLiteral(
                "INSERT INTO spxx (id, spmc, kc, sj) VALUES ('G1', '矿泉水', 5, 2.5), ('G2', NULL, NULL, -1);"
                "INSERT INTO lb (name) VALUES ('临时'); DELETE FROM lb WHERE name = '临时';"
                "INSERT INTO zpxx (zpid, zpmc, zpsl) VALUES ('Z1', '杯子', '');"
                "INSERT INTO kc (spid, ck, sl, cbj) VALUES ('G1', 1, 5, 2.5), ('G2', 1, 1.5, 4), ('G1', 2, 3, NULL), "
                "('G2', NULL, 7, 1);"
                "INSERT INTO rz (sj, czy, nr) VALUES ('2025-01-01', 'a', 'gone'), ('2025-01-02', 'b', 'kept');"
                "DELETE FROM rz WHERE nr = 'gone';"
                "INSERT INTO tmp (dh, idate, sl) VALUES ('CJ1', 'k1', 1), ('CJ2', 'k1', 2), ('CJ2', 'k2', 3);"
                "INSERT INTO thd (id, ghs, ck, thrq, yfje, sfje, czy) VALUES ('CT1', 1, 1, '2025-01-03', -8, -6, "
                "'a');"));
            counter = db::scalar(*c, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'lb'")).toLongLong();
            before = everyTableBut(*c, {QStringLiteral("tmp"), QStringLiteral("thd")});
        }
        auto c = shop::openShopDatabase(path, fresh.key());
        QCOMPARE(db::scalar(*c, QStringLiteral("PRAGMA user_version")).toInt(), shop::schemaVersion());
        QCOMPARE(db::scalar(*c, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(everyTableBut(*c, {QStringLiteral("tmp"), QStringLiteral("kchz"), QStringLiteral("thd"),
                                    QStringLiteral("sales_digest_sources")}),
                 before);
        // A return saved before names no receipt; a receipt is returned whole once from now on.
        QCOMPARE(
            db::scalar(*c, QStringLiteral("SELECT id || '|' || yfje || '|' || sfje || '|' || ifnull(bid, '<null>') "
                                          "FROM thd"))
                .toString(),
            QStringLiteral("CT1|-8.0|-6.0|<null>"));
        db::exec(*c, QStringLiteral("INSERT INTO thd (id, bid) VALUES ('CT2', NULL), ('CT3', 'CJ9')"));
        QVERIFY_THROWS_EXCEPTION(db::Error,
                                 db::exec(*c, QStringLiteral("INSERT INTO thd (id, bid) VALUES ('CT4', 'cj9')")));
        // The stock totals per warehouse are made from the stock rows, and kept from then on.
        QCOMPARE(
            db::scalar(*c, QStringLiteral("SELECT group_concat(ck || ':' || (sl + slwc) || ':' || (zje + zjewc), ' ') "
                                          "FROM (SELECT * FROM kchz ORDER BY ck)"))
                .toString(),
            QStringLiteral("1:6.5:18.5 2:3.0:0.0"));
        db::exec(*c, QStringLiteral("UPDATE kc SET sl = sl + 1 WHERE spid = 'G1' AND ck = 1"));
        QCOMPARE(db::scalar(*c, QStringLiteral("SELECT zje + zjewc FROM kchz WHERE ck = 1")).toDouble(), 21.0);
        QCOMPARE(db::scalar(*c, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'lb'")).toLongLong(),
                 counter);
        QCOMPARE(
            db::scalar(*c, QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master "
                                          "WHERE type IN ('index', 'trigger') AND sql IS NOT NULL ORDER BY name)")),
            fresh.value(QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master "
                                       "WHERE type IN ('index', 'trigger') AND sql IS NOT NULL ORDER BY name)")));
        QVERIFY_THROWS_EXCEPTION(db::Error, db::exec(*c, QStringLiteral("UPDATE spxx SET kc = '1,234.50'")));
        // The goods already there are in the index of the goods texts, and later ones follow.
        QCOMPARE(db::scalar(*c, QStringLiteral("SELECT group_concat(s.id) FROM spxx_text JOIN spxx s ON s.rowid = "
                                               "spxx_text.rowid WHERE spxx_text MATCH '\"矿泉水\"'")),
                 QVariant(QStringLiteral("G1")));
        db::exec(*c, QStringLiteral("INSERT INTO spxx (id, spmc) VALUES ('G3', '纯净矿泉水')"));
        QCOMPARE(
            db::scalar(*c, QStringLiteral("SELECT count(*) FROM spxx_text WHERE spxx_text MATCH '\"矿泉水\"'")).toInt(),
            2);
        // The gift table held a text in a number column: kept as it was, the text too.
        QCOMPARE(db::scalar(*c, QStringLiteral("SELECT typeof(zpsl) FROM zpxx")).toString(), QStringLiteral("text"));
        // The working lines: one key each, and no key twice from now on.
        QCOMPARE(db::scalar(*c, QStringLiteral("SELECT count(DISTINCT idate) FROM tmp")).toInt(), 3);
        QCOMPARE(db::scalar(*c, QStringLiteral("SELECT total(sl) FROM tmp")).toDouble(), 6.0);
        QVERIFY_THROWS_EXCEPTION(db::Error,
                                 db::exec(*c, QStringLiteral("INSERT INTO tmp (dh, idate) VALUES ('X', 'k2')")));
        // Opened again (or by the other program): nothing more to do.
        QVERIFY(shop::upgradeShopDatabase(*c).isEmpty());
        QCOMPARE(shop::upgradeShopDatabase(*shop::openShopDatabase(path, fresh.key())), QStringList());
    }

  private:
    // Every row of every table but those of `except`, as text lines: what an upgrade must keep.
    static QStringList everyTableBut(db::Connection &c, const QStringList &except)
    {
        QStringList out;
        // The indexes of the goods texts and the joined goods texts that the upgrade adds are left
        // out.
        for (const db::Row &table : db::readAll(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                                  "AND name NOT LIKE 'spxx\\_text%' ESCAPE '\\' "
                                                                  "AND name NOT LIKE 'spxx\\_spec\\_text%' ESCAPE '\\' "
                                                                  "AND name NOT LIKE 'spxx\\_runs%' ESCAPE '\\' "
                                                                  "AND name <> 'goods_search_text' "
                                                                  "ORDER BY name"))) {
            const QString name = table.text(QStringLiteral("name"));
            if (except.contains(name))
                continue;
            // The counters by table name (their own order may change); every other row with its rowid.
            db::Query rows(c, name == QLatin1String("sqlite_sequence")
                                  ? QStringLiteral("SELECT * FROM sqlite_sequence ORDER BY name")
                                  : QStringLiteral("SELECT rowid AS row_id, * FROM \"%1\" ORDER BY rowid").arg(name));
            for (const db::Row &row : rows.rows()) {
                QStringList cells;
                for (int i = 0; i < rows.columnCount(); ++i)
                    cells << (row.value(i).isNull() ? QStringLiteral("<null>")
                                                    : QString::fromLatin1(row.value(i).typeName()) + QLatin1Char(':') +
                                                          row.value(i).toString());
                out << table.text(QStringLiteral("name")) + QLatin1Char('|') + cells.join(QLatin1Char('|'));
            }
        }
        return out;
    }
};

QTEST_GUILESS_MAIN(TestOpenShop)
#include "tst_open_shop.moc"
