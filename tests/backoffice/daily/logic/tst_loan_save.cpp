// Goods lent to customers: the loan's save, the return of a loan line and its conversion into
// a retail sale, by their effect on the tables; what a refusal or a failure at any step leaves
// behind: nothing.
#include "tests/backoffice/daily/logic/loan_fixture.h"

#include <QtTest>

using loantest::LoanFixture;
using shop::SaveResult;

// Each test works on a fresh LoanFixture. Refusal tests break one field of a valid entry and
// compare the whole database before and after; failure tests make one kind of write fail, expect
// the same unchanged database, and then save the same entry again without the fault.
class tst_LoanSave : public QObject
{
    Q_OBJECT
  private slots:
    void loanOfOneGoodsOnTwoLines();
    void loanTouchesOnlyItsOwnLines();
    void loanUnderATakenNumber();
    void loanRefusals_data();
    void loanRefusals();
    void loanFailureAtEveryStep_data();
    void loanFailureAtEveryStep();
    void pendingLinesChangeAndGo();
    void partReturn();
    void returnRefusals_data();
    void returnRefusals();
    void returnFailureAtEveryStep_data();
    void returnFailureAtEveryStep();
    void conversionAsARetailSale();
    void conversionOfAPartlyReturnedLineWithoutStockRow();
    void conversionRefusals_data();
    void conversionRefusals();
    void conversionFailureAtEveryStep_data();
    void conversionFailureAtEveryStep();
};

// Lines 2 and 3 of G lent from W: kc(G, W) and spxx.kc fall by 5, W2 keeps its stock; one log
// row, no ledger, statistics or cash row.
void tst_LoanSave::loanOfOneGoodsOnTwoLines()
{
    LoanFixture f;
    const QString number = f.preview(shop::documents::Loan);
    // Loan and sale numbers carry the month without a leading zero (26 3 15), whereas the return
    // number in partReturn pads it (26 03 15). The loan's own date is the 14th, so the number does
    // not follow the document date.
    QCOMPARE(number, QStringLiteral("JH26315102030"));
    const qint64 a = f.pending(number, QStringLiteral("G"), 2);
    const qint64 b = f.pending(number, QStringLiteral("G"), 3);
    QCOMPARE(f.total(QStringLiteral("G")), 14.0); // pending lines do not move stock

    const SaveResult r = loans::saveLoan(f.shop.db(), f.loan(number, {a, b}));
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(r.number, number);
    QCOMPARE(f.stock(QStringLiteral("G"), f.w), 5.0);
    QCOMPARE(f.stock(QStringLiteral("G"), f.w2), 4.0);
    QCOMPARE(f.total(QStringLiteral("G")), 9.0);
    // Cells are joined by "|" and rows by " / ", and a NULL shows as "-". The save fills in the
    // header fields on both pending rows; dj stays NULL because a loan has no selling price.
    QCOMPARE(f.row(QStringLiteral("SELECT jhid, jh, khid, rq, spid, sl, ckid, jbr, czy, bz, dj FROM jhgl ORDER BY id")),
             QStringLiteral(
                 "%1|j|%2|2026-03-14|G|2|%3|%4|系统管理员|试用|- / %1|j|%2|2026-03-14|G|3|%3|%4|系统管理员|试用|-")
                 .arg(number)
                 .arg(f.customer)
                 .arg(f.w)
                 .arg(f.handler));
    QCOMPARE(f.row(QStringLiteral("SELECT czy, nr FROM rz")), QStringLiteral("系统管理员|新增借货单:") + number);
    for (const char *t : {"kcjs", "tempxsph", "tempspbd", "xjyh", "tempyyfx"})
        QCOMPARE(f.shop.count(QString::fromLatin1(t)), 0);
}

