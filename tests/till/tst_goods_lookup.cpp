/*
 * Checks that a text typed at the till finds the same goods, in the same order, whether a prebuilt
 * index is used or the database is scanned. A lookup prepares a query for a text and a warehouse
 * name, the helper runs it and collects the ids, and lastPath() then tells which way was taken. A
 * commit by a second connection makes the index out of date, and lookups scan until it has been
 * built again, either on request or by the lookup itself from the event loop. The last test drives
 * the index alone, without a database, to pin down which texts it declines to answer.
 */
#include "common/pinyin.h"
#include "platform/db/query.h"
#include "tests/support/testshop.h"
#include "till/goods_index.h"
#include "till/goods_lookup.h"

#include <QtTest>

using testing::TestShop;

namespace
{

// A shop whose main warehouse (主仓库) stocks most goods and whose branch (分店) stocks one.
struct Fixture {
    TestShop shop;
    // Both ids come from calls on the shop, so it has to stay declared above them.
    qint64 main = shop.defaultWarehouse();
    qint64 branch = shop.addWarehouse(QStringLiteral("分店"));
    Fixture()
    {
        shop.addGoods(QStringLiteral("10001"), QStringLiteral("可口可乐"), 3, 2, -1, QStringLiteral("6901234567890"));
        shop.addGoods(QStringLiteral("10002"), QStringLiteral("可口可乐 大瓶"), 6, 4, -1,
                      QStringLiteral("6901234567891"));
        shop.addGoods(QStringLiteral("10003"), QStringLiteral("百事可乐"), 3, 2, -1, QStringLiteral("6909999999999"));
        // The name has mixed case and contains both LIKE wildcards, _ and %, for the rows that
        // check that they are taken literally.
        shop.addGoods(QStringLiteral("10004"), QStringLiteral("Abc_50%"), 9, 5, -1, QStringLiteral("6900000000004"));
        shop.addGoods(QStringLiteral("10005"), QStringLiteral("雪碧"), 3, 2);
        // It is given no stock below, so even its full barcode must find nothing.
        shop.addGoods(QStringLiteral("20001"), QStringLiteral("无库存的商品"), 3, 2, -1,
                      QStringLiteral("6901234500000"));
        shop.setStock(QStringLiteral("10001"), main, 5);
        shop.setStock(QStringLiteral("10002"), main, 0); // no stock, still sold
        shop.setStock(QStringLiteral("10003"), branch, 7);
        shop.setStock(QStringLiteral("10004"), main, 1);
        // Negative stock does not hide goods either: what counts is that the warehouse has a stock
        // row, not its quantity.
        shop.setStock(QStringLiteral("10005"), main, -2);
    }
};

// Runs one lookup and returns the ids as the query delivers them, with order and repeats kept,
// since the tests compare both. The rows come from the query opened here on either path.
QStringList found(db::Connection &c, till::GoodsLookup &lookup, const QString &text, const QString &warehouse)
{
    db::Query results(c);
    lookup.prepare(results, text, warehouse);
    results.open();
    QStringList ids;
    while (results.next())
        ids << results.text(QStringLiteral("id"));
    return ids;
}

} // namespace

