// The purchase return saves: a line return from the working lines and the return of a whole
// receipt, read back from every table they write; a failure at each step leaves nothing.
#include "tests/backoffice/purchasing/return_fixture.h"

#include "common/errors.h"
#include "platform/db/connection.h"

#include <QtTest>

using testing::ReturnFixture;

// Checks the two ways of returning goods to a supplier: saveLineReturn, which takes the working
// lines added beforehand, and saveWholeReturn, which takes the lines of a stored receipt. Both
// write stock, ledger, statistics, cash and log, and the tests read these back through
// ReturnFixture. The main difference lies in the total stock: a working line lowers it when it is
// added, while a whole return has no such line and must lower it during the save. Refusals and
// injected failures are compared with a dump of everything taken just before the save.
class tst_ReturnSave : public QObject
{
    Q_OBJECT
  private slots:
    void lineReturnOfTwoAtFour();
    void cashMovesByTheAmountRefunded();
    void aGoodsWithoutStockRowGetsOne();
    void aMissingLedgerRowStartsFromTheStock();
    void wholeReturnOfAReceipt();
    void wholeReturnFromAnotherWarehouse();
    void wholeReturnOfTwoLinesOfOneGoods();
    void refusals_data();
    void refusals();
    void failureAtEveryStep_data();
    void failureAtEveryStep();
};

// Follows one line return, 2 × G1 at 4 out of a stock of 5, through the tables. The signs differ
// by table: header, movements, statistics and day totals go negative, while the return's own lines
// and the cash journal stay positive.
void tst_ReturnSave::lineReturnOfTwoAtFour()
{
    ReturnFixture f;
    f.shop.setStock(QStringLiteral("G1"), f.w, 5, 4);
    f.shop.exec(QStringLiteral("UPDATE yhzh SET zje = 100 WHERE id = 1"));
    // Gives W a ledger row for the month, 5 at 4 = 20, so the save has to update it; a missing row
    // is covered by a test of its own.
    f.shop.exec(QStringLiteral("INSERT INTO kcjs (rq, ck, sl, zje, cgsl, cgje) VALUES ('2026-03', :ck, 5, 20, 5, 20)"),
                {{"ck", f.w}});
    // The total falls from 5 to 3 as soon as the line is added, while W's stock row is lowered
    // only by the save. Both must read 3 afterwards; a second deduction would leave the total at
    // 1.
    f.addReturnLine(QStringLiteral("G1"), 2, 4);
    QCOMPARE(f.total(QStringLiteral("G1")), 3.0); // reserved by the line

    const shop::SaveResult saved =
        purchasing::saveLineReturn(f.shop.db(), f.returnEntry(QStringLiteral("8"), QStringLiteral("8")));
    QVERIFY2(saved.ok(), qPrintable(saved.message));
    QCOMPARE(saved.number, f.returnNumber);

    // The entry holds the amounts as positive text and the header stores them negated. The last
    // column, bid, stays NULL because a line return belongs to no particular receipt.
    QCOMPARE(f.row(QStringLiteral("SELECT id, ghs, ck, thrq, yfje, sfje, jbr, bz, czy, bid FROM thd")),
             QStringLiteral("%1|%2|%3|2026-03-15|-8|-8|%4|破损|系统管理员|<null>")
                 .arg(f.returnNumber)
                 .arg(f.supplier)
                 .arg(f.w)
                 .arg(f.handler));
    QCOMPARE(f.row(QStringLiteral("SELECT thid, spid, dj, sl, zje, czy FROM thsp")),
             f.returnNumber + QStringLiteral("|G1|4|2|8|系统管理员"));
    QCOMPARE(f.stockIn(QStringLiteral("G1"), f.w), 3.0);
    QCOMPARE(f.total(QStringLiteral("G1")), 3.0);
    // Stock and purchases both shrink by the return: 5 - 2 = 3 pieces and 20 - 8 = 12 in value.
    QCOMPARE(
        f.row(QStringLiteral("SELECT sl, cgsl, cgje, zje FROM kcjs WHERE rq = '2026-03' AND ck = :ck"), {{"ck", f.w}}),
        QStringLiteral("3|3|12|12"));
    // Still one row: the return keeps to its own warehouse's ledger and adds none for the others,
    // where a receipt save makes a month row for every warehouse.
    QCOMPARE(f.shop.count(QStringLiteral("kcjs")), 1);
    QCOMPARE(f.row(QStringLiteral("SELECT rq, spid, spmc, cg, ct, xs, xt, czy FROM tempspbd")),
             QStringLiteral("2026-03-15|G1|矿泉水|-2|0|0|0|系统管理员"));
    QCOMPARE(f.row(QStringLiteral("SELECT bz, djh, kdrq, spid, spmc, jm, dw, ggxh, dj, sl, zje, jbr, czy, ck, ywf "
                                  "FROM tempxsph")),
             QStringLiteral("ct|%1|2026-03-15|G1|矿泉水|KQS|个|500ml|4|-2|-8|王五|系统管理员|W仓|供货甲")
                 .arg(f.returnNumber));
    QCOMPARE(f.row(QStringLiteral("SELECT rq, cgsl, cgje, czy FROM tempyyfx")),
             QStringLiteral("2026-03-15|-2|-8|系统管理员"));
    QCOMPARE(f.row(QStringLiteral("SELECT rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz FROM xjyh")),
             QStringLiteral("2026-03-15|%1|采购退货|8|王五|供货甲|W仓|现金|破损").arg(f.returnNumber));
    // The supplier pays back 8, so the account grows: 100 + 8 = 108.
    QCOMPARE(f.cash(), 108.0);
    QCOMPARE(f.row(QStringLiteral("SELECT sj, czy, nr FROM rz")),
             QStringLiteral("2026-03-15 10:20:30|系统管理员|增加采购退货单%1共1种商品").arg(f.returnNumber));
    QCOMPARE(f.shop.count(QStringLiteral("tmp")), 0);
    // No supplier balance or purchase counter moves.
    QCOMPARE(
        f.row(QStringLiteral("SELECT ifnull(lwje, 0), ifnull(pl, 0) FROM ghsxx WHERE id = :id"), {{"id", f.supplier}}),
        QStringLiteral("0|0"));
}

