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
};

QTEST_GUILESS_MAIN(TestOpenShop)
#include "tst_open_shop.moc"
