// The goods searches through the indexes of the goods texts find exactly the goods that the
// LIKE conditions find over all goods, in the list's order, whichever way they take.
#include "common/goods_text_search.h"
#include "common/schema.h"
#include "common/search_text.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "tests/support/testshop.h"

#include <QtTest>

using testing::TestShop;

namespace
{

const QStringList Window{QStringLiteral("spmc"), QStringLiteral("id"), QStringLiteral("tm"), QStringLiteral("jm")};
const QStringList WithSpec = Window + QStringList{QStringLiteral("ggxh")};
const QStringList NameCodeShort{QStringLiteral("spmc"), QStringLiteral("id"), QStringLiteral("jm")};
const QStringList NameOnly{QStringLiteral("spmc")};
const QStringList SpecOnly{QStringLiteral("ggxh")};

// Goods whose texts hold what the searches must tell apart: Chinese and Latin names, codes and
// barcodes with digits shared by many, the characters special to LIKE and to the index's query
// language, letters outside ASCII that the index folds and LIKE does not, and characters
// beyond the basic plane.
void addFixtureGoods(TestShop &shop)
{
    shop.exec(QStringLiteral("DELETE FROM spxx"));
    struct Item {
        const char *id, *name, *barcode, *spec;
    };
    const Item items[] = {
        {"10001", "农夫山泉矿泉水", "6901234567892", "550ml"},
        {"10002", "怡宝纯净水", "6909876543210", "KQS-523"},
        {"A-100", "100%纯果汁", "", "1L*12"},
        {"B_200", "Coca Cola 可乐", "6900000000017", "330ML"},
        {"X\"Q", "引号\"商品*", "", ""},
        {"20003", "Éclair 点心", "", "éclair"},
        {"20004", "éclair 小点", "", "盒装"},
        {"20005", "𠀀𠀁𠀂古字", "", "-523"},
        {"20006", "矿泉水", "6901111111111", "550ml"},
        {"C\\1", "斜杠\\商品", "", ""},
    };
    for (const Item &i : items) {
        const QString id = QString::fromUtf8(i.id);
        shop.addGoods(id, QString::fromUtf8(i.name), 10, 6, -1, QString::fromUtf8(i.barcode));
        shop.exec(QStringLiteral("UPDATE spxx SET ggxh = :g WHERE id = :id"),
                  {{QStringLiteral("g"), QString::fromUtf8(i.spec)}, {QStringLiteral("id"), id}});
    }
}

// The goods the LIKE conditions find over all goods, by name and code.
QStringList plainLike(TestShop &shop, const QStringList &columns, const QString &typed)
{
    QStringList terms;
    for (const QString &column : columns)
        terms << shop::likeCondition(column, QStringLiteral("p"));
    QStringList ids;
    for (const QVariantList &row :
         shop.rows(QStringLiteral("SELECT id FROM spxx WHERE ") + terms.join(QStringLiteral(" OR ")) +
                       QStringLiteral(" ORDER BY spmc, id"),
                   {{QStringLiteral("p"), shop::likePattern(typed)}}))
        ids << row[0].toString();
    return ids;
}

QStringList found(TestShop &shop, const shop::GoodsTextMatch &match)
{
    QStringList ids;
    for (const QVariantList &row : shop.rows(QStringLiteral("SELECT s.id FROM spxx s WHERE ") + match.condition +
                                                 QStringLiteral(" ORDER BY s.spmc, s.id"),
                                             match.params))
        ids << row[0].toString();
    return ids;
}

// The goods the joined goods texts find, in the goods list's name order.
QStringList foundJoined(TestShop &shop, const shop::GoodsTextMatch &match)
{
    QStringList ids;
    for (const QVariantList &row :
         shop.rows(QStringLiteral("SELECT s.id FROM goods_search_text g JOIN spxx s ON s.id = g.id WHERE ") +
                       match.condition + QStringLiteral(" ORDER BY ") + shop::joinedGoodsTextOrder(QStringLiteral("g")),
                   match.params))
        ids << row[0].toString();
    return ids;
}

// The rows of goods_search_text that differ from the goods as they are now, either way.
QString joinedTextsOutOfStep(TestShop &shop)
{
    const QString fromGoods = QStringLiteral(
        "SELECT spmc IS NOT NULL, IFNULL(spmc, ''), id, IFNULL(id, '') || char(31) || IFNULL(tm, '') || char(31) || "
        "IFNULL(jm, '') || char(31) || IFNULL(spmc, '') FROM spxx");
    const QString kept = QStringLiteral("SELECT named, spmc, id, texts FROM goods_search_text");
    return shop.joinedRows(
        QStringLiteral("SELECT * FROM (%1 EXCEPT %2) UNION ALL SELECT * FROM (%2 EXCEPT %1)").arg(fromGoods, kept));
}

} // namespace

