// Goods list statements: entry saves and their refusals, code proposal, deletion guards,
// categories, search, price changes with their log rows and single-item discounts.
#include "backoffice/core/logic/data_module.h"
#include "backoffice/goods/category_model.h"
#include "backoffice/goods/logic/goods_save.h"
#include "common/pinyin.h"
#include "common/search_text.h"
#include "platform/db/query.h"
#include "tests/support/testshop.h"

#include <QtTest>

using testing::TestShop;

namespace
{

// Inserts straight into the table, so a test can set up parents of its choosing, including NULL,
// -1 or an id that does not exist. The short code stays empty. The new id is read back as the
// largest one, which holds as long as ids grow with each insert.
qint64 addCategory(TestShop &shop, const QString &name, const QVariant &parent)
{
    shop.exec(QStringLiteral("INSERT INTO lb (name, jm, parentid) VALUES (:n, '', :p)"),
              {{QStringLiteral("n"), name}, {QStringLiteral("p"), parent}});
    return shop.value(QStringLiteral("SELECT max(id) FROM lb")).toLongLong();
}

// Finds the main root by its name. Call it before adding another category of the same name, as
// categoryDeleteChecksInOrder does, or the result is no longer certain.
qint64 rootCategory(TestShop &shop)
{
    return shop.value(QStringLiteral("SELECT id FROM lb WHERE name = '全部类别'")).toLongLong();
}

// A filled entry that the add dialog accepts.
goods::GoodsEntry validEntry(const QString &id, const QString &category)
{
    // pickedCategory is left at its default, so the category is found by name. The refusal tests
    // spoil one field of this entry, which makes that field the sole reason for the refusal.
    goods::GoodsEntry e;
    e.id = id;
    e.categoryName = category;
    e.spmc = QStringLiteral("矿泉水");
    e.tm = QStringLiteral("6901234567890");
    e.ggxh = QStringLiteral("550ml");
    e.dw = QStringLiteral("瓶");
    e.ys = QStringLiteral("透明");
    e.zdkc = QStringLiteral("5");
    e.jj = QStringLiteral("1.2");
    e.sj = QStringLiteral("2");
    e.pf = QStringLiteral("1.8");
    e.sccs = QStringLiteral("农夫");
    e.bz = QStringLiteral("备注");
    return e;
}

// Takes the first column of the rows and sorts it, so expected lists have to be written in sorted
// order and the order chosen by the statement is not tested.
QStringList ids(const QVector<QVariantList> &rows)
{
    QStringList out;
    for (const auto &r : rows)
        out << r.value(0).toString();
    out.sort();
    return out;
}

// The statement has to return the goods code as its first column.
QStringList queryIds(TestShop &shop, const QString &sql, const testing::Params &params)
{
    return ids(shop.rows(sql, params));
}

} // namespace