// Another window's pending line and a goods item without a stock row: the save completes only
// its own lines, and creates the missing stock row below zero.
void tst_LoanSave::loanTouchesOnlyItsOwnLines()
{
    LoanFixture f;
    const QString number = f.preview(shop::documents::Loan);
    const qint64 mine = f.pending(number, QStringLiteral("H"), 2);
    // In the test above the loan's own pending lines hold the shown number and the save keeps it.
    // Here a line outside the entry holds it too, and that is enough to count the number as taken.
    const qint64 other = f.pending(number, QStringLiteral("G"), 1); // entered under the same number elsewhere
    const SaveResult r = loans::saveLoan(f.shop.db(), f.loan(number, {mine}));
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(f.row(QStringLiteral("SELECT rq, sl FROM jhgl WHERE id = :id"), {{"id", other}}), QStringLiteral("-|1"));
    QVERIFY(r.number != number); // another window's lines hold the shown number
    // The line was entered under the shown number, so the save has to move it to the number it
    // finally draws.
    QCOMPARE(f.row(QStringLiteral("SELECT jhid FROM jhgl WHERE id = :id"), {{"id", mine}}), r.number);
    QCOMPARE(f.stock(QStringLiteral("H"), f.w), -2.0);
    QCOMPARE(f.total(QStringLiteral("H")), -2.0);
    QCOMPARE(f.stock(QStringLiteral("G"), f.w), 10.0);

    // The close clean-up of the other window removes only its lines.
    loans::deletePendingLines(f.shop.db(), {other, mine});
    // Both ids are passed in, but the line that was saved is no longer pending and must survive. A
    // clean-up that went by id alone would delete a completed loan.
    QCOMPARE(f.shop.count(QStringLiteral("jhgl")), 1);
    QCOMPARE(f.row(QStringLiteral("SELECT id FROM jhgl")), QString::number(mine));
}

// A loan saved meanwhile under the shown number: the save draws another.
void tst_LoanSave::loanUnderATakenNumber()
{
    LoanFixture f;
    const QString shown = f.preview(shop::documents::Loan);
    // This row has a date and is therefore a completed loan, not a pending line. It is inserted
    // after the preview, so the shown number was still free when it was drawn.
    f.shop.exec(QStringLiteral("INSERT INTO jhgl (jhid, jh, khid, rq, spid, sl, ckid) VALUES (:n, 'j', 1, "
                               "'2026-03-01', 'G', 1, 1)"),
                {{"n", shown}});
    const qint64 id = f.pending(shown, QStringLiteral("G"), 1);
    const SaveResult r = loans::saveLoan(f.shop.db(), f.loan(shown, {id}));
    QVERIFY2(r.ok(), qPrintable(r.message));
    QVERIFY(r.number != shown);
    QVERIFY(r.number.startsWith(QLatin1String("JH")));
    // The one row left under the shown number is the inserted loan. A count of 2 would mean that
    // two loans had been merged under one number.
    QCOMPARE(f.shop.count(QStringLiteral("jhgl"), QStringLiteral("jhid = :n"), {{"n", shown}}), 1);
}

void tst_LoanSave::loanRefusals_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");
    // An entry without lines is refused with an empty message, so the status is the only sign of
    // the refusal; a caller cannot rely on having a text to show.
    QTest::newRow("no lines") << "lines"
                              << "";
    QTest::newRow("no customer") << "customer"
                                 << "请指定客户。";
    QTest::newRow("unknown warehouse") << "warehouse"
                                       << "仓库名称不合法，请重新选择。";
    QTest::newRow("unknown handler") << "handler"
                                     << "经办人不合法，请重新选择。";
}

void tst_LoanSave::loanRefusals()
{
    QFETCH(QString, what);
    QFETCH(QString, message);
    LoanFixture f;
    const QString number = f.preview(shop::documents::Loan);
    // The entry is valid at first and exactly one field is broken below, so the message can be
    // traced to that field.
    loans::LoanEntry e = f.loan(number, {f.pending(number, QStringLiteral("G"), 2)});
    if (what == QLatin1String("lines"))
        e.lineIds.clear();
    else if (what == QLatin1String("customer"))
        e.customerId = 999;
    else if (what == QLatin1String("warehouse"))
        e.warehouseId = 999;
    else
        e.handlerId = -1;
    // The snapshot is taken after the pending line was entered, so the comparison also proves that
    // a refusal leaves that line as it was.
    const QStringList before = f.everything();
    const SaveResult r = loans::saveLoan(f.shop.db(), e);
    QCOMPARE(int(r.status), int(SaveResult::Status::Refused));
    QCOMPARE(r.message, message);
    QCOMPARE(f.everything(), before);
}

