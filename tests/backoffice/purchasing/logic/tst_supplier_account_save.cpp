// Payments to suppliers and the deletion of receipts, returns and payments, by their effect on
// the tables: stock per warehouse and in total, ledger, statistics, day totals, cash journal and
// accounts, the supplier's balance, the receipt's paid amount; and what a refusal or a failure at
// any step leaves behind: nothing.
#include "tests/backoffice/purchasing/return_fixture.h"

#include "backoffice/purchasing/logic/supplier_account_save.h"
#include "platform/sys/clock.h"

#include <QtTest>

using testing::ReceiptFixture;
using testing::row;

namespace
{

// A shop with the receipt CJ20260315102030: 3 × G1 at 5 into W, saved on 2026-03-15 with
// `paid` and the shortfall choice; cash 100 before it. Returns are entered as the return
// window enters them.
struct AccountFixture : testing::ReturnFixture {
    // Every test starts from this saved receipt, so the cash stands at 100 less `paid`: 85 with
    // the default 15, 90 with 10. The defaults give a receipt paid in full; a smaller `paid` goes
    // with Debt or Discount.
    explicit AccountFixture(const QString &paid = QStringLiteral("15"),
                            stock::Shortfall shortfall = stock::Shortfall::None)
    {
        // Set before the save, because the save draws `paid` from this account.
        shop.exec(QStringLiteral("UPDATE yhzh SET zje = 100 WHERE id = 1"));
        addLine(QStringLiteral("G1"), 3, 5);
        const shop::SaveResult saved = purchasing::saveReceipt(shop.db(), entry(paid, shortfall));
        // A QVERIFY here would only return from the constructor, and the test would go on without
        // a receipt; qFatal ends the run instead.
        if (!saved.ok())
            qFatal("receipt not saved: %s", qPrintable(saved.message));
    }

    double lwje()
    {
        return shop.value(QStringLiteral("SELECT lwje FROM ghsxx WHERE id = :id"), {{"id", supplier}}).toDouble();
    }
    double sfje()
    {
        return shop.value(QStringLiteral("SELECT sfje FROM jhd WHERE id = :id"), {{"id", number}}).toDouble();
    }
    double stockIn(qint64 ck, const QString &spid = QStringLiteral("G1"))
    {
        return shop.value(QStringLiteral("SELECT sl FROM kc WHERE spid = :s AND ck = :ck"), {{"s", spid}, {"ck", ck}})
            .toDouble();
    }

    // An entry that savePayment accepts as it stands. With `receipt` empty it is a prepayment,
    // otherwise it pays off that receipt. The amount is text, as typed, so a test can also pass ""
    // or ".". The number is fixed, which lets tests find the journal row by its did.
    purchasing::PaymentEntry payment(const QString &amount, const QString &receipt = {})
    {
        purchasing::PaymentEntry p;
        p.number = QStringLiteral("GF2603151020300");
        p.supplier = supplier;
        p.supplierName = QStringLiteral("供货甲");
        p.receipt = receipt;
        p.amount = amount;
        p.date = QDate(2026, 3, 15);
        p.method = QStringLiteral("现金");
        p.account = QStringLiteral("现金");
        p.handler = QStringLiteral("王五");
        p.remark = QStringLiteral("月结");
        p.operatorName = QStringLiteral("系统管理员");
        return p;
    }

