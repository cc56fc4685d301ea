// Opening the shop database as the programs do: the key and cache size of shop.ini, and the
// one-time conversion of a shop of the old format (SQLCipher 3, a passphrase) to the current
// one (SQLCipher 4, a raw key), every row kept, also when the conversion was interrupted.
#include "common/schema.h"
#include "common/shop_file.h"
#include "platform/db/connection.h"
#include "platform/db/convert.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/sys/settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using sys::Settings;

namespace
{

const QByteArray kPassphrase = "3b9f0c2e7a614d58b2e0c9a7f3d1e5b6"; // 32 hex digits, as makedb wrote

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Every table of the open file as text lines, in rowid order, with the AUTOINCREMENT counters
// and the schema version: what a conversion must keep.
QStringList contents(db::Connection &c)
{
    QStringList out;
    // The indexes of the goods texts and the joined goods texts are made from the goods: their
    // own tables are left out.
    db::Query tables(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                       "'spxx\\_text%' ESCAPE '\\' AND name NOT LIKE 'spxx\\_spec\\_text%' ESCAPE '\\' "
                                       "AND name NOT LIKE 'spxx\\_runs%' ESCAPE '\\' "
                                       "AND name <> 'goods_search_text' "
                                       "ORDER BY name"));
    tables.open();
    while (tables.next()) {
        const QString table = tables.text(QStringLiteral("name"));
        db::Query rows(c, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
        rows.open();
        while (rows.next()) {
            QStringList cells;
            for (int i = 0; i < rows.columnCount(); ++i) {
                const QVariant v = rows.value(rows.at(), i);
                cells << (v.isNull() ? QStringLiteral("<null>") : v.typeName() + QLatin1Char(':') + v.toString());
            }
            out << table + QLatin1Char('|') + cells.join(QLatin1Char('|'));
        }
    }
    db::Query schema(c, QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
    schema.open();
    while (schema.next())
        out << schema.text(QStringLiteral("type")) + QLatin1Char(' ') + schema.text(QStringLiteral("name")) +
                   QLatin1Char(' ') + schema.text(QStringLiteral("sql"));
    out << QStringLiteral("user_version ") + db::scalar(c, QStringLiteral("PRAGMA user_version")).toString();
    return out;
}

// A shop folder for one test: data/data.mdb and shop.ini, the settings pointed at it.
class ShopFolder
{
  public:
    ShopFolder()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("data"));
        Settings::setPath(QDir(m_dir.path()).filePath(QStringLiteral("shop.ini")));
    }
    ~ShopFolder() { Settings::setPath({}); }
    QString database() const { return QDir(m_dir.path()).filePath(QStringLiteral("data/data.mdb")); }
    QString folder() const { return m_dir.path(); }

    // A shop of the old format with rows in several tables (Chinese names, NULLs, a deleted
    // category so that the counter of lb is past its last row), its passphrase in shop.ini.
    // Returns its contents.
    QStringList makeOldShop()
    {
        Settings::setValue(Settings::DatabasePassword, QString::fromLatin1(kPassphrase));
        auto c = db::Connection::create(database(), db::Cipher::legacy(kPassphrase));
        shop::createShopDatabase(*c);
        db::Transaction t(*c);
        db::exec(*c, QStringLiteral("INSERT INTO lb (name, jm, parentid) VALUES ('饮料', 'YL', 1), ('临时', 'LS', 1)"));
        db::exec(*c, QStringLiteral("DELETE FROM lb WHERE name = '临时'"));
        for (int i = 0; i < 500; ++i)
            db::exec(*c,
                     QStringLiteral("INSERT INTO spxx (id, lbid, spmc, tm, jm, jj, sj, kc) "
                                    "VALUES (:id, 2, :mc, :tm, 'HXKQS', 1.25, 1.63, :kc)"),
                     {{QStringLiteral("id"), QString::number(10000001 + i)},
                      {QStringLiteral("mc"), QStringLiteral("红星矿泉水%1").arg(i)},
                      {QStringLiteral("tm"),
                       i % 3 ? QVariant(QStringLiteral("690%1").arg(i, 10, 10, QLatin1Char('0'))) : QVariant()},
                      {QStringLiteral("kc"), i * 0.5}});
        db::exec(*c,
                 QStringLiteral("INSERT INTO rz (sj, czy, nr) VALUES ('2025-12-01 08:00:00', '系统管理员', '登录')"));
        t.commit();
        return contents(*c);
    }

  private:
    QTemporaryDir m_dir;
};

} // namespace

