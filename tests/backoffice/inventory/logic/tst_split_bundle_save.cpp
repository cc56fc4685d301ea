/*
 * Runs the split and bundle save against a small shop and reads back what it stored: a split takes
 * the main goods out of a warehouse and brings the components in, a bundle does the reverse.
 * ConversionShop sets up the stock, component() puts working lines under a fixed document number,
 * and entry() supplies the header that saveConversion joins with them through that number. The
 * lines therefore have to exist before the save. Refused and failed saves are checked by comparing
 * dumps of the tables before and after.
 */
#include <QtTest>

#include "backoffice/core/logic/working_lines.h"
#include "backoffice/inventory/logic/split_bundle_save.h"
#include "tests/support/testshop.h"

using inventory::Conversion;
using inventory::ConversionEntry;

namespace
{

// One warehouse W with main goods A (10 at cost 8) and component B (3 at cost 2); component C has
// no stock row in W; another warehouse V holds A too.
struct ConversionShop {
    // Comes before the ids below, which are row ids of this shop and mean nothing in another one.
    testing::TestShop shop;
    qint64 w = 0, v = 0, handler = 0;

    // Prices are chosen so that their sources can be told apart: B has purchase price 4 but stock
    // cost 2, and A costs 8 in W but 9 in V. The totals start at A 15, B 3 and C 0.
    ConversionShop()
    {
        w = shop.addWarehouse(QStringLiteral("总仓"));
        v = shop.addWarehouse(QStringLiteral("分仓"));
        handler = shop.addEmployee(QStringLiteral("张三"));
        shop.addGoods(QStringLiteral("A"), QStringLiteral("套装"));
        shop.addGoods(QStringLiteral("B"), QStringLiteral("上衣"), 10, 4);
        shop.addGoods(QStringLiteral("C"), QStringLiteral("裤子"), 10, 2.5);
        shop.setStock(QStringLiteral("A"), w, 10, 8);
        shop.setStock(QStringLiteral("A"), v, 5, 9);
        shop.setStock(QStringLiteral("B"), w, 3, 2);
    }

    // Static, so that the checks can name the expected number without a shop. component() and
    // entry() must use the same kind, or the save finds no lines.
    static QString numberOf(Conversion kind)
    {
        return kind == Conversion::Split ? QStringLiteral("CF20260315102030") : QStringLiteral("KB20260315102030");
    }

    // Writes a confirmed working line straight to tmp, past any check of typed input. The quantity
    // is that of the whole document, not per piece of the main goods: splitting 2 of A with B × 4
    // brings in 4 of B, not 8.
    void component(Conversion kind, const QString &spid, double quantity)
    {
        lines::NewLine line;
        line.dh = numberOf(kind);
        // The line mark has to fit the kind as well as the number does.
        line.bz = inventory::conversionLineKind(kind);
        line.spid = spid;
        line.spmc = shop.value(QStringLiteral("SELECT spmc FROM spxx WHERE id = :id"), {{"id", spid}}).toString();
        line.quantity = quantity;
        // The purchase price becomes the line's price, later found as dj in the stored lines. It
        // is not the cost price of the warehouse row.
        line.price = shop.value(QStringLiteral("SELECT jj FROM spxx WHERE id = :id"), {{"id", spid}}).toDouble();
        line.state = lines::State::Confirmed;
        // Unreserved leaves the stock alone when the line is entered, so the whole movement comes
        // from the save.
        lines::addLine(shop.db(), line, lines::Direction::Unreserved);
    }

    // A valid entry as the form would hold it, which tests then spoil or redirect in one place.
    // The quantity is text because the save itself checks what was typed.
    ConversionEntry entry(Conversion kind) const
    {
        ConversionEntry e;
        e.kind = kind;
        e.number = numberOf(kind);
        // Id and name go together: the save refuses an entry whose name no longer fits, so a test
        // that changes the warehouse has to set both.
        e.warehouse = {w, QStringLiteral("总仓")};
        // One day before the date in the document number, so the checks can tell the entry's date
        // from that of the save.
        e.date = QDate(2026, 3, 14);
        e.mainGoods = QStringLiteral("A");
        e.quantity = QStringLiteral("2");
        e.handler = {handler, QStringLiteral("张三")};
        e.remark = QStringLiteral("备注");
        e.operatorName = QStringLiteral("管理员");
        return e;
    }