    // A purchase return as its save books it: 2 × G1 at 5 out of W, 10 refunded into the cash.
    QString addReturn()
    {
        const QString ct = QStringLiteral("CT2603151020300");
        // The amounts are negative because the money comes in: 2 × 5 = 10 refunded.
        shop.exec(QStringLiteral("INSERT INTO thd (id, ghs, ck, thrq, yfje, sfje, jbr, bz, czy) VALUES "
                                 "(:id, :g, :ck, '2026-03-15', -10, -10, :h, '', '系统管理员')"),
                  {{"id", ct}, {"g", supplier}, {"ck", w}, {"h", handler}});
        shop.exec(QStringLiteral("INSERT INTO thsp (thid, spid, dj, sl, zje, czy) VALUES (:id, 'G1', 5, 2, 10, 'x')"),
                  {{"id", ct}});
        // Stock per warehouse and the total in spxx go down together; lowering only one would
        // leave the goods out of balance before the deletion under test runs.
        shop.exec(QStringLiteral("UPDATE kc SET sl = sl - 2 WHERE spid = 'G1' AND ck = :ck"), {{"ck", w}});
        shop.exec(QStringLiteral("UPDATE spxx SET kc = kc - 2 WHERE id = 'G1'"));
        shop.exec(QStringLiteral("INSERT INTO tempspbd (rq, spid, spmc, cg, ct, czy) VALUES "
                                 "('2026-03-15', 'G1', '矿泉水', -2, 2, 'x')"));
        shop.exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, sl, zje) VALUES "
                                 "('ct', :id, '2026-03-15', 'G1', 2, 10)"),
                  {{"id", ct}});
        // This update and the next change rows that the receipt's save made for 2026-03-15 and
        // 2026-03. Without those rows they would change nothing, without an error. Here 3 and 15
        // become 1 and 5.
        shop.exec(QStringLiteral("UPDATE tempyyfx SET cgsl = cgsl - 2, cgje = cgje - 10 WHERE rq = '2026-03-15'"));
        shop.exec(QStringLiteral("UPDATE kcjs SET sl = sl - 2, zje = zje - 10, cgsl = cgsl - 2, cgje = cgje - 10 "
                                 "WHERE rq = '2026-03' AND ck = :ck"),
                  {{"ck", w}});
        // The journal row and the account change below belong together: deleting the return has to
        // remove the one and take the same 10 out of the other.
        shop.exec(QStringLiteral("INSERT INTO xjyh (rq, did, dlx, je, kmmc) VALUES ('2026-03-15', :id, '采购退货', 10, "
                                 "'现金')"),
                  {{"id", ct}});
        shop.exec(QStringLiteral("UPDATE yhzh SET zje = zje + 10 WHERE id = 1"));
        return ct;
    }

    // Makes the next statement that matches `event`, such as "UPDATE ON kc", fail once it touches
    // a row; a statement that hits no row does not fire it. ABORT undoes only that statement and
    // leaves the transaction open, so the code under test has to roll back the earlier steps
    // itself. The trigger has one fixed name, so only one can exist at a time.
    void injectFailure(const QString &event)
    {
        shop.db().execScript(
            QStringLiteral("CREATE TEMP TRIGGER injected AFTER %1 BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                .arg(event));
    }
};

// Another day and another month than the receipt's, so that a deletion has to open new day rows
// and a new ledger row instead of changing those of March.
const QDate LaterDay(2026, 4, 2);

void moveClockTo(const QDate &day)
{
    sys::Clock::set(QDateTime(day, QTime(9, 0, 0)));
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data only supplies rows to the test
// of the same name. Each test builds its own fixture, so none depends on the tables another one
// left behind.
class tst_SupplierAccountSave : public QObject
{
    Q_OBJECT
  private slots:
    // Runs before every test and every data row, so a test that moved the clock to April does not
    // pass that date on to the next one.
    void init() { sys::Clock::set(QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30, 45))); }

    void receiptDeletionBooksTodayAndEveryFigure();
    void receiptDeletionGivesBackWhatWasPaid_data();
    void receiptDeletionGivesBackWhatWasPaid();
    void receiptDeletionSumsLinesOfOneGoods();
    void receiptReturnedWholeIsNotDeleted();
    void returnDeletionPutsTheGoodsBack();
    void returnDeletionPutsTheLedgerBack();
    void debtPaymentAndItsDeletion();
    void prepaymentFromABankAccountAndItsDeletion();
    void paymentRefusals_data();
    void paymentRefusals();
    void paymentFailureAtEveryStep_data();
    void paymentFailureAtEveryStep();
    void deletionFailureAtEveryStep_data();
    void deletionFailureAtEveryStep();
};

