// The till's return against a sale, read back from every table it writes: the paid bill XS1
// sold two of A at 10.00, rate 0.9 (purchase price 6); picks within and beyond what can still
// be taken back; the take-backs; a failure injected at each step of the submit.
#include "platform/db/error.h"
#include "tests/support/testshop.h"
#include "tests/till/till_session.h"
#include "till/logic/bill_save.h"
#include "till/logic/checkout_save.h"
#include "till/logic/return_save.h"

#include <QtTest>

using testing::TestShop;

namespace
{

const QString Bill = QStringLiteral("XS1");
// The number is also written out in SQL and expected messages below (for example the log text), so
// a change here has to be made there too.
const QString Return = QStringLiteral("XT1");
const QString Cashier = QStringLiteral("张三");
const QString Employee = QStringLiteral("小王");
const QString Main = QStringLiteral("主仓库");

// A (10.00, purchase 6) and B (5.00, purchase 3), ten of each in the main warehouse at their
// purchase price; 100 in the cash account; XS1 paid: 2 × A at rate 0.9 and 1 × B.
struct Shop {
    // Must stay the first member: main and employee are initialised by calls on it, and members
    // are initialised in the order of their declaration.
    TestShop shop;
    qint64 main = shop.defaultWarehouse();
    qint64 employee = shop.addEmployee(Employee);
    // Row ids of the two lines in posxssp, filled at the end of the constructor. A pick names the
    // sale's line by this id and not by the goods.
    qint64 lineA = 0;
    qint64 lineB = 0;

    // Goods, stock and the cash balance have to be there before the sale is paid. Afterwards 8 of
    // A and 9 of B are left, the starting point of the stock figures in the tests.
    Shop()
    {
        shop.addGoods(QStringLiteral("A"), QStringLiteral("可乐"), 10, 6);
        shop.addGoods(QStringLiteral("B"), QStringLiteral("面包"), 5, 3);
        shop.setStock(QStringLiteral("A"), main, 10, 6);
        shop.setStock(QStringLiteral("B"), main, 10, 3);
        shop.exec(QStringLiteral("UPDATE yhzh SET zje = 100 WHERE id = 1"));
        QVERIFY(till::writeLine(shop.db(), {Bill, QStringLiteral("A"), 10, QStringLiteral("2"), 0.9, Cashier}).ok());
        QVERIFY(till::writeLine(shop.db(), {Bill, QStringLiteral("B"), 5, QStringLiteral("1"), 1, Cashier}).ok());
        // The 23 paid is the full worth of the bill: 2 × 10 × 0.9 = 18 for A and 5 for B.
        QCOMPARE(till::saveCheckout(shop.db(), {Bill, Cashier, Employee, Main, QString(), 23, 0, QString()}).message,
                 QString());
        // The goods alone are enough to find the line here, since XS1 is still the only bill; once
        // a test adds another, the bill number is needed as well.
        lineA = shop.value(QStringLiteral("SELECT id FROM posxssp WHERE spid = 'A'")).toLongLong();
        lineB = shop.value(QStringLiteral("SELECT id FROM posxssp WHERE spid = 'B'")).toLongLong();
    }

    // Adds one line to a return that is not submitted yet. first is true for the opening pick,
    // which may be given another number than the one asked for; later picks pass false and the
    // number they got, so that they join the same return.
    shop::SaveResult pick(qint64 line, double quantity, const QString &number = Return, bool first = true,
                          const QString &bill = Bill)
    {
        return till::pickReturnLine(shop.db(), {number, bill, line, quantity, Cashier}, first);
    }
    // Gives a copy filled for XS1, which a test may alter before submitting, as refusals does with
    // the warehouse and refundsOfARoundedBill with the bill.
    till::ReturnSubmit submit(const QString &number = Return)
    {
        return {number, Bill, Cashier, Employee, Main, QStringLiteral("M001")};
    }
    // The first row of the result, or an empty list where there is none, so a missing record fails
    // the comparison.
    QVariantList row(const QString &sql) { return shop.rows(sql).value(0); }
    // The total kept with the goods, which a pick raises at once. The warehouse's own figure is in
    // kc and is read after the submit.
    double totalStock(const char *spid)
    {
        return shop.value(QStringLiteral("SELECT kc FROM spxx WHERE id = :id"), {{"id", QLatin1String(spid)}})
            .toDouble();
    }
    // Every table a submit writes, as text.
    QStringList tables()
    {
        // Equal lists before and after a call mean that it left these tables alone. The picks
        // (posthsp) are among them; the sale's own tables are not, so a test that cares about the
        // sale reads it separately.
        QStringList all;
        for (const char *t : {"kc", "kchz", "spxx", "yhzh", "kcjs", "posthd", "posthsp", "rz", "tempspbd", "tempxsph",
                              "tempyyfx", "xjyh"})
            all << shop.dump(QString::fromLatin1(t));
        return all;
    }
};

} // namespace