// Refunds 6.5 for goods worth 8. Journal, account and the header's sfje follow the 6.5; yfje and
// the day total keep the 8.
void tst_ReturnSave::cashMovesByTheAmountRefunded()
{
    ReturnFixture f;
    f.shop.setStock(QStringLiteral("G1"), f.w, 5, 4);
    f.addReturnLine(QStringLiteral("G1"), 2, 4);
    const shop::SaveResult saved =
        purchasing::saveLineReturn(f.shop.db(), f.returnEntry(QStringLiteral("8"), QStringLiteral("6.5")));
    QVERIFY2(saved.ok(), qPrintable(saved.message));
    QCOMPARE(f.row(QStringLiteral("SELECT yfje, sfje FROM thd")), QStringLiteral("-8|-6.5"));
    QCOMPARE(f.row(QStringLiteral("SELECT je FROM xjyh")), QStringLiteral("6.5"));
    QCOMPARE(f.cash(), 6.5);
    // The books keep the goods' amount.
    QCOMPARE(f.row(QStringLiteral("SELECT cgje FROM tempyyfx")), QStringLiteral("-8"));
}

// Returns goods from a warehouse that has no stock row for them. The save accepts this, creates
// the row and lets it go negative.
void tst_ReturnSave::aGoodsWithoutStockRowGetsOne()
{
    ReturnFixture f;
    f.shop.setStock(QStringLiteral("G1"), f.main, 5, 4); // none in W
    f.addReturnLine(QStringLiteral("G1"), 2, 4);
    // A second line of the same goods meets the row created for the first, so W must end at -2 - 1
    // = -3 in a single row.
    f.addReturnLine(QStringLiteral("G1"), 1, 4);
    const shop::SaveResult saved =
        purchasing::saveLineReturn(f.shop.db(), f.returnEntry(QStringLiteral("12"), QStringLiteral("12")));
    QVERIFY2(saved.ok(), qPrintable(saved.message));
    QCOMPARE(f.stockIn(QStringLiteral("G1"), f.w), -3.0);
    QCOMPARE(f.stockIn(QStringLiteral("G1"), f.main), 5.0);
    // The total is the sum of the rows again.
    QCOMPARE(f.total(QStringLiteral("G1")), 2.0);
    QCOMPARE(f.unbalancedGoods(), 0);
    QCOMPARE(f.shop.count(QStringLiteral("thsp")), 2);
    QCOMPARE(f.row(QStringLiteral("SELECT nr FROM rz")),
             QStringLiteral("增加采购退货单%1共2种商品").arg(f.returnNumber));
}