// Covers the goods statements without windows: each test fills its own TestShop, calls a function
// in goods and reads the tables back. The results have two kinds of failure. A refusal is neither
// ok() nor failed() and carries a message for the user; a database error reports failed(). Tests
// of either kind also check that the tables are as they were before.
class TestGoodsSave : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // ---- add and modify ----

    void addRefusesAndWritesNothing_data()
    {
        // field names the member of the entry that receives value; addRefusesAndWritesNothing maps
        // it. The other members keep their valid contents.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("no category") << "category"
                                     << ""
                                     << "请选择商品类别。";
        QTest::newRow("no name") << "spmc"
                                 << ""
                                 << "请输入商品名称。";
        // Blanks do not count as a name.
        QTest::newRow("blank name") << "spmc"
                                    << "   "
                                    << "请输入商品名称。";
        QTest::newRow("no unit") << "dw"
                                 << ""
                                 << "请选择商品单位。";
        // The unit box offers this text as an entry for creating a unit, so it must not be stored
        // as one.
        QTest::newRow("unit list entry") << "dw"
                                         << "新增单位..."
                                         << "请选择商品单位。";
        QTest::newRow("empty code") << "id"
                                    << " "
                                    << "请输入商品编号。";
        QTest::newRow("unknown category") << "category"
                                          << "没有的类别"
                                          << "商品类别“没有的类别”不存在，请重新选择。";
        // The whole text has to be a number; the leading 12 is not taken on its own.
        QTest::newRow("price not a number") << "jj"
                                            << "12abc"
                                            << "“商品进价”必须是数字，请重新输入。";
        // A comma is accepted neither as a decimal point nor as a separator of groups.
        QTest::newRow("retail not a number") << "sj"
                                             << "1,5"
                                             << "“零售售价”必须是数字，请重新输入。";
        QTest::newRow("minimum stock not a number") << "zdkc"
                                                    << "x"
                                                    << "“库存下限”必须是数字，请重新输入。";
        // The text is a valid number, but too large for a price. It gets the same message as text
        // that is no number.
        QTest::newRow("price beyond the money bound") << "jj"
                                                      << "100000000000"
                                                      << "“商品进价”必须是数字，请重新输入。";
        // Thirteen digits, as when a barcode is scanned into the wrong box. The quantity has an
        // upper bound too.
        QTest::newRow("minimum stock a barcode") << "zdkc"
                                                 << "6901234567890"
                                                 << "“库存下限”必须是数字，请重新输入。";
        QTest::newRow("code taken") << "id"
                                    << "1001"
                                    << "指定的商品编号已存在，请重新输入。";
        // The shop holds AB7, so codes are compared without regard to case.
        QTest::newRow("code taken, other case") << "id"
                                                << "ab7"
                                                << "指定的商品编号已存在，请重新输入。";
    }
    void addRefusesAndWritesNothing()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        TestShop shop;
        addCategory(shop, QStringLiteral("饮料"), rootCategory(shop));
        shop.addGoods(QStringLiteral("1001"), QStringLiteral("可乐"));
        shop.addGoods(QStringLiteral("AB7"), QStringLiteral("雪碧"));
        // The complete table is compared afterwards, which would also reveal a change to another
        // goods item.
        const QStringList before = shop.dump(QStringLiteral("spxx"));

        goods::GoodsEntry e = validEntry(QStringLiteral("2001"), QStringLiteral("饮料"));
        // A field name missing from this chain leaves the entry valid; the add then succeeds and
        // the test fails, so a new data row cannot pass unnoticed.
        if (field == QLatin1String("category"))
            e.categoryName = value;
        else if (field == QLatin1String("spmc"))
            e.spmc = value;
        else if (field == QLatin1String("dw"))
            e.dw = value;
        else if (field == QLatin1String("id"))
            e.id = value;
        else if (field == QLatin1String("jj"))
            e.jj = value;
        else if (field == QLatin1String("sj"))
            e.sj = value;
        else if (field == QLatin1String("zdkc"))
            e.zdkc = value;
        const shop::SaveResult done = goods::addGoods(shop.db(), e);
        QVERIFY(!done.ok());
        // A refusal has to be told apart from a database error, which would make failed() true.
        QVERIFY(!done.failed());
        QCOMPARE(done.message, message);
        QCOMPARE(shop.dump(QStringLiteral("spxx")), before);
    }

    void addStoresTheFieldsUnderThePickedCategory()
    {
        TestShop shop;
        const qint64 root = rootCategory(shop);
        // Two categories share the name 饮料, so the name alone cannot decide which one is meant.
        const qint64 first = addCategory(shop, QStringLiteral("饮料"), root);
        const qint64 second = addCategory(shop, QStringLiteral("饮料"), root);
        // The blanks around the code are removed before it is stored; the query below looks for
        // 2001 without them.
        goods::GoodsEntry e = validEntry(QStringLiteral(" 2001 "), QStringLiteral("饮料"));
        e.pickedCategory = second; // the one the user picked, although the name is not unique
        e.pf.clear();              // empty prices are stored as 0
        QVERIFY(goods::addGoods(shop.db(), e).ok());
        const auto rows = shop.rows(QStringLiteral(
            "SELECT id, lbid, spmc, tm, jm, dw, ggxh, ys, jj, sj, pf, zdkc, sccs, bz, typeof(jj), kc FROM spxx "
            "WHERE id = '2001'"));
        QCOMPARE(rows.size(), 1);
        const QVariantList r = rows[0];
        QCOMPARE(r[1].toLongLong(), second);
        // Makes sure that the two ids differ, without which the check above would prove nothing.
        QVERIFY(r[1].toLongLong() != first);
        QCOMPARE(r[2].toString(), QStringLiteral("矿泉水"));
        QCOMPARE(r[4].toString(), GetPinyinInitials(QStringLiteral("矿泉水")));
        // The literal is checked besides the function, so an error in GetPinyinInitials cannot
        // confirm itself.
        QCOMPARE(r[4].toString(), QStringLiteral("KQS"));
        QCOMPARE(r[5].toString(), QStringLiteral("瓶"));
        QCOMPARE(r[8].toDouble(), 1.2);
        QCOMPARE(r[9].toDouble(), 2.0);
        QCOMPARE(r[10].toDouble(), 0.0);
        QCOMPARE(r[11].toDouble(), 5.0);
        // The typed text 1.2 has to reach the column as a number and not as text.
        QCOMPARE(r[14].toString(), QStringLiteral("real"));
        QCOMPARE(r[15].toDouble(), 0.0);
    }

    // Prices are money: written rounded to the cent, halves away from zero; the stock minimum
    // is a quantity and keeps what was typed.
    void addAndModifyRoundPricesToTheCent()
    {
        TestShop shop;
        const qint64 root = rootCategory(shop);
        addCategory(shop, QStringLiteral("饮料"), root);
        goods::GoodsEntry e = validEntry(QStringLiteral("2001"), QStringLiteral("饮料"));
        // 1.005 and 2.675 have no exact binary form and lie slightly below the half cent as
        // doubles. Rounding the raw value would give 1.00 and 2.67; the expected results are 1.01
        // and 2.68.
        e.jj = QStringLiteral("1.005");
        e.sj = QStringLiteral("2.675");
        e.pf = QStringLiteral("0.1249");
        // Three decimals show that the quantity is left alone: rounded to the cent it would become
        // 2.13.
        e.zdkc = QStringLiteral("2.125");
        QVERIFY(goods::addGoods(shop.db(), e).ok());
        const QString sql = QStringLiteral("SELECT jj, sj, pf, zdkc FROM spxx WHERE id = '2001'");
        QCOMPARE(shop.rows(sql)[0], (QVariantList{1.01, 2.68, 0.12, 2.125}));
        // A half below zero moves away from zero as well: -0.005 becomes -0.01 and not 0. Negative
        // prices are therefore accepted.
        e.jj = QStringLiteral("-0.005");
        e.sj = QStringLiteral("9.999");
        QVERIFY(goods::modifyGoods(shop.db(), e).ok());
        // The wholesale price is sent again as 0.1249 and ends at 0.12 as before.
        QCOMPARE(shop.rows(sql)[0], (QVariantList{-0.01, 10.0, 0.12, 2.125}));
    }

    void addUsesTheShownNameWhenItNoLongerMatchesThePick()
    {
        TestShop shop;
        const qint64 root = rootCategory(shop);
        const qint64 drinks = addCategory(shop, QStringLiteral("饮料"), root);
        const qint64 snacks = addCategory(shop, QStringLiteral("零食"), root);
        // The picked category counts while its name equals the shown one, as in
        // addStoresTheFieldsUnderThePickedCategory. Here the names differ, so the category is
        // found by the shown name.
        goods::GoodsEntry e = validEntry(QStringLiteral("2001"), QStringLiteral("零食"));
        e.pickedCategory = drinks; // picked, then the box was overtyped
        QVERIFY(goods::addGoods(shop.db(), e).ok());
        QCOMPARE(shop.value(QStringLiteral("SELECT lbid FROM spxx WHERE id = '2001'")).toLongLong(), snacks);
    }

    void modifyUpdatesTheRowAndRecomputesTheShortCode()
    {
        TestShop shop;
        const qint64 snacks = addCategory(shop, QStringLiteral("零食"), rootCategory(shop));
        shop.addGoods(QStringLiteral("1001"), QStringLiteral("可乐"));
        goods::GoodsEntry e = validEntry(QStringLiteral("1001"), QStringLiteral("零食"));
        e.spmc = QStringLiteral("薯片");
        // An emptied price is stored as 0, the same as when adding.
        e.jj.clear();
        QVERIFY(goods::modifyGoods(shop.db(), e).ok());
        const auto r = shop.rows(QStringLiteral("SELECT lbid, spmc, jm, jj, sj FROM spxx WHERE id = '1001'"))[0];
        QCOMPARE(r[0].toLongLong(), snacks);
        QCOMPARE(r[1].toString(), QStringLiteral("薯片"));
        // The short code follows the new name 薯片; a code belonging to the old name would no longer
        // find the goods item.
        QCOMPARE(r[2].toString(), QStringLiteral("SP"));
        QCOMPARE(r[3].toDouble(), 0.0);
        QCOMPARE(r[4].toDouble(), 2.0);
    }

    // Some texts differ from those for adding: the missing category says 指定 in place of 选择, and
    // the unit message has no full stop. They are compared exactly, so they must not be unified by
    // accident.
    void modifyRefuses_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("retail");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("message");
        QTest::newRow("no category") << ""
                                     << "瓶"
                                     << "2"
                                     << "1001"
                                     << "请指定商品类别。";
        QTest::newRow("unknown category") << "不存在"
                                          << "瓶"
                                          << "2"
                                          << "1001"
                                          << "商品类别“不存在”不存在，请重新选择。";
        QTest::newRow("unit list entry") << "零食"
                                         << "新增单位..."
                                         << "2"
                                         << "1001"
                                         << "请选择商品单位";
        QTest::newRow("retail not a number") << "零食"
                                             << "瓶"
                                             << "二"
                                             << "1001"
                                             << "“零售售价”必须是数字，请重新输入。";
        // The code names a goods item that is not in the table, as happens when it was deleted
        // after the dialog was opened. This is reported to the user and no row is created.
        QTest::newRow("goods gone") << "零食"
                                    << "瓶"
                                    << "2"
                                    << "9999"
                                    << "商品“9999”已不存在。";
    }
    void modifyRefuses()
    {
        QFETCH(QString, category);
        QFETCH(QString, unit);
        QFETCH(QString, retail);
        QFETCH(QString, id);
        QFETCH(QString, message);
        TestShop shop;
        addCategory(shop, QStringLiteral("零食"), rootCategory(shop));
        shop.addGoods(QStringLiteral("1001"), QStringLiteral("可乐"));
        const QStringList before = shop.dump(QStringLiteral("spxx"));
        // The goods item exists as 1001; in the last data row the code is 9999 and the update
        // finds nothing.
        goods::GoodsEntry e = validEntry(id, category);
        e.dw = unit;
        e.sj = retail;
        const shop::SaveResult done = goods::modifyGoods(shop.db(), e);
        QVERIFY(!done.ok());
        QCOMPARE(done.message, message);
        QCOMPARE(shop.dump(QStringLiteral("spxx")), before);
    }

    void shortCode()
    {
        TestShop shop;
        shop.addGoods(QStringLiteral("1001"), QStringLiteral("可乐"));
        // An empty short code is refused, and the message is the one part of the result checked
        // here.
        QCOMPARE(goods::setShortCode(shop.db(), QStringLiteral("1001"), QString()).message,
                 QStringLiteral("请输入商品简码以便提供快捷查询。"));
        // A short code given by the user is stored as typed and need not match the initials of the
        // name.
        QVERIFY(goods::setShortCode(shop.db(), QStringLiteral("1001"), QStringLiteral("KLA")).ok());
        QCOMPARE(shop.value(QStringLiteral("SELECT jm FROM spxx WHERE id = '1001'")).toString(), QStringLiteral("KLA"));
        // An unknown goods code must not count as saved, although such an UPDATE is no error for
        // the database.
        QVERIFY(!goods::setShortCode(shop.db(), QStringLiteral("404"), QStringLiteral("X")).ok());
    }

    // ---- next code ----

    void nextCode_data()
    {
        // The next code is the largest numeric code plus one, or 1000001 if there is none. The
        // rows below cover order, width, codes with letters and the end of the 64-bit range.
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("next");
        QTest::newRow("no goods") << QStringList() << "1000001";
        // As text 9 would come after 10; as numbers 10 is the largest and gives 11.
        QTest::newRow("compared as numbers, letters ignored") << QStringList{"9", "10", "A1"} << "11";
        QTest::newRow("text order would pick 999") << QStringList{"1000001", "999"} << "1000002";
        // 99999999999 + 1 = 100000000000 does not fit into 32 bits, so the calculation has to use
        // 64.
        QTest::newRow("beyond 32 bits") << QStringList{"99999999999", "5"} << "100000000000";
        // Leading zeros do not make a code larger: 0009 counts as 9, so 12 is the largest and
        // gives 13.
        QTest::newRow("leading zeros") << QStringList{"0009", "12", "0000"} << "13";
        // With no numeric code left, the result is the same as for an empty table.
        QTest::newRow("only letters") << QStringList{"abc", "X-1"} << "1000001";
        // Adding one to 9223372036854775807 would overflow, and the twenty-digit code does not fit
        // into 64 bits at all. Both are passed over, leaving 41 and so 42.
        QTest::newRow("largest 64-bit value skipped")
            << QStringList{"9223372036854775807", "99999999999999999999", "41"} << "42";
        // The largest value from which one more step is possible; the result is the largest 64-bit
        // number itself.
        QTest::newRow("one below the largest") << QStringList{"9223372036854775806"} << "9223372036854775807";
    }
    void nextCode()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, next);
        TestShop shop;
        // Removes goods that are already in the test shop, whose codes would otherwise take part
        // in the search for the largest.
        shop.exec(QStringLiteral("DELETE FROM spxx"));
        for (const QString &c : codes)
            shop.addGoods(c, QStringLiteral("商品") + c);
        QCOMPARE(goods::nextGoodsCode(shop.db()), next);
    }

    // ---- delete ----

    void deleteRefusedWhileStockOrLinesUseTheGoods_data()
    {
        // One data row for stock and one for each table whose lines refer to a goods item by spid.
        // A new table with such lines needs a row here as well as a check in the deletion.
        QTest::addColumn<QString>("table");
        QTest::newRow("stock with a quantity") << "kc";
        // Document lines, loans, quotations, working lines and stocktaking counts.
        for (const char *t :
             {"jhsp", "thsp", "lsxssp", "pfxssp", "xsthsp", "posxssp", "hyxssp", "posthsp", "dbsp",  "cfsp",
              "kbsp", "bssp", "bysp",   "tmp",    "cfd",    "kbd",     "jhgl",   "kcpd",    "ghsbj", "khbj"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void deleteRefusedWhileStockOrLinesUseTheGoods()
    {
        QFETCH(QString, table);
        TestShop shop;
        shop.addGoods(QStringLiteral("1001"), QStringLiteral("可乐"));
        if (table == QLatin1String("kc")) {
            // A negative quantity blocks the deletion too: the rule is a quantity other than 0,
            // not one above 0.
            shop.setStock(QStringLiteral("1001"), shop.addWarehouse(QStringLiteral("二号库")), -2);
        } else if (table == QLatin1String("cfd") || table == QLatin1String("kbd")) {
            // These two tables get an id of their own besides the goods code; most of the others
            // are served by the general insert at the end.
            shop.exec(QStringLiteral("INSERT INTO %1 (id, spid) VALUES ('X1', '1001')").arg(table));
        } else if (table == QLatin1String("kcpd")) {
            // A stocktaking count is entered with its warehouse and counted quantity.
            shop.exec(QStringLiteral("INSERT INTO kcpd (spid, ck, pdsl) VALUES ('1001', 1, 3)"));
        } else {
            shop.exec(QStringLiteral("INSERT INTO %1 (spid) VALUES ('1001')").arg(table));
        }
        const shop::SaveResult done = goods::deleteGoods(shop.db(), QStringLiteral("1001"));
        QVERIFY(!done.ok());
        QVERIFY(!done.failed());
        // Stock and document lines have separate messages, and both name the goods item by its
        // name, not its code.
        QCOMPARE(done.message, table == QLatin1String("kc") ? QStringLiteral("“可乐”还有库存，不能删除。")
                                                            : QStringLiteral("“可乐”已被单据使用，不能删除。"));
        QCOMPARE(shop.count(QStringLiteral("spxx"), QStringLiteral("id = '1001'")), 1);
    }

    void deleteTakesEmptyStockRowsAndRatesAlong()
    {
        TestShop shop;
        shop.addGoods(QStringLiteral("1001"), QStringLiteral("可乐"));
        shop.addGoods(QStringLiteral("1002"), QStringLiteral("雪碧"));
        const qint64 ck = shop.addWarehouse(QStringLiteral("二号库"));
        // A stock row with quantity 0 does not block the deletion but must go with it, or it would
        // refer to a goods item that is gone.
        shop.setStock(QStringLiteral("1001"), ck, 0);
        shop.setStock(QStringLiteral("1002"), ck, 3);
        // An empty jbid is the rate for ordinary customers.
        shop.exec(QStringLiteral("INSERT INTO dxdz (spid, jbid, dxdz) VALUES ('1001', '', 0.9), ('1002', '', 0.8)"));
        // Two rows for 1001 with different jt values: the deletion must not stop at one of them.
        shop.exec(QStringLiteral("INSERT INTO ckjth (spid, jt, cksl) VALUES ('1001', 'j', 5), ('1001', 't', 1), "
                                 "('1002', 'j', 2)"));
        QVERIFY(goods::deleteGoods(shop.db(), QStringLiteral("1001")).ok());
        QCOMPARE(shop.count(QStringLiteral("spxx"), QStringLiteral("id = '1001'")), 0);
        QCOMPARE(shop.count(QStringLiteral("kc"), QStringLiteral("spid = '1001'")), 0);
        QCOMPARE(shop.count(QStringLiteral("dxdz"), QStringLiteral("spid = '1001'")), 0);
        QCOMPARE(shop.count(QStringLiteral("ckjth"), QStringLiteral("spid = '1001'")), 0);
        // The other goods item keeps everything.
        QCOMPARE(shop.count(QStringLiteral("kc"), QStringLiteral("spid = '1002'")), 1);
        QCOMPARE(shop.count(QStringLiteral("dxdz"), QStringLiteral("spid = '1002'")), 1);
        QCOMPARE(shop.count(QStringLiteral("ckjth"), QStringLiteral("spid = '1002'")), 1);
    }

    // The deletion spans several tables and has to be one transaction. The trigger makes the
    // delete from spxx fail, so rows already removed from the other tables have to come back, in
    // whatever order the deletes run.
    void deleteThatFailsLeavesEverything()
    {
        TestShop shop;
        shop.addGoods(QStringLiteral("1001"), QStringLiteral("可乐"));
        // Quantity 0 lets the goods item past the stock check, so that the failure comes from the
        // trigger and not from a refusal.
        shop.setStock(QStringLiteral("1001"), shop.addWarehouse(QStringLiteral("二号库")), 0);
        shop.exec(QStringLiteral("INSERT INTO dxdz (spid, jbid, dxdz) VALUES ('1001', '', 0.9)"));
        shop.exec(QStringLiteral("INSERT INTO ckjth (spid, jt, cksl) VALUES ('1001', 'j', 5)"));
        shop.exec(
            QStringLiteral("CREATE TRIGGER no_delete BEFORE DELETE ON spxx BEGIN SELECT RAISE(ABORT, 'locked'); END"));
        const QStringList kc = shop.dump(QStringLiteral("kc"));
        const shop::SaveResult done = goods::deleteGoods(shop.db(), QStringLiteral("1001"));
        QVERIFY(!done.ok());
        // Here the database raised the error, so unlike in the refusal tests failed() is true.
        QVERIFY(done.failed());
        QCOMPARE(shop.dump(QStringLiteral("kc")), kc);
        QCOMPARE(shop.count(QStringLiteral("dxdz")), 1);
        QCOMPARE(shop.count(QStringLiteral("ckjth")), 1);
        QCOMPARE(shop.count(QStringLiteral("spxx"), QStringLiteral("id = '1001'")), 1);
    }

    // ---- categories ----

    void categoryTreeRoots()
    {
        TestShop shop;
        const qint64 root = rootCategory(shop);
        const qint64 child = addCategory(shop, QStringLiteral("饮料"), root);
        const qint64 grandchild = addCategory(shop, QStringLiteral("果汁"), child);
        const qint64 minusOne = addCategory(shop, QStringLiteral("旧根"), -1);
        // No category has the id 9999, so this one would vanish from the tree if it were attached
        // strictly by parent.
        const qint64 orphan = addCategory(shop, QStringLiteral("孤儿"), 9999);
        // The id is known after the insert, so the category is made its own parent in a second
        // step.
        const qint64 self = addCategory(shop, QStringLiteral("自己"), QVariant());
        shop.exec(QStringLiteral("UPDATE lb SET parentid = id WHERE id = :id"), {{QStringLiteral("id"), self}});
        // Two categories that name each other: one of them becomes a top-level item.
        const qint64 loopA = addCategory(shop, QStringLiteral("甲"), QVariant());
        // 乙 is placed under 甲 first; the update then closes the circle by placing 甲 under 乙.
        const qint64 loopB = addCategory(shop, QStringLiteral("乙"), loopA);
        shop.exec(QStringLiteral("UPDATE lb SET parentid = :b WHERE id = :a"),
                  {{QStringLiteral("a"), loopA}, {QStringLiteral("b"), loopB}});

        goods::CategoryModel model(shop.db());
        model.reload();
        QSet<qint64> top;
        for (int r = 0; r < model.rowCount(); ++r)
            top.insert(model.idOf(model.index(r, 0)));
        QVERIFY(top.contains(root));
        QVERIFY(top.contains(minusOne));
        QVERIFY(top.contains(orphan));
        QVERIFY(top.contains(self));
        // On bool values != means that exactly one of the two is at the top. Which one is left
        // open.
        QVERIFY(top.contains(loopA) != top.contains(loopB));
        QVERIFY(!top.contains(child));
        // Every category appears exactly once.
        QSet<qint64> seen;
        int items = 0;
        // Visits the tree depth first. items counts the visits and seen the different ids, so
        // together they reveal both missing and repeated categories.
        std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
            for (int r = 0; r < model.rowCount(parent); ++r) {
                const QModelIndex i = model.index(r, 0, parent);
                ++items;
                seen.insert(model.idOf(i));
                walk(i);
            }
        };
        // The empty index stands for the invisible root of the model, so the walk begins with the
        // top-level items.
        walk({});
        // As many visits as table rows, and below as many different ids as visits: nothing is
        // missing and nothing appears twice.
        QCOMPARE(items, shop.count(QStringLiteral("lb")));
        QCOMPARE(seen.size(), items);
        // Follows the parents upwards, 果汁 to 饮料 to the main root, which checks parent() besides
        // the index() used by the walk.
        const QModelIndex c = model.indexOf(grandchild);
        QCOMPARE(model.idOf(c.parent()), child);
        QCOMPARE(model.idOf(c.parent().parent()), root);
        QVERIFY(goods::CategoryModel::isMainRoot(model.indexOf(root)));
        QVERIFY(goods::CategoryModel::isMainRoot(model.indexOf(minusOne)));
        // Standing at the top level does not make a category a main root: the orphan is there
        // merely because its parent is missing.
        QVERIFY(!goods::CategoryModel::isMainRoot(model.indexOf(orphan)));
        QVERIFY(!goods::CategoryModel::isMainRoot(model.indexOf(child)));
    }

    // The checks have an order, root first, then goods, then sub-categories, and the first that
    // applies decides the answer. The categories are built so that some would meet several of
    // them.
    void categoryDeleteChecksInOrder()
    {
        TestShop shop;
        const qint64 root = rootCategory(shop);
        // Has goods and a sub-category at once; the expected HasGoods shows that goods are checked
        // first.
        const qint64 withGoodsAndChildren = addCategory(shop, QStringLiteral("饮料"), root);
        addCategory(shop, QStringLiteral("果汁"), withGoodsAndChildren);
        const qint64 withChildren = addCategory(shop, QStringLiteral("零食"), root);
        addCategory(shop, QStringLiteral("薯片"), withChildren);
        const qint64 empty = addCategory(shop, QStringLiteral("空"), root);
        const qint64 minusOne = addCategory(shop, QStringLiteral("旧根"), -1);
        // An ordinary sub-category by its parent, but it bears the name of the main root. The
        // shown text is enough to protect it.
        const qint64 namedRoot = addCategory(shop, QStringLiteral("全部类别"), root);
        shop.addGoods(QStringLiteral("1001"), QStringLiteral("可乐"), 3, 2, withGoodsAndChildren);
        using C = goods::CategoryDeleteCheck;
        // Takes the id and the text shown in the tree, since both take part in recognising a root.
        auto check = [&](qint64 id, const QString &text) { return goods::checkCategoryDelete(shop.db(), id, text); };
        QCOMPARE(check(root, QStringLiteral("全部类别")), C::Root);
        // Recognised by its parent -1, as its name is not that of the main root.
        QCOMPARE(check(minusOne, QStringLiteral("旧根")), C::Root);
        QCOMPARE(check(namedRoot, QStringLiteral("全部类别")), C::Root);
        QCOMPARE(check(withGoodsAndChildren, QStringLiteral("饮料")), C::HasGoods);
        QCOMPARE(check(withChildren, QStringLiteral("零食")), C::HasChildren);
        QCOMPARE(check(empty, QStringLiteral("空")), C::Allowed);
    }

    void categoryNames()
    {
        TestShop shop;
        const qint64 root = rootCategory(shop);
        // A name of blanks is refused like an empty one.
        QCOMPARE(goods::addCategory(shop.db(), QStringLiteral("  "), root).message,
                 QStringLiteral("类别名称不能为空，请重新输入。"));
        QVERIFY(goods::addCategory(shop.db(), QStringLiteral("饮料"), root).ok());
        const auto row = shop.rows(QStringLiteral("SELECT id, jm, parentid FROM lb WHERE name = '饮料'"))[0];
        // The short code is made from the name: 饮料 gives YL.
        QCOMPARE(row[1].toString(), QStringLiteral("YL"));
        QCOMPARE(row[2].toLongLong(), root);
        QVERIFY(goods::renameCategory(shop.db(), row[0].toLongLong(), QStringLiteral("零食")).ok());
        // Renaming has to recalculate the short code too, or YL would stay with 零食. Name and code
        // are read as one text to compare both at once.
        QCOMPARE(shop.value(QStringLiteral("SELECT name || '/' || jm FROM lb WHERE id = :id"),
                            {{QStringLiteral("id"), row[0]}})
                     .toString(),
                 QStringLiteral("零食/LS"));
        QVERIFY(!goods::renameCategory(shop.db(), row[0].toLongLong(), QString()).ok());
    }

    // ---- lists ----

    void search_data()
    {
        // found is sorted as text, matching what queryIds returns.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("code fragment") << "100" << QStringList{"1001", "1002"};
        QTest::newRow("barcode") << "69012" << QStringList{"1002"};
        // The stored short code is KL, so lower case has to match as well.
        QTest::newRow("short code, any case") << "kl" << QStringList{"1001"};
        QTest::newRow("name fragment") << "碧" << QStringList{"1002"};
        // In a LIKE pattern % stands for any text and would list all three goods; taken literally
        // it is found in X% alone.
        QTest::newRow("percent is a plain character") << "%" << QStringList{"X%"};
        // Unescaped, _ would match one arbitrary character and so list everything. No goods item
        // contains an underscore, so nothing is found.
        QTest::newRow("underscore is a plain character") << "_" << QStringList{};
        QTest::newRow("empty lists everything") << "" << QStringList{"1001", "1002", "X%"};
    }
    void search()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        TestShop shop;
        // Leaves just the three goods below, as the empty search has to list exactly these.
        shop.exec(QStringLiteral("DELETE FROM spxx"));
        shop.addGoods(QStringLiteral("1001"), QStringLiteral("可乐"));
        shop.addGoods(QStringLiteral("1002"), QStringLiteral("雪碧"), 3, 2, -1, QStringLiteral("6901234"));
        shop.addGoods(QStringLiteral("X%"), QStringLiteral("百分"));
        // Sets a known short code, so that the test does not depend on how addGoods fills it.
        shop.exec(QStringLiteral("UPDATE spxx SET jm = 'KL' WHERE id = '1001'"));
        const goods::GoodsSearch search = goods::searchGoods(shop.db(), typed);
        QCOMPARE(queryIds(shop, search.sql, search.params), found);
        // The count has its own statement and parameters and must agree with the list, as must
        // countSearch, which takes the typed text directly.
        QCOMPARE(shop.value(search.countSql, search.countParams).toLongLong(), found.size());
        QCOMPARE(goods::countSearch(shop.db(), typed), found.size());
    }

    void categoryListIncludesSubCategories()
    {
        TestShop shop;
        const qint64 root = rootCategory(shop);
        const qint64 drinks = addCategory(shop, QStringLiteral("饮料"), root);
        const qint64 juice = addCategory(shop, QStringLiteral("果汁"), drinks);
        const qint64 snacks = addCategory(shop, QStringLiteral("零食"), root);
        // 饮料 is now under 果汁 and 果汁 under 饮料, which also cuts both off from the main root.
        shop.exec(QStringLiteral("UPDATE lb SET parentid = :j WHERE id = :d"),
                  {{QStringLiteral("j"), juice}, {QStringLiteral("d"), drinks}}); // a loop must not hang
        shop.exec(QStringLiteral("DELETE FROM spxx"));
        shop.addGoods(QStringLiteral("1"), QStringLiteral("水"), 1, 1, drinks);
        shop.addGoods(QStringLiteral("2"), QStringLiteral("橙汁"), 1, 1, juice);
        shop.addGoods(QStringLiteral("3"), QStringLiteral("薯片"), 1, 1, snacks);
        auto list = [&](qint64 id) {
            // The statement is shared by all categories and receives the chosen one through the
            // parameter lbid.
            return queryIds(shop, goods::categoryGoodsSql(), {{QStringLiteral("lbid"), id}});
        };
        QCOMPARE(list(drinks), (QStringList{"1", "2"}));
        // Within the loop each category lies below the other, so both give the same two goods, and
        // neither appears twice.
        QCOMPARE(list(juice), (QStringList{"1", "2"}));
        QCOMPARE(list(snacks), (QStringList{"3"}));
        QCOMPARE(goods::countRows(shop.db(), goods::categoryGoodsSql(), {{QStringLiteral("lbid"), snacks}}), 1);
    }

    // ---- prices ----

    void priceChangeText_data()
    {
        // change lists the fields to alter, separated by commas; priceChangeText turns them into
        // new values and edited flags. The expected texts are built from the old and new values
        // given there.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << ""
                                 << "";
        QTest::newRow("retail") << "sj"
                                << "商品售价由10改为12";
        // The parts come in the fixed order of the log and not of the edits, here purchase price
        // before rate, with nothing between them.
        QTest::newRow("purchase and rate") << "jj,dzll"
                                           << "商品进价由6改为6.5商品折扣由1改为0.9";
        QTest::newRow("special on with prices") << "tjsp,tj,hyj"
                                                << "调为特价商品.商品特价由0改为8.会员特价由0改为7.5";
        // The date is followed directly by the time: 2026/3/158:05:00 means 2026/3/15 and 8:05:00.
        QTest::newRow("special on with period")
            << "tjsp,tjqx"
            << "调为特价商品.特价调为有时效:期限为2026/3/158:05:00 至 2026/4/123:59:59";
        // The special price is edited, but the goods item is not special before or after, so there
        // is nothing to log.
        QTest::newRow("special price edited while staying off") << "tj"
                                                                << "";
    }
    void priceChangeText()
    {
        QFETCH(QString, change);
        QFETCH(QString, text);
        goods::StoredPrices old;
        old.jj = 6.0;
        old.sj = 10.0;
        old.dzll = 1.0;
        old.tj = 0.0;
        old.hyj = QVariant(0.0);
        goods::PriceChange p;
        // Starts with the same values as the stored ones and no edited flag, which gives the empty
        // text of the first data row.
        p.jj = QStringLiteral("6");
        p.sj = QStringLiteral("10");
        p.dzll = QStringLiteral("1");
        p.tj = QStringLiteral("0");
        p.hyj = QStringLiteral("0");
        const QStringList parts = change.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (parts.contains(QLatin1String("sj"))) {
            p.sj = QStringLiteral("12");
            p.sjEdited = true;
        }
        if (parts.contains(QLatin1String("jj"))) {
            p.jj = QStringLiteral("6.5");
            p.jjEdited = true;
        }
        if (parts.contains(QLatin1String("dzll"))) {
            p.dzll = QStringLiteral("0.9");
            p.dzllEdited = true;
        }
        // The two flags have no edited marker; the text results from comparing them with the
        // stored state.
        p.tjsp = parts.contains(QLatin1String("tjsp"));
        if (parts.contains(QLatin1String("tj"))) {
            p.tj = QStringLiteral("8");
            p.tjEdited = true;
        }
        if (parts.contains(QLatin1String("hyj"))) {
            p.hyj = QStringLiteral("7.5");
            p.hyjEdited = true;
        }
        p.tjqx = parts.contains(QLatin1String("tjqx"));
        // The period is set in every data row, but it appears in the text just where tjqx is
        // switched on.
        p.ks = QDateTime(QDate(2026, 3, 15), QTime(8, 5, 0));
        p.js = QDateTime(QDate(2026, 4, 1), QTime(23, 59, 59));
        QCOMPARE(goods::priceChangeText(old, p), text);
        // Clearing the special flag and the period.
        goods::StoredPrices special = old;
        // The stored state is now special with a period. Taking both away logs the end of the
        // special price alone, while keeping it special logs the end of the period.
        special.tjsp = true;
        special.tjqx = true;
        goods::PriceChange off;
        QCOMPARE(goods::priceChangeText(special, off), QStringLiteral("取消特价商品"));
        // Still special, so the missing period is now the change that gets logged.
        off.tjsp = true;
        QCOMPARE(goods::priceChangeText(special, off), QStringLiteral("取消特价时限"));
    }

    void priceChangeSaveWritesLogAndUpdate()
    {
        TestShop shop;
        shop.addGoods(QStringLiteral("1001"), QStringLiteral("可乐"), 10, 6);
        goods::PriceChange p;
        p.id = QStringLiteral("1001");
        p.spmc = QStringLiteral("可乐");
        p.jj = QStringLiteral("6");
        p.sj = QStringLiteral("12");
        // Just the retail price is marked as edited. The special price and the flag sy are stored
        // as well but do not appear in the log.
        p.sjEdited = true;
        p.dzll = QStringLiteral("1");
        p.tj = QStringLiteral("8");
        // An empty member price is stored as 0.
        p.hyj = QStringLiteral("");
        p.sy = true;
        p.ks = QDateTime(QDate(2026, 3, 1), QTime(0, 0, 0));
        p.js = QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59));
        QVERIFY(goods::savePriceChange(shop.db(), p).ok());
        const auto log = shop.rows(QStringLiteral("SELECT djrq, spid, spmc, nr FROM spdjb"));
        QCOMPARE(log.size(), 1);
        // The time comes from the fixed clock of the test shop, so it can be compared exactly.
        QCOMPARE(log[0][0].toString(), QStringLiteral("2026-03-15 10:20:30"));
        QCOMPARE(log[0][1].toString(), QStringLiteral("1001"));
        QCOMPARE(log[0][2].toString(), QStringLiteral("可乐"));
        QCOMPARE(log[0][3].toString(), QStringLiteral("商品售价由10改为12"));
        const auto g = shop.rows(QStringLiteral("SELECT sj, dzll, sy, tj, hyj, ks, js FROM spxx WHERE id = '1001'"))[0];
        QCOMPARE(g[0].toDouble(), 12.0);
        QCOMPARE(g[1].toDouble(), 1.0);
        QCOMPARE(g[2].toInt(), 1);
        // Stored although the goods item is not special; the value is ready if the flag is set
        // later.
        QCOMPARE(g[3].toDouble(), 8.0);
        QCOMPARE(g[4].toDouble(), 0.0);
        QCOMPARE(g[5].toString(), QStringLiteral("2026-03-01 00:00:00"));
        QCOMPARE(g[6].toString(), QStringLiteral("2026-03-31 23:59:59"));

        // Prices are written rounded to the cent, and the log names what was stored.
        p.sj = QStringLiteral("12.345");
        // 7.995 becomes 8.00 and 0.004 becomes 0. The retail price 12.345 is stored as 12.35, and
        // the log has to say 12.35 too, not what was typed.
        p.tj = QStringLiteral("7.995");
        p.hyj = QStringLiteral("0.004");
        QVERIFY(goods::savePriceChange(shop.db(), p).ok());
        // Both log rows carry the same clock time, so the newest is found by rowid.
        QCOMPARE(shop.value(QStringLiteral("SELECT nr FROM spdjb ORDER BY rowid DESC LIMIT 1")).toString(),
                 QStringLiteral("商品售价由12改为12.35"));
        QCOMPARE(shop.rows(QStringLiteral("SELECT sj, tj, hyj FROM spxx WHERE id = '1001'"))[0],
                 (QVariantList{12.35, 8.0, 0.0}));
        // Removes the second log row, so that the count below is 1 if the next save adds none.
        shop.exec(QStringLiteral("DELETE FROM spdjb WHERE rowid > 1"));

        // Saving again without a change writes no log row but still updates.
        p.sjEdited = false;
        // The new price differs, but the edited flag is off. The flag decides about the log and
        // the value about the update, so 13 is stored without a log row.
        p.sj = QStringLiteral("13");
        QVERIFY(goods::savePriceChange(shop.db(), p).ok());
        QCOMPARE(shop.count(QStringLiteral("spdjb")), 1);
        QCOMPARE(shop.value(QStringLiteral("SELECT sj FROM spxx WHERE id = '1001'")).toDouble(), 13.0);
    }

    void priceChangeRefuses_data()
    {
        // The allowed rates are above 0 and up to 1. In the rows for the retail price the rate is
        // valid, so that the price is what gets refused.
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("retail");
        QTest::addColumn<QString>("message");
        QTest::newRow("rate above 1") << "1.5"
                                      << "12"
                                      << "请在 0 到 1 之间选择折扣率。";
        QTest::newRow("rate 0") << "0"
                                << "12"
                                << "请在 0 到 1 之间选择折扣率。";
        // An empty rate counts as out of range, while 0.9x below is reported as no number.
        QTest::newRow("rate empty") << ""
                                    << "12"
                                    << "请在 0 到 1 之间选择折扣率。";
        QTest::newRow("rate not a number") << "0.9x"
                                           << "12"
                                           << "“商品折扣”必须是数字，请重新输入。";
        QTest::newRow("retail not a number") << "1"
                                             << "1.2.3"
                                             << "“商品售价”必须是数字，请重新输入。";
        // All digits, but beyond the bound for money, so it gets the message for text that is no
        // number.
        QTest::newRow("retail a barcode") << "1"
                                          << "6901234567890"
                                          << "“商品售价”必须是数字，请重新输入。";
    }
    void priceChangeRefuses()
    {
        QFETCH(QString, rate);
        QFETCH(QString, retail);
        QFETCH(QString, message);
        TestShop shop;
        shop.addGoods(QStringLiteral("1001"), QStringLiteral("可乐"), 10, 6);
        const QStringList before = shop.dump(QStringLiteral("spxx"));
        goods::PriceChange p;
        p.id = QStringLiteral("1001");
        p.spmc = QStringLiteral("可乐");
        p.sj = retail;
        // Both fields are marked as edited, so a save that went through would leave a log row
        // behind; the count at the end would show it.
        p.sjEdited = true;
        p.dzll = rate;
        p.dzllEdited = true;
        const shop::SaveResult done = goods::savePriceChange(shop.db(), p);
        QVERIFY(!done.ok());
        QCOMPARE(done.message, message);
        QCOMPARE(shop.count(QStringLiteral("spdjb")), 0);
        QCOMPARE(shop.dump(QStringLiteral("spxx")), before);
    }

    // The log row and the update belong to one transaction: a log row without its price change
    // would record something that did not happen.
    void priceChangeFailingUpdateRollsTheLogBack()
    {
        TestShop shop;
        shop.addGoods(QStringLiteral("1001"), QStringLiteral("可乐"), 10, 6);
        // Makes the update fail inside the database, while the insert into the log is still
        // possible.
        shop.exec(QStringLiteral("CREATE TRIGGER no_update BEFORE UPDATE ON spxx BEGIN SELECT RAISE(ABORT, 'x'); END"));
        goods::PriceChange p;
        p.id = QStringLiteral("1001");
        p.spmc = QStringLiteral("可乐");
        p.sj = QStringLiteral("12");
        p.sjEdited = true;
        p.dzll = QStringLiteral("1");
        const shop::SaveResult done = goods::savePriceChange(shop.db(), p);
        QVERIFY(done.failed());
        // The message of a failed save is a fixed code and not the text of the database error.
        QCOMPARE(done.message, QStringLiteral("0x1290152"));
        QCOMPARE(shop.count(QStringLiteral("spdjb")), 0);
        // A goods item that is gone fails the update too.
        shop.exec(QStringLiteral("DROP TRIGGER no_update"));
        // The trigger is gone, so the failure now comes from the missing goods item: an update
        // that reaches no row has to count as failed and take its log row back.
        p.id = QStringLiteral("404");
        QVERIFY(!goods::savePriceChange(shop.db(), p).ok());
        QCOMPARE(shop.count(QStringLiteral("spdjb")), 0);
    }

    void priceView()
    {
        TestShop shop;
        shop.addGoods(QStringLiteral("1001"), QStringLiteral("可乐"), 12.5, 6);
        // A goods rate other than 1 shows whether it enters the final price. It does not: the
        // ordinary customer still pays 12.5.
        shop.exec(QStringLiteral("UPDATE spxx SET dzll = 0.95 WHERE id = '1001'"));
        shop.exec(QStringLiteral("DELETE FROM hyjbxx"));
        shop.exec(
            QStringLiteral("INSERT INTO hyjbxx (jbid, jbmc, zkl) VALUES ('01', '银卡', 0.9), ('02', '金卡', 0.85)"));
        // Level 02 gets a single-item rate and level 01 has none, so the rule for each case is
        // tested.
        shop.exec(QStringLiteral("INSERT INTO dxdz (spid, jbid, dxdz) VALUES ('1001', '02', 0.8)"));
        auto rows = goods::priceView(shop.db(), QStringLiteral("1001"));
        // The ordinary customer comes first, followed by the two levels.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].khfl, QStringLiteral("普通客户"));
        QCOMPARE(rows[0].gkzk, 1.0);
        QCOMPARE(rows[0].dxzkText(), QStringLiteral("无"));
        QCOMPARE(rows[0].zzdj, 12.5);
        QCOMPARE(rows[0].spzk, 0.95);
        QCOMPARE(rows[1].khfl, QStringLiteral("银卡"));
        // No single-item rate, so the final rate is the class rate 0.9.
        QCOMPARE(rows[1].zzzk, 0.9);
        QCOMPARE(rows[1].dxzkText(), QStringLiteral("无"));
        QCOMPARE(rows[2].jbid, QStringLiteral("02"));
        QCOMPARE(rows[2].dxzkText(), QStringLiteral("0.8"));
        QCOMPARE(rows[2].zzzk, 0.8);
        // 12.5 × 0.8 = 10; neither the class rate 0.85 nor the goods rate 0.95 is applied on top.
        QCOMPARE(rows[2].zzdj, 10.0);

        // A special-price goods item: the special price for ordinary customers, the member
        // special price for every level.
        shop.exec(QStringLiteral("UPDATE spxx SET tjsp = 1, tj = 9, hyj = 8 WHERE id = '1001'"));
        rows = goods::priceView(shop.db(), QStringLiteral("1001"));
        QCOMPARE(rows[0].zzdj, 9.0);
        QCOMPARE(rows[0].gktj, 9.0);
        QCOMPARE(rows[1].zzdj, 8.0);
        // The member special price also overrides the single-item rate, which would give 10.
        QCOMPARE(rows[2].zzdj, 8.0);
        // An unknown goods code gives an empty list, without even a row for the ordinary customer.
        QVERIFY(goods::priceView(shop.db(), QStringLiteral("404")).isEmpty());
    }

    // Goods item and class together form the key. The four saves use three different pairs, so one
    // of them has to replace an earlier rate.
    void singleDiscountOneRowPerGoodsAndClass()
    {
        TestShop shop;
        shop.addGoods(QStringLiteral("X"), QStringLiteral("可乐"));
        shop.addGoods(QStringLiteral("Y"), QStringLiteral("雪碧"));
        QVERIFY(goods::saveSingleDiscount(shop.db(), QStringLiteral("X"), QStringLiteral("A"), QStringLiteral("0.9"),
                                          QStringLiteral("9"))
                    .ok());
        QVERIFY(goods::saveSingleDiscount(shop.db(), QStringLiteral("Y"), QStringLiteral("A"), QStringLiteral("0.8"),
                                          QStringLiteral("8"))
                    .ok());
        // The same pair as in the first save: 0.9 must become 0.7 and not stand beside it in a
        // second row.
        QVERIFY(goods::saveSingleDiscount(shop.db(), QStringLiteral("X"), QStringLiteral("A"), QStringLiteral("0.7"),
                                          QStringLiteral("7"))
                    .ok());
        // A null class is the ordinary customer and must be stored as an empty text, because the
        // query below compares with '' and would not find NULL. The rate 1 is still allowed.
        QVERIFY(goods::saveSingleDiscount(shop.db(), QStringLiteral("X"), QString(), QStringLiteral("1"),
                                          QStringLiteral("10"))
                    .ok());
        QCOMPARE(shop.count(QStringLiteral("dxdz")), 3);
        QCOMPARE(shop.value(QStringLiteral("SELECT dxdz FROM dxdz WHERE spid = 'X' AND jbid = 'A'")).toDouble(), 0.7);
        // The rate is handed over as text but has to be stored as a number.
        QCOMPARE(shop.value(QStringLiteral("SELECT typeof(dxdz) FROM dxdz WHERE spid = 'X' AND jbid = ''")).toString(),
                 QStringLiteral("real"));
    }

    void singleDiscountRefuses_data()
    {
        // The price is checked along with the rate, although the tests read back just the rate.
        // Empty fields have their own messages and are told apart from text that is no number.
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        QTest::newRow("rate empty") << ""
                                    << "9"
                                    << "单项折扣未正确设置。";
        QTest::newRow("price empty") << "0.9"
                                     << ""
                                     << "单项售价未正确设置。";
        // 无 is what the list shows for a class without a rate; sent back unchanged it must not be
        // stored.
        QTest::newRow("no rate yet") << "无"
                                     << "9"
                                     << "“单项折扣”必须是数字，请重新输入。";
        // The rate 0 is refused although the price 0 agrees with it.
        QTest::newRow("rate 0") << "0"
                                << "0"
                                << "请在 0 到 1 之间选择折扣率。";
        // Just above the upper limit, while 1 itself is accepted in
        // singleDiscountOneRowPerGoodsAndClass.
        QTest::newRow("rate above 1") << "1.01"
                                      << "10.1"
                                      << "请在 0 到 1 之间选择折扣率。";
        QTest::newRow("price not a number") << "0.9"
                                            << "9..0"
                                            << "“单项售价”必须是数字，请重新输入。";
        QTest::newRow("price beyond the money bound") << "0.9"
                                                      << "100000000000"
                                                      << "“单项售价”必须是数字，请重新输入。";
    }
    void singleDiscountRefuses()
    {
        QFETCH(QString, rate);
        QFETCH(QString, price);
        QFETCH(QString, message);
        TestShop shop;
        shop.addGoods(QStringLiteral("X"), QStringLiteral("可乐"));
        // The null class is the ordinary customer, which is a valid choice and not the reason for
        // the refusal.
        const shop::SaveResult done = goods::saveSingleDiscount(shop.db(), QStringLiteral("X"), QString(), rate, price);
        QVERIFY(!done.ok());
        QCOMPARE(done.message, message);
        QCOMPARE(shop.count(QStringLiteral("dxdz")), 0);
    }

    // The name dxdz is used twice: as a column of spxx it is the flag that switches single-item
    // discounts on, as a table it holds the rates. Switching the flag off must leave the rates in
    // place, so that they are there when it is switched on again.
    void singleDiscountFlagKeepsRates()
    {
        TestShop shop;
        shop.addGoods(QStringLiteral("X"), QStringLiteral("可乐"));
        QVERIFY(goods::setSingleDiscountFlag(shop.db(), QStringLiteral("X"), true).ok());
        QVERIFY(goods::saveSingleDiscount(shop.db(), QStringLiteral("X"), QString(), QStringLiteral("0.9"),
                                          QStringLiteral("9"))
                    .ok());
        QVERIFY(goods::setSingleDiscountFlag(shop.db(), QStringLiteral("X"), false).ok());
        // Read from spxx, where the flag is; the count below reads the table of rates.
        QCOMPARE(shop.value(QStringLiteral("SELECT dxdz FROM spxx WHERE id = 'X'")).toInt(), 0);
        QCOMPARE(shop.count(QStringLiteral("dxdz")), 1);
    }
};

// Supplies main() and runs the private slots as tests; a slot whose name ends in _data feeds the
// slot of the same name without that ending.
QTEST_MAIN(TestGoodsSave)
#include "tst_goods_save.moc"
