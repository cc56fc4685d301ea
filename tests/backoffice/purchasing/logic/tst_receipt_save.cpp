// The purchase receipt save, by its effect on the tables: stock per warehouse and in total,
// the month ledger, statistics, day totals, cash journal and account, counters and log; and
// what a refusal or a failure at any step leaves behind: nothing.
#include "tests/backoffice/purchasing/receipt_fixture.h"

#include "common/docno.h"
#include "platform/db/transaction.h"

#include <QtTest>

using testing::ReceiptFixture;
using testing::row;

// Runs purchasing::saveReceipt against a shop database prepared by ReceiptFixture and reads the
// outcome back with SQL. A test adds working lines, builds an entry and saves it; a success is
// checked through the rows of the tables it writes, a refusal or failure by comparing a dump of
// everything taken before and after. The save finds its lines by the number in the entry, so a
// line must be added while the fixture holds the number it will be saved under. Every test body
// makes its own fixture, so nothing carries over between tests or data rows.
class tst_ReceiptSave : public QObject
{
    Q_OBJECT
  private slots:
    void threeAtFivePaidInFull();
    void shortfall_data();
    void shortfall();
    void twoLinesOfOneGoods();
    void existingStockRowAndAverageCost();
    void ledgerAndDayOfTheReceiptDate();
    void aTakenNumberIsDrawnAgain();
    void refusals_data();
    void refusals();
    void failureAtEveryStep_data();
    void failureAtEveryStep();
};