// Sets stock but no ledger row, so the save has to create one for the month.
void tst_ReturnSave::aMissingLedgerRowStartsFromTheStock()
{
    ReturnFixture f;
    f.shop.setStock(QStringLiteral("G1"), f.w, 5, 4);
    f.addReturnLine(QStringLiteral("G1"), 2, 4);
    QVERIFY(purchasing::saveLineReturn(f.shop.db(), f.returnEntry(QStringLiteral("8"), QStringLiteral("8"))).ok());
    // The warehouse's stock after the return (3 at 4), and the return as purchases.
    QCOMPARE(
        f.row(QStringLiteral("SELECT sl, zje, cgsl, cgje FROM kcjs WHERE rq = '2026-03' AND ck = :ck"), {{"ck", f.w}}),
        QStringLiteral("3|12|-2|-8"));
}

// Returns a receipt of 3 × 5 + 2 × 4 = 23 in full, then tries it again, then frees the receipt and
// returns it once more.
void tst_ReturnSave::wholeReturnOfAReceipt()
{
    ReturnFixture f;
    const QString receipt =
        f.saveReceipt({{QStringLiteral("G1"), 3, 5}, {QStringLiteral("G2"), 2, 4}}, QStringLiteral("CJ20260301090000"));
    // Kept to show later that a whole return leaves the receipt's own header and lines unchanged.
    const QStringList receiptRows = f.shop.dump(QStringLiteral("jhd")) + f.shop.dump(QStringLiteral("jhsp"));
    QCOMPARE(f.total(QStringLiteral("G1")), 3.0);
    // Saving the receipt may already have moved the account, so the refund is measured from here.
    const double cash = f.cash();

    const shop::SaveResult saved =
        purchasing::saveWholeReturn(f.shop.db(), f.returnEntry(QStringLiteral("23"), QStringLiteral("23")), receipt);
    QVERIFY2(saved.ok(), qPrintable(saved.message));
    QCOMPARE(f.total(QStringLiteral("G1")), 0.0);
    QCOMPARE(f.total(QStringLiteral("G2")), 0.0);
    QCOMPARE(f.stockIn(QStringLiteral("G1"), f.w), 0.0);
    QCOMPARE(f.stockIn(QStringLiteral("G2"), f.w), 0.0);
    // The return lines must repeat the receipt's lines in the same order with positive quantities,
    // although the statistics count them as negative.
    QCOMPARE(f.shop.rows(QStringLiteral("SELECT spid, dj, sl, zje FROM thsp ORDER BY id")),
             f.shop.rows(QStringLiteral("SELECT spid, dj, sl, zje FROM jhsp WHERE jhid = :id ORDER BY id"),
                         {{"id", receipt}}));
    // bid holds the number of the returned receipt. That link is what the second attempt below is
    // refused on.
    QCOMPARE(f.row(QStringLiteral("SELECT ck, yfje, sfje, bid FROM thd")),
             QStringLiteral("%1|-23|-23|%2").arg(f.w).arg(receipt));
    QCOMPARE(f.shop.dump(QStringLiteral("jhd")) + f.shop.dump(QStringLiteral("jhsp")), receiptRows);
    QCOMPARE(f.cash(), cash + 23);
    // The receipt wrote a log row before this one, so the newest row is sorted to the front.
    QCOMPARE(f.row(QStringLiteral("SELECT sj, nr FROM rz ORDER BY rowid DESC")),
             QStringLiteral("2026-03-15 10:20:30|增加采购退货单%1共2种商品").arg(f.returnNumber));
    // The receipt's own movements are positive; the filter leaves the return's two rows, -3 and
    // -2.
    QCOMPARE(f.row(QStringLiteral("SELECT count(*), total(cg) FROM tempspbd WHERE cg < 0")), QStringLiteral("2|-5"));
    // Receipt and return fall on the same day and share its row, so 5 - 5 and 23 - 23 cancel out.
    QCOMPARE(f.row(QStringLiteral("SELECT cgsl, cgje FROM tempyyfx")), QStringLiteral("0|0"));

    // A second whole return of the receipt is refused and writes nothing.
    f.returnNumber = QStringLiteral("CT2603151020399");
    const QStringList before = f.everything();
    const shop::SaveResult again =
        purchasing::saveWholeReturn(f.shop.db(), f.returnEntry(QStringLiteral("23"), QStringLiteral("23")), receipt);
    QCOMPARE(int(again.status), int(shop::SaveResult::Status::Refused));
    QCOMPARE(again.message, QStringLiteral("该进货单已整单退货，不能重复退货。"));
    QCOMPARE(f.everything(), before);

    // Deleting that return frees the receipt.
    f.shop.exec(QStringLiteral("DELETE FROM thd WHERE bid = :bid"), {{"bid", receipt}});
    QVERIFY(purchasing::saveWholeReturn(f.shop.db(), f.returnEntry(QStringLiteral("23"), QStringLiteral("23")), receipt)
                .ok());
}