void tst_LoanSave::loanFailureAtEveryStep_data()
{
    QTest::addColumn<QString>("event");
    QTest::newRow("lines") << "UPDATE ON jhgl";
    QTest::newRow("stock row") << "UPDATE ON kc";
    QTest::newRow("new stock row") << "INSERT ON kc";
    QTest::newRow("total stock") << "UPDATE ON spxx";
    QTest::newRow("log") << "INSERT ON rz";
}

void tst_LoanSave::loanFailureAtEveryStep()
{
    QFETCH(QString, event);
    LoanFixture f;
    const QString number = f.preview(shop::documents::Loan);
    // Both goods are needed to reach every event in the list. G has a stock row in W, which is
    // updated, while H has none, so its row is inserted.
    const loans::LoanEntry e =
        f.loan(number, {f.pending(number, QStringLiteral("G"), 2), f.pending(number, QStringLiteral("H"), 1)});
    const QStringList before = f.everything();
    f.failOn(event);
    const SaveResult r = loans::saveLoan(f.shop.db(), e);
    // Failed stands for a write that broke off, Refused for an entry that did not pass the checks.
    // The conversion to int lets QCOMPARE print the values.
    QCOMPARE(int(r.status), int(SaveResult::Status::Failed));
    QCOMPARE(r.message, QStringLiteral("Error Code: 0x116001"));
    QCOMPARE(f.everything(), before);
    // The error path must end its transaction as well as undo the writes, or the next save on this
    // connection would start inside the old one.
    QVERIFY(!f.shop.db().inTransaction());

    // Saved again once the fault is gone: the header fields written and the stock moved once.
    f.shop.stopFailing();
    // The same entry can be used again because its pending lines and its number survived the
    // rollback. Stock falls once, G from 10 to 8 and H from nothing to -1, and the single log row
    // shows that the failed attempt left none.
    const SaveResult again = loans::saveLoan(f.shop.db(), e);
    QVERIFY2(again.ok(), qPrintable(again.message));
    QCOMPARE(again.number, number);
    QCOMPARE(f.stock(QStringLiteral("G"), f.w), 8.0);
    QCOMPARE(f.stock(QStringLiteral("H"), f.w), -1.0);
    QCOMPARE(f.shop.count(QStringLiteral("rz")), 1);
}

void tst_LoanSave::pendingLinesChangeAndGo()
{
    LoanFixture f;
    const qint64 saved = f.lend(QStringLiteral("G"), 2);
    const qint64 line = f.pending(QStringLiteral("JH1"), QStringLiteral("G"), 2);
    loans::changePendingLine(f.shop.db(), line, 4.5);
    loans::changePendingLine(f.shop.db(), saved, 9); // a saved line is not changed
    QCOMPARE(f.row(QStringLiteral("SELECT id, sl FROM jhgl ORDER BY id")),
             QStringLiteral("%1|2 / %2|4.5").arg(saved).arg(line));
    // Both ids are given, yet the saved line stays, by the same rule that kept its quantity at 2
    // instead of 9 above.
    loans::deletePendingLines(f.shop.db(), {line, saved});
    QCOMPARE(f.row(QStringLiteral("SELECT id FROM jhgl")), QString::number(saved));
}