class tst_ShopFile : public QObject
{
    Q_OBJECT
  private slots:
    void oldShopIsConvertedOnceAndKeepsEveryRow();
    void fileOfSqlCipher341IsConverted();
    void wrongPassphraseChangesNothing_data();
    void wrongPassphraseChangesNothing();
    void interruptedConversionIsFinished_data();
    void interruptedConversionIsFinished();
    void cacheSizeComesFromTheSettings_data();
    void cacheSizeComesFromTheSettings();
};

void tst_ShopFile::oldShopIsConvertedOnceAndKeepsEveryRow()
{
    ShopFolder shop;
    const QStringList before = shop.makeOldShop();

    shop::OpenedShop opened = shop::openShopDatabase(shop.database());
    QVERIFY(opened.converted);
    QVERIFY(shop::conversionNotice(shop.database()).contains(QStringLiteral("data.mdb.v3")));
    const QString key = Settings::value(Settings::DatabasePassword);
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(key).hasMatch(), qPrintable(key));
    QCOMPARE(Settings::value(Settings::OldDatabasePassword), QString::fromLatin1(kPassphrase));
    QVERIFY(Settings::value(Settings::PendingDatabaseKey).isEmpty());

    QCOMPARE(contents(*opened.connection), before);
    QCOMPARE(db::scalar(*opened.connection, QStringLiteral("PRAGMA page_size")).toInt(), 4096);
    QCOMPARE(db::scalar(*opened.connection, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    // The next category number follows the counter, not the last row.
    db::exec(*opened.connection, QStringLiteral("INSERT INTO lb (name) VALUES ('新')"));
    QCOMPARE(db::scalar(*opened.connection, QStringLiteral("SELECT max(id) FROM lb")).toInt(), 4);
    opened.connection.reset();

    // The old file stays beside it, readable with the old passphrase only; the new file with
    // the new key only.
    const QString old = shop.database() + QStringLiteral(".v3");
    QVERIFY(db::opensWith(old, db::Cipher::legacy(kPassphrase)));
    QVERIFY(!db::opensWith(shop.database(), db::Cipher::legacy(kPassphrase)));
    QVERIFY(!QFile::exists(shop.database() + QStringLiteral(".v4.part")));
    {
        db::Connection kept(old, db::Cipher::legacy(kPassphrase));
        QCOMPARE(contents(kept), before);
    }

    // The next start opens it as it is.
    shop::OpenedShop again = shop::openShopDatabase(shop.database());
    QVERIFY(!again.converted);
    QCOMPARE(Settings::value(Settings::DatabasePassword), key);
    QCOMPARE(db::scalar(*again.connection, QStringLiteral("SELECT count(*) FROM spxx")).toInt(), 500);
}

// A file written by Debian's SQLCipher 3.4.1 (SQLite 3.15.2), the engine of the shops made
// before: tables lb (AUTOINCREMENT, a deleted row, counter 5), spxx and rz (300 rows), two
// indexes, user_version 1, in WAL mode, passphrase 0f1e2d3c4b5a69788796a5b4c3d2e1f0.
void tst_ShopFile::fileOfSqlCipher341IsConverted()
{
    ShopFolder shop;
    const QString fixture =
        QDir(qEnvironmentVariable("SHOP_SOURCE_DIR")).filePath(QStringLiteral("tests/data/sqlcipher3-shop.mdb"));
    QVERIFY2(QFile::exists(fixture), qPrintable(fixture));
    QVERIFY(QFile::copy(fixture, shop.database()));
    // The fixture holds a few tables, not a whole shop (which the programs' opening requires):
    // it is converted by the conversion itself.
    const QByteArray newKey(64, 'd');
    db::convertLegacyFile(shop.database(), "0f1e2d3c4b5a69788796a5b4c3d2e1f0", newKey);
    db::Connection c(shop.database(), newKey);
    QCOMPARE(db::scalar(c, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(db::scalar(c, QStringLiteral("PRAGMA user_version")).toInt(), 1);
    QCOMPARE(db::scalar(c, QStringLiteral("SELECT group_concat(id || ':' || name, ',') FROM lb")).toString(),
             QStringLiteral("1:全部类别,2:饮料,4:食品"));
    QCOMPARE(db::scalar(c, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'lb'")).toInt(), 5);
    QCOMPARE(db::scalar(c, QStringLiteral("SELECT count(*) FROM rz")).toInt(), 300);
    QCOMPARE(db::scalar(c, QStringLiteral("SELECT nr FROM rz ORDER BY rowid DESC LIMIT 1")).toString(),
             QStringLiteral("登录 第299次"));
    QCOMPARE(db::scalar(c, QStringLiteral("SELECT spmc FROM spxx WHERE id = '10000003'")).toString(),
             QStringLiteral("Tahoma 'quoted'"));
    QCOMPARE(db::scalar(c, QStringLiteral("SELECT kc FROM spxx WHERE id = '10000003'")).toDouble(), -2.5);
    QVERIFY(db::scalar(c, QStringLiteral("SELECT tm FROM spxx WHERE id = '10000002'")).isNull());
    QCOMPARE(db::scalar(c, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' "
                                          "AND name IN ('idx_lb_parentid', 'idx_spxx_spmc')"))
                 .toInt(),
             2);
    // Names compare without regard to case after the conversion as before.
    QCOMPARE(db::scalar(c, QStringLiteral("SELECT count(*) FROM spxx WHERE spmc = 'TAHOMA ''QUOTED'''")).toInt(), 1);
}

void tst_ShopFile::wrongPassphraseChangesNothing_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("another passphrase") << "0123456789abcdef0123456789abcdef";
    QTest::newRow("a raw key of another shop") << QString(64, QLatin1Char('c'));
}

void tst_ShopFile::wrongPassphraseChangesNothing()
{
    QFETCH(QString, stored);
    ShopFolder shop;
    shop.makeOldShop();
    Settings::setValue(Settings::DatabasePassword, stored);
    const QByteArray before = fileHash(shop.database());

    try {
        shop::openShopDatabase(shop.database());
        QFAIL("opened with a wrong key");
    } catch (const db::Error &e) {
        QVERIFY2(e.message().contains(QStringLiteral("无法读取")), qPrintable(e.message()));
        QVERIFY(!e.message().contains(stored));
    }
    QCOMPARE(fileHash(shop.database()), before);
    QCOMPARE(Settings::value(Settings::DatabasePassword), stored);
    QVERIFY(Settings::value(Settings::PendingDatabaseKey).isEmpty());
    QVERIFY(!QFile::exists(shop.database() + QStringLiteral(".v3")));
    QVERIFY(!QFile::exists(shop.database() + QStringLiteral(".v4.part")));
}

// The conversion writes the new key into shop.ini before the converted copy takes the
// database's place; a program stopped after that point leaves a shop the next start finishes.
void tst_ShopFile::interruptedConversionIsFinished_data()
{
    QTest::addColumn<bool>("betweenRenames");
    QTest::newRow("after the swap, before shop.ini took the key") << false;
    QTest::newRow("between the two renames of the swap") << true;
}

void tst_ShopFile::interruptedConversionIsFinished()
{
    QFETCH(bool, betweenRenames);
    ShopFolder shop;
    const QStringList before = shop.makeOldShop();
    const QByteArray newKey(64, 'a');
    Settings::setValue(Settings::PendingDatabaseKey, QString::fromLatin1(newKey));
    db::convertLegacyFile(shop.database(), kPassphrase, newKey);
    if (betweenRenames)
        QVERIFY(QFile::rename(shop.database(), db::convertedPartName(shop.database())));
    QCOMPARE(Settings::value(Settings::DatabasePassword), QString::fromLatin1(kPassphrase));

    shop::OpenedShop opened = shop::openShopDatabase(shop.database());
    QVERIFY(opened.converted);
    QCOMPARE(Settings::value(Settings::DatabasePassword), QString::fromLatin1(newKey));
    QCOMPARE(Settings::value(Settings::OldDatabasePassword), QString::fromLatin1(kPassphrase));
    QVERIFY(Settings::value(Settings::PendingDatabaseKey).isEmpty());
    QCOMPARE(contents(*opened.connection), before);
    QVERIFY(db::opensWith(shop.database() + QStringLiteral(".v3"), db::Cipher::legacy(kPassphrase)));
}

void tst_ShopFile::cacheSizeComesFromTheSettings_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("kibibytes");
    QTest::newRow("not set") << QString() << 65536;
    QTest::newRow("16 MB") << "16" << 16384;
    QTest::newRow("not a number") << "lots" << 65536;
    QTest::newRow("zero") << "0" << 65536;
}

void tst_ShopFile::cacheSizeComesFromTheSettings()
{
    QFETCH(QString, setting);
    QFETCH(int, kibibytes);
    ShopFolder shop;
    const QByteArray key(64, 'b');
    Settings::setValue(Settings::DatabasePassword, QString::fromLatin1(key));
    if (!setting.isEmpty())
        Settings::setValue(Settings::CacheSizeMB, setting);
    shop::createShopDatabase(*db::Connection::create(shop.database(), key));
    shop::OpenedShop opened = shop::openShopDatabase(shop.database());
    QVERIFY(!opened.converted);
    QCOMPARE(db::scalar(*opened.connection, QStringLiteral("PRAGMA cache_size")).toInt(), -kibibytes);
}

QTEST_GUILESS_MAIN(tst_ShopFile)
#include "tst_shop_file.moc"
