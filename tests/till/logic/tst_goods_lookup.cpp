#include "common/pinyin.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "tests/support/testshop.h"
#include "till/logic/goods_lookup.h"

#include <QtTest>

using testing::TestShop;

namespace
{

// A shop whose main warehouse (主仓库) stocks most goods and whose branch (分店) stocks one.
struct Fixture {
    TestShop shop;
    qint64 main = shop.defaultWarehouse();
    qint64 branch = shop.addWarehouse(QStringLiteral("分店"));
    Fixture()
    {
        shop.addGoods(QStringLiteral("10001"), QStringLiteral("可口可乐"), 3, 2, -1, QStringLiteral("6901234567890"));
        shop.addGoods(QStringLiteral("10002"), QStringLiteral("可口可乐 大瓶"), 6, 4, -1,
                      QStringLiteral("6901234567891"));
        shop.addGoods(QStringLiteral("10003"), QStringLiteral("百事可乐"), 3, 2, -1, QStringLiteral("6909999999999"));
        shop.addGoods(QStringLiteral("10004"), QStringLiteral("Abc_50%"), 9, 5, -1, QStringLiteral("6900000000004"));
        shop.addGoods(QStringLiteral("10005"), QStringLiteral("雪碧"), 3, 2);
        shop.addGoods(QStringLiteral("10006"), QStringLiteral("大号\"特价\"纸巾"), 5, 3);
        shop.addGoods(QStringLiteral("20001"), QStringLiteral("无库存的商品"), 3, 2, -1,
                      QStringLiteral("6901234500000"));
        shop.setStock(QStringLiteral("10001"), main, 5);
        shop.setStock(QStringLiteral("10002"), main, 0); // no stock, still sold
        shop.setStock(QStringLiteral("10003"), branch, 7);
        shop.setStock(QStringLiteral("10004"), main, 1);
        shop.setStock(QStringLiteral("10005"), main, -2);
        shop.setStock(QStringLiteral("10006"), main, 3);
    }
};

QStringList found(db::Connection &c, const QString &text, const QString &warehouse)
{
    db::Query results(c);
    const till::GoodsLookupPath path = till::prepareGoodsLookup(results, text, warehouse);
    // Texts of three characters or more (control characters not counted) are looked up in the
    // index of the goods texts; the few goods of these fixtures that a shorter text names, in
    // the index of short runs.
    const qsizetype length = till::goodsLookupText(text).size();
    const till::GoodsLookupPath expected = length >= till::IndexedLookupLength ? till::GoodsLookupPath::TextIndex
                                           : length > 0                        ? till::GoodsLookupPath::ShortRuns
                                                                               : till::GoodsLookupPath::Scan;
    if (path != expected)
        qFatal("a text of %d characters looked up the wrong way", int(text.size()));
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
        QTest::newRow("part of two barcodes")
            << QStringLiteral("690123456789") << main << QStringList{"10001", "10002"};
        QTest::newRow("name, stock 0 included") << QStringLiteral("可口可乐") << main << QStringList{"10001", "10002"};
        QTest::newRow("short text") << QStringLiteral("可乐") << main << QStringList{"10001", "10002"};
        QTest::newRow("short code") << QStringLiteral("xb") << main << QStringList{"10005"};
        QTest::newRow("goods number of several")
            << QStringLiteral("1000") << main << QStringList{"10004", "10001", "10002", "10006", "10005"};
        QTest::newRow("stocked only elsewhere") << QStringLiteral("6909999999999") << main << QStringList{};
        QTest::newRow("in the other warehouse")
            << QStringLiteral("6909999999999") << QStringLiteral("分店") << QStringList{"10003"};
        QTest::newRow("no stock row anywhere") << QStringLiteral("6901234500000") << main << QStringList{};
        QTest::newRow("letters without regard to case") << QStringLiteral("aBC") << main << QStringList{"10004"};
        QTest::newRow("underscore is a character") << QStringLiteral("c_5") << main << QStringList{"10004"};
        QTest::newRow("underscore matches no other character") << QStringLiteral("ab_") << main << QStringList{};
        QTest::newRow("percent matches no run of characters") << QStringLiteral("c%5") << main << QStringList{};
        QTest::newRow("unknown warehouse")
            << QStringLiteral("6901234567890") << QStringLiteral("别处") << QStringList{};
        QTest::newRow("across two fields matches neither") << QStringLiteral("04690") << main << QStringList{};
        QTest::newRow("a goods item holds the end of a long text, not all of it")
            << QStringLiteral("06901234567890") << main << QStringList{};
        QTest::newRow("a long name") << QStringLiteral("可口可乐 大瓶") << main << QStringList{"10002"};
        QTest::newRow("quotes are characters") << QStringLiteral("\"特价\"") << main << QStringList{"10006"};
        QTest::newRow("a quote in a short text") << QStringLiteral("\"特") << main << QStringList{"10006"};
        QTest::newRow("goods number in full")
            << QStringLiteral("10003") << QStringLiteral("分店") << QStringList{"10003"};
        // Control characters (a scanner's NUL, tab, line end) are no part of the text.
        const QString nul(QChar(0));
        QTest::newRow("a NUL inside a barcode")
            << QStringLiteral("690123") + nul + QStringLiteral("4567890") << main << QStringList{"10001"};
        QTest::newRow("tab, line end and DEL")
            << QStringLiteral("\t6901234567890\r\n\x7f") << main << QStringList{"10001"};
        QTest::newRow("a NUL that made a short text long")
            << QStringLiteral("雪") + nul + QStringLiteral("碧") << main << QStringList{"10005"};
        QTest::newRow("a NUL in a quoted text")
            << QStringLiteral("\"特") + nul + QStringLiteral("价\"") << main << QStringList{"10006"};
    }
    // Every kind of text, short ones (every goods item read) and longer ones (through the index
    // of the goods texts).
    void findsTheWarehousesGoods()
    {
        QFETCH(QString, text);
        QFETCH(QString, warehouse);
        QFETCH(QStringList, ids);
        Fixture f;
        QCOMPARE(found(f.shop.db(), text, warehouse), ids);
    }