class tst_GoodsTextSearch : public QObject
{
    Q_OBJECT
  private slots:
    void sameAsLike_data();
    void sameAsLike();
    void indexKeptAsGoodsChange();
    void joinedTextsKeptAsGoodsChange();
    void runsKeptAsGoodsChange();
    void runsCutAsLikeReads_data();
    void runsCutAsLikeReads();
    void runsMadeOnUpgrade();
    void joinedTextsMadeOnUpgrade();
    void containsJoinedReadsEachText_data();
    void containsJoinedReadsEachText();
    void specificationIndexMadeOnUpgrade();
    void unknownColumnRefused();
    void containsTextIsLike_data();
    void containsTextIsLike();
};

void tst_GoodsTextSearch::sameAsLike_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<bool>("indexed");
    QTest::addColumn<QStringList>("expected");
    auto row = [](const char *name, const char *typed, const QStringList &columns, bool indexed,
                  const QStringList &expected) {
        QTest::newRow(name) << QString::fromUtf8(typed) << columns << indexed << expected;
    };
    row("name, three characters", "矿泉水", Window, true, {"10001", "20006"});
    row("name, two characters", "矿泉", Window, false, {"10001", "20006"});
    row("name, one character", "水", Window, false, {"10001", "20006", "10002"});
    row("code", "10001", Window, true, {"10001"});
    row("code shared by many", "100", Window, true, {"A-100", "10001", "10002"});
    row("barcode", "6909876", Window, true, {"10002"});
    row("barcode end", "7892", Window, true, {"10001"});
    row("short code in small letters", "nfsq", Window, true, {"10001"});
    row("short code, two letters", "kq", Window, false, {"10001", "20006"});
    row("specification, mixed case", "kqs-5", WithSpec, true, {"10002"});
    row("specification, not searched", "kqs-5", Window, true, {});
    row("specification alone", "550ML", SpecOnly, true, {"10001", "20006"});
    row("specification with a minus", "-523", WithSpec, true, {"10002", "20005"});
    row("percent", "0%纯", Window, true, {"A-100"});
    row("percent alone", "%", Window, false, {"A-100"});
    row("underscore", "_20", Window, true, {"B_200"});
    row("underscore is no wildcard", "A_1", Window, true, {});
    row("double quote", "号\"商", Window, true, {"X\"Q"});
    row("quote in a code", "X\"Q", NameCodeShort, true, {"X\"Q"});
    row("star", "商品*", Window, true, {"X\"Q"});
    row("star in a specification", "L*1", WithSpec, true, {"A-100"});
    row("index syntax", "OR -", Window, true, {});
    row("blank inside", "Cola 可", Window, true, {"B_200"});
    row("Latin letters any case", "COCA", NameOnly, true, {"B_200"});
    row("accent folded by the index only", "Éclair", Window, true, {"20003"});
    row("small accent", "éCLAIR", WithSpec, true, {"20003", "20004"});
    row("beyond the basic plane, two characters", "𠀁𠀂", Window, false, {"20005"});
    row("beyond the basic plane, three characters", "𠀀𠀁𠀂", Window, true, {"20005"});
    row("name only, code typed", "10001", NameOnly, true, {});
    row("long text, the index asked for its end", "农夫山泉矿泉水", Window, true, {"10001"});
    row("long text, end matches elsewhere", "怡宝矿泉水", Window, true, {});
    row("nothing", "没有这种商品", WithSpec, true, {});
    row("two letters, other case in the middle", "cO", NameOnly, false, {"B_200"});
    row("two letters, found after a false start", "ol", NameOnly, false, {"B_200"});
    row("two characters, accent not folded", "Éc", WithSpec, false, {"20003"});
    row("two characters, accent and a letter folded", "éC", WithSpec, false, {"20003", "20004"});
    row("backslash alone", "\\", Window, false, {"C\\1"});
    row("backslash and more", "杠\\商", Window, true, {"C\\1"});
    row("the joined texts' separator", "\x1f", Window, false, {});
    row("separator and a letter",
        "\x1f"
        "A",
        Window, false, {});
    row("end of a code and start of a barcode", "16", Window, false, {});
    row("two characters, code only", "-1", Window, false, {"A-100"});
    row("two characters, nothing", "QZ", WithSpec, false, {});
    row("empty", "", Window, false,
        {"10001", "20005", "A-100", "B_200", "X\"Q", "20003", "20004", "10002", "20006", "C\\1"});
}