// Each test, and each data row, works on a Shop of its own, so a return made in one cannot use up
// what another may still take back.
class tst_ReturnSave : public QObject
{
    Q_OBJECT
  private slots:
    void oneOfAInEveryTable();
    void picks_data();
    void picks();
    void aSuspendedBillIsNotFound();
    void aTakenNumberIsDrawnAnew();
    void takeBacks();
    void aFailingPickLeavesNothing();
    void aFailingSubmitLeavesNothing_data();
    void aFailingSubmitLeavesNothing();
    void refusals();
    void refundsOfARoundedBill_data();
    void refundsOfARoundedBill();
    void aSaleGoneIsNotPaidBack();
};

// One A of XS1 taken back: refund 9 (10 × 0.9), profit (9 − 6) × 1 = 3 taken off.
void tst_ReturnSave::oneOfAInEveryTable()
{
    Shop s;
    // The paid sale is already in the ledger and the day's totals, so the test compares the change
    // a return makes and not the bare figures.
    const QVariantList ledgerBefore = s.row(QStringLiteral("SELECT xssl, xsje, xscb, xslr FROM kcjs"));
    const QVariantList dayBefore = s.row(QStringLiteral("SELECT xssl, xsje, xscb, xslr FROM tempyyfx"));
    const double cashBefore = s.shop.value(QStringLiteral("SELECT zje FROM yhzh WHERE id = 1")).toDouble();

    // Takes back one of the two sold. In the stored line zje is 20, the price times the 2 sold,
    // while zhje is 9, the worth of the 1 returned at rate 0.9.
    const shop::SaveResult picked = s.pick(s.lineA, 1);
    QCOMPARE(picked.message, QString());
    QCOMPARE(picked.number, Return);
    // The pick: its line, and the total stock up at once (10 − 2 sold + 1).
    QCOMPARE(s.row(QStringLiteral("SELECT xsid, spid, dj, xssl, sl, zje, czy, dzl, zhje FROM posthsp")),
             (QVariantList{Return, "A", 10.0, 2.0, 1.0, 20.0, Cashier, 0.9, 9.0}));
    QCOMPARE(s.totalStock("A"), 9.0);
    // The totals are worked out from the picks before anything is submitted. The refund equals the
    // amount here because the bill kept its full 23, well above 9.
    const till::ReturnTotals totals = till::returnTotals(s.shop.db(), Return, Bill);
    QCOMPARE(totals.amount, 9.0);
    QCOMPARE(totals.quantity, 1.0);
    QCOMPARE(totals.cost, 6.0);
    QCOMPARE(totals.profit, 3.0);
    QCOMPARE(totals.refund, 9.0);

    QCOMPARE(till::submitReturn(s.shop.db(), s.submit()).message, QString());
    // A submit must close its transaction, or the writes that follow on this connection would
    // belong to it.
    QVERIFY(!s.shop.db().inTransaction());
    // Warehouse stock 10 − 2 + 1 = 9, and the sold quantity falls from 2 to 1.
    QCOMPARE(s.row(QStringLiteral("SELECT sl, xssl FROM kc WHERE spid = 'A'")), (QVariantList{9.0, 1.0}));
    // Still 9: the pick has already raised the total, and the submit must not add the piece again.
    QCOMPARE(s.totalStock("A"), 9.0);
    // Nine of each are in stock: 9 + 9 = 18 pieces, worth 9 × 6 + 9 × 3 = 81 at purchase price.
    QCOMPARE(s.row(QStringLiteral("SELECT sl, zje FROM kcjs")), (QVariantList{18.0, 81.0}));
    const QVariantList ledger = s.row(QStringLiteral("SELECT xssl, xsje, xscb, xslr FROM kcjs"));
    // Quantity, amount, cost and profit go down by 1, 9, 6 and 3: the sale's booking is reversed
    // for the one piece.
    QCOMPARE(ledger, (QVariantList{ledgerBefore[0].toDouble() - 1, ledgerBefore[1].toDouble() - 9,
                                   ledgerBefore[2].toDouble() - 6, ledgerBefore[3].toDouble() - 3}));
    // The day's totals must move by the same four amounts as the ledger.
    const QVariantList day = s.row(QStringLiteral("SELECT xssl, xsje, xscb, xslr FROM tempyyfx"));
    QCOMPARE(day, (QVariantList{dayBefore[0].toDouble() - 1, dayBefore[1].toDouble() - 9, dayBefore[2].toDouble() - 6,
                                dayBefore[3].toDouble() - 3}));
    // Amounts are negative in a return's header, and bz holds the number of the sale. The time is
    // compared as literal text, which relies on the test shop's fixed clock.
    QCOMPARE(s.row(QStringLiteral("SELECT id, hy, xsrq, yfje, sfje, bz, czy, rjid, jbr FROM posthd")),
             (QVariantList{Return, "M001", "2026-03-15 10:20:30", -9.0, -9.0, Bill, Cashier, "", Employee}));
    // The newest log row comes first, and row() takes just that one.
    QCOMPARE(s.row(QStringLiteral("SELECT czy, nr FROM rz ORDER BY rowid DESC")),
             (QVariantList{Cashier, "增加前台退货单 XT1 共1条记录"}));
    // The condition on xt leaves the return's row alone, apart from rows without a returned
    // quantity.
    QCOMPARE(s.row(QStringLiteral("SELECT rq, spid, spmc, xt, czy FROM tempspbd WHERE xt <> 0")),
             (QVariantList{"2026-03-15", "A", "可乐", 1.0, Cashier}));
    // Quantity, amount and profit are negative, so adding them to the sale's rows gives what is
    // left of it.
    QCOMPARE(s.row(QStringLiteral("SELECT bz, djh, kdrq, spid, spmc, jm, dw, ggxh, ys, dj, sl, zje, lr, jbr, czy, ck, "
                                  "ywf, fdbz FROM tempxsph WHERE bz = 'xt'")),
             (QVariantList{"xt", Return, "2026-03-15", "A", "可乐", "", "", "", "", 10.0, -1.0, -9.0, -3.0, Employee,
                           Cashier, Main, "", QVariant()}));
    QCOMPARE(s.row(QStringLiteral("SELECT rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz FROM xjyh WHERE did = 'XT1'")),
             (QVariantList{"2026-03-15", Return, "前台退货", -9.0, Employee, "普通客户", Main, "现金", "前台退货"}));
    // The account falls by the same 9 that the journal row shows; the two must agree.
    QCOMPARE(s.shop.value(QStringLiteral("SELECT zje FROM yhzh WHERE id = 1")).toDouble(), cashBefore - 9);
    // The picks stay with the submitted return.
    QCOMPARE(s.shop.count("posthsp"), 1);
}