    // A short text that many goods contain is checked on every goods item in the list's order;
    // one that few or none contain goes through the index of short runs: the same goods either
    // way, those of the warehouse, in the order of their names.
    void shortTextsOfManyOrFewGoods_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("path");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("first");
        QTest::newRow("in every batch goods item")
            << QStringLiteral("批量") << int(till::GoodsLookupPath::Scan) << 1100 << QStringLiteral("B1");
        // 批量1, 批量10-19, 批量100-199 and 批量1000-1100; the short codes PLn hold no 量.
        QTest::newRow("in a few hundred")
            << QStringLiteral("量1") << int(till::GoodsLookupPath::ShortRuns) << 212 << QStringLiteral("B1");
        QTest::newRow("letters of a short code, either case")
            << QStringLiteral("pL") << int(till::GoodsLookupPath::Scan) << 1100 << QStringLiteral("B1");
        QTest::newRow("in nobody's texts")
            << QStringLiteral("qz") << int(till::GoodsLookupPath::ShortRuns) << 0 << QString();
        QTest::newRow("a goods item stocked elsewhere")
            << QStringLiteral("百事") << int(till::GoodsLookupPath::ShortRuns) << 0 << QString();
    }
    void shortTextsOfManyOrFewGoods()
    {
        QFETCH(QString, text);
        QFETCH(int, path);
        QFETCH(int, rows);
        QFETCH(QString, first);
        Fixture f;
        // 1,100 goods of the main warehouse, more than the index of short runs is asked for.
        f.shop.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1100) "
                                   "INSERT INTO spxx (id, spmc, jm) SELECT 'B' || i, '批量' || i, 'PL' || i FROM n"));
        f.shop.exec(QStringLiteral("INSERT INTO kc (spid, ck, sl) SELECT id, :ck, 1 FROM spxx WHERE id GLOB 'B*'"),
                    {{"ck", f.main}});
        db::Query results(f.shop.db());
        QCOMPARE(int(till::prepareGoodsLookup(results, text, QStringLiteral("主仓库"))), path);
        results.open();
        QCOMPARE(results.fetchAll(), rows);
        QCOMPARE(results.value(0, QStringLiteral("id")).toString(), first);
        // The same goods as the plain conditions give, in the same order.
        const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
        const QString plain = f.shop.joinedRows(
            QStringLiteral("SELECT s.id FROM spxx s JOIN kc ON kc.spid = s.id JOIN ckxx ON ckxx.id = kc.ck "
                           "WHERE (s.tm LIKE :p OR s.jm LIKE :p OR s.spmc LIKE :p OR s.id LIKE :p) "
                           "AND ckxx.ckmc = '主仓库' ORDER BY s.spmc, s.id"),
            {{"p", pattern}});
        QStringList ids;
        for (int r = 0; r < rows; ++r)
            ids << results.value(r, QStringLiteral("id")).toString();
        QCOMPARE(ids.join(QStringLiteral(" / ")), plain);
    }

    // Readying the lookup before the first scan reads the goods entered last: it copes with
    // a shop without goods or without a usable barcode there, and every lookup after it finds
    // what it found before.
    void readyingTheLookupChangesNoResult_data()
    {
        QTest::addColumn<bool>("goods");
        QTest::addColumn<QString>("lastBarcode");
        QTest::newRow("no goods at all") << false << QString();
        QTest::newRow("last goods item without barcode") << true << QString();
        QTest::newRow("last barcode shorter than the index answers") << true << QStringLiteral("69");
        QTest::newRow("last goods item stocked in the branch only") << true << QStringLiteral("6905555555555");
        QTest::newRow("last goods item in the main warehouse") << true << QStringLiteral("6906666666666");
    }
    void readyingTheLookupChangesNoResult()
    {
        QFETCH(bool, goods);
        QFETCH(QString, lastBarcode);
        const QString main = QStringLiteral("主仓库");
        if (!goods) {
            TestShop shop;
            till::warmGoodsLookup(shop.db(), main);
            QCOMPARE(found(shop.db(), QStringLiteral("6901234567890"), main), QStringList{});
            return;
        }
        Fixture f;
        f.shop.addGoods(QStringLiteral("30001"), QStringLiteral("最后录入的商品"), 3, 2, -1, lastBarcode);
        f.shop.setStock(QStringLiteral("30001"), lastBarcode.endsWith(QLatin1Char('5')) ? f.branch : f.main, 1);
        till::warmGoodsLookup(f.shop.db(), main);
        QCOMPARE(found(f.shop.db(), QStringLiteral("6901234567890"), main), QStringList{"10001"});
        QCOMPARE(found(f.shop.db(), QStringLiteral("可口可乐"), main), (QStringList{"10001", "10002"}));
        if (lastBarcode.size() >= till::IndexedLookupLength)
            QCOMPARE(found(f.shop.db(), lastBarcode, main),
                     lastBarcode.endsWith(QLatin1Char('5')) ? QStringList{} : QStringList{"30001"});
    }

    void listsAGoodsItemOncePerStockRow()
    {
        Fixture f;
        // A second warehouse of the same name: the goods is listed once per stock row.
        const qint64 twin = f.shop.addWarehouse(QStringLiteral("主仓库"));
        f.shop.setStock(QStringLiteral("10001"), twin, 1);
        QCOMPARE(found(f.shop.db(), QStringLiteral("6901234567890"), QStringLiteral("主仓库")),
                 (QStringList{"10001", "10001"}));
    }

    // Goods added, changed and deleted by another program are found by their new texts at once,
    // and no longer by their old ones; a change of stock or price leaves the texts as they were.
    void changesByAnotherProgramAreFound()
    {
        Fixture f;
        const QString main = QStringLiteral("主仓库");
        QCOMPARE(found(f.shop.db(), QStringLiteral("6900000000004"), main), QStringList{"10004"});
        auto other = f.shop.openSecond();
        db::exec(*other, QStringLiteral("UPDATE spxx SET tm = '6907777777777' WHERE id = '10004'"));
        db::exec(*other, QStringLiteral("UPDATE spxx SET kc = kc + 1, sj = 4 WHERE id = '10001'"));
        db::exec(*other, QStringLiteral("INSERT INTO spxx (id, spmc, jm, tm, sj, jj, kc) "
                                        "VALUES ('10009', '新商品', 'XSP', '6908888888888', 1, 1, 0)"));
        db::exec(*other, QStringLiteral("INSERT INTO kc (spid, ck, sl) VALUES ('10009', :ck, 1)"), {{"ck", f.main}});
        db::exec(*other, QStringLiteral("DELETE FROM spxx WHERE id = '10005'"));
        db::exec(*other, QStringLiteral("UPDATE spxx SET spmc = '改了名字' WHERE id = '10002'"));
        QCOMPARE(found(f.shop.db(), QStringLiteral("6908888888888"), main), QStringList{"10009"});
        QCOMPARE(found(f.shop.db(), QStringLiteral("6907777777777"), main), QStringList{"10004"});
        QCOMPARE(found(f.shop.db(), QStringLiteral("6900000000004"), main), QStringList{});
        QCOMPARE(found(f.shop.db(), QStringLiteral("6901234567890"), main), QStringList{"10001"});
        QCOMPARE(found(f.shop.db(), QStringLiteral("改了名字"), main), QStringList{"10002"});
        QCOMPARE(found(f.shop.db(), QStringLiteral("可口可乐"), main), QStringList{"10001"});
        QCOMPARE(found(f.shop.db(), QStringLiteral("雪碧"), main), QStringList{});
        // The index agrees with the goods table in every entry.
        try {
            db::exec(f.shop.db(),
                     QStringLiteral("INSERT INTO spxx_text (spxx_text, rank) VALUES ('integrity-check', 1)"));
        } catch (const db::Error &e) {
            QFAIL(qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestGoodsLookup)
#include "tst_goods_lookup.moc"