// CJx (3 × G1 at 5 into W, paid 15), deleted on a later day in another month.
void tst_SupplierAccountSave::receiptDeletionBooksTodayAndEveryFigure()
{
    AccountFixture f;
    f.shop.setStock(QStringLiteral("G1"), f.main, 4, 4); // another warehouse holding G1
    QCOMPARE(f.cash(), 85.0);
    // 3 from the receipt in W and 4 in the other warehouse. The deletion may take only the 3,
    // which leaves 0 in W, 4 in main and 4 in total.
    QCOMPARE(f.total(QStringLiteral("G1")), 7.0);
    moveClockTo(LaterDay);

    const shop::SaveResult deleted = purchasing::deleteReceipt(f.shop.db(), f.number, QStringLiteral("张三"));
    QVERIFY2(deleted.ok(), qPrintable(deleted.message));

    QCOMPARE(f.cash(), 100.0);
    QCOMPARE(f.stockIn(f.w), 0.0);
    QCOMPARE(f.stockIn(f.main), 4.0);
    QCOMPARE(f.total(QStringLiteral("G1")), 4.0);
    // The movement is dated on the day of the deletion and carries the name of whoever deleted,
    // not that of the receipt's operator. It is a negative purchase (cg), so ct stays 0.
    QCOMPARE(row(f, QStringLiteral("SELECT rq, spid, spmc, cg, ct, czy FROM tempspbd WHERE rq = '2026-04-02'")),
             QStringLiteral("2026-04-02|G1|矿泉水|-3|0|张三"));
    // The new day takes the whole reversal, while the day of the save, checked next, keeps its 3
    // and 15. Only the sum over both days comes to nothing.
    QCOMPARE(row(f, QStringLiteral("SELECT cgsl, cgje FROM tempyyfx WHERE rq = '2026-04-02'")),
             QStringLiteral("-3|-15"));
    QCOMPARE(row(f, QStringLiteral("SELECT cgsl, cgje FROM tempyyfx WHERE rq = '2026-03-15'")), QStringLiteral("3|15"));
    // The month of the deletion: W's row with the stock now and the purchase taken back.
    QCOMPARE(
        row(f, QStringLiteral("SELECT sl, zje, cgsl, cgje FROM kcjs WHERE rq = '2026-04' AND ck = :ck"), {{"ck", f.w}}),
        QStringLiteral("0|0|-3|-15"));
    // The shop holds no other receipt, so these tables have to be completely empty, not just free
    // of this number.
    for (const char *table : {"jhd", "jhsp", "xjyh", "tempxsph"})
        QCOMPARE(f.shop.count(QLatin1String(table)), 0);
    QCOMPARE(row(f, QStringLiteral("SELECT sj, czy, nr FROM rz ORDER BY rowid DESC LIMIT 1")),
             QStringLiteral("2026-04-02 09:00:00|张三|删除单据%1从采购往来业务中操作.").arg(f.number));
    // What the receipt counted stays.
    QCOMPARE(f.shop.value(QStringLiteral("SELECT pl FROM ghsxx WHERE id = :id"), {{"id", f.supplier}}).toInt(), 1);

    // Gone is gone: a second deletion is refused and changes nothing.
    const QStringList before = f.everything();
    const shop::SaveResult again = purchasing::deleteReceipt(f.shop.db(), f.number, QStringLiteral("张三"));
    QCOMPARE(int(again.status), int(shop::SaveResult::Status::Refused));
    QCOMPARE(f.everything(), before);
}

// The cash account gets back what the receipt's own journal row took, not its total.
void tst_SupplierAccountSave::receiptDeletionGivesBackWhatWasPaid_data()
{
    QTest::addColumn<QString>("paid");
    // The shortfall choice travels as an int and is cast back to the enum when the fixture is
    // built.
    QTest::addColumn<int>("shortfall");
    QTest::addColumn<double>("cashAfterSave");
    // In each row the cash after the save is 100 less what was paid, whatever became of the rest.
    QTest::newRow("paid in full") << "15" << int(stock::Shortfall::None) << 85.0;
    QTest::newRow("debt") << "10" << int(stock::Shortfall::Debt) << 90.0;
    QTest::newRow("discount") << "12" << int(stock::Shortfall::Discount) << 88.0;
    QTest::newRow("nothing paid") << "0" << int(stock::Shortfall::Debt) << 100.0;
}

void tst_SupplierAccountSave::receiptDeletionGivesBackWhatWasPaid()
{
    QFETCH(QString, paid);
    QFETCH(int, shortfall);
    QFETCH(double, cashAfterSave);
    AccountFixture f(paid, stock::Shortfall(shortfall));
    QCOMPARE(f.cash(), cashAfterSave);
    QVERIFY(purchasing::deleteReceipt(f.shop.db(), f.number, QStringLiteral("张三")).ok());
    // Giving back the total of 15 instead would pass only for the receipt paid in full: the debt
    // row would end at 90 + 15 = 105, the discount at 103 and the unpaid one at 115.
    QCOMPARE(f.cash(), 100.0);
}

// Two lines of the same goods share one stock row, so the deletion has to take off 3 + 2 = 5;
// taking only one of the lines would leave stock behind.
void tst_SupplierAccountSave::receiptDeletionSumsLinesOfOneGoods()
{
    // The plain receipt fixture is used because AccountFixture has already saved a receipt with a
    // single line.
    ReceiptFixture f;
    f.addLine(QStringLiteral("G1"), 3, 5);
    f.addLine(QStringLiteral("G1"), 2, 5);
    f.addLine(QStringLiteral("G2"), 1, 4);
    // 3 × 5 + 2 × 5 + 1 × 4 = 29, so the receipt is paid in full.
    QVERIFY(purchasing::saveReceipt(f.shop.db(), f.entry(QStringLiteral("29"))).ok());
    QCOMPARE(f.shop.value(QStringLiteral("SELECT sl FROM kc WHERE spid = 'G1' AND ck = :ck"), {{"ck", f.w}}).toDouble(),
             5.0);

    QVERIFY(purchasing::deleteReceipt(f.shop.db(), f.number, QStringLiteral("张三")).ok());
    // SQLite's total() gives 0.0 even when no row matches, where sum() would give NULL, so this
    // holds whether the stock rows stay at 0 or are gone.
    QCOMPARE(f.shop.value(QStringLiteral("SELECT total(sl) FROM kc WHERE ck = :ck"), {{"ck", f.w}}).toDouble(), 0.0);
    QCOMPARE(f.total(QStringLiteral("G1")), 0.0);
    QCOMPARE(f.total(QStringLiteral("G2")), 0.0);
    QCOMPARE(f.unbalancedGoods(), 0);
    // One movement per line, as the save booked them.
    QCOMPARE(f.shop.count(QStringLiteral("tempspbd"), QStringLiteral("cg < 0")), 3);
    // The clock has not moved, so save and deletion meet in the same day row: 6 pieces and 29 in,
    // the same out again.
    QCOMPARE(row(f, QStringLiteral("SELECT cgsl, cgje FROM tempyyfx WHERE rq = '2026-03-15'")), QStringLiteral("0|0"));
}