// Returning 2 of 5 leaves 3 outstanding and gives W back 2.
void tst_LoanSave::partReturn()
{
    LoanFixture f;
    const qint64 line = f.lend(QStringLiteral("G"), 5);
    const loans::ReturnEntry e = f.giveBack(line, QStringLiteral("2"));
    QCOMPARE(e.number, QStringLiteral("HH260315102030"));
    const SaveResult r = loans::saveLoanReturn(f.shop.db(), e);
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(r.number, e.number);
    // A return lowers the loan line in place, 5 - 2 = 3, and also writes a separate row with jh
    // 'h' and the negative quantity. What is still out can therefore be read from the loan line
    // without adding up its returns.
    QCOMPARE(f.row(QStringLiteral("SELECT sl FROM jhgl WHERE id = :id"), {{"id", line}}), QStringLiteral("3"));
    QCOMPARE(f.row(QStringLiteral("SELECT jhid, khid, rq, spid, sl, ckid, jbr, czy, bz, dj FROM jhgl WHERE jh = 'h'")),
             QStringLiteral("%1|%2|2026-03-15|G|-2|%3|%4|系统管理员|还回|-")
                 .arg(e.number)
                 .arg(f.customer)
                 .arg(f.w)
                 .arg(f.handler));
    // The loan took W from 10 to 5, and the 2 returned make it 7. The goods total moves by the
    // same amount, from 9 to 11, and W2 has no part in it.
    QCOMPARE(f.stock(QStringLiteral("G"), f.w), 7.0);
    QCOMPARE(f.stock(QStringLiteral("G"), f.w2), 4.0);
    QCOMPARE(f.total(QStringLiteral("G")), 11.0);
    QCOMPARE(f.row(QStringLiteral("SELECT nr FROM rz ORDER BY rowid DESC LIMIT 1")),
             QStringLiteral("新增还货单:") + e.number);
    // Goods coming back are neither a sale nor a payment, so the month, statistics and cash tables
    // stay empty.
    for (const char *t : {"kcjs", "tempxsph", "xjyh"})
        QCOMPARE(f.shop.count(QString::fromLatin1(t)), 0);

    // The rest returned: the line is cleared.
    QVERIFY(loans::saveLoanReturn(f.shop.db(), f.giveBack(line, QStringLiteral("3"))).ok());
    // A cleared line is kept with quantity 0 and not deleted, which is why the lists need a
    // setting for showing such lines.
    QCOMPARE(f.row(QStringLiteral("SELECT sl FROM jhgl WHERE id = :id"), {{"id", line}}), QStringLiteral("0"));
    QCOMPARE(f.total(QStringLiteral("G")), 14.0);
}

void tst_LoanSave::returnRefusals_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<bool>("noHandler");
    QTest::addColumn<QString>("message");
    const QString above = QStringLiteral("还货数量不能大于未还数量。");
    QTest::newRow("above outstanding") << "5.5" << false << false << above;
    // A quantity of 0 is not above the outstanding 0, yet it gets the same refusal. A plain
    // greater-than test would let this entry through.
    QTest::newRow("nothing outstanding") << "0" << true << false << above;
    QTest::newRow("empty") << "" << false << false << "请指定还货数量。";
    // The whole text has to be a number. A parser that stopped at the first bad character would
    // read 2 and accept the return.
    QTest::newRow("no number") << "2a" << false << false << "请指定还货数量。";
    QTest::newRow("negative") << "-1" << false << false << "请指定还货数量。";
    QTest::newRow("no handler") << "1" << false << true << "经办人不合法，请重新选择。";
}

void tst_LoanSave::returnRefusals()
{
    QFETCH(QString, quantity);
    QFETCH(bool, cleared);
    QFETCH(bool, noHandler);
    QFETCH(QString, message);
    LoanFixture f;
    const qint64 line = f.lend(QStringLiteral("G"), 5);
    // Returning all 5 first clears the line. This must succeed, otherwise the refusal below would
    // be tested on a line that is still open.
    if (cleared)
        QVERIFY(loans::saveLoanReturn(f.shop.db(), f.giveBack(line, QStringLiteral("5"))).ok());
    loans::ReturnEntry e = f.giveBack(line, quantity);
    if (noHandler)
        e.handlerId = 999;
    // Taken after the preparing return, so its rows belong to the expected state and only the
    // refused attempt is measured.
    const QStringList before = f.everything();
    const SaveResult r = loans::saveLoanReturn(f.shop.db(), e);
    QCOMPARE(int(r.status), int(SaveResult::Status::Refused));
    QCOMPARE(r.message, message);
    QCOMPARE(f.everything(), before);
}

void tst_LoanSave::returnFailureAtEveryStep_data()
{
    QTest::addColumn<QString>("event");
    // The return first has a loan line to lower and then a row of its own to add, both in jhgl, so
    // the two kinds of write to that table are failed separately.
    QTest::newRow("loan line") << "UPDATE ON jhgl";
    QTest::newRow("return row") << "INSERT ON jhgl";
    QTest::newRow("stock row") << "UPDATE ON kc";
    QTest::newRow("total stock") << "UPDATE ON spxx";
    QTest::newRow("log") << "INSERT ON rz";
}