void tst_GoodsTextSearch::sameAsLike()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, columns);
    QFETCH(bool, indexed);
    QFETCH(QStringList, expected);
    TestShop shop;
    addFixtureGoods(shop);
    const QStringList like = plainLike(shop, columns, typed);
    QStringList sortedLike = like;
    sortedLike.sort();
    expected.sort();
    QCOMPARE(sortedLike, expected);

    const shop::GoodsTextMatch match = shop::matchGoodsText(shop.db(), QStringLiteral("s"), columns, typed);
    QCOMPARE(match.indexed, indexed);
    QCOMPARE(found(shop, match), like);
    // More candidates than a sort takes: the LIKE conditions alone, the same rows.
    const shop::GoodsTextMatch scan = shop::matchGoodsText(shop.db(), QStringLiteral("s"), columns, typed, 0);
    QCOMPARE(found(shop, scan), like);
    QCOMPARE(shop::countGoodsText(shop.db(), columns, typed), qint64(like.size()));
    // Read in the joined goods texts where the search covers them: the same rows, same order.
    if (const auto joined = shop::matchJoinedGoodsText(QStringLiteral("g"), columns, typed))
        QCOMPARE(foundJoined(shop, *joined), like);
    // As the searches ask: a text too short for the runs of three is looked up in the index of
    // short runs, which names the goods of every such text in this small shop; the same rows.
    const shop::GoodsTextMatch searched = shop::searchGoodsText(shop.db(), QStringLiteral("s"), columns, typed);
    QCOMPARE(found(shop, searched), like);
    QCOMPARE(searched.indexed, indexed || !typed.isEmpty());
    const shop::GoodsTextMatch searchedScan = shop::searchGoodsText(shop.db(), QStringLiteral("s"), columns, typed, 0);
    QCOMPARE(found(shop, searchedScan), like);
}

// The indexes follow every write of the goods: a new item, a changed name, barcode or
// specification, a deleted item.
void tst_GoodsTextSearch::indexKeptAsGoodsChange()
{
    TestShop shop;
    addFixtureGoods(shop);
    auto ids = [&](const QString &typed) {
        return found(shop, shop::matchGoodsText(shop.db(), QStringLiteral("s"), WithSpec, typed));
    };
    shop.addGoods(QStringLiteral("30001"), QStringLiteral("新到红茶"));
    QCOMPARE(ids(QStringLiteral("新到红")), QStringList{"30001"});
    shop.exec(QStringLiteral("UPDATE spxx SET spmc = '陈年绿茶', ggxh = 'ZZ-900' WHERE id = '30001'"));
    QCOMPARE(ids(QStringLiteral("新到红")), QStringList{});
    QCOMPARE(ids(QStringLiteral("陈年绿")), QStringList{"30001"});
    QCOMPARE(ids(QStringLiteral("zz-9")), QStringList{"30001"});
    shop.exec(QStringLiteral("UPDATE spxx SET kc = 5, sj = 3 WHERE id = '30001'"));
    QCOMPARE(ids(QStringLiteral("zz-9")), QStringList{"30001"});
    shop.exec(QStringLiteral("DELETE FROM spxx WHERE id = '30001'"));
    QCOMPARE(ids(QStringLiteral("zz-9")), QStringList{});
    shop.exec(QStringLiteral("INSERT INTO spxx_spec_text (spxx_spec_text, rank) VALUES ('integrity-check', 1)"));
}