// 3 × G1 at 5 into W (no stock row there), paid 15.
void tst_ReceiptSave::threeAtFivePaidInFull()
{
    ReceiptFixture f;
    // The main warehouse holds the same goods at another cost, so a save that matched stock by
    // goods alone, without the warehouse, would change this row and be caught.
    f.shop.setStock(QStringLiteral("G1"), f.main, 7, 4);
    f.shop.exec(QStringLiteral("UPDATE yhzh SET zje = 100 WHERE id = 1"));
    // Adding the line already raises the total, before anything is saved: 7 + 3 = 10. The save
    // must leave that total alone; adding the 3 once more would give 13 in the later check.
    f.addLine(QStringLiteral("G1"), 3, 5);
    QCOMPARE(f.total(QStringLiteral("G1")), 10.0); // 7 in stock, 3 reserved by the line

    const shop::SaveResult saved = purchasing::saveReceipt(f.shop.db(), f.entry(QStringLiteral("15")));
    QVERIFY2(saved.ok(), qPrintable(saved.message));
    QCOMPARE(saved.number, f.number);

    // The helper joins the columns with |, so the expected text depends on the column order of the
    // SELECT and on amounts printing without trailing zeros.
    QCOMPARE(row(f, QStringLiteral("SELECT id, ghs, ck, jhrq, yfje, sfje, yhje, jbr, bz, czy, bid FROM jhd")),
             QStringLiteral("%1|%2|%3|2026-03-15|15|15|0|%4|首批|系统管理员|S-88")
                 .arg(f.number)
                 .arg(f.supplier)
                 .arg(f.w)
                 .arg(f.handler));
    // The line keeps the user who entered it (录入员), while the header carries the one who saves
    // (系统管理员). The two differ here so that a mix-up shows.
    QCOMPARE(row(f, QStringLiteral("SELECT jhid, spid, dj, sl, zje, czy FROM jhsp")),
             f.number + QStringLiteral("|G1|5|3|15|录入员"));
    // Stock: the new row in W; the main warehouse's row and the total stock as they were.
    QCOMPARE(row(f, QStringLiteral("SELECT sl, cbj FROM kc WHERE spid = 'G1' AND ck = :ck"), {{"ck", f.w}}),
             QStringLiteral("3|5"));
    QCOMPARE(row(f, QStringLiteral("SELECT sl, cbj FROM kc WHERE spid = 'G1' AND ck = :ck"), {{"ck", f.main}}),
             QStringLiteral("7|4"));
    QCOMPARE(f.total(QStringLiteral("G1")), 10.0);
    // A month row for every warehouse; W's with the purchase.
    QCOMPARE(f.shop.count(QStringLiteral("kcjs"), QStringLiteral("rq = '2026-03'")),
             f.shop.count(QStringLiteral("ckxx")));
    // The first pair of figures is the stock and its value at cost, the second the month's
    // purchases. W has 3 × 5 = 15 in both; the main warehouse, checked next, has 7 × 4 = 28 and no
    // purchases.
    QCOMPARE(
        row(f, QStringLiteral("SELECT sl, zje, cgsl, cgje FROM kcjs WHERE rq = '2026-03' AND ck = :ck"), {{"ck", f.w}}),
        QStringLiteral("3|15|3|15"));
    QCOMPARE(row(f, QStringLiteral("SELECT sl, zje, cgsl, cgje FROM kcjs WHERE rq = '2026-03' AND ck = :ck"),
                 {{"ck", f.main}}),
             QStringLiteral("7|28|0|0"));
    // Statistics and day totals.
    QCOMPARE(row(f, QStringLiteral("SELECT rq, spid, spmc, cg, ct, xs, xt, czy FROM tempspbd")),
             QStringLiteral("2026-03-15|G1|矿泉水|3|0|0|0|系统管理员"));
    // Handler, warehouse and supplier are written here as names, where the header has ids. The
    // user is the one from the working line, unlike in the movement row above and the day total
    // below.
    QCOMPARE(
        row(f, QStringLiteral("SELECT bz, djh, kdrq, spid, spmc, jm, dw, ggxh, ys, dj, sl, zje, lr, jbr, czy, ck, "
                              "ywf FROM tempxsph")),
        QStringLiteral("CJ|%1|2026-03-15|G1|矿泉水|KQS|个|500ml|蓝色|5|3|15|0|王五|录入员|W仓|供货甲").arg(f.number));
    QCOMPARE(row(f, QStringLiteral("SELECT rq, cgsl, cgje, xssl, xsje, czy FROM tempyyfx")),
             QStringLiteral("2026-03-15|3|15|0|0|系统管理员"));
    // Money.
    QCOMPARE(row(f, QStringLiteral("SELECT rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz FROM xjyh")),
             QStringLiteral("2026-03-15|%1|采购进货|-15|王五|供货甲|W仓|现金|首批").arg(f.number));
    // The journal's -15 has to reach the account exactly once: 100 - 15 = 85.
    QCOMPARE(f.cash(), 85.0);
    // Counters, log, no working line left.
    QCOMPARE(f.shop.value(QStringLiteral("SELECT pl FROM ghsxx WHERE id = :id"), {{"id", f.supplier}}).toInt(), 1);
    QCOMPARE(f.shop.value(QStringLiteral("SELECT cgpl FROM spxx WHERE id = 'G1'")).toInt(), 1);
    // G2 is not on the receipt, so a count raised without a condition on the goods would show up
    // here as 1.
    QCOMPARE(f.shop.value(QStringLiteral("SELECT cgpl FROM spxx WHERE id = 'G2'")).toInt(), 0);
    QCOMPARE(f.shop.value(QStringLiteral("SELECT cgs FROM ygxx WHERE id = :id"), {{"id", f.handler}}).toInt(), 1);
    QCOMPARE(row(f, QStringLiteral("SELECT sj, czy, nr FROM rz")),
             QStringLiteral("2026-03-15 10:20:30|系统管理员|增加进货单%1,共1种商品").arg(f.number));
    QCOMPARE(f.shop.count(QStringLiteral("tmp")), 0);
}

// Payable 15 (3 × 5); what the amount paid and the choice book.
void tst_ReceiptSave::shortfall_data()
{
    // The amount is text because the entry takes it as typed; that lets the rows below try a blank
    // and a value with trailing zeros.
    QTest::addColumn<QString>("paid");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("yhje"); // "-" for NULL
    QTest::addColumn<double>("cash");  // 现金 after, from 100
    const int none = int(stock::Shortfall::None), discount = int(stock::Shortfall::Discount),
              debt = int(stock::Shortfall::Debt);
    QTest::newRow("paid 10, debt") << "10" << debt << "0" << 90.0;
    // The missing 15 - 10 = 5 is booked in yhje only when a discount is chosen; as a debt the same
    // gap leaves yhje at 0. Cash falls by the 10 paid either way.
    QTest::newRow("paid 10, discount") << "10" << discount << "5" << 90.0;
    // A blank counts as 0 paid and is not refused as a bad number, so the cash stays at 100.
    QTest::newRow("paid nothing (empty), debt") << " " << debt << "0" << 100.0;
    // Paying 20 for 15 needs no choice, and yhje stays NULL instead of becoming -5 or 0. The next
    // row shows that a leftover discount choice makes no difference.
    QTest::newRow("paid more, no choice") << "20" << none << "-" << 80.0;
    QTest::newRow("paid more, a discount chosen before") << "20" << discount << "-" << 80.0;
    // The amounts are compared as numbers, so 15.00 equals the payable 15 and there is no
    // shortfall for the leftover choice to act on.
    QTest::newRow("paid in full, a debt chosen before") << "15.00" << debt << "0" << 85.0;
}