class TestGoodsLookup : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void findsTheWarehousesGoods_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QStringList>("ids");
        const QString main = QStringLiteral("主仓库");
        QTest::newRow("full barcode") << QStringLiteral("6901234567890") << main << QStringList{"10001"};
        // The first 12 digits are common to the barcodes of 10001 and 10002, which differ only in
        // the last one.
        QTest::newRow("part of two barcodes")
            << QStringLiteral("690123456789") << main << QStringList{"10001", "10002"};
        QTest::newRow("name, stock 0 included") << QStringLiteral("可口可乐") << main << QStringList{"10001", "10002"};
        // 百事可乐 contains this text as well but is stocked only in the branch, so it is left out.
        QTest::newRow("short text") << QStringLiteral("可乐") << main << QStringList{"10001", "10002"};
        // The short code is made of the initials of 雪碧 and is found although typed in small
        // letters.
        QTest::newRow("short code") << QStringLiteral("xb") << main << QStringList{"10005"};
        // 10004 comes first, so the order is not that of the goods numbers. It follows the names:
        // Abc_50%, 可口可乐, 可口可乐 大瓶, 雪碧.
        QTest::newRow("goods number of several")
            << QStringLiteral("1000") << main << QStringList{"10004", "10001", "10002", "10005"};
        QTest::newRow("stocked only elsewhere") << QStringLiteral("6909999999999") << main << QStringList{};
        QTest::newRow("in the other warehouse")
            << QStringLiteral("6909999999999") << QStringLiteral("分店") << QStringList{"10003"};
        QTest::newRow("no stock row anywhere") << QStringLiteral("6901234500000") << main << QStringList{};
        QTest::newRow("letters without regard to case") << QStringLiteral("aBC") << main << QStringList{"10004"};
        QTest::newRow("underscore is a character") << QStringLiteral("c_5") << main << QStringList{"10004"};
        // As a wildcard, _ would stand for the c of Abc_50% and find 10004.
        QTest::newRow("underscore matches no other character") << QStringLiteral("ab_") << main << QStringList{};
        // As a wildcard, % would stand for the _ between c and 5 and find 10004.
        QTest::newRow("percent matches no run of characters") << QStringLiteral("c%5") << main << QStringList{};
        QTest::newRow("unknown warehouse")
            << QStringLiteral("6901234567890") << QStringLiteral("别处") << QStringList{};
    }
    // The index and the database give the same answer, for every kind of text.
    void findsTheWarehousesGoods()
    {
        QFETCH(QString, text);
        QFETCH(QString, warehouse);
        QFETCH(QStringList, ids);
        Fixture f;
        till::GoodsLookup lookup(f.shop.db());
        // Nothing has been indexed yet, so this first answer has to come from the scan and serves
        // as the reference for the second.
        QCOMPARE(found(f.shop.db(), lookup, text, warehouse), ids);
        QCOMPARE(lookup.lastPath(), till::GoodsLookup::Path::Scan);
        lookup.indexNow();
        QVERIFY(lookup.isIndexCurrent());
        QCOMPARE(found(f.shop.db(), lookup, text, warehouse), ids);
        // Texts of one or two characters, such as 可乐 and xb, are scanned for even while the index
        // is current.
        QCOMPARE(lookup.lastPath(), text.size() >= 3 ? till::GoodsLookup::Path::Index : till::GoodsLookup::Path::Scan);
    }

    void listsAGoodsItemOncePerStockRow()
    {
        Fixture f;
        // A second warehouse of the same name: the goods is listed once per stock row.
        const qint64 twin = f.shop.addWarehouse(QStringLiteral("主仓库"));
        f.shop.setStock(QStringLiteral("10001"), twin, 1);
        till::GoodsLookup lookup(f.shop.db());
        // The name 主仓库 now fits two warehouses, with 5 and 1 of the goods in stock. The answer
        // through the index must keep the repeat too.
        const QStringList twice{"10001", "10001"};
        QCOMPARE(found(f.shop.db(), lookup, QStringLiteral("6901234567890"), QStringLiteral("主仓库")), twice);
        lookup.indexNow();
        QCOMPARE(found(f.shop.db(), lookup, QStringLiteral("6901234567890"), QStringLiteral("主仓库")), twice);
    }

    // Goods changed by another program after the index was built are found all the same.
    void changesByAnotherProgramAreFound()
    {
        Fixture f;
        till::GoodsLookup lookup(f.shop.db());
        lookup.indexNow();
        // A second connection to the same database plays the other program, so the lookup is not
        // told of its changes.
        auto other = f.shop.openSecond();
        db::exec(*other, QStringLiteral("UPDATE spxx SET tm = '6907777777777' WHERE id = '10004'"));
        db::exec(*other, QStringLiteral("INSERT INTO spxx (id, spmc, jm, tm, sj, jj, kc) "
                                        "VALUES ('10009', '新商品', 'XSP', '6908888888888', 1, 1, 0)"));
        db::exec(*other, QStringLiteral("INSERT INTO kc (spid, ck, sl) VALUES ('10009', :ck, 1)"), {{"ck", f.main}});
        QVERIFY(!lookup.isIndexCurrent());
        QCOMPARE(found(f.shop.db(), lookup, QStringLiteral("6908888888888"), QStringLiteral("主仓库")),
                 QStringList{"10009"});
        QCOMPARE(lookup.lastPath(), till::GoodsLookup::Path::Scan);
        QCOMPARE(found(f.shop.db(), lookup, QStringLiteral("6907777777777"), QStringLiteral("主仓库")),
                 QStringList{"10004"});
        // The old barcode of 10004 is still in the outdated index; finding nothing shows that the
        // index was not asked.
        QCOMPARE(found(f.shop.db(), lookup, QStringLiteral("6900000000004"), QStringLiteral("主仓库")), QStringList{});
        // Built again, the index answers with the new texts.
        lookup.indexNow();
        QVERIFY(lookup.isIndexCurrent());
        QCOMPARE(found(f.shop.db(), lookup, QStringLiteral("6908888888888"), QStringLiteral("主仓库")),
                 QStringList{"10009"});
        QCOMPARE(found(f.shop.db(), lookup, QStringLiteral("6900000000004"), QStringLiteral("主仓库")), QStringList{});
        QCOMPARE(lookup.lastPath(), till::GoodsLookup::Path::Index);
    }

    // A build during which another program commits is not used; the lookup notices the
    // change and builds the index again by itself.
    void aBuildOvertakenByAChangeIsBuiltAgain()
    {
        Fixture f;
        till::GoodsLookup lookup(f.shop.db());
        lookup.startIndexing();
        auto other = f.shop.openSecond();
        // Commits after the build has begun and, as the next check shows, before it has ended.
        db::exec(*other, QStringLiteral("UPDATE spxx SET spmc = '改了名字' WHERE id = '10005'"));
        QVERIFY(lookup.isBuilding());
        // QTRY_VERIFY keeps the event loop running while it waits, which lets the build come to
        // its end.
        QTRY_VERIFY(!lookup.isBuilding());
        QVERIFY(!lookup.isIndexCurrent());
        // The result of the overtaken build was dropped as a whole, not kept as an outdated index.
        QCOMPARE(lookup.index().size(), 0);
        // No call from the test starts this second build. The lookup gets three of its check
        // intervals to notice the change and finish it.
        QTRY_VERIFY_WITH_TIMEOUT(lookup.isIndexCurrent(), 3 * till::GoodsLookup::CheckInterval);
        QCOMPARE(found(f.shop.db(), lookup, QStringLiteral("改了名字"), QStringLiteral("主仓库")),
                 QStringList{"10005"});
        QCOMPARE(lookup.lastPath(), till::GoodsLookup::Path::Index);
    }

    void indexLeavesWhatItCannotAnswerToTheDatabase()
    {
        till::GoodsIndex index;
        // Ten goods A0 to A9 with the codes 690000 to 690009 and one name in common, so that name
        // has exactly ten matches.
        for (int i = 0; i < 10; ++i)
            index.add(QStringLiteral("A%1").arg(i), QStringLiteral("69000%1").arg(i), QString(),
                      QStringLiteral("同名商品"));
        // A result without a value means that the index cannot tell and the database must be
        // asked. An empty list is different: it is an answer, that nothing matches.
        QVERIFY(!index.find(QStringLiteral("同名商品"), 100)); // not finished yet
        index.finish();
        QCOMPARE(index.size(), 10);
        QCOMPARE(index.find(QStringLiteral("同名商品"), 100)->size(), 10);
        // Ten matches against a limit of nine give no answer at all, not a list cut short.
        QVERIFY(!index.find(QStringLiteral("同名商品"), 9)); // more than the limit
        QVERIFY(!index.find(QStringLiteral("同名"), 100));   // too short
        QVERIFY(!index.find(QStringLiteral("同名") + QChar(0) + QStringLiteral("商品"), 100));
        // Only A3 has this code. Its number and code run together would read A3690003, which is
        // where the A369 below would be found if the fields were not kept apart.
        QCOMPARE(*index.find(QStringLiteral("690003"), 100), QStringList{"A3"});
        // A text across two fields matches neither.
        QCOMPARE(*index.find(QStringLiteral("A369"), 100), QStringList{});
    }
};

// No widgets are used, but the background build still needs an event loop, which the
// QCoreApplication created here provides.
QTEST_GUILESS_MAIN(TestGoodsLookup)
#include "tst_goods_lookup.moc"