// Receives into W but returns out of the main warehouse, which has no G1, so the main warehouse
// goes to -3 and W keeps its 3.
void tst_ReturnSave::wholeReturnFromAnotherWarehouse()
{
    ReturnFixture f;
    const QString receipt = f.saveReceipt({{QStringLiteral("G1"), 3, 5}}, QStringLiteral("CJ20260301090000"));
    purchasing::ReturnEntry e = f.returnEntry(QStringLiteral("15"), QStringLiteral("15"));
    // The entry names the warehouse as the user sees it, not by id, so the name is looked up
    // first.
    e.warehouse = f.shop.value(QStringLiteral("SELECT ckmc FROM ckxx WHERE id = :id"), {{"id", f.main}}).toString();
    QVERIFY(purchasing::saveWholeReturn(f.shop.db(), e, receipt).ok());
    // Stock, ledger and header all name the warehouse chosen.
    QCOMPARE(f.stockIn(QStringLiteral("G1"), f.main), -3.0);
    QCOMPARE(f.stockIn(QStringLiteral("G1"), f.w), 3.0);
    QCOMPARE(f.row(QStringLiteral("SELECT ck FROM thd")), QString::number(f.main));
    // The main warehouse's row takes the whole return, -3 and -15. W's row, read next, keeps the
    // purchase of 3 for 15, so the two together come to zero.
    QCOMPARE(
        f.row(QStringLiteral("SELECT sl, cgsl, cgje FROM kcjs WHERE rq = '2026-03' AND ck = :ck"), {{"ck", f.main}}),
        QStringLiteral("-3|-3|-15"));
    QCOMPARE(f.row(QStringLiteral("SELECT sl, cgsl, cgje FROM kcjs WHERE rq = '2026-03' AND ck = :ck"), {{"ck", f.w}}),
             QStringLiteral("3|3|15"));
    QCOMPARE(f.unbalancedGoods(), 0);
}

// The receipt has two lines of G1, 3 and 4, and both must come off the total: 17 - 7 = 10.
// Deducting only one of them would leave 14 or 13.
void tst_ReturnSave::wholeReturnOfTwoLinesOfOneGoods()
{
    ReturnFixture f;
    const QString receipt =
        f.saveReceipt({{QStringLiteral("G1"), 3, 5}, {QStringLiteral("G1"), 4, 5}}, QStringLiteral("CJ20260301090000"));
    // Stock elsewhere keeps the total apart from W's own quantity, so a total overwritten with W's
    // stock would be noticed.
    f.shop.setStock(QStringLiteral("G1"), f.main, 10);
    QCOMPARE(f.total(QStringLiteral("G1")), 17.0);
    QVERIFY(purchasing::saveWholeReturn(f.shop.db(), f.returnEntry(QStringLiteral("35"), QStringLiteral("35")), receipt)
                .ok());
    QCOMPARE(f.total(QStringLiteral("G1")), 10.0);
    QCOMPARE(f.stockIn(QStringLiteral("G1"), f.w), 0.0);
    QCOMPARE(f.unbalancedGoods(), 0);
}