namespace
{

// The goods a short text finds through the index of short runs, compared with the LIKE
// conditions; "not indexed" when the index did not name them.
QStringList foundByRuns(TestShop &shop, const QStringList &columns, const QString &typed)
{
    const shop::GoodsTextMatch match = shop::searchGoodsText(shop.db(), QStringLiteral("s"), columns, typed);
    if (!match.indexed)
        return {QStringLiteral("not indexed")};
    const QStringList ids = found(shop, match);
    if (ids != plainLike(shop, columns, typed) || shop::countGoodsText(shop.db(), columns, typed) != ids.size())
        return {QStringLiteral("not as LIKE")};
    return ids;
}

} // namespace

// The index of short runs follows every write of the goods (the writes of the joined goods
// texts' test below, checked there) at once: here a changed size and model, an update of other
// columns, which leaves it as it was, and a deleted item.
void tst_GoodsTextSearch::runsKeptAsGoodsChange()
{
    TestShop shop;
    addFixtureGoods(shop);
    auto ids = [&](const QString &typed) { return foundByRuns(shop, WithSpec, typed); };
    shop.addGoods(QStringLiteral("30001"), QStringLiteral("红茶"));
    shop.exec(QStringLiteral("UPDATE spxx SET ggxh = 'Wy' WHERE id = '30001'"));
    QCOMPARE(ids(QStringLiteral("wY")), QStringList{"30001"});
    QCOMPARE(foundByRuns(shop, Window, QStringLiteral("wy")), QStringList{});
    shop.exec(QStringLiteral("UPDATE spxx SET kc = 5, sj = 3, bz = 'QQ' WHERE id = '30001'"));
    QCOMPARE(ids(QStringLiteral("QQ")), QStringList{});
    QCOMPARE(ids(QStringLiteral("Wy")), QStringList{"30001"});
    shop.exec(QStringLiteral("DELETE FROM spxx WHERE id = '30001'"));
    QCOMPARE(ids(QStringLiteral("wy")), QStringList{});
    QCOMPARE(ids(QStringLiteral("红")), QStringList{});
    shop.exec(QStringLiteral("INSERT INTO spxx_runs (spxx_runs, rank) VALUES ('integrity-check', 1)"));
}

// The index of short runs cuts a text as LIKE reads it: up to its first zero character, letters
// A-Z in either case and no other, and a malformed text where a typed text's characters begin
// and end in it; the goods it names are those the LIKE condition finds.
void tst_GoodsTextSearch::runsCutAsLikeReads_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("found");
    auto row = [](const char *name, const QByteArray &stored, const char *typed, bool found) {
        QTest::newRow(name) << stored << QString::fromUtf8(typed) << found;
    };
    row("a letter in the other case", "xAy", "a", true);
    row("two letters, mixed case", "xAbY", "By", true);
    row("accent not folded", "É", "é", false);
    row("accent as it is", "café", "é", true);
    row("Chinese pair", "矿泉水", "泉水", true);
    row("pair across the end", "ab", "ba", false);
    row("beyond the basic plane", "𠀀𠀁", "𠀁", true);
    row("after a zero character", QByteArray("x\0ab", 4), "ab", false);
    row("before a zero character", QByteArray("ab\0x", 4), "ab", true);
    row("a stray continuing byte after a letter", "a\x80z", "a", true);
    row("a first byte without its continuing bytes",
        "\xe4"
        "ab",
        "ab", true);
    row("the separator of the joined texts",
        "a\x1f"
        "b",
        "\x1f"
        "b",
        true);
    row("double quote", "x\"y", "\"y", true);
    row("percent", "5%", "%", true);
}