// XS1 sold 2 of A, which is the limit for everything returned together. quantities and accepted
// must be of equal length, since picks reads them side by side.
void tst_ReturnSave::picks_data()
{
    QTest::addColumn<QVector<double>>("earlier"); // quantities of A returned and submitted before
    QTest::addColumn<QVector<double>>("quantities");
    QTest::addColumn<QVector<bool>>("accepted");
    QTest::newRow("all that was sold") << QVector<double>{} << QVector<double>{2} << QVector<bool>{true};
    QTest::newRow("nothing") << QVector<double>{} << QVector<double>{0} << QVector<bool>{true};
    QTest::newRow("more than was sold") << QVector<double>{} << QVector<double>{2.5} << QVector<bool>{false};
    // 1 is accepted; 1.5 more would make 2.5 and is refused; 1 more makes exactly 2. The refused
    // pick must not use up any of the limit.
    QTest::newRow("two picks beyond the sale")
        << QVector<double>{} << QVector<double>{1, 1.5, 1} << QVector<bool>{true, false, true};
    // One is left: 2 is too many, 1 fits, and then even 0.5 is over. The opening pick is refused
    // here, which must not keep the next one out.
    QTest::newRow("after an earlier return of one")
        << QVector<double>{1} << QVector<double>{2, 1, 0.5} << QVector<bool>{false, true, false};
    QTest::newRow("after an earlier return of all") << QVector<double>{2} << QVector<double>{1} << QVector<bool>{false};
}