// The whole column picks which of the two saves a row goes through. An empty message means that
// the wording is not fixed and only has to be present.
void tst_ReturnSave::refusals_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("message");
    QTest::newRow("no lines") << "number"
                              << "CT1" << false << "还没有选择退货商品。";
    QTest::newRow("no supplier") << "supplier"
                                 << " " << false << "请选择供货商。";
    QTest::newRow("unknown supplier") << "supplier"
                                      << "供货乙" << true << "供货商“供货乙”不存在，请重新选择。";
    QTest::newRow("no warehouse") << "warehouse"
                                  << "" << true << "请选择仓库。";
    QTest::newRow("unknown warehouse") << "warehouse"
                                       << "X仓" << false << "仓库“X仓”不存在，请重新选择。";
    QTest::newRow("no handler") << "handler"
                                << "" << false << "请选择经办人。";
    QTest::newRow("unknown handler") << "handler"
                                     << "赵六" << true << "经办人“赵六”不存在，请重新选择。";
    QTest::newRow("payable not a number") << "payable"
                                          << "8元" << false << "";
    QTest::newRow("refunded below 0") << "refunded"
                                      << "-1" << true << "";
    QTest::newRow("unknown receipt") << "receipt"
                                     << "CJ1" << true << "请先选择准备退货的单据。";
}

// Prepares both a stored receipt and a working line, so either kind of save has something to
// return and only the spoiled field stands in its way.
void tst_ReturnSave::refusals()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, whole);
    QFETCH(QString, message);
    ReturnFixture f;
    QString receipt = f.saveReceipt({{QStringLiteral("G1"), 3, 5}}, QStringLiteral("CJ20260301090000"));
    f.addReturnLine(QStringLiteral("G1"), 1, 5);
    purchasing::ReturnEntry e = f.returnEntry(QStringLiteral("5"), QStringLiteral("5"));
    if (field == QLatin1String("number"))
        e.number = value;
    else if (field == QLatin1String("supplier"))
        e.supplier = value;
    else if (field == QLatin1String("warehouse"))
        e.warehouse = value;
    else if (field == QLatin1String("handler"))
        e.handler = value;
    else if (field == QLatin1String("payable"))
        e.payable = value;
    else if (field == QLatin1String("refunded"))
        e.refunded = value;
    else
        receipt = value;
    // The dump includes the waiting working line, so a refusal that dropped it or released its
    // reservation would fail the comparison.
    const QStringList before = f.everything();
    const shop::SaveResult saved =
        whole ? purchasing::saveWholeReturn(f.shop.db(), e, receipt) : purchasing::saveLineReturn(f.shop.db(), e);
    QCOMPARE(int(saved.status), int(shop::SaveResult::Status::Refused));
    if (!message.isEmpty())
        QCOMPARE(saved.message, message);
    QVERIFY(!saved.message.isEmpty());
    QCOMPARE(f.everything(), before);
}

void tst_ReturnSave::failureAtEveryStep_data()
{
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("code");
    // One table serves both kinds of return. The third and fourth members are the codes expected
    // for a line return and a whole return; nullptr means that kind has no such step, so no data
    // row is made for it.
    const struct {
        const char *name, *event, *line, *whole;
    } steps[] = {
        {"new stock row", "INSERT ON kc", "0x30001A", "0x300000"},
        {"existing stock row", "UPDATE ON kc", "0x30001A", "0x300000"},
        {"warehouse totals", "UPDATE ON kchz", "0x30001A", "0x300000"},
        {"ledger", "UPDATE OF cgsl ON kcjs", "0x30001B", "0x300001"},
        {"log", "INSERT ON rz", "0x30001C", "0x300002"},
        {"goods movements", "INSERT ON tempspbd", "0x30001D", "0x300004"},
        {"statistics lines", "INSERT ON tempxsph", "03F238", "0x300005"},
        {"day totals", "UPDATE ON tempyyfx", "0x30001F", "0x300006"},
        {"header", "INSERT ON thd", "0x300020", "0x300007"},
        {"lines", "INSERT ON thsp", "0x300021", "0x300008"},
        {"cash journal", "INSERT ON xjyh", "0x300022", "0x300009"},
        {"cash account", "UPDATE ON yhzh", "0x300023", "0x300010"},
        {"working lines", "DELETE ON tmp", "0x300023", nullptr},
        {"total stock", "UPDATE OF kc ON spxx", nullptr, "0x300003"},
    };
    for (const auto &s : steps) {
        if (s.line)
            QTest::addRow("line return, %s", s.name) << false << s.event << s.line;
        if (s.whole)
            QTest::addRow("whole return, %s", s.name) << true << s.event << s.whole;
    }
}

