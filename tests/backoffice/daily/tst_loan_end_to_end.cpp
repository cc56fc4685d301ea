// Goods lent to customers from end to end, as a clerk works it: from the main window's button
// 客户借贷管理 into the loan lists, the new-loan window with its goods search, quantity dialog
// and customer picker, the return and the conversion dialogs, every question answered by
// pressing its button; then the books read back.
#include "tests/backoffice/clerk.h"
#include "tests/backoffice/daily/logic/loan_fixture.h"
#include "tests/backoffice/purchasing/window_script.h"

#include "backoffice/core/logic/data_module.h"

using testing::child;

namespace
{

// Drives the real main window against a shop database: each test scripts what happens in a window
// before the click that opens it, then checks the tables with SQL once the windows are done. Desk
// holds the fixture, the scripted answers and the main window; atLoanLists takes a test to the
// loan lists, and lendGoods adds one line in the loan window. Handlers nest, the inner one being
// set while the outer window is open. The member order matters: the data module takes the
// fixture's database, so the fixture is built first and destroyed after it.
struct Desk {
    loantest::LoanFixture f;
    DataModule dm{&f.shop.db()};
    clerk::Boxes boxes;
    testing::Script windows;
    clerk::AtMainWindow desk;

    // The result is one string with columns joined by "|" and rows by " / ", so a single
    // comparison also fixes the number of rows.
    QString row(const QString &sql, const testing::Params &params = {}) { return f.row(sql, params); }

    // Opens 客户借贷管理 and acts on it.
    void atLoanLists(const std::function<void(QDialog *)> &action)
    {
        // The action has to be registered before the clicks, because it runs when btn48 opens the
        // window.
        windows.on[QStringLiteral("Form35")] = action;
        desk.click("btn5");
        desk.click("btn48");
        // Without this check a window that never opened would leave every check inside the action
        // unrun, and the test could still pass.
        QVERIFY(windows.opened.contains(QStringLiteral("Form35")));
    }
};

// In the quantity dialog opened by a double click on the goods `spid`: `quantity` typed, 确定.
void lendGoods(QDialog *loan, testing::Script &windows, const QString &spid, const QString &quantity)
{
    // Captured by value because the handler stays in the script after this function has returned.
    // A second call replaces the handler, so each double click gets its own quantity.
    windows.on[QStringLiteral("Form117")] = [=](QDialog *dialog) {
        clerk::type(dialog, "edt1", quantity);
        clerk::click(dialog, "btn1");
        QVERIFY(!dialog->isVisible());
    };
    clerk::doubleClick(loan, "dbgrdh1", QStringLiteral("id"), spid);
}

} // namespace

// Each slot builds its own Desk, so no test depends on rows left by another or on the order they
// run in.
class tst_LoanEndToEnd : public QObject
{
    Q_OBJECT
  private slots:
    void loan();
    void loanReturn();
    void conversion();
};