// The limit has to count submitted returns as well as the picks of the current one.
void tst_ReturnSave::picks()
{
    QFETCH(QVector<double>, earlier);
    QFETCH(QVector<double>, quantities);
    QFETCH(QVector<bool>, accepted);
    Shop s;
    // Each earlier return gets its own number and is submitted, so it counts as a finished
    // document and not as open picks.
    for (int i = 0; i < earlier.size(); ++i) {
        const QString number = QStringLiteral("XT-EARLIER-%1").arg(i);
        QCOMPARE(s.pick(s.lineA, earlier[i], number).message, QString());
        QCOMPARE(till::submitReturn(s.shop.db(), s.submit(number)).message, QString());
    }
    // Read after the earlier returns, which have already raised the stock; from here on it grows
    // by the accepted picks alone.
    double stock = s.totalStock("A");
    for (int i = 0; i < quantities.size(); ++i) {
        const QStringList before = s.tables();
        const shop::SaveResult result = s.pick(s.lineA, quantities[i], Return, i == 0);
        QCOMPARE(result.ok(), accepted[i]);
        if (accepted[i]) {
            stock += quantities[i];
        } else {
            QCOMPARE(result.message, QStringLiteral("退货数量不能大于售出数量。"));
            // A refusal writes nothing: no line, and no change to the stock.
            QCOMPARE(s.tables(), before);
        }
        QCOMPARE(s.totalStock("A"), stock);
    }
    // B is not counted against A.
    QCOMPARE(s.pick(s.lineB, 1, Return, false).message, QString());
}

// Only a paid bill can be taken back from: a suspended bill's lines are refused.
void tst_ReturnSave::aSuspendedBillIsNotFound()
{
    Shop s;
    QVERIFY(
        till::writeLine(s.shop.db(), {QStringLiteral("XS2"), QStringLiteral("A"), 10, QStringLiteral("1"), 1, Cashier})
            .ok());
    till::suspendBill(s.shop.db(), QStringLiteral("XS2"), Cashier);
    // The lookup that lists a bill's lines for a return finds none for the suspended bill and both
    // for the paid one.
    QCOMPARE(s.shop.rows(till::saleLinesSql(), {{"xsid", "XS2"}}).size(), 0);
    QCOMPARE(s.shop.rows(till::saleLinesSql(), {{"xsid", Bill}}).size(), 2);
    // The id is read straight from the table, past that lookup, to show that the pick refuses the
    // line by itself.
    const qint64 line = s.shop.value(QStringLiteral("SELECT id FROM posxssp WHERE xsid = 'XS2'")).toLongLong();
    const shop::SaveResult result = s.pick(line, 1, Return, true, QStringLiteral("XS2"));
    QCOMPARE(result.message, QStringLiteral("该笔单号没有查到对应的销售商品。"));
    QCOMPARE(s.shop.count("posthsp"), 0);
    // A line of one bill is not taken back as if it were another's.
    QCOMPARE(s.pick(s.lineA, 1, Return, true, QStringLiteral("XS2")).status, shop::SaveResult::Status::Refused);
}