// Lets one write fail, checks that nothing of the return remains, then saves again without the
// fault. The receipt puts both goods into W and creates the month's ledger rows and the day's
// total, so the update events have rows to hit.
void tst_ReturnSave::failureAtEveryStep()
{
    QFETCH(bool, whole);
    QFETCH(QString, event);
    QFETCH(QString, code);
    ReturnFixture f;
    const QString receipt =
        f.saveReceipt({{QStringLiteral("G1"), 3, 5}, {QStringLiteral("G2"), 2, 4}}, QStringLiteral("CJ20260301090000"));
    // Only a line return needs working lines. A whole return reads the receipt, so tmp stays empty
    // for it throughout.
    if (!whole) {
        f.addReturnLine(QStringLiteral("G1"), 1, 5); // a row to update in W
        f.addReturnLine(QStringLiteral("G2"), 1, 4);
    }
    // 9 is the worth of the two working lines, 5 + 4. The whole return is saved with it too
    // although its receipt comes to 23, so the amount entered is not held against the receipt.
    purchasing::ReturnEntry e = f.returnEntry(QStringLiteral("9"), QStringLiteral("9"));
    // The receipt's rows in W move (updated); the main warehouse has none of the goods (created).
    // The receipt made the month's ledger rows and the day's totals row (updated).
    if (event == QLatin1String("INSERT ON kc"))
        e.warehouse = f.shop.value(QStringLiteral("SELECT ckmc FROM ckxx WHERE id = :id"), {{"id", f.main}}).toString();
    const QStringList before = f.everything();
    // The trigger is created after the receipt is saved and the lines are added, because those
    // write to many of the same tables and would set it off first.
    f.shop.db().execScript(
        QStringLiteral("CREATE TEMP TRIGGER injected AFTER %1 BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
            .arg(event));

    // Both attempts go through the same call with the same entry, so the second differs from the
    // first only by the missing trigger.
    const auto save = [&] {
        return whole ? purchasing::saveWholeReturn(f.shop.db(), e, receipt)
                     : purchasing::saveLineReturn(f.shop.db(), e);
    };
    const shop::SaveResult saved = save();
    QCOMPARE(int(saved.status), int(shop::SaveResult::Status::Failed));
    // Start and end of the message are pinned and the contact between them is left open. The colon
    // is the full-width one, and the code must appear exactly as listed, with or without 0x.
    QVERIFY2(
        saved.message.startsWith(QStringLiteral("错误号：") + code + QStringLiteral("\n\n请重试或将该错误号发送至: ")),
        qPrintable(saved.message));
    QVERIFY(saved.message.endsWith(QStringLiteral(".\n\n给您带来的不便深表歉意!")));
    QCOMPARE(f.everything(), before);
    // The abort ends only the failing statement, so the save has to close the transaction itself
    // before it reports the failure.
    QVERIFY(!f.shop.db().inTransaction());

    // Once the fault is gone the same return saves under the same number.
    f.shop.db().execScript(QStringLiteral("DROP TRIGGER temp.injected"));
    const shop::SaveResult again = save();
    QVERIFY2(again.ok(), qPrintable(again.message));
    QCOMPARE(again.number, f.returnNumber);
    // Both kinds return two lines here, the two working lines or the receipt's two, so 2 also
    // shows that the failed attempt left none behind.
    QCOMPARE(f.shop.count(QStringLiteral("thsp")), 2);
    QCOMPARE(f.shop.count(QStringLiteral("tmp")), 0);
}

// Needs no display, as only a QCoreApplication is created; the include after it supplies the moc
// code for the class defined above.
QTEST_GUILESS_MAIN(tst_ReturnSave)
#include "tst_return_save.moc"