void tst_GoodsTextSearch::runsCutAsLikeReads()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, typed);
    QFETCH(bool, found);
    TestShop shop;
    addFixtureGoods(shop);
    shop.addGoods(QStringLiteral("30001"), QStringLiteral("样品"));
    shop.exec(QStringLiteral("UPDATE spxx SET tm = CAST(:t AS TEXT) WHERE id = '30001'"),
              {{QStringLiteral("t"), stored}});
    const QStringList ids = foundByRuns(shop, {QStringLiteral("tm")}, typed);
    QCOMPARE(ids, found ? QStringList{"30001"} : QStringList{});
}

// A shop of version 23 has no index of short runs: the upgrade makes it, with its triggers, from
// the goods already there.
void tst_GoodsTextSearch::runsMadeOnUpgrade()
{
    TestShop shop;
    addFixtureGoods(shop);
    const QString triggers =
        QStringLiteral("SELECT group_concat(sql, ' ') FROM (SELECT sql FROM sqlite_master WHERE type = 'trigger' "
                       "AND name LIKE 'spxx!_runs!_%' ESCAPE '!' ORDER BY name)");
    const QString fresh = shop.value(triggers).toString();
    QVERIFY(fresh.contains(QLatin1String("ON spxx")));
    for (const char *drop :
         {"TABLE spxx_runs", "TRIGGER spxx_runs_insert", "TRIGGER spxx_runs_delete", "TRIGGER spxx_runs_update"})
        shop.exec(QStringLiteral("DROP ") + QLatin1String(drop));
    shop.exec(QStringLiteral("PRAGMA user_version = 23"));
    QVERIFY(shop::upgradeShopDatabase(shop.db()).isEmpty());
    QCOMPARE(shop.value(QStringLiteral("PRAGMA user_version")).toInt(), shop::schemaVersion());
    QCOMPARE(shop.value(triggers).toString(), fresh);
    QCOMPARE(foundByRuns(shop, Window, QStringLiteral("泉水")), (QStringList{"10001", "20006"}));
    QCOMPARE(foundByRuns(shop, WithSpec, QStringLiteral("ml")), (QStringList{"B_200", "10001", "20006"}));
    shop.addGoods(QStringLiteral("30001"), QStringLiteral("红茶"));
    QCOMPARE(foundByRuns(shop, Window, QStringLiteral("红")), QStringList{"30001"});
    shop.exec(QStringLiteral("INSERT INTO spxx_runs (spxx_runs, rank) VALUES ('integrity-check', 1)"));
}