// A receipt that a saved whole return names (thd.bid): its goods and money went back with that
// return, so deleting the receipt is refused and writes nothing. Once the return is deleted,
// the receipt can go, and stock and cash end where they started.
void tst_SupplierAccountSave::receiptReturnedWholeIsNotDeleted()
{
    AccountFixture f;
    const shop::SaveResult returned =
        purchasing::saveWholeReturn(f.shop.db(), f.returnEntry(QStringLiteral("15"), QStringLiteral("15")), f.number);
    QVERIFY2(returned.ok(), qPrintable(returned.message));
    // The refund has already brought the cash from 85 back to 100 and the stock from 3 to 0.
    // Deleting the receipt now would book both a second time, ending at 115 and -3.
    QCOMPARE(f.cash(), 100.0);
    QCOMPARE(f.stockIn(f.w), 0.0);

    const QStringList before = f.everything();
    const shop::SaveResult refused = purchasing::deleteReceipt(f.shop.db(), f.number, QStringLiteral("张三"));
    QCOMPARE(int(refused.status), int(shop::SaveResult::Status::Refused));
    QCOMPARE(refused.message, QStringLiteral("该进货单已整单退货，请先删除其退货单。"));
    QCOMPARE(f.everything(), before);

    // The order matters: deleting the return puts the 3 pieces back and takes the 15 out again,
    // and only then is there something for the receipt's deletion to reverse.
    QVERIFY(purchasing::deleteReturn(f.shop.db(), returned.number, QStringLiteral("张三")).ok());
    QVERIFY(purchasing::deleteReceipt(f.shop.db(), f.number, QStringLiteral("张三")).ok());
    QCOMPARE(f.cash(), 100.0);
    QCOMPARE(f.stockIn(f.w), 0.0);
    QCOMPARE(f.total(QStringLiteral("G1")), 0.0);
    // Four bookings fell on this one day, 3 - 3 + 3 - 3, and the ledger row of March below nets
    // out in the same way.
    QCOMPARE(row(f, QStringLiteral("SELECT cgsl, cgje FROM tempyyfx WHERE rq = '2026-03-15'")), QStringLiteral("0|0"));
    QCOMPARE(
        row(f, QStringLiteral("SELECT sl, zje, cgsl, cgje FROM kcjs WHERE rq = '2026-03' AND ck = :ck"), {{"ck", f.w}}),
        QStringLiteral("0|0|0|0"));
}