// The first pick keeps the window's number unless a document or another return's picks hold it.
void tst_ReturnSave::aTakenNumberIsDrawnAnew()
{
    Shop s;
    // Stands for another return's pick that holds XT1. Its quantity is 0, so the number is the
    // only thing it takes.
    s.shop.exec(QStringLiteral("INSERT INTO posthsp (xsid, spid, sl) VALUES ('XT1', 'B', 0)"));
    const shop::SaveResult result = s.pick(s.lineA, 1);
    QCOMPARE(result.message, QString());
    // The caller has to go on with the number in the result. The test fixes only its prefix, since
    // the new number itself is not foreseen here.
    QVERIFY(result.number != Return);
    QVERIFY(result.number.startsWith(QStringLiteral("XT")));
    QCOMPARE(s.shop.count("posthsp", "xsid = :x", {{"x", result.number}}), 1);
    // Later picks keep the number.
    QCOMPARE(s.pick(s.lineB, 1, result.number, false).number, result.number);
}

// Cancelling takes the picks back; so does the next start for a till stopped mid-return; a
// submitted return is never taken back.
void tst_ReturnSave::takeBacks()
{
    Shop s;
    const QStringList before = s.tables();
    // The two picks raise the total stock of both goods and add two lines; taking the return back
    // must undo both effects.
    QCOMPARE(s.pick(s.lineA, 2).message, QString());
    QCOMPARE(s.pick(s.lineB, 1, Return, false).message, QString());
    till::takeBackReturn(s.shop.db(), Return);
    QCOMPARE(s.tables(), before);

    // XT2 is submitted and so final: taking it back by number must change nothing.
    QCOMPARE(s.pick(s.lineA, 1, QStringLiteral("XT2")).message, QString());
    QCOMPARE(till::submitReturn(s.shop.db(), s.submit(QStringLiteral("XT2"))).message, QString());
    const QStringList submitted = s.tables();
    till::takeBackReturn(s.shop.db(), QStringLiteral("XT2"));
    QCOMPARE(s.tables(), submitted);

    // Two returns left open, as by a stopped till. XT2 has already used one of the two A sold, so
    // XT4 takes the last one.
    QCOMPARE(s.pick(s.lineB, 1, QStringLiteral("XT3")).message, QString());
    QCOMPARE(s.pick(s.lineA, 1, QStringLiteral("XT4")).message, QString());
    // Counts XT3 and XT4. The submitted XT2 must be passed over, or its stock would be taken off
    // although its money has been paid back.
    QCOMPARE(till::takeBackAbandonedReturns(s.shop.db()), 2);
    QCOMPARE(s.tables(), submitted);
}