void tst_ReceiptSave::shortfall()
{
    QFETCH(QString, paid);
    QFETCH(int, choice);
    QFETCH(double, cash);
    ReceiptFixture f;
    f.shop.exec(QStringLiteral("UPDATE yhzh SET zje = 100 WHERE id = 1"));
    f.addLine(QStringLiteral("G1"), 3, 5);
    const shop::SaveResult saved = purchasing::saveReceipt(f.shop.db(), f.entry(paid, stock::Shortfall(choice)));
    QVERIFY2(saved.ok(), qPrintable(saved.message));
    // QTEST compares with the data column named in its second argument, which is why yhje is not
    // fetched above.
    QTEST(row(f, QStringLiteral("SELECT yhje FROM jhd")), "yhje");
    QCOMPARE(f.cash(), cash);
    // The cash column also yields the journal amount and the header's sfje, since both follow from
    // the drop from 100: a cash of 90 means -10 in the journal and 10 in the header.
    QCOMPARE(f.shop.value(QStringLiteral("SELECT je FROM xjyh")).toDouble(), cash - 100);
    QCOMPARE(f.shop.value(QStringLiteral("SELECT sfje FROM jhd")).toDouble(), 100 - cash);
    // Whatever was paid, the ledger and day totals count the whole receipt.
    QCOMPARE(row(f, QStringLiteral("SELECT cgsl, cgje FROM tempyyfx")), QStringLiteral("3|15"));
}

// Saves three lines, two of them for the same goods at different prices. The payable is 2 × 5 + 1
// × 4 + 4 × 6 = 38.
void tst_ReceiptSave::twoLinesOfOneGoods()
{
    ReceiptFixture f;
    f.addLine(QStringLiteral("G1"), 2, 5);
    f.addLine(QStringLiteral("G2"), 1, 4);
    f.addLine(QStringLiteral("G1"), 4, 6);
    const shop::SaveResult saved = purchasing::saveReceipt(f.shop.db(), f.entry(QStringLiteral("38")));
    QVERIFY2(saved.ok(), qPrintable(saved.message));
    // Both lines count; the cost price is that of the line entered last.
    QCOMPARE(row(f, QStringLiteral("SELECT sl, cbj FROM kc WHERE spid = 'G1' AND ck = :ck"), {{"ck", f.w}}),
             QStringLiteral("6|6"));
    // Details are written per line, not per goods: three rows in each table, a purchase count of 2
    // for G1, and 3 in the log although there are only two different goods.
    QCOMPARE(f.shop.count(QStringLiteral("jhsp")), 3);
    QCOMPARE(f.shop.count(QStringLiteral("tempxsph")), 3);
    QCOMPARE(f.shop.count(QStringLiteral("tempspbd")), 3);
    QCOMPARE(f.shop.value(QStringLiteral("SELECT cgpl FROM spxx WHERE id = 'G1'")).toInt(), 2);
    QCOMPARE(row(f, QStringLiteral("SELECT yfje, sfje, yhje FROM jhd")), QStringLiteral("38|38|0"));
    // Value at cost and purchase amount part ways here. G1's 6 pieces all take the last cost, 6 ×
    // 6 = 36, and G2 adds 4, giving 40, while the purchases stay at the 38 paid for.
    QCOMPARE(row(f, QStringLiteral("SELECT sl, zje, cgsl, cgje FROM kcjs WHERE ck = :ck"), {{"ck", f.w}}),
             QStringLiteral("7|40|7|38"));
    QCOMPARE(f.shop.value(QStringLiteral("SELECT nr FROM rz")).toString(),
             QStringLiteral("增加进货单%1,共3种商品").arg(f.number));
}