// The joined goods texts follow every write of the goods (a new item, a changed name, code,
// barcode or short code, a deleted item) and keep the list's order, goods without a name first.
// The index of short runs follows them too.
void tst_GoodsTextSearch::joinedTextsKeptAsGoodsChange()
{
    TestShop shop;
    addFixtureGoods(shop);
    QCOMPARE(joinedTextsOutOfStep(shop), QString());
    auto ids = [&](const QString &typed) {
        const auto joined = shop::matchJoinedGoodsText(QStringLiteral("g"), Window, typed);
        if (!joined)
            return QStringList{QStringLiteral("not joined")};
        const QStringList found = foundJoined(shop, *joined);
        // The same as the LIKE conditions, in the same order, and counted the same; the index of
        // short runs names the same goods.
        if (found != plainLike(shop, Window, typed) ||
            shop::countGoodsText(shop.db(), Window, typed) != qint64(found.size()))
            return QStringList{QStringLiteral("not as LIKE")};
        if (foundByRuns(shop, Window, typed) != found)
            return QStringList{QStringLiteral("not as the index of short runs")};
        return found;
    };
    shop.addGoods(QStringLiteral("30001"), QStringLiteral("红茶"));
    QCOMPARE(ids(QStringLiteral("红茶")), QStringList{"30001"});
    shop.exec(QStringLiteral("UPDATE spxx SET spmc = '绿茶' WHERE id = '30001'"));
    QCOMPARE(ids(QStringLiteral("红茶")), QStringList{});
    QCOMPARE(ids(QStringLiteral("绿茶")), QStringList{"30001"});
    shop.exec(QStringLiteral("UPDATE spxx SET id = 'QZ1', tm = '77', jm = 'LC' WHERE id = '30001'"));
    QCOMPARE(ids(QStringLiteral("z1")), QStringList{"QZ1"});
    QCOMPARE(ids(QStringLiteral("30")), QStringList{});
    QCOMPARE(ids(QStringLiteral("77")), QStringList{"QZ1"});
    QCOMPARE(ids(QStringLiteral("lc")), QStringList{"QZ1"});
    shop.exec(QStringLiteral("UPDATE spxx SET kc = 5, sj = 3, ggxh = 'QQ' WHERE id = 'QZ1'"));
    QCOMPARE(ids(QStringLiteral("QQ")), QStringList{});
    // Goods without a name, and with numbers stored where texts are kept, in the list's order.
    shop.exec(QStringLiteral("UPDATE spxx SET spmc = NULL, jm = NULL WHERE id IN ('QZ1', '10002')"));
    shop.exec(QStringLiteral("UPDATE spxx SET tm = 7712 WHERE id = '20006'"));
    QCOMPARE(ids(QStringLiteral("77")), (QStringList{"QZ1", "20006"}));
    QCOMPARE(ids(QStringLiteral("0")).value(0), QStringLiteral("10002"));
    QCOMPARE(ids(QStringLiteral("lc")), QStringList{});
    QCOMPARE(joinedTextsOutOfStep(shop), QString());
    shop.exec(QStringLiteral("DELETE FROM spxx WHERE id = 'qz1'"));
    QCOMPARE(ids(QStringLiteral("77")), QStringList{"20006"});
    QCOMPARE(joinedTextsOutOfStep(shop), QString());
    // Other columns, the separator typed, or a text the indexes answer: the goods are read as
    // before.
    QVERIFY(!shop::matchJoinedGoodsText(QStringLiteral("g"), WithSpec, QStringLiteral("77")));
    QVERIFY(!shop::matchJoinedGoodsText(QStringLiteral("g"), NameCodeShort, QStringLiteral("77")));
    QVERIFY(!shop::matchJoinedGoodsText(QStringLiteral("g"), Window, QStringLiteral("7\x1f")));
    QVERIFY(!shop::matchJoinedGoodsText(QStringLiteral("g"), Window, QStringLiteral("771")));
}

// A shop of an earlier version has no joined goods texts: the upgrade makes them, with their
// triggers, from the goods already there.
void tst_GoodsTextSearch::joinedTextsMadeOnUpgrade()
{
    TestShop shop;
    addFixtureGoods(shop);
    const QString triggers =
        QStringLiteral("SELECT group_concat(sql, ' ') FROM (SELECT sql FROM sqlite_master WHERE type = 'trigger' "
                       "AND name LIKE 'goods!_search!_text!_%' ESCAPE '!' ORDER BY name)");
    const QString fresh = shop.value(triggers).toString();
    QVERIFY(fresh.contains(QLatin1String("ON spxx")));
    for (const char *drop : {"TABLE goods_search_text", "TRIGGER goods_search_text_insert",
                             "TRIGGER goods_search_text_delete", "TRIGGER goods_search_text_update"})
        shop.exec(QStringLiteral("DROP ") + QLatin1String(drop));
    shop.exec(QStringLiteral("UPDATE spxx SET spmc = NULL WHERE id = '10002'"));
    shop.exec(QStringLiteral("PRAGMA user_version = 21"));
    QVERIFY(shop::upgradeShopDatabase(shop.db()).isEmpty());
    QCOMPARE(shop.value(QStringLiteral("PRAGMA user_version")).toInt(), shop::schemaVersion());
    QCOMPARE(shop.value(triggers).toString(), fresh);
    QCOMPARE(shop.value(QStringLiteral("SELECT count(*) FROM goods_search_text")).toInt(), 10);
    QCOMPARE(joinedTextsOutOfStep(shop), QString());
    const auto joined = shop::matchJoinedGoodsText(QStringLiteral("g"), Window, QStringLiteral("泉水"));
    QVERIFY(joined);
    QCOMPARE(foundJoined(shop, *joined), (QStringList{"10001", "20006"}));
}