// Covers the deletion of a return on a later day, when the goods have no stock row left in the
// warehouse. An update alone would find nothing to change and the 2 pieces would be lost.
void tst_SupplierAccountSave::returnDeletionPutsTheGoodsBack()
{
    AccountFixture f;
    const QString ct = f.addReturn();
    // 85 after the receipt plus the refund of 10; the stock is 3 - 2 = 1.
    QCOMPARE(f.cash(), 95.0);
    QCOMPARE(f.stockIn(f.w), 1.0);
    // The goods' stock row in W is gone meanwhile: the deletion creates it again.
    f.shop.exec(QStringLiteral("DELETE FROM kc WHERE spid = 'G1' AND ck = :ck"), {{"ck", f.w}});
    // The total follows the removed row, so that both start from 0 and both have to end at 2.
    f.shop.exec(QStringLiteral("UPDATE spxx SET kc = 0 WHERE id = 'G1'"));
    moveClockTo(LaterDay);

    const shop::SaveResult deleted = purchasing::deleteReturn(f.shop.db(), ct, QStringLiteral("张三"));
    QVERIFY2(deleted.ok(), qPrintable(deleted.message));
    // The refund of 10 leaves the cash again: 95 - 10.
    QCOMPARE(f.cash(), 85.0);
    QCOMPARE(f.stockIn(f.w), 2.0);
    QCOMPARE(f.total(QStringLiteral("G1")), 2.0);
    QCOMPARE(row(f, QStringLiteral("SELECT cg, ct FROM tempspbd WHERE rq = '2026-04-02'")), QStringLiteral("2|0"));
    // Purchases less returns over both days net to the receipt alone.
    QCOMPARE(f.shop.value(QStringLiteral("SELECT total(cg) FROM tempspbd")).toDouble(), 3.0);
    QCOMPARE(row(f, QStringLiteral("SELECT cgsl, cgje FROM tempyyfx WHERE rq = '2026-04-02'")), QStringLiteral("2|10"));
    // The new month's row takes its sl from the stock as it now is, 2, and its purchase figures
    // from what the deletion puts back, 2 and 10.
    QCOMPARE(row(f, QStringLiteral("SELECT sl, cgsl, cgje FROM kcjs WHERE rq = '2026-04' AND ck = :ck"), {{"ck", f.w}}),
             QStringLiteral("2|2|10"));
    for (const char *table : {"thd", "thsp"})
        QCOMPARE(f.shop.count(QLatin1String(table)), 0);
    // The receipt's own journal row is still there, so the check asks for the return's number and
    // not for an empty table.
    QCOMPARE(f.shop.count(QStringLiteral("xjyh"), QStringLiteral("did = :d"), {{"d", ct}}), 0);
    QCOMPARE(f.shop.count(QStringLiteral("tempxsph"), QStringLiteral("djh = :d"), {{"d", ct}}), 0);
    QCOMPARE(f.shop.count(QStringLiteral("rz"), QStringLiteral("nr = :n"),
                          {{"n", QStringLiteral("删除单据%1从采购往来业务中操作.").arg(ct)}}),
             1);
}

// Deleted in the month of its save, the return gives the ledger row back what it took.
void tst_SupplierAccountSave::returnDeletionPutsTheLedgerBack()
{
    AccountFixture f;
    const QString ledger = QStringLiteral("SELECT sl, zje, cgsl, cgje FROM kcjs WHERE rq = '2026-03' AND ck = :ck");
    const QString before = row(f, ledger, {{"ck", f.w}});
    const QString ct = f.addReturn();
    // What addReturn leaves of the receipt's 3 and 15. The deletion has to add 2 and 10 to this
    // same row, since the clock still stands in March.
    QCOMPARE(row(f, ledger, {{"ck", f.w}}), QStringLiteral("1|5|1|5"));
    QVERIFY(purchasing::deleteReturn(f.shop.db(), ct, QStringLiteral("张三")).ok());
    QCOMPARE(row(f, ledger, {{"ck", f.w}}), before);
}

// A receipt of 15 paid 10 with 欠款处理; 我方还款 of 5, then the payment deleted.
void tst_SupplierAccountSave::debtPaymentAndItsDeletion()
{
    AccountFixture f(QStringLiteral("10"), stock::Shortfall::Debt);
    // A remark of its own shows that the payment appends its note and that the deletion cuts off
    // only that note.
    f.shop.exec(QStringLiteral("UPDATE jhd SET bz = '首批'"));
    // The balance is compared by its change, so the test does not depend on what saving a receipt
    // with a debt of 5 left in it.
    const double lwjeBefore = f.lwje();
    QCOMPARE(f.cash(), 90.0);

    const shop::SaveResult paid = purchasing::savePayment(f.shop.db(), f.payment(QStringLiteral("5"), f.number));
    QVERIFY2(paid.ok(), qPrintable(paid.message));
    QCOMPARE(f.sfje(), 15.0);
    QCOMPARE(f.shop.value(QStringLiteral("SELECT bz FROM jhd")).toString(),
             QStringLiteral("首批 2026-03-15我方支付欠款5元"));
    // For a payment against a receipt fkje is 0 and the amount appears only in the remark text; a
    // prepayment puts it into fkje. Here jbr holds the fixture's handler value, while the journal
    // row below holds the name.
    QCOMPARE(row(f, QStringLiteral("SELECT id, ghs, fkrq, fkje, fkfs, jbr, bz, czy FROM ghsfk")),
             QStringLiteral("GF2603151020300|%1|2026-03-15|0|现金|%2|为采购单%3付款5元|系统管理员")
                 .arg(f.supplier)
                 .arg(f.handler)
                 .arg(f.number));
    // The typed remark goes into the journal, since the payment row's own remark is taken up by
    // the text about the receipt.
    QCOMPARE(row(f, QStringLiteral("SELECT rq, dlx, je, jbr, gkmc, kmmc, bz FROM xjyh WHERE did = 'GF2603151020300'")),
             QStringLiteral("2026-03-15|付款单付款|-5|王五|供货甲|现金|月结"));
    QCOMPARE(f.cash(), 85.0);
    QCOMPARE(f.lwje(), lwjeBefore + 5);
    QCOMPARE(row(f, QStringLiteral("SELECT czy, nr FROM rz ORDER BY rowid DESC LIMIT 1")),
             QStringLiteral("系统管理员|为采购单%1付款5").arg(f.number));

    // Taken after the payment, so the number of rz rows in it already includes the payment's own
    // log row.
    const QStringList before = f.everything();
    const shop::SaveResult deleted = purchasing::deletePayment(f.shop.db(), paid.number);
    QVERIFY2(deleted.ok(), qPrintable(deleted.message));
    // 15 - 5 = 10, although fkje of the payment row was 0: the amount to take back cannot come
    // from that column.
    QCOMPARE(f.sfje(), 10.0);
    QCOMPARE(f.shop.value(QStringLiteral("SELECT bz FROM jhd")).toString(), QStringLiteral("首批"));
    QCOMPARE(f.cash(), 90.0);
    QCOMPARE(f.lwje(), lwjeBefore);
    QCOMPARE(f.shop.count(QStringLiteral("ghsfk")), 0);
    QCOMPARE(f.shop.count(QStringLiteral("xjyh"), QStringLiteral("did = 'GF2603151020300'")), 0);
    // A payment deletion writes no log row.
    QCOMPARE(f.shop.count(QStringLiteral("rz")), before.filter(QRegularExpression(QStringLiteral("^rz:"))).size());
}