// A goods item bought before: its row adds the quantity and takes the line's cost price, the
// average of its stored purchase prices.
void tst_ReceiptSave::existingStockRowAndAverageCost()
{
    ReceiptFixture f;
    f.addLine(QStringLiteral("G1"), 2, 4);
    QVERIFY(purchasing::saveReceipt(f.shop.db(), f.entry(QStringLiteral("8"))).ok());
    // The first number is now used up. The new one has to be set before the next line is added, or
    // the save would find no lines under it.
    f.number = QStringLiteral("CJ20260315102031");
    f.addLine(QStringLiteral("G1"), 2, 6);
    QVERIFY(purchasing::saveReceipt(f.shop.db(), f.entry(QStringLiteral("12"))).ok());
    f.number = QStringLiteral("CJ20260315102032");
    f.addLine(QStringLiteral("G1"), 1, 8); // average of 4 and 6
    QVERIFY(purchasing::saveReceipt(f.shop.db(), f.entry(QStringLiteral("8"))).ok());
    // The third receipt's own price is not stored yet when its cost is worked out, so the cost is
    // (4 + 6) / 2 = 5; with the 8 included it would be 6.
    QCOMPARE(row(f, QStringLiteral("SELECT sl, cbj FROM kc WHERE spid = 'G1' AND ck = :ck"), {{"ck", f.w}}),
             QStringLiteral("5|5"));
    QCOMPARE(f.shop.count(QStringLiteral("kc")), 1);
    // The stock value follows the new cost, 5 × 5 = 25, while the purchases add up what the
    // receipts charged: 8 + 12 + 8 = 28.
    QCOMPARE(row(f, QStringLiteral("SELECT sl, zje, cgsl, cgje FROM kcjs WHERE ck = :ck"), {{"ck", f.w}}),
             QStringLiteral("5|25|5|28"));
    QCOMPARE(row(f, QStringLiteral("SELECT cgsl, cgje FROM tempyyfx")), QStringLiteral("5|28"));
    QCOMPARE(f.total(QStringLiteral("G1")), 5.0);
    // No opening balance was set, so the three payments take the account below zero, and the save
    // does not refuse that.
    QCOMPARE(f.cash(), -28.0);
}

// Dates the receipt in another month and year than the fixture's usual 2026-03-15. A table filled
// from the current day and not from the entry's date would show 2026.
void tst_ReceiptSave::ledgerAndDayOfTheReceiptDate()
{
    ReceiptFixture f;
    f.addLine(QStringLiteral("G2"), 2, 4);
    purchasing::ReceiptEntry e = f.entry(QStringLiteral("8"));
    e.date = QDate(2025, 12, 31);
    QVERIFY(purchasing::saveReceipt(f.shop.db(), e).ok());
    // group_concat folds the months of all ledger rows into one text, so a stray row for 2026-03
    // would appear beside 2025-12.
    QCOMPARE(row(f, QStringLiteral("SELECT group_concat(DISTINCT rq) FROM kcjs")), QStringLiteral("2025-12"));
    QCOMPARE(row(f, QStringLiteral("SELECT rq FROM tempyyfx")), QStringLiteral("2025-12-31"));
    QCOMPARE(row(f, QStringLiteral("SELECT jhrq FROM jhd")), QStringLiteral("2025-12-31"));
    QCOMPARE(row(f, QStringLiteral("SELECT kdrq FROM tempxsph")), QStringLiteral("2025-12-31"));
    QCOMPARE(row(f, QStringLiteral("SELECT rq FROM tempspbd")), QStringLiteral("2025-12-31"));
    QCOMPARE(row(f, QStringLiteral("SELECT rq FROM xjyh")), QStringLiteral("2025-12-31"));
}