// 新增借货: 矿泉水 found by name, lent twice (2 and 3), the customer double-clicked in the
// picker, warehouse and handler chosen, saved with 确定; the loan shows in the lists behind.
void tst_LoanEndToEnd::loan()
{
    Desk d;
    d.boxes.press = {{QStringLiteral("数据将被保存，确定吗？"), QStringLiteral("确定")}};
    QString shownNumber;
    d.atLoanLists([&](QDialog *lists) {
        d.windows.on[QStringLiteral("Form116")] = [&](QDialog *loan) {
            // Kept from before the save, since the window moves on to a new number afterwards and
            // the saved rows have to be found under this one.
            shownNumber = child<QLabel>(loan, "lbl8")->text();
            clerk::type(loan, "edt1", QStringLiteral("矿泉"));
            clerk::click(loan, "btn1");
            lendGoods(loan, d.windows, QStringLiteral("G"), QStringLiteral("2"));
            lendGoods(loan, d.windows, QStringLiteral("G"), QStringLiteral("3"));
            // Lending the same goods twice gives two lines; the quantities are not merged into one
            // line of 5.
            QCOMPARE(testing::listed(loan, "dbgrdh2", {QStringLiteral("spmc"), QStringLiteral("sl")}),
                     QStringList({QStringLiteral("矿泉水|2"), QStringLiteral("矿泉水|3")}));
            clerk::click(loan, "btn2");
            clerk::doubleClick(loan, "dbgrdh3", QStringLiteral("khmc"), QStringLiteral("甲客户"));
            QCOMPARE(child<QLineEdit>(loan, "edt2")->text(), QStringLiteral("甲客户"));
            clerk::choose(loan, "cbb1", QStringLiteral("W仓"));
            clerk::choose(loan, "cbb2", QStringLiteral("小李"));
            clerk::type(loan, "edt3", QStringLiteral("试用"));
            clerk::click(loan, "btn5");
            // After the save the window stays open for the next loan, with its lines gone and a
            // fresh number.
            QVERIFY(testing::listed(loan, "dbgrdh2", {QStringLiteral("spmc")}).isEmpty());
            QVERIFY(child<QLabel>(loan, "lbl8")->text() != shownNumber);
            clerk::click(loan, "btn6"); // no lines: closes without asking
        };
        clerk::click(lists, "btn6");
        // The amounts are quantity times 6: 2 pieces give 12 and 3 give 18.
        QCOMPARE(testing::listed(lists, "dbgrdh2",
                                 {QStringLiteral("khmc"), QStringLiteral("jhid"), QStringLiteral("sl"),
                                  QStringLiteral("zje"), QStringLiteral("ckmc")}),
                 QStringList({QStringLiteral("甲客户|%1|2|12|W仓").arg(shownNumber),
                              QStringLiteral("甲客户|%1|3|18|W仓").arg(shownNumber)}));
    });
    // Exactly one question in the whole run, which also proves that closing the emptied window
    // asked nothing.
    QCOMPARE(d.boxes.texts(), QStringList{QStringLiteral("数据将被保存，确定吗？")});
    // Both lines leave the chosen warehouse only: 10 - 2 - 3 = 5 there, the other keeps its 4, and
    // the total is 9.
    QCOMPARE(d.f.stock(QStringLiteral("G"), d.f.w), 5.0);
    QCOMPARE(d.f.stock(QStringLiteral("G"), d.f.w2), 4.0);
    QCOMPARE(d.f.total(QStringLiteral("G")), 9.0);
    // Customer, date, warehouse, handler and remark are entered once but stored on each line of
    // the loan.
    QCOMPARE(d.row(QStringLiteral("SELECT jhid, khid, rq, ckid, jbr, bz, sl FROM jhgl ORDER BY id")),
             QStringLiteral("%1|%2|2026-03-15|%3|%4|试用|2 / %1|%2|2026-03-15|%3|%4|试用|3")
                 .arg(shownNumber)
                 .arg(d.f.customer)
                 .arg(d.f.w)
                 .arg(d.f.handler));
    // One log row for the loan as a whole, although it has two lines.
    QCOMPARE(d.row(QStringLiteral("SELECT nr FROM rz WHERE nr LIKE '新增借货单%'")),
             QStringLiteral("新增借货单:") + shownNumber);
    QCOMPARE(d.f.shop.count(QStringLiteral("kcjs")), 0);
}

// 还货: 2 of the 5 lent given back through the return dialog of the line selected.
void tst_LoanEndToEnd::loanReturn()
{
    Desk d;
    const qint64 line = d.f.lend(QStringLiteral("G"), 5);
    d.boxes.press = {{QStringLiteral("归还数据将被提交，是否继续？"), QStringLiteral("确定")}};
    d.atLoanLists([&](QDialog *lists) {
        clerk::click(lists, "btn14");
        // The return works on the selected line, so the row is picked by its id before btn4 is
        // clicked.
        clerk::clickRow(lists, "dbgrdh2", QStringLiteral("id"), QString::number(line));
        d.windows.on[QStringLiteral("Form118")] = [&](QDialog *dialog) {
            // The dialog proposes giving back everything still out, in the loan's own warehouse
            // and with its handler; the test then cuts 5 down to 2.
            QCOMPARE(child<QLineEdit>(dialog, "edt3")->text(), QStringLiteral("5"));
            QCOMPARE(child<QLineEdit>(dialog, "edt1")->text(), QStringLiteral("W仓"));
            QCOMPARE(child<QComboBox>(dialog, "cbb1")->currentText(), QStringLiteral("小李"));
            clerk::type(dialog, "edt3", QStringLiteral("2"));
            clerk::click(dialog, "btn1");
            QVERIFY(!dialog->isVisible());
        };
        clerk::click(lists, "btn4");
        QCOMPARE(testing::listed(lists, "dbgrdh2", {QStringLiteral("sl")}), QStringList{QStringLiteral("3")});
        // Selected again after the return so that dbgrdh1 shows the returns belonging to this
        // line.
        clerk::clickRow(lists, "dbgrdh2", QStringLiteral("id"), QString::number(line));
        QCOMPARE(testing::listed(lists, "dbgrdh1", {QStringLiteral("hsl"), QStringLiteral("ygmc")}),
                 QStringList{QStringLiteral("2|小李")});
    });
    QCOMPARE(d.row(QStringLiteral("SELECT sl FROM jhgl WHERE id = :id"), {{"id", line}}), QStringLiteral("3"));
    // A return is a jhgl row of its own, marked 'h' with a negative quantity, while the loan's own
    // row drops from 5 to 3. The list above shows the same return as a positive 2.
    QCOMPARE(d.row(QStringLiteral("SELECT sl, rq FROM jhgl WHERE jh = 'h'")), QStringLiteral("-2|2026-03-15"));
    // 10 - 5 lent + 2 returned = 7 in this warehouse; with the other's 4 the total is 11.
    QCOMPARE(d.f.stock(QStringLiteral("G"), d.f.w), 7.0);
    QCOMPARE(d.f.total(QStringLiteral("G")), 11.0);
}