    // Gives quantity@cost price of one warehouse row, such as "8@8", or "-" without a row. That
    // keeps a missing row apart from a row with quantity 0.
    QString stockOf(const QString &spid, qint64 ck)
    {
        QString row = shop.joinedRows(QStringLiteral("SELECT sl, cbj FROM kc WHERE spid = :spid AND ck = :ck"),
                                      {{"spid", spid}, {"ck", ck}});
        return row.isEmpty() ? QStringLiteral("-") : row.replace(QLatin1Char('|'), QLatin1Char('@'));
    }
    // The totals over all warehouses, kept in spxx apart from the rows in kc. Both have to move by
    // the same quantity in a save.
    QString totals()
    {
        return shop.joinedRows(QStringLiteral("SELECT id, kc FROM spxx WHERE id IN ('A', 'B', 'C') ORDER BY id"));
    }

    // One text per table in fixed order, so two calls can be compared directly. It spans the
    // document tables of both kinds, stock, ledger, log and working lines.
    QStringList everything()
    {
        QStringList all;
        for (const char *table : {"cfd", "cfsp", "kbd", "kbsp", "kc", "spxx", "kcjs", "rz", "tmp", "dhyl"})
            all << shop.dump(QLatin1String(table));
        return all;
    }
};

} // namespace

// Each slot builds its own ConversionShop, so the order of the tests does not matter.
class SplitBundleSaveTest : public QObject
{
    Q_OBJECT

  private slots:
    // Splitting 2 of A in W into B × 4 and C × 2: A leaves W and the total, B and C come in (C's
    // row in W is created), the other warehouse is untouched.
    void splitMovesStockPerWarehouseAndInTotal()
    {
        ConversionShop s;
        s.component(Conversion::Split, QStringLiteral("B"), 4);
        s.component(Conversion::Split, QStringLiteral("C"), 2);
        // The log is compared with its count before the save, so rows from setting up the shop
        // would not disturb the check.
        const int logBefore = s.shop.count(QStringLiteral("rz"));

        const inventory::SaveResult result = inventory::saveConversion(s.shop.db(), s.entry(Conversion::Split));
        QVERIFY2(result.ok(), qPrintable(result.message));
        QCOMPARE(result.number, ConversionShop::numberOf(Conversion::Split));

        // 10 − 2 = 8 in W. The cost price stays 8, as taking goods out does not revalue the rest.
        QCOMPARE(s.stockOf(QStringLiteral("A"), s.w), QStringLiteral("8@8"));
        QCOMPARE(s.stockOf(QStringLiteral("A"), s.v), QStringLiteral("5@9"));
        // 3 + 4 = 7 at the old cost price 2: the incoming price 4 is not averaged in.
        QCOMPARE(s.stockOf(QStringLiteral("B"), s.w), QStringLiteral("7@2"));
        // The created row starts at cost price 0, not at C's purchase price 2.5.
        QCOMPARE(s.stockOf(QStringLiteral("C"), s.w), QStringLiteral("2@0"));
        // A 15 − 2 = 13, B 3 + 4 = 7, C 0 + 2 = 2, the same movements as in W.
        QCOMPARE(s.totals(), QStringLiteral("A|13 / B|7 / C|2"));

        // The header keeps the date of the entry and the cost price 8 that A has in W, not the 9
        // of V.
        QCOMPARE(s.shop.joinedRows(QStringLiteral("SELECT id, ck, cfrq, spid, cbj, sl, jbr, czy, bz FROM cfd")),
                 QStringLiteral("%1|%2|2026-03-14|A|8|2|%3|管理员|备注").arg(result.number).arg(s.w).arg(s.handler));
        // Amounts are price times quantity: B 4 × 4 = 16, C 2.5 × 2 = 5.
        QCOMPARE(s.shop.joinedRows(QStringLiteral("SELECT cfid, spid, dj, sl, zje, czy FROM cfsp ORDER BY spid")),
                 QStringLiteral("%1|B|4|4|16|管理员 / %1|C|2.5|2|5|管理员").arg(result.number));
        QCOMPARE(s.shop.count(QStringLiteral("tmp")), 0);
        // The month of the save, quantity and value of W's stock now: A 8 × 8, B 7 × 2, C 2 × 0.
        QCOMPARE(s.shop.joinedRows(QStringLiteral("SELECT rq, ck, sl, zje FROM kcjs")),
                 QStringLiteral("2026-03|%1|17|78").arg(s.w));
        QCOMPARE(s.shop.count(QStringLiteral("rz")), logBefore + 1);
        // The highest rowid is the newest log row, the one this save added.
        QCOMPARE(s.shop.value(QStringLiteral("SELECT nr FROM rz ORDER BY rowid DESC LIMIT 1")).toString(),
                 QStringLiteral("增加商品拆分单") + result.number);
    }