// Another program saved a receipt under the number shown meanwhile: this one gets a new
// number, with its own lines.
void tst_ReceiptSave::aTakenNumberIsDrawnAgain()
{
    ReceiptFixture f;
    f.addLine(QStringLiteral("G1"), 1, 5);
    // Only a header is planted, with no lines, so the single jhsp row counted below must come from
    // this save.
    f.shop.exec(
        QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje) VALUES (:id, 1, 1, '2026-03-15', 0, 0)"),
        {{"id", f.number}});
    const shop::SaveResult saved = purchasing::saveReceipt(f.shop.db(), f.entry(QStringLiteral("5")));
    QVERIFY2(saved.ok(), qPrintable(saved.message));
    QVERIFY(saved.number != f.number);
    // The check stops at the hour and leaves open which later digits the new draw changes.
    QVERIFY(saved.number.startsWith(QStringLiteral("CJ2026031510")));
    // The line was entered under the old number and has to move with the new one; otherwise jhid
    // would point at the other program's receipt.
    QCOMPARE(row(f, QStringLiteral("SELECT count(*), group_concat(jhid) FROM jhsp")),
             QStringLiteral("1|") + saved.number);
    QCOMPARE(row(f, QStringLiteral("SELECT yfje FROM jhd WHERE id = :id"), {{"id", saved.number}}),
             QStringLiteral("5"));
    QCOMPARE(f.shop.count(QStringLiteral("tmp")), 0);
}

// Each row names one entry field, the value that spoils it and the exact message expected.
void tst_ReceiptSave::refusals_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // No working line is filed under this number, so the save finds nothing to receive.
    QTest::newRow("no lines") << "number"
                              << "CJ19990101000000"
                              << "入库前请添加商品。";
    QTest::newRow("no supplier") << "supplier"
                                 << " "
                                 << "供货商不能为空.";
    QTest::newRow("unknown supplier") << "supplier"
                                      << "无此供货商"
                                      << "供货商“无此供货商”不存在，请重新选择。";
    QTest::newRow("no warehouse") << "warehouse"
                                  << ""
                                  << "收货仓库不能为空.";
    QTest::newRow("unknown warehouse") << "warehouse"
                                       << "无此仓库"
                                       << "收货仓库“无此仓库”不存在，请重新选择。";
    QTest::newRow("no handler") << "handler"
                                << ""
                                << "经办人不能为空";
    QTest::newRow("unknown handler") << "handler"
                                     << "无此人"
                                     << "经办人“无此人”不存在，请重新选择。";
    QTest::newRow("paid is not a number") << "paid"
                                          << "1,5"
                                          << "“实付金额”必须是数字，请重新输入。";
    QTest::newRow("paid beyond what a money column holds") << "paid"
                                                           << "99999999999999999999"
                                                           << "“实付金额”必须是数字，请重新输入。";
    // One cent under the payable 15 is already a shortfall, and the entry carries no choice.
    QTest::newRow("paid below payable without a choice") << "paid"
                                                         << "14.99"
                                                         << "实付金额小于应付金额，请选择处理方式。";
}

// Starts from an entry that would save (3 × 5, paid 15) and spoils a single field, so the refusal
// can only come from that field.
void tst_ReceiptSave::refusals()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    ReceiptFixture f;
    f.addLine(QStringLiteral("G1"), 3, 5);
    purchasing::ReceiptEntry e = f.entry(QStringLiteral("15"));
    if (field == QLatin1String("number"))
        e.number = value;
    else if (field == QLatin1String("supplier"))
        e.supplier = value;
    else if (field == QLatin1String("warehouse"))
        e.warehouse = value;
    else if (field == QLatin1String("handler"))
        e.handler = value;
    else
        e.paid = value;
    // Taken after the line was added, so the comparison also proves that a refusal keeps the
    // working line and its reservation.
    const QStringList before = f.everything();
    const shop::SaveResult saved = purchasing::saveReceipt(f.shop.db(), e);
    QCOMPARE(int(saved.status), int(shop::SaveResult::Status::Refused));
    QTEST(saved.message, "message");
    QCOMPARE(f.everything(), before);
}