// contains_joined(), the check of the joined goods texts, answers for each text as contains_text
// does: none is read past its first zero character, and no match runs from one text into the
// next.
void tst_GoodsTextSearch::containsJoinedReadsEachText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("texts");
    QTest::addColumn<QVariant>("expected");
    auto row = [](const char *name, const char *typed, const QByteArray &texts, const QVariant &expected) {
        QTest::newRow(name) << QString::fromUtf8(typed) << texts << expected;
    };
    row("in the first", "ab", QByteArray("xab\x1fq\x1f\x1f"), 1);
    row("in the last", "ab",
        QByteArray("q\x1f\x1f\x1f"
                   "AB"),
        1);
    row("across two texts", "ab",
        QByteArray("xa\x1f"
                   "bq\x1f\x1f"),
        0);
    row("after a zero character", "ab", QByteArray("x\0ab\x1fq", 6), 0);
    row("next text after a zero character", "ab",
        QByteArray("x\0q\x1f"
                   "ab",
                   6),
        1);
    row("empty texts", "a", QByteArray("\x1f\x1f\x1f"), 0);
    row("Chinese", "泉水", QByteArray("1\x1f\x1f\x1f矿泉水"), 1);
    row("accent as it is", "é",
        QByteArray("É\x1f\x1f\x1f"
                   "café"),
        1);
    row("accent not folded", "é", QByteArray("É"), 0);
}

void tst_GoodsTextSearch::containsJoinedReadsEachText()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, texts);
    QFETCH(QVariant, expected);
    TestShop shop;
    // The texts as a text value of the engine, zero characters included.
    const QVariant got = shop.value(QStringLiteral("SELECT contains_joined(:t, CAST(:texts AS TEXT))"),
                                    {{QStringLiteral("t"), typed}, {QStringLiteral("texts"), texts}});
    QCOMPARE(got.toInt(), expected.toInt());
    QVERIFY(shop.value(QStringLiteral("SELECT contains_joined(:t, NULL)"), {{QStringLiteral("t"), typed}}).isNull());
}

// A shop of an earlier version has no index of the specifications: the upgrade makes it from
// the goods already there.
void tst_GoodsTextSearch::specificationIndexMadeOnUpgrade()
{
    TestShop shop;
    addFixtureGoods(shop);
    for (const char *drop : {"TABLE spxx_spec_text", "TRIGGER spxx_spec_text_insert", "TRIGGER spxx_spec_text_delete",
                             "TRIGGER spxx_spec_text_update"})
        shop.exec(QStringLiteral("DROP ") + QLatin1String(drop));
    shop.exec(QStringLiteral("PRAGMA user_version = 15"));
    QVERIFY(shop::upgradeShopDatabase(shop.db()).isEmpty());
    QCOMPARE(shop.value(QStringLiteral("PRAGMA user_version")).toInt(), shop::schemaVersion());
    QCOMPARE(found(shop, shop::matchGoodsText(shop.db(), QStringLiteral("s"), SpecOnly, QStringLiteral("kqs-523"))),
             QStringList{"10002"});
    QCOMPARE(shop.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE "
                                       "'spxx\\_spec\\_text\\_%' ESCAPE '\\'"))
                 .toInt(),
             3);
}