    // Bundling B × 1 and C × 2 into 2 of A in V, where neither component has a row: both go
    // negative there, A rises; the remark is stored; no log row.
    void bundleMovesStockPerWarehouseAndInTotal()
    {
        ConversionShop s;
        s.component(Conversion::Bundle, QStringLiteral("B"), 1);
        s.component(Conversion::Bundle, QStringLiteral("C"), 2);
        ConversionEntry e = s.entry(Conversion::Bundle);
        // Id and name are replaced together; a new id with the old name would be refused as a
        // stale choice.
        e.warehouse = {s.v, QStringLiteral("分仓")};
        const int logBefore = s.shop.count(QStringLiteral("rz"));

        const inventory::SaveResult result = inventory::saveConversion(s.shop.db(), e);
        QVERIFY2(result.ok(), qPrintable(result.message));
        // 5 + 2 = 7, with V's cost price 9 kept.
        QCOMPARE(s.stockOf(QStringLiteral("A"), s.v), QStringLiteral("7@9"));
        QCOMPARE(s.stockOf(QStringLiteral("A"), s.w), QStringLiteral("10@8"));
        // B has 3 pieces in W, but the bundle takes from V alone, so a row of −1 appears there and
        // W keeps its 3.
        QCOMPARE(s.stockOf(QStringLiteral("B"), s.v), QStringLiteral("-1@0"));
        QCOMPARE(s.stockOf(QStringLiteral("C"), s.v), QStringLiteral("-2@0"));
        QCOMPARE(s.stockOf(QStringLiteral("B"), s.w), QStringLiteral("3@2"));
        // A 15 + 2 = 17, B 3 − 1 = 2, C 0 − 2 = −2.
        QCOMPARE(s.totals(), QStringLiteral("A|17 / B|2 / C|-2"));
        QCOMPARE(s.shop.joinedRows(QStringLiteral("SELECT id, ck, kbrq, spid, cbj, sl, bz FROM kbd")),
                 QStringLiteral("%1|%2|2026-03-14|A|9|2|备注").arg(result.number).arg(s.v));
        QCOMPARE(s.shop.count(QStringLiteral("kbsp"), QStringLiteral("kbid = :n"), {{"n", result.number}}), 2);
        // Quantity 7 − 1 − 2 = 4. The value is A's 7 × 9 = 63 alone, as the negative rows have
        // cost price 0.
        QCOMPARE(s.shop.joinedRows(QStringLiteral("SELECT rq, ck, sl, zje FROM kcjs")),
                 QStringLiteral("2026-03|%1|4|63").arg(s.v));
        // Differs from the split, which adds one log row.
        QCOMPARE(s.shop.count(QStringLiteral("rz")), logBefore);
        QCOMPARE(s.shop.count(QStringLiteral("tmp")), 0);
    }

    // A main goods item without a stock row in the warehouse: its row is created, cost price 0.
    void mainGoodsWithoutARow()
    {
        ConversionShop s;
        s.component(Conversion::Split, QStringLiteral("B"), 1);
        ConversionEntry e = s.entry(Conversion::Split);
        e.mainGoods = QStringLiteral("C");
        const inventory::SaveResult result = inventory::saveConversion(s.shop.db(), e);
        QVERIFY2(result.ok(), qPrintable(result.message));
        QCOMPARE(s.stockOf(QStringLiteral("C"), s.w), QStringLiteral("-2@0"));
        // The document takes over the cost price of the created row, not the purchase price 2.5.
        QCOMPARE(s.shop.value(QStringLiteral("SELECT cbj FROM cfd")).toDouble(), 0.0);
    }