void tst_LoanSave::returnFailureAtEveryStep()
{
    QFETCH(QString, event);
    LoanFixture f;
    const qint64 line = f.lend(QStringLiteral("G"), 5);
    const loans::ReturnEntry e = f.giveBack(line, QStringLiteral("2"));
    const QStringList before = f.everything();
    // The fault is armed after the loan is prepared, since lending writes to the same tables and
    // would otherwise fail itself.
    f.failOn(event);
    const SaveResult r = loans::saveLoanReturn(f.shop.db(), e);
    QCOMPARE(int(r.status), int(SaveResult::Status::Failed));
    QCOMPARE(r.message, QStringLiteral("Error Code: 0x118001"));
    QCOMPARE(f.everything(), before);
    f.shop.stopFailing();
    QVERIFY(loans::saveLoanReturn(f.shop.db(), e).ok());
    // W stands at 5 after the loan, so 7 means the 2 pieces came back once. A first attempt that
    // was not fully undone would give 9.
    QCOMPARE(f.stock(QStringLiteral("G"), f.w), 7.0);
}

// 3 of G converted at 10 (jj 6, cbj 7): the sale 30/30, its line, statistics, day totals, cash;
// kc.xssl +3 and kc.sl unchanged; the customer's owed amount and count stay.
void tst_LoanSave::conversionAsARetailSale()
{
    LoanFixture f;
    // A row for the day already exists, so the test shows that the conversion adds to it instead
    // of replacing it or inserting a second one.
    f.shop.exec(QStringLiteral("INSERT INTO tempyyfx (rq, xssl, xsje, xscb, xslr) VALUES ('2026-03-15', 1, 10, 5, 5)"));
    const qint64 line = f.lend(QStringLiteral("G"), 3);
    const QString loanNumber = f.row(QStringLiteral("SELECT jhid FROM jhgl WHERE id = :id"), {{"id", line}});
    // Read before the conversion; it turns out empty below, so the month row checked there is
    // created by the conversion itself.
    const QString month = f.row(QStringLiteral("SELECT sl, zje FROM kcjs"));
    loans::ConversionEntry e = f.sell(line, QStringLiteral("10"));
    QCOMPARE(e.number, QStringLiteral("LS26315102030"));
    const SaveResult r = loans::convertLoan(f.shop.db(), e);
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(r.number, e.number);

    QCOMPARE(f.row(QStringLiteral("SELECT sl FROM jhgl WHERE id = :id"), {{"id", line}}), QStringLiteral("0"));
    // The closing row keeps the number of the loan, not that of the sale, and unlike a plain
    // return it carries the selling price in dj. The entry's remark follows a fixed text.
    QCOMPARE(f.row(QStringLiteral("SELECT jhid, khid, rq, spid, dj, sl, ckid, jbr, bz FROM jhgl WHERE jh = 'h'")),
             QStringLiteral("%1|%2|2026-03-15|G|10|-3|%3|%4|借货转销售 留用")
                 .arg(loanNumber)
                 .arg(f.customer)
                 .arg(f.w)
                 .arg(f.handler));
    // The sale is paid in full, 3 x 10 = 30 in both yfje and sfje, which is why the customer's
    // owed amount can stay at 50. The loan number is kept in bid, which links the sale to its
    // loan.
    QCOMPARE(f.row(QStringLiteral("SELECT id, kh, ck, jbr, xsrq, yfje, sfje, yhje, bz, bid FROM lsxsd")),
             QStringLiteral("%1|%2|%3|%4|2026-03-15|30|30|0|销售：借转销 留用|%5")
                 .arg(e.number)
                 .arg(f.customer)
                 .arg(f.w)
                 .arg(f.handler)
                 .arg(loanNumber));
    QCOMPARE(f.row(QStringLiteral("SELECT xsid, spid, dj, sl, zje, dzl, zhje FROM lsxssp")),
             QStringLiteral("%1|G|10|3|30|1|30").arg(e.number));
    QCOMPARE(f.row(QStringLiteral("SELECT rq, spid, xs FROM tempspbd")), QStringLiteral("2026-03-15|G|3"));
    // This table stores the names of handler, warehouse and customer instead of their ids. The
    // profit lr is 30 - 3 x 6 = 12, using the purchase price jj.
    QCOMPARE(f.row(QStringLiteral("SELECT bz, djh, kdrq, spid, dj, sl, zje, lr, jbr, ck, ywf, ys FROM tempxsph")),
             QStringLiteral("xs|%1|2026-03-15|G|10|3|30|12|小李|W仓|甲客户|蓝色").arg(e.number));
    // Added to the existing 1, 10, 5 and 5: 1 + 3 = 4, 10 + 30 = 40, 5 + 3 x 7 = 26 and 5 + 12 =
    // 17. Cost uses cbj 7 while profit uses jj 6, so the two do not add up to the turnover.
    QCOMPARE(f.row(QStringLiteral("SELECT xssl, xsje, xscb, xslr, czy FROM tempyyfx")),
             QStringLiteral("4|40|26|17|系统管理员"));
    QCOMPARE(f.row(QStringLiteral("SELECT rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz FROM xjyh")),
             QStringLiteral("2026-03-15|%1|商品销售|30|小李|甲客户|W仓|现金|留用").arg(e.number));
    QCOMPARE(f.row(QStringLiteral("SELECT zje FROM yhzh WHERE id = 1")), QStringLiteral("130"));
    // The 3 pieces left W when they were lent, 10 - 3 = 7. Lowering sl again here would count them
    // twice, so only xssl moves.
    QCOMPARE(f.row(QStringLiteral("SELECT sl, xssl FROM kc WHERE spid = 'G' AND ck = :ck"), {{"ck", f.w}}),
             QStringLiteral("7|3"));
    QCOMPARE(f.row(QStringLiteral("SELECT sl, xssl FROM kc WHERE spid = 'G' AND ck = :ck"), {{"ck", f.w2}}),
             QStringLiteral("4|0"));
    QCOMPARE(f.total(QStringLiteral("G")), 11.0);
    // The handler's count rises by one for the sale, not by the 3 pieces sold.
    QCOMPARE(f.row(QStringLiteral("SELECT xss FROM ygxx WHERE id = :id"), {{"id", f.handler}}), QStringLiteral("1"));
    QCOMPARE(f.row(QStringLiteral("SELECT lwje, pl FROM khxx WHERE id = :id"), {{"id", f.customer}}),
             QStringLiteral("50|2"));
    // The month row of the sale: the warehouse's stock (unchanged by the sale) and its sales.
    QVERIFY(month.isEmpty());
    // The month row values the remaining stock at cost, 7 x 7 = 49, and holds this sale alone: 3
    // pieces, 30 turnover, 21 cost and 12 profit.
    QCOMPARE(
        f.row(QStringLiteral("SELECT rq, sl, zje, xssl, xsje, xscb, xslr FROM kcjs WHERE ck = :ck"), {{"ck", f.w}}),
        QStringLiteral("2026-03|7|49|3|30|21|12"));
    // The log entry names the loan and not the new sale. Reading the newest row keeps earlier log
    // entries out of the comparison.
    QCOMPARE(f.row(QStringLiteral("SELECT nr FROM rz ORDER BY rowid DESC LIMIT 1")),
             QStringLiteral("新增还货(借转销) ") + loanNumber);
}