void tst_GoodsTextSearch::unknownColumnRefused()
{
    TestShop shop;
    QVERIFY_THROWS_EXCEPTION(
        db::Error, shop::matchGoodsText(shop.db(), QStringLiteral("s"), {QStringLiteral("bz")}, QStringLiteral("abc")));
    QVERIFY_THROWS_EXCEPTION(db::Error,
                             shop::matchGoodsText(shop.db(), QStringLiteral("s"), {}, QStringLiteral("abc")));
}

// contains_text(), the searches' check, answers as the LIKE conditions of its columns do, NULL
// included: letters A-Z in either case, other letters as they are, wildcards as plain characters,
// numbers as their text.
void tst_GoodsTextSearch::containsTextIsLike_data()
{
    QTest::addColumn<QVariant>("typed");
    QTest::addColumn<QVariant>("first");
    QTest::addColumn<QVariant>("second");
    QTest::addColumn<QVariant>("expected");
    const QVariant null;
    auto row = [](const char *name, const QVariant &typed, const QVariant &first, const QVariant &second,
                  const QVariant &expected) { QTest::newRow(name) << typed << first << second << expected; };
    row("in the first", "ab", "xaby", "q", 1);
    row("in the second", "ab", "q", "ab", 1);
    row("in neither", "ab", "a", "b", 0);
    row("letters in the other case", "aB", "xAb", null, 1);
    row("accent in the other case", "é", "É", null, null);
    row("accent as it is", "é", "É", "café", 1);
    row("Chinese", "泉水", "矿泉水", null, 1);
    row("percent is plain", "%", "100%", null, 1);
    row("percent is no wildcard", "1%0", "100", "x", 0);
    row("underscore is no wildcard", "a_c", "abc", "x", 0);
    row("backslash", "\\", "a\\b", null, 1);
    row("longer than the text", "abcd", "abc", "bcd", 0);
    row("at the very end", "cd", "abcd", null, 1);
    row("false start, then found", "aab", "aaab", null, 1);
    row("false start in capitals, found in small letters", "ab", "AxAXab", null, 1);
    row("false start in small letters, found in capitals", "ab", "axaXAB", null, 1);
    row("first letter in both cases, no match", "ab", "aXAcaA", "B", 0);
    row("number as its text", "2.5", 12.5, null, 1);
    row("whole number", "23", 1234, null, 1);
    row("empty text in any value", "", "", null, 1);
    row("empty text, no value", "", null, null, null);
    row("no text", null, "abc", "x", null);
    row("a NULL column, no match", "zz", null, "abc", null);
    row("a NULL column, a match", "bc", null, "abc", 1);
}

void tst_GoodsTextSearch::containsTextIsLike()
{
    QFETCH(QVariant, typed);
    QFETCH(QVariant, first);
    QFETCH(QVariant, second);
    QFETCH(QVariant, expected);
    TestShop shop;
    const db::Params values{{QStringLiteral("t"), typed},
                            {QStringLiteral("p"), typed.isNull() ? QVariant() : shop::likePattern(typed.toString())},
                            {QStringLiteral("a"), first},
                            {QStringLiteral("b"), second}};
    const QVariantList got =
        shop.rows(QStringLiteral("SELECT contains_text(:t, :a, :b), ") +
                      shop::likeCondition(QStringLiteral(":a"), QStringLiteral("p")) + QStringLiteral(" OR ") +
                      shop::likeCondition(QStringLiteral(":b"), QStringLiteral("p")),
                  values)
            .value(0);
    QCOMPARE(got.value(1).isNull(), expected.isNull());
    QCOMPARE(got.value(0).isNull(), expected.isNull());
    if (!expected.isNull()) {
        QCOMPARE(got.value(1).toInt(), expected.toInt());
        QCOMPARE(got.value(0).toInt(), expected.toInt());
    }
}

QTEST_GUILESS_MAIN(tst_GoodsTextSearch)
#include "tst_goods_text_search.moc"
