// The windows that act on the bill, driven headless with real keys from the signed-in sale
// window: the checkout dialog and rounding off, the manager check, cash in and out, the line
// edit and the member choice; a failure injected at each step of the checkout save.
#include "common/errors.h"
#include "common/numbers.h"
#include "common/password.h"
#include "platform/grid/datagrid.h"
#include "tests/till/till_session.h"
#include "till/data_module.h"
#include "till/logic/bill_save.h"
#include "till/logic/checkout_save.h"
#include "till/manager_check_window.h"
#include "till/sale_window.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>

using testing::checkoutTables;
using testing::child;
using testing::press;
using testing::pressEnter;
using testing::pressEscape;
using testing::scan;
using testing::TestShop;
using testing::type;

namespace
{

using testing::Dialogs;
using testing::GoodsA;
using testing::GoodsB;
using testing::passCheck;
using testing::Till;

// Texts come out in box order and repeats are kept, so a list holding the same name twice compares
// as two entries and is not collapsed into one.
QStringList items(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Finds the label by its object name, such as "lbl1", and returns its text untrimmed, so blanks in
// a caption count in the comparisons.
QString labelText(QDialog *d, const char *name)
{
    return child<QLabel>(d, QLatin1String(name))->text();
}

} // namespace

// Each test builds its own Till and puts handlers in Dialogs::act under a form's name. A handler
// runs while its dialog is open, and the key press or action that opened the dialog returns
// afterwards. A failed QCOMPARE or QVERIFY inside a handler leaves just that lambda: the failure
// is recorded, but the test goes on. That is why messages, opened dialogs and tables are checked
// again after the call that opened the dialog.
class TestCheckoutWindows : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // F5 on the bill: the dialog shows the amount due, takes the amount paid and a note, refuses
    // too little, moves on with Enter and saves with F5; a new bill begins.
    void checkoutDialog()
    {
        // Started is checked first, because the keys, labels and tables below mean nothing without
        // a signed-in sale window.
        Till t;
        QVERIFY(t.started);
        // The bill has two lines: 10 × 1 × 2 = 20 for the first and 5 × 0.9 × 1 = 4.5 for the
        // second, hence the 24.5 due that the amounts below are worked from.
        t.typeTheBill();
        QCOMPARE(t.total()->text(), QStringLiteral("24.5元"));
        // Read before the checkout, since a successful save moves the window on to a new number
        // and the old one is needed to find the saved sale.
        const QString bill = t.number();
        Dialogs dialogs;
        dialogs.act[QStringLiteral("Form5")] = [&](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("结帐"));
            const std::pair<const char *, const char *> captions[] = {
                {"lbl1", "应付金额："}, {"lbl2", "付款金额："}, {"lbl3", "找零金额："}, {"lbl4", "销售备注："}};
            for (const auto &[name, text] : captions)
                QCOMPARE(labelText(d, name), QString::fromUtf8(text));
            QCOMPARE(labelText(d, "lbl5"), QStringLiteral("24.5 元"));
            QCOMPARE(child<QPushButton>(d, "btn1")->text(), QStringLiteral("抹零(F6)"));
            QCOMPARE(child<QPushButton>(d, "btn2")->text(), QStringLiteral("确定(F5)"));
            QCOMPARE(child<QPushButton>(d, "btn3")->text(), QStringLiteral("退出(F4)"));
            auto *paid = child<QLineEdit>(d, "edt1");
            auto *change = child<QLineEdit>(d, "edt2");
            QCOMPARE(QApplication::focusWidget(), paid);
            // The amount due is filled in and selected, so the first typed digit replaces it.
            // Without the selection the keys would add to "24.5".
            QCOMPARE(paid->selectedText(), QStringLiteral("24.5"));
            QCOMPARE(change->text(), QStringLiteral("0"));
            QVERIFY(change->isReadOnly());
            // Letters do not go in; too little is refused.
            type(QStringLiteral("2x0"));
            // The x is dropped while the digits around it stay, which leaves 20, and the change
            // box follows at once: 20 − 24.5 = −4.5.
            QCOMPARE(paid->text(), QStringLiteral("20"));
            QCOMPARE(change->text(), QStringLiteral("-4.5"));
            press(Qt::Key_F5);
            QCOMPARE(t.messages(), QStringList{"实付金额不能小于应付金额。"});
            QVERIFY(d->isVisible());
            // The refused amount is still in the box. Without selecting it the new keys would join
            // the 20 and not replace it.
            paid->selectAll();
            type(QStringLiteral("30"));
            // 30 − 24.5 = 5.5, now no longer negative, so F5 will accept the amount.
            QCOMPARE(change->text(), QStringLiteral("5.5"));
            // Enter moves on and saves nothing.
            pressEnter();
            // The change box is read-only but still a stop on Enter's way from the amount paid to
            // the note, so it takes two presses to reach the note.
            QCOMPARE(QApplication::focusWidget(), change);
            pressEnter();
            QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(d, "edt3"));
            type(QStringLiteral("ok"));
            // Checked just before F5, so that a sale row found later can come from F5 alone and
            // not from one of the two Enters.
            QCOMPARE(t.shop.count("lsxsd"), 0);
            press(Qt::Key_F5);
            QVERIFY(!d->isVisible());
        };
        t.pressOnWindow(Qt::Key_F5);
        QCOMPARE(dialogs.opened, QStringList{"Form5"});
        QCOMPARE(t.messages(), QStringList{"实付金额不能小于应付金额。"});
        // lsxsd keeps what the sale brought in, 24.5 in both amounts, and not the 30 handed over.
        // The 30 appears in posxsd.
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT id, yfje, sfje, yhje, bz FROM lsxsd")),
                 (QVector<QVariantList>{{bill, 24.5, 24.5, 0.0, "ok"}}));
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT yfje, sfje FROM posxsd")), (QVector<QVariantList>{{24.5, 30.0}}));
        // The cash grows by 30 − 5.5 = 24.5, the amount that stays after the change is given back.
        QCOMPARE(t.shop.value(QStringLiteral("SELECT je FROM xjyh")).toDouble(), 24.5);
        // A new bill: empty grid, total 0, a number of its own.
        QCOMPARE(t.window->lineCount(), 0);
        QCOMPARE(t.total()->text(), QStringLiteral("0"));
        QVERIFY(t.number() != bill);
        QCOMPARE(child<QLabel>(t.window.get(), "lbl2")->text(), t.number());
        // The code box has the focus again, so the next article can be entered without a click.
        QCOMPARE(QApplication::focusWidget(), t.code());
    }

    // The rows carry the key to press. 0 is no key and stands for a mouse click on the dialog's
    // third button.
    void leavingSavesNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("F4") << int(Qt::Key_F4);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("退出") << 0;
    }
    void leavingSavesNothing()
    {
        QFETCH(int, key);
        Till t;
        QVERIFY(t.started);
        t.typeTheBill();
        const QString bill = t.number();
        // A full picture of the checkout tables, taken after the bill is typed. Comparing it whole
        // catches a write to any table in it, not just to the sale itself.
        const QStringList before = checkoutTables(t.shop);
        Dialogs dialogs;
        dialogs.act[QStringLiteral("Form5")] = [&](QDialog *d) {
            // An amount that would be enough to save, so that leaving is tested on a dialog F5
            // would have accepted.
            type(QStringLiteral("50"));
            if (key == 0)
                QTest::mouseClick(child<QPushButton>(d, "btn3"), Qt::LeftButton);
            else
                press(Qt::Key(key), Qt::NoModifier, key == Qt::Key_Escape ? QStringLiteral("\x1b") : QString());
            // Checked inside the handler, so that it is the key or the click that closed the
            // dialog and not something after it.
            QVERIFY(!d->isVisible());
        };
        // The asterisk opens the same checkout dialog as F5 does in the other tests.
        t.pressOnWindow(Qt::Key_Asterisk, QStringLiteral("*"));
        QCOMPARE(dialogs.opened, QStringList{"Form5"});
        QCOMPARE(checkoutTables(t.shop), before);
        // Number and lines are unchanged, so the cashier can go on with the same bill after
        // leaving the checkout.
        QCOMPARE(t.number(), bill);
        QCOMPARE(t.window->lineCount(), 2);
        QVERIFY(t.shop.shown.isEmpty());
        QVERIFY(t.window->isVisible()); // Esc left the dialog, not the till
    }

    // F6: a head's consent, then the rounding amount: paid becomes the amount after rounding,
    // no change, and the note says what was taken off; the sale keeps the difference as a
    // discount and the cash takes what was paid.
    void roundingOff()
    {
        Till t;
        QVERIFY(t.started);
        t.typeTheBill();
        Dialogs dialogs;
        // Set by the checkout's handler and read by the one for the rounding amount, which runs
        // while the checkout is still open. It has to live outside both lambdas.
        QDialog *checkout = nullptr;
        dialogs.act[QStringLiteral("Form5")] = [&](QDialog *d) {
            checkout = d;
            // F6 runs the manager check and then the rounding amount, each with its own handler,
            // before this call returns. The lines below therefore see the finished result: 24.5 −
            // 0.5 = 24 to pay.
            press(Qt::Key_F6);
            // Two other windows have been open in between. The checkout is made the active one
            // again before the F5 below has to reach it.
            testing::activate(d);
            QCOMPARE(child<QLineEdit>(d, "edt1")->text(), QStringLiteral("24"));
            QCOMPARE(child<QLineEdit>(d, "edt2")->text(), QStringLiteral("0"));
            QCOMPARE(child<QLineEdit>(d, "edt3")->text(), QStringLiteral("抹零金额 0.5 元"));
            QVERIFY(t.window->bill().isRoundedOff());
            press(Qt::Key_F5);
        };
        dialogs.act[QStringLiteral("Form11")] = [&](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("抹零"));
            QCOMPARE(labelText(d, "lbl1"), QStringLiteral("店长："));
            QCOMPARE(labelText(d, "lbl2"), QStringLiteral("密码："));
            // The wrong password comes first, to see that a refusal shows its text and leaves the
            // check open for another try.
            passCheck(d, QStringLiteral("店长甲"), QStringLiteral("wrong"));
            QCOMPARE(t.messages(), QStringList{"输入密码错误，请验证。"});
            QVERIFY(d->isVisible());
            // Empties the box so that the second password is typed on its own and does not follow
            // whatever the refused try left there.
            child<QLineEdit>(d, "edt1")->clear();
            passCheck(d, QStringLiteral("店长甲"), QStringLiteral("boss"));
        };
        dialogs.act[QStringLiteral("Form16")] = [&](QDialog *d) {
            // The rounding amount belongs to the checkout dialog and not to the sale window, so it
            // lies above the dialog that asked for it.
            QCOMPARE(d->parentWidget(), checkout);
            QCOMPARE(d->windowTitle(), QStringLiteral("抹零金额"));
            QCOMPARE(labelText(d, "lbl1"), QStringLiteral("应付金额："));
            QCOMPARE(labelText(d, "lbl2"), QStringLiteral("抹零金额："));
            QCOMPARE(labelText(d, "lbl3"), QStringLiteral("抹后金额："));
            // This label ends in a blank and has no unit, unlike the "24.5 元" of the checkout, so
            // the comparison needs the blank as well.
            QCOMPARE(labelText(d, "lbl5"), QStringLiteral("24.5 "));
            QCOMPARE(child<QLineEdit>(d, "edt1")->text(), QStringLiteral("0"));
            QCOMPARE(labelText(d, "lbl4"), QStringLiteral("24.5"));
            // Passing the check and opening this dialog does not mark the bill yet. The mark
            // appears below, as soon as 0.5 is typed and before Enter confirms it.
            QVERIFY(!t.window->bill().isRoundedOff());
            type(QStringLiteral("0.5"));
            QCOMPARE(labelText(d, "lbl4"), QStringLiteral("24"));
            QVERIFY(t.window->bill().isRoundedOff());
            pressEnter();
            QVERIFY(!d->isVisible());
        };
        t.pressOnWindow(Qt::Key_F5);
        QCOMPARE(dialogs.opened, (QStringList{"Form5", "Form11", "Form16"}));
        // The three amounts add up: 24.5 due = 24 paid + 0.5 discount. The note is the one F6 put
        // in the box, saved without any typing.
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT yfje, sfje, yhje, bz FROM lsxsd")),
                 (QVector<QVariantList>{{24.5, 24.0, 0.5, "抹零金额 0.5 元"}}));
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT yfje, sfje FROM posxsd")), (QVector<QVariantList>{{24.5, 24.0}}));
        // Cash and account take the 24 really paid, while xsje in tempyyfx still counts the sale
        // at its full 24.5.
        QCOMPARE(t.shop.value(QStringLiteral("SELECT je FROM xjyh")).toDouble(), 24.0);
        QCOMPARE(t.shop.value(QStringLiteral("SELECT zje FROM yhzh WHERE id = 1")).toDouble(), 24.0);
        QCOMPARE(t.shop.value(QStringLiteral("SELECT xsje FROM tempyyfx")).toDouble(), 24.5);
        // The window already holds the next bill here, and the mark must not pass over to it.
        QVERIFY(!t.window->bill().isRoundedOff());
        // The manager's name is stored nowhere; the check replaced the plain password by a hash.
        QVERIFY(shop::isHashedPassword(t.shop.value(QStringLiteral("SELECT mm FROM czy WHERE id = '03'")).toString()));
    }

    // An amount paid typed after a rounding is worked against the full amount due: below it the
    // save is refused, at or above it the sale keeps the full amount and no discount, and the
    // rounding's note is gone (a note the cashier typed over it stays).
    void amountTypedAfterARounding_data()
    {
        // An empty ownNote means that the rounding's own note is left in place. The same value is
        // also the note expected at the end, so one comparison serves both rows.
        QTest::addColumn<QString>("ownNote");
        QTest::newRow("the rounding's note") << QString();
        QTest::newRow("a note typed over it") << QStringLiteral("老顾客");
    }

    void amountTypedAfterARounding()
    {
        QFETCH(QString, ownNote);
        Till t;
        QVERIFY(t.started);
        t.typeTheBill();
        Dialogs dialogs;
        dialogs.act[QStringLiteral("Form5")] = [&](QDialog *d) {
            press(Qt::Key_F6);
            testing::activate(d);
            QCOMPARE(child<QLineEdit>(d, "edt3")->text(), QStringLiteral("抹零金额 0.5 元"));
            if (!ownNote.isEmpty())
                child<QLineEdit>(d, "edt3")->setText(ownNote);
            auto *paid = child<QLineEdit>(d, "edt1");
            // The trip through F6 leaves the focus and the selection open, so both are set by hand
            // before the amount is typed.
            paid->setFocus();
            paid->selectAll();
            // 24 is exactly what the rounding had put in the box, but typed by hand it counts
            // against the full 24.5: 24 − 24.5 = −0.5, and F5 refuses it.
            type(QStringLiteral("24"));
            QCOMPARE(child<QLineEdit>(d, "edt2")->text(), QStringLiteral("-0.5"));
            // For the first row this expects an empty box, the rounding's note having gone with
            // the typed amount. For the second it expects the cashier's own words untouched.
            QCOMPARE(child<QLineEdit>(d, "edt3")->text(), ownNote);
            press(Qt::Key_F5);
            QCOMPARE(t.messages(), QStringList{"实付金额不能小于应付金额。"});
            QVERIFY(d->isVisible());
            paid->setFocus();
            paid->selectAll();
            // 30 − 24.5 = 5.5. The change is worked from the full amount due, with no trace of the
            // earlier 0.5.
            type(QStringLiteral("30"));
            QCOMPARE(child<QLineEdit>(d, "edt2")->text(), QStringLiteral("5.5"));
            press(Qt::Key_F5);
        };
        dialogs.act[QStringLiteral("Form11")] = [&](QDialog *d) {
            passCheck(d, QStringLiteral("店长甲"), QStringLiteral("boss"));
        };
        dialogs.act[QStringLiteral("Form16")] = [&](QDialog *) {
            type(QStringLiteral("0.5"));
            pressEnter();
        };
        t.pressOnWindow(Qt::Key_F5);
        QCOMPARE(dialogs.opened, (QStringList{"Form5", "Form11", "Form16"}));
        // ifnull makes NULL and an empty text look the same, so the test does not depend on which
        // of the two an empty note is stored as.
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT yfje, sfje, yhje, ifnull(bz, '') FROM lsxsd")),
                 (QVector<QVariantList>{{24.5, 24.5, 0.0, ownNote}}));
        QCOMPARE(t.shop.value(QStringLiteral("SELECT je FROM xjyh")).toDouble(), 24.5);
        QCOMPARE(t.shop.value(QStringLiteral("SELECT ifnull(bz, '') FROM posxsd")).toString(), ownNote);
    }

    // A rounding amount above the amount due is refused; Esc leaves the checkout as it was,
    // but the bill counts as rounded off, as once an amount is typed.
    void roundingOffRefusedAndLeft()
    {
        Till t;
        QVERIFY(t.started);
        t.typeTheBill();
        Dialogs dialogs;
        dialogs.act[QStringLiteral("Form5")] = [&](QDialog *d) {
            // A note written beforehand shows whether a rounding that is given up touches the box.
            child<QLineEdit>(d, "edt3")->setText(QStringLiteral("手写"));
            // The button leads through the same two dialogs as F6.
            QTest::mouseClick(child<QPushButton>(d, "btn1"), Qt::LeftButton);
            QCOMPARE(child<QLineEdit>(d, "edt1")->text(), QStringLiteral("24.5"));
            QCOMPARE(child<QLineEdit>(d, "edt2")->text(), QStringLiteral("0"));
            QCOMPARE(child<QLineEdit>(d, "edt3")->text(), QStringLiteral("手写"));
            // The amounts and the note are as before, yet the mark stays set: it follows the
            // typing in the rounding dialog, not its confirmation.
            QVERIFY(t.window->bill().isRoundedOff());
        };
        dialogs.act[QStringLiteral("Form11")] = [&](QDialog *d) {
            passCheck(d, QStringLiteral("店长甲"), QStringLiteral("boss"));
        };
        dialogs.act[QStringLiteral("Form16")] = [&](QDialog *d) {
            type(QStringLiteral("30"));
            // 24.5 − 30 = −5.5. The label shows the negative result while typing, and the refusal
            // comes with Enter.
            QCOMPARE(labelText(d, "lbl4"), QStringLiteral("-5.5"));
            pressEnter();
            QCOMPARE(t.messages(), QStringList{"抹零金额不能大于应付金额。"});
            QVERIFY(d->isVisible());
            pressEscape();
            QVERIFY(!d->isVisible());
        };
        t.pressOnWindow(Qt::Key_F5);
        QCOMPARE(dialogs.opened, (QStringList{"Form5", "Form11", "Form16"}));
        // F5 was never pressed in the checkout, so opening it, rounding and leaving must not have
        // written a sale.
        QCOMPARE(t.shop.count("lsxsd"), 0);
    }

    // The check offers the heads only (front counter and head both), tries every row of the
    // chosen name and writes the hash of a plain password into the row that matched; Esc
    // leaves and nothing follows.
    void managerCheck()
    {
        Till t;
        QVERIFY(t.started);
        Dialogs dialogs;
        dialogs.act[QStringLiteral("Form11")] = [&](QDialog *d) {
            auto *names = child<QComboBox>(d, "cbb1");
            QVERIFY(!names->isEditable());
            // Two operators share the name 店长乙 and both are listed, so the name alone does not
            // tell which row is meant.
            QCOMPARE(items(names), (QStringList{"店长甲", "店长乙", "店长乙"}));
            QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(d, "edt1"));
            QCOMPARE(child<QLineEdit>(d, "edt1")->echoMode(), QLineEdit::Password);
            // This is the password of the second of the two, so the check has to go on past the
            // first row that does not match.
            passCheck(d, QStringLiteral("店长乙"), QStringLiteral("second"));
        };
        dialogs.act[QStringLiteral("Form12")] = [&](QDialog *) { pressEscape(); };
        child<QAction>(t.window.get(), "N8")->trigger();
        QCOMPARE(dialogs.opened, (QStringList{"Form11", "Form12"}));
        // Row 06 has the same name but another password. It keeps its plain text, which shows that
        // the rewriting follows the match and not the name; row 07 below is the one that gets the
        // hash.
        QCOMPARE(t.shop.value(QStringLiteral("SELECT mm FROM czy WHERE id = '06'")).toString(),
                 QStringLiteral("first"));
        QVERIFY(shop::isHashedPassword(t.shop.value(QStringLiteral("SELECT mm FROM czy WHERE id = '07'")).toString()));
        // The voucher window was opened and left with Esc, so the passed check by itself books
        // nothing.
        QCOMPARE(t.shop.count("crk"), 0);

        // Both the list of opened dialogs and the shown messages add up over a test. They are
        // emptied so that the second half is compared on its own.
        dialogs.opened.clear();
        dialogs.act[QStringLiteral("Form11")] = [&](QDialog *d) {
            // Another operator's password is no head's password.
            passCheck(d, QStringLiteral("店长甲"), QStringLiteral("pw"));
            pressEscape();
            QVERIFY(!d->isVisible());
        };
        t.shop.clearShown();
        child<QAction>(t.window.get(), "N9")->trigger();
        // Form12 is missing from the list: without a passed check the voucher window does not
        // open.
        QCOMPARE(dialogs.opened, QStringList{"Form11"});
        QCOMPARE(t.messages(), QStringList{"输入密码错误，请验证。"});
    }

    // With no head at all the list is empty and no check passes.
    void noHeads()
    {
        Till t;
        QVERIFY(t.started);
        // With gz at 0 no operator counts as a head, though names and passwords are all still in
        // the table.
        t.shop.exec(QStringLiteral("UPDATE czy SET gz = 0"));
        Dialogs dialogs;
        dialogs.act[QStringLiteral("Form11")] = [&](QDialog *d) {
            QCOMPARE(child<QComboBox>(d, "cbb1")->count(), 0);
            // A password that works for a head in the other tests, given with no name to choose,
            // must be refused like any wrong one.
            passCheck(d, QString(), QStringLiteral("boss"));
        };
        child<QAction>(t.window.get(), "N8")->trigger();
        QCOMPARE(dialogs.opened, QStringList{"Form11"});
        QCOMPARE(t.messages(), QStringList{"输入密码错误，请验证。"});
    }

    // The operators cannot be read (a table of that name hides them): the list stays empty
    // with its code and no check passes; a failure during the check shows the check's code
    // and keeps the window.
    void managerCheckReadFailures()
    {
        Till t;
        QVERIFY(t.started);
        // SQLite looks up an unqualified table name in the temp schema first. This table therefore
        // stands in front of the real czy, and a query for the real columns fails, while the data
        // underneath stays as it is.
        const QString hide = QStringLiteral("CREATE TEMP TABLE czy (x)");
        t.shop.db().execScript(hide);
        Dialogs dialogs;
        dialogs.act[QStringLiteral("Form11")] = [&](QDialog *d) {
            QCOMPARE(child<QComboBox>(d, "cbb1")->count(), 0);
            child<QLineEdit>(d, "edt1")->setFocus();
            type(QStringLiteral("boss"));
            pressEnter();
            QVERIFY(d->isVisible());
        };
        child<QAction>(t.window.get(), "N8")->trigger();
        // The first message comes from filling the list when the window opens, the second from
        // Enter with nothing in the list.
        QCOMPARE(t.messages(), (QStringList{"错误号:0x65368", "输入密码错误，请验证。"}));
        // Naming the temp schema takes away the table in front and not the real czy, which the
        // next part needs again.
        t.shop.db().execScript(QStringLiteral("DROP TABLE temp.czy"));

        t.shop.clearShown();
        // The second round hides the table later, once the list has been filled. The failure then
        // falls on the check itself and gives another code than the one for the list.
        dialogs.act[QStringLiteral("Form11")] = [&](QDialog *d) {
            QCOMPARE(child<QComboBox>(d, "cbb1")->currentText(), QStringLiteral("店长甲"));
            t.shop.db().execScript(hide);
            passCheck(d, QStringLiteral("店长甲"), QStringLiteral("boss"));
            QVERIFY(d->isVisible());
            // Dropped inside the handler, so the operators can be read again by the time the menu
            // action returns.
            t.shop.db().execScript(QStringLiteral("DROP TABLE temp.czy"));
        };
        child<QAction>(t.window.get(), "N8")->trigger();
        QCOMPARE(t.messages(), QStringList{"错误号:0x703197"});
        QCOMPARE(dialogs.opened, (QStringList{"Form11", "Form11"}));

        // The voucher's number cannot be read: the check says so and stays, nothing follows.
        t.shop.clearShown();
        dialogs.act[QStringLiteral("Form11")] = [&](QDialog *d) {
            // Here crk is hidden and czy is not: the password can be checked, and the failure
            // comes from the voucher's number. It is shown with the same code as a failed check.
            t.shop.db().execScript(QStringLiteral("CREATE TEMP TABLE crk (x)"));
            passCheck(d, QStringLiteral("店长甲"), QStringLiteral("boss"));
            QVERIFY(d->isVisible());
            t.shop.db().execScript(QStringLiteral("DROP TABLE temp.crk"));
        };
        child<QAction>(t.window.get(), "N9")->trigger();
        QCOMPARE(t.messages(), QStringList{"错误号:0x703197"});
        // Three checks and no Form12. The voucher window does not open without a number to show.
        QCOMPARE(dialogs.opened, (QStringList{"Form11", "Form11", "Form11"}));
    }

    // Cash in and cash out differ in the menu action, the two captions, the prefix of the number
    // and the kind stored in cr. The digits after the prefix begin with 260315, the date expected
    // in rq, so these rows hold as long as the session gives the till that date.
    void cashVoucher_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("kind");
        QTest::newRow("cash in") << "N8"
                                 << "入款验证"
                                 << "入款"
                                 << "RK26031510203045"
                                 << "r";
        QTest::newRow("cash out") << "N9"
                                  << "出款验证"
                                  << "出款"
                                  << "CK26031510203045"
                                  << "c";
    }
    // A voucher after the check: the signed-in cashier, the number, the amount; a lone "." is
    // refused; Enter books one crk row and nothing else.
    void cashVoucher()
    {
        QFETCH(QString, menu);
        QFETCH(QString, check);
        QFETCH(QString, caption);
        QFETCH(QString, number);
        QFETCH(QString, kind);
        Till t;
        QVERIFY(t.started);
        // The two tables that a sale's cash goes into, dumped beforehand. A voucher is booked in
        // crk alone and must leave both as they are.
        const QStringList cashBefore = t.shop.dump(QStringLiteral("xjyh")) + t.shop.dump(QStringLiteral("yhzh"));
        Dialogs dialogs;
        dialogs.act[QStringLiteral("Form11")] = [&](QDialog *d) {
            QCOMPARE(d->windowTitle(), check);
            passCheck(d, QStringLiteral("店长甲"), QStringLiteral("boss"));
        };
        dialogs.act[QStringLiteral("Form12")] = [&](QDialog *d) {
            QCOMPARE(d->windowTitle(), caption);
            const std::pair<const char *, const char *> captions[] = {
                {"lbl3", "收银员："}, {"lbl4", "单    号："}, {"lbl5", "金    额："}, {"lbl1", "张三"}};
            for (const auto &[name, text] : captions)
                QCOMPARE(labelText(d, name), QString::fromUtf8(text));
            QCOMPARE(labelText(d, "lbl2"), number);
            // An empty box is passed over in silence, while the lone "." below brings a message.
            pressEnter(); // nothing typed: nothing happens
            QVERIFY(d->isVisible());
            type(QStringLiteral("."));
            pressEnter();
            QCOMPARE(t.messages(), QStringList{"错误号:0x36792"});
            QVERIFY(d->isVisible());
            QCOMPARE(t.shop.count("crk"), 0);
            // Takes the refused "." away again. Left in the box it would be the one decimal point,
            // and the number typed next would come out differently.
            press(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
            // The a is dropped and so is the second point, since the box already has one:
            // "12a.5.0" becomes "12.50", stored as 12.5.
            type(QStringLiteral("12a.5.0"));
            QCOMPARE(child<QLineEdit>(d, "edt1")->text(), QStringLiteral("12.50"));
            pressEnter();
            QVERIFY(!d->isVisible());
        };
        child<QAction>(t.window.get(), menu)->trigger();
        QCOMPARE(dialogs.opened, (QStringList{"Form11", "Form12"}));
        // syy names the signed-in cashier, not the manager who gave consent, and czy stays NULL.
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT id, rq, je, cr, syy, czy FROM crk")),
                 (QVector<QVariantList>{{number, "2026-03-15", 12.5, kind, "张三", QVariant()}}));
        QCOMPARE(t.shop.dump(QStringLiteral("xjyh")) + t.shop.dump(QStringLiteral("yhzh")), cashBefore);
    }

    // A voucher that cannot be written keeps its number and amount for another Enter; Esc
    // leaves without writing, and the next voucher has a number of its own.
    void cashVoucherFailureKeepsNumberAndAmount()
    {
        Till t;
        QVERIFY(t.started);
        // The trigger refuses inserts into crk but not reads, so the number can still be made and
        // the failure falls on the booking. Being a temp trigger, it belongs to this connection
        // and does not change the shop's own schema.
        t.shop.db().execScript(QStringLiteral(
            "CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.crk BEGIN SELECT RAISE(ABORT, 'injected'); END"));
        Dialogs dialogs;
        // Kept outside the handlers, because the saved row and the second voucher's number are
        // both compared with it.
        QString first;
        dialogs.act[QStringLiteral("Form11")] = [&](QDialog *d) {
            passCheck(d, QStringLiteral("店长甲"), QStringLiteral("boss"));
        };
        dialogs.act[QStringLiteral("Form12")] = [&](QDialog *d) {
            first = labelText(d, "lbl2");
            type(QStringLiteral("8"));
            pressEnter();
            // A refused write shows the same code as an amount that is no number.
            QCOMPARE(t.messages(), QStringList{"错误号:0x36792"});
            QVERIFY(d->isVisible());
            QCOMPARE(labelText(d, "lbl2"), first);
            QCOMPARE(child<QLineEdit>(d, "edt1")->text(), QStringLiteral("8"));
            QCOMPARE(t.shop.count("crk"), 0);
            // The cause is removed while the dialog is still open, so the next Enter tries again
            // with the number and the amount already there.
            t.shop.db().execScript(QStringLiteral("DROP TRIGGER temp.refuse"));
            pressEnter();
            QVERIFY(!d->isVisible());
        };
        child<QAction>(t.window.get(), "N9")->trigger();
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT id, je, cr FROM crk")), (QVector<QVariantList>{{first, 8.0, "c"}}));
        // Replaces the handler for the second voucher. The check for Form11 stays as it is and
        // passes again.
        dialogs.act[QStringLiteral("Form12")] = [&](QDialog *d) {
            QVERIFY(labelText(d, "lbl2") != first);
            type(QStringLiteral("5"));
            pressEscape();
        };
        child<QAction>(t.window.get(), "N9")->trigger();
        // Still the one row from the first voucher: the 5 typed into the second was dropped with
        // Esc.
        QCOMPARE(t.shop.count("crk"), 1);
    }

    // F4 edits the grid's current line: Up and Down move between the boxes and never onto the
    // buttons; Enter saves price × rate × quantity and the grid shows it.
    void lineEdit()
    {
        Till t;
        QVERIFY(t.started);
        t.typeTheBill();
        t.pressOnWindow(Qt::Key_Up); // the current line goes from B to A
        QCOMPARE(t.window->currentLine(), 0);
        Dialogs dialogs;
        dialogs.act[QStringLiteral("Form2")] = [&](QDialog *d) {
            // The dialog has no frame, so its title is not seen on a title bar; it is compared all
            // the same.
            QVERIFY(d->windowFlags() & Qt::FramelessWindowHint);
            QCOMPARE(d->windowTitle(), QStringLiteral("商品修改"));
            const std::pair<const char *, const char *> labels[] = {
                {"lbl1", "修改商品信息"}, {"lbl2", "商品名称："},   {"lbl3", "可乐"},         {"lbl4", "商品单价："},
                {"lbl5", "折  扣  率："}, {"lbl6", "原  数  量："}, {"lbl7", "新  数  量："}, {"lbl8", "2"}};
            for (const auto &[name, text] : labels)
                QCOMPARE(labelText(d, name), QString::fromUtf8(text));
            auto *price = child<QLineEdit>(d, "edt1");
            auto *rate = child<QLineEdit>(d, "edt2");
            auto *quantity = child<QLineEdit>(d, "edt3");
            QCOMPARE(price->text(), QStringLiteral("10"));
            QCOMPARE(rate->text(), QStringLiteral("1"));
            QCOMPARE(quantity->text(), QStringLiteral("2"));
            QCOMPARE(child<QPushButton>(d, "btn1")->text(), QStringLiteral("确定"));
            QCOMPARE(child<QPushButton>(d, "btn2")->text(), QStringLiteral("取消"));
            QCOMPARE(QApplication::focusWidget(), quantity);
            // The path is walked in order, each move starting where the last one ended. Down on
            // the last box stays there, while Up on the first goes round to the last: quantity,
            // rate, price, quantity, rate, and then Down back to quantity.
            const std::pair<Qt::Key, QLineEdit *> moves[] = {{Qt::Key_Down, quantity}, {Qt::Key_Up, rate},
                                                             {Qt::Key_Up, price},      {Qt::Key_Up, quantity},
                                                             {Qt::Key_Up, rate},       {Qt::Key_Down, quantity}};
            for (const auto &[key, to] : moves) {
                press(key);
                QCOMPARE(QApplication::focusWidget(), to);
            }
            // Up from the quantity reaches the rate, and Down comes back. The typed text has to
            // replace what stands in each box: added to the old text it would give "10.8" and
            // "23", not the 0.8 and 3 found in the table below.
            press(Qt::Key_Up);
            type(QStringLiteral("0.8"));
            press(Qt::Key_Down);
            type(QStringLiteral("3"));
            pressEnter();
            QVERIFY(!d->isVisible());
        };
        t.pressOnWindow(Qt::Key_F4);
        QCOMPARE(dialogs.opened, QStringList{"Form2"});
        QVERIFY(t.shop.shown.isEmpty());
        // Line A becomes 10 × 0.8 × 3 = 24 and line B keeps its 4.5, so the total goes from 24.5
        // to 28.5.
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT spid, dj, dzl, sl, zhje, zje FROM posxssp ORDER BY id")),
                 (QVector<QVariantList>{{"10001", 10.0, 0.8, 3.0, 24.0, 24.0}, {"10002", 5.0, 0.9, 1.0, 4.5, 4.5}}));
        QCOMPARE(t.total()->text(), QStringLiteral("28.5元"));
        QCOMPARE(t.window->currentLine(), 1);
        QVERIFY(t.window->bill().hasUnsavedLines());
    }

    // The amount is what line B holds afterwards. It starts at 5 × 0.9 × 1 = 4.5 and keeps that in
    // the rows where nothing is saved. The messages come from the same function in the program's
    // library, with the name of the box put in.
    void lineEditRefusesAndLeaves_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::addColumn<QString>("amount");
        QTest::newRow("price not a number") << "edt1"
                                            << "." << shop::notANumberText("商品单价") << "4.5";
        QTest::newRow("rate not a number") << "edt2"
                                           << "." << shop::notANumberText("折扣率") << "4.5";
        QTest::newRow("price beyond the money bound") << "edt1"
                                                      << "100000000000" << shop::notANumberText("商品单价") << "4.5";
        // A scanner aimed at the wrong box types its thirteen digits as a quantity. The number is
        // refused, so it cannot become a huge line.
        QTest::newRow("quantity a barcode") << "edt3"
                                            << "6901234567890" << shop::notANumberText("新数量") << "4.5";
        // 5 × 0.9 × 0 = 0: the amount goes to nothing, but the line stays on the bill, so the
        // count of two below holds here as well.
        QTest::newRow("quantity 0 keeps the line") << "edt3"
                                                   << "0"
                                                   << ""
                                                   << "0";
        QTest::newRow("empty box: Enter does nothing") << "edt3"
                                                       << ""
                                                       << ""
                                                       << "4.5";
    }
    void lineEditRefusesAndLeaves()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, amount);
        Till t;
        QVERIFY(t.started);
        t.typeTheBill();
        Dialogs dialogs;
        // Carried out of the handler, since the dialog is closed by the time the result is
        // compared.
        bool stayed = false;
        dialogs.act[QStringLiteral("Form2")] = [&](QDialog *d) {
            auto *edit = child<QLineEdit>(d, box);
            edit->setFocus();
            edit->clear();
            // For the empty row this types nothing, and Enter then meets a cleared box.
            type(text);
            pressEnter();
            stayed = d->isVisible();
            // A refused or empty entry leaves the dialog open, and Esc is needed to get out. After
            // a save it is already closed, and Esc would go to another window.
            if (stayed)
                pressEscape();
            QVERIFY(!d->isVisible());
        };
        t.pressOnWindow(Qt::Key_F4);
        QCOMPARE(t.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        // Staying open has two causes: a refusal with its message, or an empty box with none. In
        // the row with quantity 0 neither holds, so the dialog must have closed.
        QCOMPARE(stayed, !message.isEmpty() || text.isEmpty());
        QCOMPARE(t.shop.count("posxssp"), 2);
        QCOMPARE(t.shop.value(QStringLiteral("SELECT zhje FROM posxssp WHERE spid = '10002'")).toDouble(),
                 amount.toDouble());
    }

    // The suspended card is named as such just when its password is right. With a wrong one the
    // text is the same as for an unknown number, and a member whose level is gone gets that text
    // too.
    void memberChoice_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message"); // empty: chosen
        QTest::newRow("member") << "M001"
                                << "123"
                                << "";
        QTest::newRow("member, password with blanks") << "M001"
                                                      << " 123 "
                                                      << "";
        QTest::newRow("suspended card") << "M002"
                                        << "456"
                                        << "当前会员处于暂停使用状态！";
        QTest::newRow("suspended card, wrong password") << "M002"
                                                        << "999"
                                                        << "会员用户名或密码错误，请查证！";
        QTest::newRow("wrong password") << "M001"
                                        << "124"
                                        << "会员用户名或密码错误，请查证！";
        QTest::newRow("unknown member") << "M999"
                                        << "123"
                                        << "会员用户名或密码错误，请查证！";
        QTest::newRow("level gone") << "M003"
                                    << "789"
                                    << "会员用户名或密码错误，请查证！";
    }
    // F2: the number, Enter, the password, Enter. A member shows on the sale window (the level
    // code, not its name) and gives new lines the level's rate; a refusal leaves the bill
    // without a member.
    void memberChoice()
    {
        QFETCH(QString, number);
        QFETCH(QString, password);
        QFETCH(QString, message);
        Till t;
        QVERIFY(t.started);
        Dialogs dialogs;
        dialogs.act[QStringLiteral("Form7")] = [&](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("会员选择"));
            QCOMPARE(child<QGroupBox>(d, "grp1")->title(), QStringLiteral("选择会员"));
            QCOMPARE(labelText(d, "lbl1"), QStringLiteral("会员编号："));
            QCOMPARE(labelText(d, "lbl2"), QStringLiteral("会员密码："));
            QCOMPARE(labelText(d, "lbl3"), QStringLiteral("会员编号不填写则为普通销售"));
            QCOMPARE(child<QLineEdit>(d, "edt2")->echoMode(), QLineEdit::Password);
            QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(d, "edt1"));
            type(number);
            pressEnter();
            QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(d, "edt2"));
            type(password);
            pressEnter();
            // A chosen member closes the window at once, while a refusal keeps it open for another
            // try.
            QCOMPARE(d->isVisible(), !message.isEmpty());
        };
        t.pressOnWindow(Qt::Key_F2);
        QCOMPARE(dialogs.opened, QStringList{"Form7"});
        QCOMPARE(t.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        // The member's five labels and the rate box are gathered in one list, so a refusal can be
        // checked as a whole: five empty texts and a rate of 1.
        const QStringList shown{
            child<QLabel>(t.window.get(), "lbl14")->text(), child<QLabel>(t.window.get(), "lbl16")->text(),
            child<QLabel>(t.window.get(), "lbl20")->text(), child<QLabel>(t.window.get(), "lbl21")->text(),
            child<QLabel>(t.window.get(), "lbl22")->text(), t.rate()->text()};
        if (!message.isEmpty()) {
            QCOMPARE(shown, (QStringList{"", "", "", "", "", "1"}));
            // The rest deals with a chosen member. A refused one has no rate to pass on to a line.
            return;
        }
        QCOMPARE(shown, (QStringList{"M001", "王会员", "2", "50", "0.9", "0.9"}));
        // As with the managers, a password that matches is replaced by its hash. The row with
        // blanks around the password ends here too, so they do not count.
        QVERIFY(
            shop::isHashedPassword(t.shop.value(QStringLiteral("SELECT mm FROM hyxx WHERE id = 'M001'")).toString()));
        // Scanned digits go to whichever box has the focus, so the code box is given it first.
        t.code()->setFocus();
        scan(GoodsA);
        // The new line takes the member's 0.9 from the rate box without anyone typing it.
        QCOMPARE(t.shop.value(QStringLiteral("SELECT dzl FROM posxssp")).toDouble(), 0.9);
    }

    // The text goes along with the key because the box reacts to typed characters. Esc and Enter
    // also close the window, while a digit drops the member and leaves the window open.
    void memberDroppedByTheNumberBox_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << "\x1b" << true;
        QTest::newRow("Enter on no number") << int(Qt::Key_Return) << "\r" << true;
        QTest::newRow("a typed digit") << int(Qt::Key_1) << "1" << false;
    }
    // Any key typed into the number box drops the bill's member and sets the rate back to 1.
    void memberDroppedByTheNumberBox()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, closes);
        Till t;
        QVERIFY(t.started);
        // The member is put on the bill directly, so the test depends neither on the password
        // check nor on the window it is about to open.
        t.window->bill().setMember({QStringLiteral("M001"), QStringLiteral("王会员"), QStringLiteral("2"),
                                    QStringLiteral("50"), QStringLiteral("0.9")});
        // The rate starts at 0.9, so that the 1 expected at the end is a real change and not the
        // starting value.
        t.window->bill().setRateText(QStringLiteral("0.9"));
        QCOMPARE(child<QLabel>(t.window.get(), "lbl14")->text(), QStringLiteral("M001"));
        Dialogs dialogs;
        bool closed = false;
        dialogs.act[QStringLiteral("Form7")] = [&](QDialog *d) {
            press(Qt::Key(key), Qt::NoModifier, text);
            closed = !d->isVisible();
        };
        t.pressOnWindow(Qt::Key_F2);
        QCOMPARE(closed, closes);
        QVERIFY(!t.window->bill().hasMember());
        QCOMPARE(child<QLabel>(t.window.get(), "lbl14")->text(), QString());
        QCOMPARE(child<QLabel>(t.window.get(), "lbl22")->text(), QString());
        QCOMPARE(t.rate()->text(), QStringLiteral("1"));
    }

    // The close question's Yes saves the bill as paid in full, with no change and no note.
    void saveOnExit()
    {
        Till t;
        QVERIFY(t.started);
        t.typeTheBill();
        const QString bill = t.number();
        // The answers are used in the order of the questions: Ok to leaving the program, then Yes
        // to saving the bill.
        t.answers = {ui::Answer::Ok, ui::Answer::Yes};
        t.pressOnWindow(Qt::Key_Escape, QStringLiteral("\x1b"));
        QCOMPARE(t.messages(), (QStringList{"确定要退出栖禾前台POS系统吗？", "已添加新商品，是否保存？"}));
        QVERIFY(!t.window->isVisible());
        // No checkout dialog was opened, so the amount paid is the amount due, 24.5 in both
        // tables, and the discount is 0.
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT id, yfje, sfje, yhje, bz FROM lsxsd")),
                 (QVector<QVariantList>{{bill, 24.5, 24.5, 0.0, ""}}));
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT yfje, sfje, bz FROM posxsd")),
                 (QVector<QVariantList>{{24.5, 24.5, ""}}));
        QCOMPARE(t.shop.value(QStringLiteral("SELECT je FROM xjyh")).toDouble(), 24.5);
    }

    // A save on exit that fails says which step and keeps the program open with its bill.
    void failedSaveOnExitKeepsTheTillOpen()
    {
        Till t;
        QVERIFY(t.started);
        t.typeTheBill();
        // tempyyfx comes late in the save, after the stock, the sale and the account. The failure
        // therefore falls when there are earlier writes to take back, which the comparison of the
        // tables below checks.
        t.shop.db().execScript(QStringLiteral(
            "CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.tempyyfx BEGIN SELECT RAISE(ABORT, 'injected'); END"));
        const QStringList before = checkoutTables(t.shop);
        t.answers = {ui::Answer::Ok, ui::Answer::Yes};
        t.pressOnWindow(Qt::Key_Escape, QStringLiteral("\x1b"));
        // The two questions come first, so the failure is the third message. value() gives an
        // empty text if there is none, and the comparison then fails in the normal way where at()
        // would stop the program.
        QCOMPARE(t.messages().value(2), QStringLiteral("错误号: 0x0769"));
        QVERIFY(t.window->isVisible());
        QCOMPARE(checkoutTables(t.shop), before);
        QCOMPARE(t.window->lineCount(), 2);
    }

    // One row for each table the save writes to, with the text expected when that table refuses.
    // Some tables share a step and so a text, such as posxsd with rz or hyxsd with hyxssp. The
    // first two texts end in a full stop and the others do not; the comparison is exact.
    void failureAtEachStep_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("text");
        const std::pair<const char *, const char *> steps[] = {
            {"kc", "错误号: 0x0761."},      {"spxx", "错误号: 0x0762."},    {"yhzh", "错误号: 0x0763"},
            {"kcjs", "错误号: 0x0764"},     {"lsxsd", "错误号: 0x0765"},    {"lsxssp", "错误号: 0x0766"},
            {"posxsd", "错误号: 0x0767"},   {"rz", "错误号: 0x0767"},       {"tempspbd", "错误号: 0x0768"},
            {"tempxsph", "错误号: 0x0768"}, {"tempyyfx", "错误号: 0x0769"}, {"xjyh", "错误号: 0x076A"},
            {"hyxsd", "错误号: 0x076B"},    {"hyxssp", "错误号: 0x076B"}};
        for (const auto &[table, text] : steps)
            QTest::newRow(table) << QString::fromLatin1(table) << QString::fromUtf8(text);
    }
    // A statement of the save refused by the database (a trigger on its table): the step's text,
    // every table as it was, and the dialog still open over the same bill, still rounded off,
    // so that F5 saves it once the cause is gone.
    void failureAtEachStep()
    {
        QFETCH(QString, table);
        QFETCH(QString, text);
        Till t;
        QVERIFY(t.started);
        // The bill gets a member so that the save also has hyxsd and hyxssp to write. The rows for
        // these two tables need that in order to fail at all.
        t.window->bill().setMember({QStringLiteral("M001"), QStringLiteral("王会员"), QStringLiteral("2"),
                                    QStringLiteral("50"), QStringLiteral("0.9")});
        t.typeTheBill();
        // Set by hand, without the rounding dialogs and with no amount taken off. What matters
        // here is whether the mark outlives a failed save.
        t.window->bill().setRoundedOff(true);
        const QString bill = t.number();
        // An SQLite trigger answers to one kind of statement, and a step may insert a row or
        // update one. Two triggers cover both, whichever the table needs.
        for (const char *event : {"INSERT", "UPDATE"})
            t.shop.db().execScript(QStringLiteral("CREATE TEMP TRIGGER refuse_%1 BEFORE %1 ON main.%2 "
                                                  "BEGIN SELECT RAISE(ABORT, 'injected'); END")
                                       .arg(QLatin1String(event), table));
        // Taken once the triggers are in place and before F5, so it holds the state a failed save
        // must return to.
        const QStringList before = checkoutTables(t.shop);
        Dialogs dialogs;
        dialogs.act[QStringLiteral("Form5")] = [&](QDialog *d) {
            press(Qt::Key_F5);
            QCOMPARE(t.messages(), QStringList{text});
            QVERIFY(d->isVisible());
            QCOMPARE(checkoutTables(t.shop), before);
            QCOMPARE(t.number(), bill);
            QCOMPARE(t.window->lineCount(), 2);
            QVERIFY(t.window->bill().isRoundedOff());
            // The failed save has to end its transaction. One left open would get in the way of
            // the second F5.
            QVERIFY(!t.shop.db().inTransaction());
            // Both triggers go while the dialog is open, so the next F5 meets the same bill with
            // nothing in its way.
            t.shop.db().execScript(QStringLiteral("DROP TRIGGER temp.refuse_INSERT; DROP TRIGGER temp.refuse_UPDATE"));
            press(Qt::Key_F5);
            QVERIFY(!d->isVisible());
        };
        t.pressOnWindow(Qt::Key_F5);
        // Exactly one sale under the old number: the failed try left no row behind, and the second
        // did not need a new number.
        QCOMPARE(t.shop.count("lsxsd", "id = :id", {{"id", bill}}), 1);
        QCOMPARE(t.shop.count("hyxsd", "id = :id", {{"id", bill}}), 1);
        QVERIFY(!t.window->bill().isRoundedOff());
        QVERIFY(t.number() != bill);
    }
};

// Supplies main() with the QApplication that widgets need and runs the private slots as tests. The
// moc output is included after it because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestCheckoutWindows)
#include "tst_checkout_windows.moc"