void tst_ReturnSave::aFailingPickLeavesNothing()
{
    Shop s;
    // The trigger makes the update of the total stock fail. Being temporary, it belongs to this
    // connection and leaves the shop's own schema alone.
    s.shop.db().execScript(QStringLiteral(
        "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON main.spxx BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    const QStringList before = s.tables();
    const shop::SaveResult result = s.pick(s.lineA, 1);
    // Failed stands for a database error; a pick that breaks a rule comes back as Refused.
    QCOMPARE(result.status, shop::SaveResult::Status::Failed);
    QCOMPARE(result.message, QStringLiteral("错误号:0x79876"));
    // The new line in posthsp must not outlive the failed stock update, or the return would hold a
    // piece the stock never got.
    QCOMPARE(s.tables(), before);
    QVERIFY(!s.shop.db().inTransaction());
}

// Each row makes the write to one table fail and gives the text expected for that step. Some
// neighbouring steps share a text: stock with ledger, movements with statistics.
void tst_ReturnSave::aFailingSubmitLeavesNothing_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("text");
    // The triggers are plain ASCII, but the messages hold Chinese text and need UTF-8.
    const auto row = [](const char *name, const char *trigger, const char *text) {
        QTest::newRow(name) << QString::fromLatin1(trigger) << QString::fromUtf8(text);
    };
    row("stock", "BEFORE UPDATE ON main.kc", "错误号:0x0977A");
    row("ledger", "BEFORE UPDATE ON main.kcjs", "错误号:0x0977A");
    row("header", "BEFORE INSERT ON main.posthd", "错误号:0x0977B");
    row("log", "BEFORE INSERT ON main.rz", "错误号:0x0977C");
    row("movements", "BEFORE INSERT ON main.tempspbd", "错误号:0x0977D");
    row("statistics", "BEFORE INSERT ON main.tempxsph", "错误号:0x0977D");
    row("day totals", "BEFORE UPDATE ON main.tempyyfx", "错误号: 0x0769");
    row("journal", "BEFORE INSERT ON main.xjyh", "错误号: 0x0776A");
    row("account", "BEFORE UPDATE ON main.yhzh", "错误号: 0x0776B");
}

void tst_ReturnSave::aFailingSubmitLeavesNothing()
{
    QFETCH(QString, trigger);
    QFETCH(QString, text);
    Shop s;
    // Both picks are made before the trigger exists, so that only the submit runs into it.
    QCOMPARE(s.pick(s.lineA, 1).message, QString());
    QCOMPARE(s.pick(s.lineB, 1, Return, false).message, QString());
    s.shop.db().execScript(
        QStringLiteral("CREATE TEMP TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'injected'); END").arg(trigger));
    // Taken after the picks: a failed submit must keep them, since the cashier can try again.
    const QStringList before = s.tables();
    const shop::SaveResult result = till::submitReturn(s.shop.db(), s.submit());
    QCOMPARE(result.status, shop::SaveResult::Status::Failed);
    QCOMPARE(result.message, text);
    QVERIFY(!s.shop.db().inTransaction());
    QCOMPARE(s.tables(), before);
    // Once the obstacle is gone the same return submits.
    s.shop.db().execScript(QStringLiteral("DROP TRIGGER temp.refuse"));
    // The same number goes through, so the failed try left no header behind; otherwise this would
    // be refused as already submitted.
    QCOMPARE(till::submitReturn(s.shop.db(), s.submit()).message, QString());
    QCOMPARE(s.shop.count("posthd"), 1);
    // One A at 9 and one B at 5 make 14, negative because it is a return.
    QCOMPARE(s.shop.value(QStringLiteral("SELECT yfje FROM posthd")).toDouble(), -14.0);
}

void tst_ReturnSave::refusals()
{
    Shop s;
    // Without a pick there is nothing to submit, even though the other data is complete.
    QCOMPARE(till::submitReturn(s.shop.db(), s.submit()).message, QStringLiteral("退货列表中没有商品。"));
    QCOMPARE(s.pick(s.lineA, 1).message, QString());
    // Only the warehouse differs from a good submit, so it alone is the reason for the refusal.
    till::ReturnSubmit unknown = s.submit();
    unknown.warehouse = QStringLiteral("旧仓库");
    const QStringList before = s.tables();
    QCOMPARE(till::submitReturn(s.shop.db(), unknown).message, QStringLiteral("仓库“旧仓库”不存在，请重新选择。"));
    QCOMPARE(s.tables(), before);
    // The refusal kept the pick, and with the right warehouse the same return goes through.
    QCOMPARE(till::submitReturn(s.shop.db(), s.submit()).message, QString());
    const QStringList submitted = s.tables();
    // A second submit of the same number must be stopped, or stock and cash would be booked twice.
    QCOMPARE(till::submitReturn(s.shop.db(), s.submit()).message, QStringLiteral("退货单 XT1 已经提交。"));
    QCOMPARE(s.tables(), submitted);
}

// Entries with the same index in returns, worth and refunds belong to one return. The bill is
// worth 2 × 10 + 5 × 0.5 = 22.5, and a refund is the smaller of the return's worth and what the
// bill still has to pay back.
void tst_ReturnSave::refundsOfARoundedBill_data()
{
    QTest::addColumn<double>("kept");         // what the bill of 22.5 kept
    QTest::addColumn<QStringList>("returns"); // each return's picks, "A:quantity" or "B:quantity" joined by ","
    QTest::addColumn<QVector<double>>("worth");
    QTest::addColumn<QVector<double>>("refunds");
    // Worth 22.5, but the bill kept 22, so 22 is paid.
    QTest::newRow("the whole bill at once")
        << 22.0 << QStringList{"A:2,B:1"} << QVector<double>{22.5} << QVector<double>{22};
    // The first return gets its full 10, which leaves 22 − 10 = 12 for goods worth 12.5.
    QTest::newRow("a line worth 10, then the rest")
        << 22.0 << QStringList{"A:1", "A:1,B:1"} << QVector<double>{10, 12.5} << QVector<double>{10, 12};
    // The other way round the last return bears the difference: 22 − 12.5 = 9.5 for goods worth
    // 10.
    QTest::newRow("the rest first, then a line worth 10")
        << 22.0 << QStringList{"A:1,B:1", "A:1"} << QVector<double>{12.5, 10} << QVector<double>{12.5, 9.5};
    QTest::newRow("not rounded off") << 22.5 << QStringList{"A:1", "A:1,B:1"} << QVector<double>{10, 12.5}
                                     << QVector<double>{10, 12.5};
    // The first return uses up all 10 the bill kept. The later ones still go through with a refund
    // of 0, not a negative one.
    QTest::newRow("nothing left to pay back")
        << 10.0 << QStringList{"A:1", "B:1", "A:1"} << QVector<double>{10, 2.5, 10} << QVector<double>{10, 0, 0};
}

// A bill of 22.5 (2 × A at 10, 1 × B at rate 0.5) that kept less: each return pays back its
// lines' worth until what the bill kept is paid back (cash journal, cash account, posthd.sfje);
// what the goods were worth (posthd.yfje, the month, the day, the statistics) goes back whole.
void tst_ReturnSave::refundsOfARoundedBill()
{
    QFETCH(double, kept);
    QFETCH(QStringList, returns);
    QFETCH(QVector<double>, worth);
    QFETCH(QVector<double>, refunds);
    Shop s;
    // A second paid bill beside the XS1 of the fixture, which is why the figures below are
    // compared as changes.
    const QString bill = QStringLiteral("XS9");
    QVERIFY(till::writeLine(s.shop.db(), {bill, QStringLiteral("A"), 10, QStringLiteral("2"), 1, Cashier}).ok());
    QVERIFY(till::writeLine(s.shop.db(), {bill, QStringLiteral("B"), 5, QStringLiteral("1"), 0.5, Cashier}).ok());
    QCOMPARE(till::saveCheckout(s.shop.db(), {bill, Cashier, Employee, Main, QString(), kept, 0, QString()}).message,
             QString());
    // What the bill kept must be stored as given, since the refunds are expected to stop at it.
    QCOMPARE(s.shop.value(QStringLiteral("SELECT sfje FROM lsxsd WHERE id = :id"), {{"id", bill}}).toDouble(), kept);
    // XS1 has lines of A and B too, so the bill number is needed here to get the ids of XS9.
    const QHash<QString, qint64> lines{
        {QStringLiteral("A"),
         s.shop.value(QStringLiteral("SELECT id FROM posxssp WHERE xsid = 'XS9' AND spid = 'A'")).toLongLong()},
        {QStringLiteral("B"),
         s.shop.value(QStringLiteral("SELECT id FROM posxssp WHERE xsid = 'XS9' AND spid = 'B'")).toLongLong()}};
    const auto figures = [&](const char *table) {
        return s.row(QStringLiteral("SELECT xsje, xslr FROM %1").arg(QLatin1String(table)));
    };
    // Reads the balance anew at each call, so it can be called before and after a submit.
    const auto cash = [&] { return s.shop.value(QStringLiteral("SELECT zje FROM yhzh WHERE id = 1")).toDouble(); };

    // Each return is submitted before the next is begun, so that its refund counts against what
    // the bill can still pay back.
    for (int i = 0; i < returns.size(); ++i) {
        const QString number = QStringLiteral("XT9-%1").arg(i);
        const QStringList picks = returns[i].split(QLatin1Char(','));
        for (int p = 0; p < picks.size(); ++p) {
            // A pick such as "A:2" is cut at the colon into the goods, which give the line's id,
            // and the quantity. Only the first pick of a return passes true.
            const shop::SaveResult picked =
                till::pickReturnLine(s.shop.db(),
                                     {number, bill, lines.value(picks[p].section(QLatin1Char(':'), 0, 0)),
                                      picks[p].section(QLatin1Char(':'), 1).toDouble(), Cashier},
                                     p == 0);
            QCOMPARE(picked.message, QString());
            QCOMPARE(picked.number, number);
        }
        // The limited refund is known before the submit; the records checked below must show the
        // same figure.
        const till::ReturnTotals totals = till::returnTotals(s.shop.db(), number, bill);
        QCOMPARE(totals.amount, worth[i]);
        QCOMPARE(totals.refund, refunds[i]);

        const double cashBefore = cash();
        const QVariantList dayBefore = figures("tempyyfx");
        const QVariantList ledgerBefore = figures("kcjs");
        till::ReturnSubmit submit = s.submit(number);
        // submit() fills in XS1, but these picks belong to XS9.
        submit.billNumber = bill;
        QCOMPARE(till::submitReturn(s.shop.db(), submit).message, QString());

        // The header keeps both figures: yfje the worth of the goods, sfje the money paid. For the
        // whole bill at once that is −22.5 and −22.
        QCOMPARE(s.shop.rows(QStringLiteral("SELECT yfje, sfje, bz FROM posthd WHERE id = :id"), {{"id", number}}),
                 (QVector<QVariantList>{{-worth[i], -refunds[i], bill}}));
        QCOMPARE(cash(), cashBefore - refunds[i]);
        const QVector<QVariantList> journal =
            s.shop.rows(QStringLiteral("SELECT je FROM xjyh WHERE did = :did"), {{"did", number}});
        // Where nothing is paid back, no journal row may be written, not even one of 0.
        QCOMPARE(journal, refunds[i] == 0 ? QVector<QVariantList>{} : QVector<QVariantList>{{-refunds[i]}});
        // The goods' worth and its profit (each line's worth less its cost) go back whole.
        const double profit = s.shop
                                  .value(QStringLiteral("SELECT total(zhje - 6 * sl * (spid = 'A') - 3 * sl * "
                                                        "(spid = 'B')) FROM posthsp WHERE xsid = :x"),
                                         {{"x", number}})
                                  .toDouble();
        // The whole worth goes off, not the refund. For the full bill the profit is 22.5 − 2 × 6 −
        // 3 = 7.5, although only 22 was paid.
        QCOMPARE(figures("tempyyfx"),
                 (QVariantList{dayBefore[0].toDouble() - worth[i], dayBefore[1].toDouble() - profit}));
        QCOMPARE(figures("kcjs"),
                 (QVariantList{ledgerBefore[0].toDouble() - worth[i], ledgerBefore[1].toDouble() - profit}));
        // Summed over the return's rows, since a return of A and B may write more than one.
        QCOMPARE(s.shop.value(QStringLiteral("SELECT total(zje) FROM tempxsph WHERE djh = :djh"), {{"djh", number}})
                     .toDouble(),
                 -worth[i]);
    }
    // The sale is left as it was saved.
    QCOMPARE(s.shop.rows(QStringLiteral("SELECT yfje, sfje, yhje FROM lsxsd WHERE id = :id"), {{"id", bill}}),
             (QVector<QVariantList>{{22.5, kept, 22.5 - kept}}));
}

// A sale deleted between the picks and the submit (by the back office) leaves nothing to pay
// back from: the submit is refused and writes nothing; cancelling takes the picks back.
void tst_ReturnSave::aSaleGoneIsNotPaidBack()
{
    Shop s;
    QCOMPARE(s.pick(s.lineA, 1).message, QString());
    // Only the sale's header is deleted; its lines in posxssp and the pick remain, so the submit
    // has to look for the header itself.
    s.shop.exec(QStringLiteral("DELETE FROM lsxsd WHERE id = :id"), {{"id", Bill}});
    // Taken after the deletion, so the comparison shows the effect of the submit alone; the pick
    // is still there in both dumps.
    const QStringList before = s.tables();
    QCOMPARE(till::submitReturn(s.shop.db(), s.submit()).message, QStringLiteral("该笔单号没有查到对应的销售商品。"));
    QCOMPARE(s.tables(), before);
    QVERIFY(!s.shop.db().inTransaction());
}

QTEST_MAIN(tst_ReturnSave)
#include "tst_return_save.moc"