// A payment that names no receipt changes only the supplier's balance and the chosen account. The
// receipt's paid amount stays at 15 and the cash at 85 throughout.
void tst_SupplierAccountSave::prepaymentFromABankAccountAndItsDeletion()
{
    AccountFixture f;
    f.shop.exec(QStringLiteral("INSERT INTO yhzh (kmlb, kmmc, zje) VALUES ('银行', '工行', 500)"));
    purchasing::PaymentEntry p = f.payment(QStringLiteral("120.5"));
    // The account is chosen by its name, which has to match the kmmc inserted above.
    p.account = QStringLiteral("工行");
    const shop::SaveResult paid = purchasing::savePayment(f.shop.db(), p);
    QVERIFY2(paid.ok(), qPrintable(paid.message));
    QCOMPARE(row(f, QStringLiteral("SELECT fkje, bz FROM ghsfk")), QStringLiteral("120.5|月结"));
    // 500 - 120.5.
    QCOMPARE(f.shop.value(QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = '工行'")).toDouble(), 379.5);
    QCOMPARE(f.cash(), 85.0);
    QCOMPARE(f.lwje(), 120.5);
    QCOMPARE(f.sfje(), 15.0);
    QCOMPARE(f.shop.value(QStringLiteral("SELECT nr FROM rz ORDER BY rowid DESC LIMIT 1")).toString(),
             QStringLiteral("供货商付款单GF2603151020300付款金额:120.5"));

    QVERIFY(purchasing::deletePayment(f.shop.db(), paid.number).ok());
    QCOMPARE(f.shop.value(QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = '工行'")).toDouble(), 500.0);
    // QCOMPARE's tolerance is relative, so against 0.0 only an exact zero passes; 120.5 has an
    // exact binary form, so adding and subtracting it leaves no remainder.
    QCOMPARE(f.lwje(), 0.0);
    QCOMPARE(f.sfje(), 15.0);
}

void tst_SupplierAccountSave::paymentRefusals_data()
{
    // Each row spoils one field of an otherwise valid payment and names the exact message expected
    // for it.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("no method") << "method"
                               << ""
                               << "请选择付款方式.";
    QTest::newRow("new method entry") << "method"
                                      << "新增付款方式..."
                                      << "请选择正确的付款方式.";
    QTest::newRow("no account") << "account"
                                << ""
                                << "请选择付款帐户";
    // A single space counts as no handler, so the message asks for a choice instead of saying that
    // the name does not exist.
    QTest::newRow("no handler") << "handler"
                                << " "
                                << "请选择经办人.";
    QTest::newRow("no amount") << "amount"
                               << ""
                               << "请输入付款金额.";
    QTest::newRow("a lone point") << "amount"
                                  << "."
                                  << "“付款金额”必须是数字，请重新输入。";
    // All digits, yet refused as not being a number: a scanned barcode must not end up as an
    // amount.
    QTest::newRow("a barcode") << "amount"
                               << "6901234567890"
                               << "“付款金额”必须是数字，请重新输入。";
    QTest::newRow("unknown account") << "account"
                                     << "农行"
                                     << "付款帐户“农行”不存在，请重新选择。";
    QTest::newRow("unknown handler") << "handler"
                                     << "李四"
                                     << "经办人“李四”不存在，请重新选择。";
    QTest::newRow("unknown receipt") << "receipt"
                                     << "CJ1"
                                     << "采购单CJ1已不存在。";
    QTest::newRow("unknown supplier") << "supplier"
                                      << "999"
                                      << "请选择正确的供货商名称。";
}

// Refusals have to come before the first write; the comparison of the tables at the end covers
// that for each field.
void tst_SupplierAccountSave::paymentRefusals()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    // With 10 of 15 paid, a payment of 5 fits the debt, so the spoiled field is the only reason
    // for a refusal.
    AccountFixture f(QStringLiteral("10"), stock::Shortfall::Debt);
    purchasing::PaymentEntry p = f.payment(QStringLiteral("5"), f.number);
    // Any field name not listed here ends in the last branch and changes the supplier, so a new
    // field in the data needs its own branch. Otherwise its text would be read as a supplier id, 0
    // if it is no number.
    if (field == QLatin1String("method"))
        p.method = value;
    else if (field == QLatin1String("account"))
        p.account = value;
    else if (field == QLatin1String("handler"))
        p.handler = value;
    else if (field == QLatin1String("amount"))
        p.amount = value;
    else if (field == QLatin1String("receipt"))
        p.receipt = value;
    else
        p.supplier = value.toLongLong();
    const QStringList before = f.everything();
    const shop::SaveResult saved = purchasing::savePayment(f.shop.db(), p);
    QCOMPARE(int(saved.status), int(shop::SaveResult::Status::Refused));
    QCOMPARE(saved.message, message);
    QCOMPARE(f.everything(), before);
}

// Lists each table a payment writes to, with the error code its failure has to report. A new write
// in savePayment needs a row here, or its rollback goes untested.
void tst_SupplierAccountSave::paymentFailureAtEveryStep_data()
{
    QTest::addColumn<bool>("debt");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("code");
    for (bool debt : {false, true}) {
        const char *kind = debt ? "debt: " : "prepayment: ";
        QTest::addRow("%ssupplier balance", kind) << debt << "UPDATE ON ghsxx"
                                                  << "0x63069A";
        // Only a payment that names a receipt updates jhd. For a prepayment the trigger would
        // never fire, and the save would succeed where a failure is expected.
        if (debt)
            QTest::addRow("%sreceipt", kind) << debt << "UPDATE ON jhd"
                                             << "0x630101";
        QTest::addRow("%slog", kind) << debt << "INSERT ON rz"
                                     << "0x63069B";
        QTest::addRow("%sjournal", kind) << debt << "INSERT ON xjyh"
                                         << "0x63069C";
        QTest::addRow("%saccount", kind) << debt << "UPDATE ON yhzh"
                                         << "0x63069D";
        QTest::addRow("%spayment row", kind) << debt << "INSERT ON ghsfk"
                                             << "0x63069E";
    }
}

void tst_SupplierAccountSave::paymentFailureAtEveryStep()
{
    QFETCH(bool, debt);
    QFETCH(QString, event);
    QFETCH(QString, code);
    // The fixture has to be complete before the trigger exists, because saving the receipt writes
    // to some of the same tables and would fail itself.
    AccountFixture f(QStringLiteral("10"), stock::Shortfall::Debt);
    const QStringList before = f.everything();
    f.injectFailure(event);
    const purchasing::PaymentEntry p = f.payment(QStringLiteral("5"), debt ? f.number : QString());
    const shop::SaveResult saved = purchasing::savePayment(f.shop.db(), p);
    QCOMPARE(int(saved.status), int(shop::SaveResult::Status::Failed));
    QCOMPARE(saved.message, purchasing::paymentFailureText(code));
    // The comparison above uses the program's own text function and would follow any change in it;
    // this one pins the wording and the code independently.
    QVERIFY(saved.message.startsWith(QStringLiteral("错误号: ") + code + QStringLiteral("\n\r\n\r非常抱歉发生错误")));
    QCOMPARE(f.everything(), before);
    // The tables alone do not prove this: a transaction left open would make the next BEGIN on
    // this connection fail.
    QVERIFY(!f.shop.db().inTransaction());
    // Once the fault is gone the same payment saves under the same number.
    f.shop.db().execScript(QStringLiteral("DROP TRIGGER temp.injected"));
    const shop::SaveResult again = purchasing::savePayment(f.shop.db(), p);
    QVERIFY2(again.ok(), qPrintable(again.message));
    // The failed attempt must not have used up the number.
    QCOMPARE(again.number, p.number);
}

// Lists the writes of the three deletions. A code identifies a step only together with the kind:
// 0x040B30B stands for the return's lines and also for the payment's journal row.
void tst_SupplierAccountSave::deletionFailureAtEveryStep_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("code");
    // One event can have a different code for a receipt and for a return; nullptr leaves that kind
    // out, as with jhsp and jhd, which belong to receipts. "UPDATE OF kc" or "UPDATE OF cgsl"
    // narrows the trigger to statements that set that column.
    const struct {
        const char *event, *receipt, *ret;
    } steps[] = {
        {"UPDATE ON yhzh", "0x040B30A", "0x040B30A"},     {"DELETE ON xjyh", "0x040B309", "0x040B309"},
        {"INSERT ON tempyyfx", "0x040B308", "0x040B313"}, {"DELETE ON tempxsph", "0x040B307", "0x040B312"},
        {"INSERT ON tempspbd", "0x040B307", "0x040B311"}, {"UPDATE OF kc ON spxx", "0x040B306", "0x040B310"},
        {"INSERT ON rz", "0x040B305", "0x040B30F"},       {"UPDATE ON kc", "0x040B303", "0x040B30D"},
        {"UPDATE OF cgsl ON kcjs", "0x040B304", nullptr}, {"INSERT ON kcjs", "0x040B304", "0x040B30E"},
        {"DELETE ON jhsp", "0x040B302", nullptr},         {"DELETE ON jhd", "0x040B301", nullptr},
        {"DELETE ON thsp", nullptr, "0x040B30B"},         {"DELETE ON thd", nullptr, "0x040B30C"},
    };
    for (const auto &s : steps) {
        if (s.receipt)
            QTest::addRow("receipt: %s", s.event) << "CJ" << s.event << s.receipt;
        if (s.ret)
            QTest::addRow("return: %s", s.event) << "CT" << s.event << s.ret;
    }
    QTest::newRow("payment: journal") << "GF"
                                      << "DELETE ON xjyh"
                                      << "0x040B30B";
    QTest::newRow("payment: account") << "GF"
                                      << "UPDATE ON yhzh"
                                      << "0x040B30C";
    // The last three steps of this list share one code, so the message cannot tell them apart; the
    // row name in the test output does.
    QTest::newRow("payment: supplier balance") << "GF"
                                               << "UPDATE ON ghsxx"
                                               << "0x040B30D";
    QTest::newRow("payment: receipt") << "GF"
                                      << "UPDATE ON jhd"
                                      << "0x040B30D";
    QTest::newRow("payment: payment row") << "GF"
                                          << "DELETE ON ghsfk"
                                          << "0x040B30D";
}

// Prepares a document of the wanted kind, makes one step of its deletion fail and expects the
// tables as they were before, with the matching message.
void tst_SupplierAccountSave::deletionFailureAtEveryStep()
{
    QFETCH(QString, kind);
    QFETCH(QString, event);
    QFETCH(QString, code);
    // Paid 10 of 15 serves all three kinds: the receipt has money to give back, and 5 are still
    // owed for the payment.
    AccountFixture f(QStringLiteral("10"), stock::Shortfall::Debt);
    QString number = f.number;
    // The return and the payment are both booked on top of the receipt, which stays in place while
    // they are deleted.
    if (kind == QLatin1String("CT"))
        number = f.addReturn();
    else if (kind == QLatin1String("GF"))
        number = purchasing::savePayment(f.shop.db(), f.payment(QStringLiteral("5"), f.number)).number;
    QVERIFY(!number.isEmpty());
    moveClockTo(LaterDay); // a new day and month: the day and ledger rows are created
    const QStringList before = f.everything();
    // Set last, because the payment prepared above writes to xjyh and yhzh too and would run into
    // the trigger itself.
    f.injectFailure(event);

    // Deleting a payment takes no operator name, in line with its writing no log row.
    const shop::SaveResult deleted =
        kind == QLatin1String("CJ")   ? purchasing::deleteReceipt(f.shop.db(), number, QStringLiteral("张三"))
        : kind == QLatin1String("CT") ? purchasing::deleteReturn(f.shop.db(), number, QStringLiteral("张三"))
                                      : purchasing::deletePayment(f.shop.db(), number);
    QCOMPARE(int(deleted.status), int(shop::SaveResult::Status::Failed));
    QCOMPARE(deleted.message, purchasing::deletionFailureText(code));
    // Both ends of the text are pinned separately from deletionFailureText, which the line above
    // only compares with itself.
    QVERIFY(deleted.message.startsWith(QStringLiteral("错误号: ") + code + QStringLiteral("\r\n\r\n请重试")));
    QVERIFY(deleted.message.endsWith(QStringLiteral(".\r\n\r\n给您带来的不便深表歉意!")));
    QCOMPARE(f.everything(), before);
    QVERIFY(!f.shop.db().inTransaction());
}

// The tests need no window system, so a QCoreApplication is enough. The class with Q_OBJECT is
// defined in this .cpp, which is why the generated .moc has to be included after it.
QTEST_GUILESS_MAIN(tst_SupplierAccountSave)
#include "tst_supplier_account_save.moc"