// 借货转销售: the 3 lent sold at 10 (jj 6, cbj 7).
void tst_LoanEndToEnd::conversion()
{
    Desk d;
    const qint64 line = d.f.lend(QStringLiteral("G"), 3);
    d.boxes.press = {{QStringLiteral("借出商品将转为销售，确定继续吗？"), QStringLiteral("确定")}};
    QString number;
    d.atLoanLists([&](QDialog *lists) {
        clerk::click(lists, "btn14");
        d.windows.on[QStringLiteral("Form119")] = [&](QDialog *dialog) {
            number = child<QLabel>(dialog, "lbl3")->text();
            QCOMPARE(child<QLineEdit>(dialog, "edt6")->text(), QStringLiteral("10"));
            // The amount is 30 at the proposed price already, so going to 9 first (3 x 9 = 27)
            // proves that it is recalculated. Back at 10, the paid amount follows too.
            clerk::type(dialog, "edt6", QStringLiteral("9"));
            QCOMPARE(child<QLineEdit>(dialog, "edt7")->text(), QStringLiteral("27"));
            clerk::type(dialog, "edt6", QStringLiteral("10"));
            QCOMPARE(child<QLineEdit>(dialog, "edt8")->text(), QStringLiteral("30"));
            clerk::click(dialog, "btn1");
            QVERIFY(!dialog->isVisible());
        };
        clerk::click(lists, "btn1");
        // The line is cleared: gone from the list that hides cleared lines.
        QVERIFY(testing::listed(lists, "dbgrdh2", {QStringLiteral("id")}).isEmpty());
    });
    // The converted line is kept in the table with nothing outstanding, not deleted.
    QCOMPARE(d.row(QStringLiteral("SELECT sl FROM jhgl WHERE id = :id"), {{"id", line}}), QStringLiteral("0"));
    QCOMPARE(d.row(QStringLiteral("SELECT id, yfje, sfje FROM lsxsd")), number + QStringLiteral("|30|30"));
    QCOMPARE(d.row(QStringLiteral("SELECT dj, sl, zje FROM lsxssp")), QStringLiteral("10|3|30"));
    // The profit is taken against jj: 30 - 3 x 6 = 12.
    QCOMPARE(d.row(QStringLiteral("SELECT lr FROM tempxsph")), QStringLiteral("12"));
    // The cost column uses cbj, 3 x 7 = 21, but the profit beside it still uses jj. It is
    // therefore 12 and not 30 - 21 = 9.
    QCOMPARE(d.row(QStringLiteral("SELECT xssl, xsje, xscb, xslr FROM tempyyfx")), QStringLiteral("3|30|21|12"));
    QCOMPARE(d.row(QStringLiteral("SELECT je, kmmc FROM xjyh")), QStringLiteral("30|现金"));
    QCOMPARE(d.row(QStringLiteral("SELECT zje FROM yhzh WHERE id = 1")), QStringLiteral("130"));
    // The loan had already taken the 3 from the stock of 10, so the conversion leaves 7 and only
    // counts the 3 as sold.
    QCOMPARE(d.row(QStringLiteral("SELECT sl, xssl FROM kc WHERE spid = 'G' AND ck = :ck"), {{"ck", d.f.w}}),
             QStringLiteral("7|3"));
}

// The class is defined in this .cpp, so the moc output has to be included below it for the
// Q_OBJECT code to link.
QTEST_MAIN(tst_LoanEndToEnd)
#include "tst_loan_end_to_end.moc"