// A line partly returned converts only the rest; without a stock row of its goods in the
// warehouse the cost price is 0 and the row is created for the quantity sold.
void tst_LoanSave::conversionOfAPartlyReturnedLineWithoutStockRow()
{
    LoanFixture f;
    const qint64 line = f.lend(QStringLiteral("H"), 5);
    QVERIFY(loans::saveLoanReturn(f.shop.db(), f.giveBack(line, QStringLiteral("2"))).ok());
    // Lending H created this row, so it is deleted only after the loan and the return have been
    // booked.
    f.shop.exec(QStringLiteral("DELETE FROM kc WHERE spid = 'H'"));
    const SaveResult r = loans::convertLoan(f.shop.db(), f.sell(line, QStringLiteral("4.5")));
    QVERIFY2(r.ok(), qPrintable(r.message));
    // Of the 5 lent, 2 came back, so 3 are sold: 3 x 4.5 = 13.5. The cost is 0 for want of a stock
    // row, while the profit still uses the purchase price of 2, 13.5 - 6 = 7.5.
    QCOMPARE(f.row(QStringLiteral("SELECT sl, zje FROM lsxssp")), QStringLiteral("3|13.5"));
    QCOMPARE(f.row(QStringLiteral("SELECT xssl, xsje, xscb, xslr FROM tempyyfx")), QStringLiteral("3|13.5|0|7.5"));
    // The new row starts at sl 0 and not at -3, because a conversion does not take the goods from
    // stock a second time.
    QCOMPARE(f.row(QStringLiteral("SELECT sl, cbj, xssl FROM kc WHERE spid = 'H'")), QStringLiteral("0|0|3"));
}