// A trigger that aborts on one table stands for a failure of the step that writes it.
void tst_ReceiptSave::failureAtEveryStep_data()
{
    // The event is the middle part of a SQLite CREATE TRIGGER statement; the code is the error
    // number the message must show. Rows with the same code fail within the same reported step.
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("code");
    QTest::newRow("supplier count") << "UPDATE ON ghsxx"
                                    << "0x0673";
    QTest::newRow("header") << "INSERT ON jhd"
                            << "0x0674";
    QTest::newRow("lines") << "INSERT ON jhsp"
                           << "0x0675";
    QTest::newRow("new stock row") << "INSERT ON kc"
                                   << "0x0676";
    QTest::newRow("existing stock row") << "UPDATE ON kc"
                                        << "0x0676";
    QTest::newRow("warehouse totals") << "UPDATE ON kchz"
                                      << "0x0676";
    QTest::newRow("ledger rows") << "INSERT ON kcjs"
                                 << "0x0677";
    QTest::newRow("ledger rows recomputed") << "UPDATE ON kcjs"
                                            << "0x0677";
    // UPDATE OF cgsl fires only for a statement that sets that column. It gets another code than
    // the row above, so the recomputation runs first, without touching cgsl, and the purchases are
    // added as part of the stock step.
    QTest::newRow("ledger purchases") << "UPDATE OF cgsl ON kcjs"
                                      << "0x0676";
    QTest::newRow("log") << "INSERT ON rz"
                         << "0x0679";
    QTest::newRow("goods purchase counts") << "UPDATE ON spxx"
                                           << "0x0670";
    QTest::newRow("goods movements") << "INSERT ON tempspbd"
                                     << "0x067B";
    QTest::newRow("statistics lines") << "INSERT ON tempxsph"
                                      << "0x067C";
    QTest::newRow("day totals") << "INSERT ON tempyyfx"
                                << "0x067C";
    QTest::newRow("cash journal") << "INSERT ON xjyh"
                                  << "0x067D";
    QTest::newRow("cash account") << "UPDATE ON yhzh"
                                  << "0x067D";
    QTest::newRow("handler count") << "UPDATE ON ygxx"
                                   << "0x067E";
    QTest::newRow("working lines") << "DELETE ON tmp"
                                   << "0x067F";
}

// Makes one write fail, checks that nothing of the save remains, then removes the fault and saves
// again. G1 has no stock row in W and G2 has one, so one receipt (15 + 8 = 23) reaches both the
// insert and the update of kc.
void tst_ReceiptSave::failureAtEveryStep()
{
    QFETCH(QString, event);
    QFETCH(QString, code);
    ReceiptFixture f;
    f.shop.setStock(QStringLiteral("G2"), f.w, 1, 4); // an existing row, updated by the save
    f.addLine(QStringLiteral("G1"), 3, 5);
    f.addLine(QStringLiteral("G2"), 2, 4);
    // Without rows for the month the save would insert them. They are created beforehand for the
    // two update events, and left out for the insert event, which needs them absent.
    if (event.startsWith(QLatin1String("UPDATE")) && event.endsWith(QLatin1String("ON kcjs")))
        f.shop.exec(QStringLiteral("INSERT INTO kcjs (rq, ck) SELECT '2026-03', id FROM ckxx"));
    const QStringList before = f.everything();
    // The trigger comes after the preparation, whose own writes would otherwise set it off.
    // RAISE(ABORT) undoes only the failing statement and leaves the transaction open, so the
    // earlier writes disappear only if the save rolls back.
    f.shop.db().execScript(
        QStringLiteral("CREATE TEMP TRIGGER injected AFTER %1 BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
            .arg(event));

    const shop::SaveResult saved = purchasing::saveReceipt(f.shop.db(), f.entry(QStringLiteral("23")));
    QCOMPARE(int(saved.status), int(shop::SaveResult::Status::Failed));
    QCOMPARE(saved.message, purchasing::saveFailureText(code));
    // Pins the start of the text by itself, since the comparison above would still pass if
    // saveFailureText changed its wording.
    QVERIFY(saved.message.startsWith(QStringLiteral("错误号: ") + code + QStringLiteral("\n\r\n\r")));
    // Every table as it was: the lines, their reservations, the stock, the books.
    QCOMPARE(f.everything(), before);
    // A transaction left open would make the restored tables look right here, yet block or swallow
    // the next save on this connection.
    QVERIFY(!f.shop.db().inTransaction());

    // The number is still free: once the fault is gone the same receipt saves under it.
    f.shop.db().execScript(QStringLiteral("DROP TRIGGER temp.injected"));
    const shop::SaveResult again = purchasing::saveReceipt(f.shop.db(), f.entry(QStringLiteral("23")));
    QVERIFY2(again.ok(), qPrintable(again.message));
    QCOMPARE(again.number, f.number);
    // Two lines, not four: the failed attempt left none behind.
    QCOMPARE(f.shop.count(QStringLiteral("jhsp")), 2);
}

// Runs with a QCoreApplication, so no display is needed. The moc file has to be included below
// because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(tst_ReceiptSave)
#include "tst_receipt_save.moc"