    // Each row spoils one field of a valid entry and names the message expected for it. The
    // wording depends on the kind, so some faults appear for split and bundle alike.
    void refuses_data()
    {
        // Carried as an int and cast back in the test, which spares declaring the enum as a
        // metatype.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        const int split = int(Conversion::Split), bundle = int(Conversion::Bundle);
        QTest::newRow("split, no main goods") << split << "main"
                                              << ""
                                              << "请指定拆分商品编号。";
        // An id that is no goods item gets the same message as an empty one.
        QTest::newRow("split, unknown main goods") << split << "main"
                                                   << "ZZ"
                                                   << "请指定拆分商品编号。";
        QTest::newRow("bundle, unknown main goods") << bundle << "main"
                                                    << "ZZ"
                                                    << "请指定捆绑商品编号。";
        // Text that is no number and a number that is not above 0 are told apart by their
        // messages.
        QTest::newRow("split, quantity not a number") << split << "quantity"
                                                      << "1..2"
                                                      << "“拆分数量”必须是数字，请重新输入。";
        QTest::newRow("bundle, quantity 0") << bundle << "quantity"
                                            << "0"
                                            << "捆绑数量必须大于0，请重新输入。";
        QTest::newRow("split, no lines") << split << "lines"
                                         << ""
                                         << "请选择需要拆分成的商品。";
        QTest::newRow("bundle, no lines") << bundle << "lines"
                                          << ""
                                          << "请选择需要捆绑成的商品。";
        // The id stays valid and just the name is old, so checking the id alone would let this
        // entry through. The handler row below works the same way.
        QTest::newRow("bundle, stale warehouse") << bundle << "warehouse"
                                                 << "旧仓"
                                                 << "请选择捆绑仓库。";
        QTest::newRow("split, stale handler") << split << "handler"
                                              << "李四"
                                              << "请选择经办人。";
    }
    void refuses()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        ConversionShop s;
        const Conversion conversion = Conversion(kind);
        // The row about missing lines needs an empty tmp; the other rows get a line, so that the
        // missing lines do not cause the refusal.
        if (field != QLatin1String("lines"))
            s.component(conversion, QStringLiteral("B"), 1);
        ConversionEntry e = s.entry(conversion);
        if (field == QLatin1String("main"))
            e.mainGoods = value;
        if (field == QLatin1String("quantity"))
            e.quantity = value;
        if (field == QLatin1String("warehouse"))
            e.warehouse.name = value;
        if (field == QLatin1String("handler"))
            e.handler.name = value;
        // Taken after the working line is entered: a refusal has to keep it for the next attempt.
        const QStringList before = s.everything();
        const inventory::SaveResult result = inventory::saveConversion(s.shop.db(), e);
        QCOMPARE(result.status, inventory::SaveResult::Status::Refused);
        QCOMPARE(result.message, message);
        QCOMPARE(s.everything(), before);
    }

    // A failure forced at each step changes no table, working line or number.
    void failedStepChangesNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("message");
        const int split = int(Conversion::Split), bundle = int(Conversion::Bundle);
        QTest::newRow("split header") << split << "INSERT ON cfd"
                                      << "错误号：0x150010";
        QTest::newRow("split lines") << split << "INSERT ON cfsp"
                                     << "错误号：0x150010";
        // Reached because A and B both have a row in W, which is updated rather than inserted.
        QTest::newRow("split stock") << split << "UPDATE ON kc"
                                     << "错误号：0x150010";
        QTest::newRow("split total") << split << "UPDATE ON spxx"
                                     << "错误号：0x150010";
        QTest::newRow("split ledger") << split << "INSERT ON kcjs"
                                      << "错误号：0x150010";
        QTest::newRow("split log") << split << "INSERT ON rz"
                                   << "错误号：0x150010";
        QTest::newRow("split working lines") << split << "DELETE ON tmp"
                                             << "错误号：0x150010";
        QTest::newRow("bundle header") << bundle << "INSERT ON kbd"
                                       << "错误号：0x150006";
        QTest::newRow("bundle lines") << bundle << "INSERT ON kbsp"
                                      << "错误号：0x150007";
        QTest::newRow("bundle stock") << bundle << "UPDATE ON kc"
                                      << "错误号：0x150008";
        // Total, ledger and working lines of a bundle share this number, so the message alone does
        // not tell these three apart.
        QTest::newRow("bundle total") << bundle << "UPDATE ON spxx"
                                      << "错误号：0x150009";
        QTest::newRow("bundle ledger") << bundle << "INSERT ON kcjs"
                                       << "错误号：0x150009";
        QTest::newRow("bundle working lines") << bundle << "DELETE ON tmp"
                                              << "错误号：0x150009";
    }
    // Deleting the working lines is among the failing steps, so the checks also show that the
    // stored document and the moved stock are undone with it.
    void failedStepChangesNothing()
    {
        QFETCH(int, kind);
        QFETCH(QString, event);
        QFETCH(QString, message);
        ConversionShop s;
        const Conversion conversion = Conversion(kind);
        s.component(conversion, QStringLiteral("B"), 1);
        const QStringList before = s.everything();
        s.shop.failOn(event);
        const inventory::SaveResult result = inventory::saveConversion(s.shop.db(), s.entry(conversion));
        // Has to come before the second save, which runs on the same database.
        s.shop.stopFailing();
        QCOMPARE(result.status, inventory::SaveResult::Status::Failed);
        QCOMPARE(result.message, message);
        QCOMPARE(s.everything(), before);
        // Saving again with the same lines and number succeeds just when the failed attempt left
        // neither a header under that number nor a lost line.
        const inventory::SaveResult again = inventory::saveConversion(s.shop.db(), s.entry(conversion));
        QVERIFY2(again.ok(), qPrintable(again.message));
        QCOMPARE(again.number, ConversionShop::numberOf(conversion));
    }
};

// No window is needed, so the tests run without a GUI application. The moc include below is
// required because the Q_OBJECT class sits in this source file.
QTEST_GUILESS_MAIN(SplitBundleSaveTest)
#include "tst_split_bundle_save.moc"