void tst_LoanSave::conversionRefusals_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<bool>("cleared");
    // A handler of 0 is a marker of this table meaning that the fixture's valid handler stays;
    // other values are put into the entry as they are.
    QTest::addColumn<qint64>("handler");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing outstanding") << "10" << true << qint64(0) << "该借货已无未还数量，不能转为销售。";
    QTest::newRow("no handler") << "10" << false << qint64(-1) << "经办人不合法，请重新选择。";
    QTest::newRow("unknown handler") << "10" << false << qint64(999) << "经办人不合法，请重新选择。";
    // Text that is no number and a negative price share one message, so the caller cannot tell the
    // two apart by the text.
    QTest::newRow("price no number") << "1x" << false << qint64(0) << "“销售单价”必须是数字，请重新输入。";
    QTest::newRow("negative price") << "-2" << false << qint64(0) << "“销售单价”必须是数字，请重新输入。";
}

void tst_LoanSave::conversionRefusals()
{
    QFETCH(QString, price);
    QFETCH(bool, cleared);
    QFETCH(qint64, handler);
    QFETCH(QString, message);
    LoanFixture f;
    const qint64 line = f.lend(QStringLiteral("G"), 3);
    if (cleared)
        QVERIFY(loans::saveLoanReturn(f.shop.db(), f.giveBack(line, QStringLiteral("3"))).ok());
    loans::ConversionEntry e = f.sell(line, price);
    if (handler != 0)
        e.handlerId = handler;
    const QStringList before = f.everything();
    const SaveResult r = loans::convertLoan(f.shop.db(), e);
    QCOMPARE(int(r.status), int(SaveResult::Status::Refused));
    QCOMPARE(r.message, message);
    QCOMPARE(f.everything(), before);
}

void tst_LoanSave::conversionFailureAtEveryStep_data()
{
    QTest::addColumn<QString>("event");
    // The event doubles as the name of the test row. No day or month row exists in this fixture,
    // so both tables are reached by INSERT; the later UPDATE OF xssl fails the step that adds the
    // sale to a month row already written, which shows that the insert is undone too.
    for (const char *event : {"INSERT ON jhgl", "UPDATE ON jhgl", "UPDATE ON kc", "INSERT ON kcjs",
                              "UPDATE OF xssl ON kcjs", "INSERT ON lsxsd", "INSERT ON lsxssp", "INSERT ON tempspbd",
                              "INSERT ON tempxsph", "INSERT ON statistics_summary", "INSERT ON tempyyfx",
                              "INSERT ON xjyh", "UPDATE ON yhzh", "UPDATE ON ygxx", "INSERT ON rz"})
        QTest::newRow(event) << QString::fromLatin1(event);
}

void tst_LoanSave::conversionFailureAtEveryStep()
{
    QFETCH(QString, event);
    LoanFixture f;
    const qint64 line = f.lend(QStringLiteral("G"), 3);
    const loans::ConversionEntry e = f.sell(line, QStringLiteral("10"));
    const QStringList before = f.everything();
    f.failOn(event);
    const SaveResult r = loans::convertLoan(f.shop.db(), e);
    QCOMPARE(int(r.status), int(SaveResult::Status::Failed));
    QCOMPARE(r.message, QStringLiteral("Error Code: 0x1190001"));
    QCOMPARE(f.everything(), before);
    f.shop.stopFailing();
    const SaveResult again = loans::convertLoan(f.shop.db(), e);
    QVERIFY2(again.ok(), qPrintable(again.message));
    // The failed attempt must not use up its number: the sale is stored under the one the entry
    // was created with.
    QCOMPARE(again.number, e.number);
}

QTEST_GUILESS_MAIN(tst_LoanSave)
#include "tst_loan_save.moc"
