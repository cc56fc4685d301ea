// The retail (Form7) and wholesale (Form8) sale windows with the goods picker (Form77) and its
// quantity dialog (Form78), driven headless through their controls; read back from the tables.
#include "backoffice/app/main_window.h"
#include "backoffice/partners/customer_picker.h"
#include "backoffice/sales/retail_sale_window.h"
#include "backoffice/sales/wholesale_sale_window.h"
#include "common/docno.h"
#include "platform/db/query.h"
#include "platform/grid/gridprint.h"
#include "tests/backoffice/sales/sale_windows.h"

#include "backoffice/shared/list_model.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeView>

using namespace salestest;

namespace
{

// QStatusBar::currentMessage returns a message set through showMessage and is empty once that
// message is cleared or times out. A window that reports through a permanent label instead would
// read as empty here.
QString status(const QWidget *w)
{
    return control<QStatusBar>(w, "stat1")->currentMessage();
}

// Returns the document number as the window shows it. The tests use it as a key: lines wait in tmp
// under dh = this number, and the saved sale has it as its id, so read it before a save that draws
// the next one.
QString number(const QWidget *w)
{
    return control<QLabel>(w, "lbl3")->text();
}

// Searches the children of the window's own menu pm1, so the action must be owned by that menu and
// carry this object name. Callers trigger the result at once without testing it for null. The menu
// itself need not be popped up for trigger to work.
QAction *menuItem(const QWidget *w, const char *name)
{
    return control<QMenu>(w, "pm1")->findChild<QAction *>(QLatin1String(name));
}

// Picks lines into a shown sale window through its goods picker and confirms them:
// {search, quantity, price} each.
struct Pick {
    // The price may be left out. It then stays an empty string and the line is taken at the price
    // the quantity dialog offers: G1 × 3 and G2 × 2 without prices come to 3 × 6 + 2 × 3 = 24 in
    // the retail window.
    QString search, quantity, price;
};
// Leaves the window with the picker closed and the lines confirmed, so callers can read its list
// and amounts on the next line. The picks add to lines already in the document; they do not
// replace them.
void pickLines(WindowFixture &f, QWidget *window, const QVector<Pick> &picks)
{
    // The handler has to be queued before the click that opens the picker, because that click
    // comes back only after the picker is done. A failing QCOMPARE in here returns from the
    // handler alone: the failure is recorded, but the test function itself runs on.
    f.then([&f, picks](QDialog *picker) {
        QCOMPARE(picker->objectName(), QStringLiteral("Form77"));
        for (const Pick &p : picks)
            pick(f, picker, p.search, p.quantity, p.price);
        click(picker, "btn3");
    });
    click(window, "btn2");
}

} // namespace

// QTestLib runs each private slot as a test, except those ending in _data, which supply the rows
// for the slot of the same name. Each test builds its own WindowFixture, so tables, settings and
// recorded messages do not carry over. The fixture is declared before the windows because locals
// are destroyed in reverse order: the windows must go while the database they use still exists.
class tst_SaleWindows : public QObject
{
    Q_OBJECT
  private slots:
    void retailWindowOnShow();
    void retailSaleFromTheMainWindow();
    void retailChecksBeforeSaving_data();
    void retailChecksBeforeSaving();
    void retailSaveWithoutQuestion();
    void failedSaveKeepsNumberAndLines();
    void numberTakenMeanwhileIsTold();
    void changingALine_data();
    void changingALine();
    void deletingALine_data();
    void deletingALine();
    void leavingWithLines_data();
    void leavingWithLines();
    void leavingWithoutLinesTouchesNothing();
    void failedGiveBackKeepsTheWindow_data();
    void failedGiveBackKeepsTheWindow();
    void confirmationBoxIsRemembered_data();
    void confirmationBoxIsRemembered();
    void anotherCustomerPicked();
    void wholesaleSaleOnCredit();
    void wholesaleRefusesPaidAbovePayable_data();
    void wholesaleRefusesPaidAbovePayable();
    void wholesalePrintingBeforeSaving_data();
    void wholesalePrintingBeforeSaving();
    void wholesalePrintButton_data();
    void wholesalePrintButton();
    void pickerSearchBox();
    void pickerListsOnlyLinesPickedSinceItOpened();
    void pickerDeletesAPickedLine();
    void pickerCancel_data();
    void pickerCancel();
    void pickerFailuresKeepItOpen_data();
    void pickerFailuresKeepItOpen();
    void pickerListScrollsOnAfterAFailedSearch();
    void pickerLookUpTabsAddNothing();
    void quantityDialogOffers_data();
    void quantityDialogOffers();
    void quantityDialogRefuses_data();
    void quantityDialogRefuses();
    void quantityDialogFailures_data();
    void quantityDialogFailures();
};

// Pins the state of a new retail window before any input. Other tests build on it: the default
// customer and warehouse are already valid, so a test that wants to save has only lines and a
// handler to add.
void tst_SaleWindows::retailWindowOnShow()
{
    WindowFixture f;
    RetailSaleWindow w;
    w.show();
    QCOMPARE(w.objectName(), QStringLiteral("Form7"));
    QCOMPARE(w.windowTitle(), QStringLiteral("零售销售"));
    // The pattern checks the shape of the number, LS and 13 to 15 digits; the comparison below
    // checks the exact value for the fixture's time.
    QVERIFY(QRegularExpression(QStringLiteral("^LS\\d{13,15}$")).match(number(&w)).hasMatch());
    QCOMPARE(number(&w), f.retailNumber); // the clock's time, free
    // A constant date can be expected because the window takes today from the fixture's clock, not
    // from the machine running the test.
    QCOMPARE(control<QDateEdit>(&w, "dtp1")->date(), QDate(2026, 3, 15));
    QCOMPARE(text(&w, "edt1"), QStringLiteral("甲客户"));
    QCOMPARE(w.customerId(), f.customer);
    QVERIFY(control<QLineEdit>(&w, "edt1")->isReadOnly());
    QCOMPARE(control<QComboBox>(&w, "cbb1")->currentText(), QStringLiteral("主仓库"));
    QCOMPARE(control<QComboBox>(&w, "cbb1")->count(), 2);
    // The handler starts without a choice although there are names to choose from. This makes the
    // person selling name themselves; the row "no handler" of retailChecksBeforeSaving shows the
    // save refused while it is empty.
    QCOMPARE(control<QComboBox>(&w, "cbb2")->currentText(), QString());
    QVERIFY(control<QComboBox>(&w, "cbb2")->count() >= 2);
    QCOMPARE(rowCount(gridOf(&w, "dbgrdh1")), 0);
    QVERIFY(control<QCheckBox>(&w, "chk1")->isChecked()); // no settings file yet
    // isHidden reports whether the widget itself was hidden, whatever the state of its parents, so
    // it tells this apart from a group that is merely inside a window not yet on screen.
    QVERIFY(control<QGroupBox>(&w, "rg1")->isHidden());
    QCOMPARE(control<QPushButton>(&w, "btn2")->text(), QStringLiteral("添加商品(F2)"));
    QCOMPARE(control<QPushButton>(&w, "btn3")->text(), QStringLiteral("确定(F5)"));
    QCOMPARE(control<QPushButton>(&w, "btn4")->text(), QStringLiteral("退出(F4)"));
    // Opening the window must not raise a message box.
    QVERIFY(f.shop.shown.isEmpty());
}

// From the main window: G1 3 × 6 and G2 2 × 3 picked, 20 received, the discount chosen when
// asked, saved.
void tst_SaleWindows::retailSaleFromTheMainWindow()
{
    WindowFixture f;
    MainWindow main(QStringLiteral("01"), QStringLiteral("系统管理员"));
    main.show();
    // Filled inside the handler with the number being saved. The check that it is not empty, after
    // the click, proves that the handler ran to that point.
    QString saved;
    f.then([&](QDialog *w) {
        QCOMPARE(w->objectName(), QStringLiteral("Form7"));
        // Key presses go to the active window's focus widget, so the window is activated and an
        // edit focused before each shortcut.
        QVERIFY(activate(w));
        setName(w, "cbb2", QStringLiteral("小李"));
        // F2 opens the picker.
        f.then([&f](QDialog *picker) {
            QCOMPARE(picker->windowTitle(), QStringLiteral("选择零售销售商品"));
            // No price is given, so G1 is taken at the offered 6.
            pick(f, picker, QStringLiteral("G1"), QStringLiteral("3"));
            // Found by its name this time, while the line above searches by goods number; both
            // ways must lead to one goods item.
            pick(f, picker, QStringLiteral("面包"), QStringLiteral("2"));
            grid::DataGrid *picked = gridOf(picker, "dbgrdh2");
            QCOMPARE(column(picked, QStringLiteral("spmc")), (QStringList{"矿泉水", "面包"}));
            // The footer counts the lines, not the pieces: 2 lines for 5 pieces. The amount beside
            // it is 3 × 6 + 2 × 3 = 24.
            QCOMPARE(picked->footerText(QStringLiteral("spmc")), QStringLiteral("共计：2 项"));
            QCOMPARE(picked->footerText(QStringLiteral("zje")), QStringLiteral("24"));
            QVERIFY(activate(picker));
            control<QLineEdit>(picker, "edt1")->setFocus();
            press(Qt::Key_F5);
        });
        control<QLineEdit>(w, "edt3")->setFocus();
        press(Qt::Key_F2);
        // The order shows the nesting: the sale window, its picker, then one quantity dialog for
        // each of the two picks.
        QCOMPARE(f.opened, (QStringList{"Form7", "Form77", "Form78", "Form78"}));
        QCOMPARE(status(w), QStringLiteral("准备销售"));
        QCOMPARE(column(gridOf(w, "dbgrdh1"), QStringLiteral("spid")), (QStringList{"G1", "G2"}));
        // Both amounts are filled from the lines' total, so a customer who pays in full needs no
        // typing.
        QCOMPARE(text(w, "edt2"), QStringLiteral("24"));
        QCOMPARE(text(w, "edt3"), QStringLiteral("24"));
        // Stock is reserved when a line is picked, not when the sale is saved: G1 goes from 10 to
        // 7. G2 starts at 0 and goes to -2, so a goods item without stock can still be sold.
        QCOMPARE(f.total(QStringLiteral("G1")), 7.0);
        QCOMPARE(f.total(QStringLiteral("G2")), -2.0);

        setText(w, "edt3", QStringLiteral("20"));
        QVERIFY(activate(w)); // the picker was the active window
        control<QLineEdit>(w, "edt3")->setFocus();
        press(Qt::Key_F5);
        // The first F5 with 20 received on 24 does not save. It tells that the amount is short and
        // shows the group rg1, and the user has to choose there how the missing 4 is handled.
        QCOMPARE(f.messages(), QStringList{QStringLiteral("实收金额小于应收金额，请选择处理方式。")});
        QVERIFY(!control<QGroupBox>(w, "rg1")->isHidden());
        QCOMPARE(f.shop.count(QStringLiteral("lsxsd")), 0);
        control<QRadioButton>(w, "rg1_1")->click(); // 优惠处理
        // Taken before the click, because a successful save replaces the shown number with that of
        // the next sale.
        saved = number(w);
        // With the choice made, the same button now passes the amount check and goes on to the
        // confirmation.
        click(w, "btn3");
        QCOMPARE(f.messages().last(), QStringLiteral("确认保存数据吗？"));
        QCOMPARE(status(w), QStringLiteral("零售销售数据保存完成。"));
        QVERIFY(number(w) != saved);
        QVERIFY(number(w).startsWith(QStringLiteral("LS")));
        // Total, received and the two text fields are emptied for the next sale. The wholesale
        // window differs here: it sets its amounts to 0 and keeps the remark.
        for (const char *edit : {"edt2", "edt3", "edt5", "edt6"})
            QCOMPARE(text(w, edit), QString());
        QVERIFY(control<QGroupBox>(w, "rg1")->isHidden());
        // The choice has to be cleared together with hiding its group. If it stayed checked, a
        // short payment on the next sale would find an answer that nobody gave for it.
        QVERIFY(!control<QRadioButton>(w, "rg1_1")->isChecked());
        QCOMPARE(rowCount(gridOf(w, "dbgrdh1")), 0);
        // The customer, warehouse, date and handler stay.
        QCOMPARE(control<QComboBox>(w, "cbb2")->currentText(), QStringLiteral("小李"));
        QCOMPARE(text(w, "edt1"), QStringLiteral("甲客户"));
    });
    QTest::mouseClick(control<QPushButton>(&main, "btn20"), Qt::LeftButton);
    QVERIFY(!saved.isEmpty());

    // The 4 between receivable 24 and received 20 is kept in yhje, since the discount was chosen.
    QCOMPARE(f.row(QStringLiteral("SELECT id, kh, yfje, sfje, yhje FROM lsxsd")),
             QStringLiteral("%1|%2|24|20|4").arg(saved).arg(f.customer));
    // 5 pieces, sold for 24, cost 16, profit 24 - 16 = 8. The discount of 4 is not taken off here;
    // these figures go by the lines' total, not by the money received.
    QCOMPARE(f.row(QStringLiteral("SELECT xssl, xsje, xscb, xslr FROM kcjs")), QStringLiteral("5|24|16|8"));
    QCOMPARE(f.row(QStringLiteral("SELECT xssl, xsje, xscb, xslr FROM tempyyfx")), QStringLiteral("5|24|16|8"));
    // The two tables are joined without a condition, which gives a single row as long as each
    // holds exactly one. The cash entry carries the 20 received and the user who logged in to the
    // main window.
    QCOMPARE(f.row(QStringLiteral("SELECT je, czy FROM xjyh, lsxsd")), QStringLiteral("20|系统管理员"));
    // The fixture starts with 100 in cash: 100 + 20 = 120.
    QCOMPARE(f.cash(), 120.0);
    // The goods item's total and its stock rows are separate figures, and picking has already
    // moved the total. Once the sale is booked they must agree again, for G2 below zero as well.
    QCOMPARE(f.total(QStringLiteral("G1")), f.stockRows(QStringLiteral("G1")));
    QCOMPARE(f.total(QStringLiteral("G2")), f.stockRows(QStringLiteral("G2")));
    // A saved sale leaves no waiting lines behind; lines still in tmp would count as an unfinished
    // document.
    QCOMPARE(f.shop.count(QStringLiteral("tmp")), 0);
}

// The checks of 确定(F5), in the window's order; nothing is written.
void tst_SaleWindows::retailChecksBeforeSaving_data()
{
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no customer") << ""
                                 << "主仓库"
                                 << "小李"
                                 << "24"
                                 << "请选择正确的客户名称。"
                                 << "edt1";
    // A warehouse name that is not in the list counts as no choice, even though the box shows
    // text.
    QTest::newRow("typed warehouse names none") << "甲客户"
                                                << "无此仓库"
                                                << "小李"
                                                << "24"
                                                << "请选择出货仓库"
                                                << "cbb1";
    QTest::newRow("no handler") << "甲客户"
                                << "主仓库"
                                << ""
                                << "24"
                                << "经办人不能为空。"
                                << "cbb2";
    // A typed name that matches no handler gets the same message as an empty box.
    QTest::newRow("typed handler names none") << "甲客户"
                                              << "主仓库"
                                              << "无此人"
                                              << "24"
                                              << "经办人不能为空。"
                                              << "cbb2";
    // A lone point may be typed on the way to a decimal such as .5, but it is not a number by
    // itself.
    QTest::newRow("received is not a number") << "甲客户"
                                              << "主仓库"
                                              << "小李"
                                              << "."
                                              << "“实收金额”必须是数字，请重新输入。"
                                              << "edt3";
    // Cents that a money column cannot hold: no number, not merely more than is due.
    QTest::newRow("received twenty nines") << "甲客户"
                                           << "主仓库"
                                           << "小李"
                                           << "99999999999999999999"
                                           << "“实收金额”必须是数字，请重新输入。"
                                           << "edt3";
    // 24 receivable: the back office gives no change, as the till takes no more than is due.
    QTest::newRow("received above receivable") << "甲客户"
                                               << "主仓库"
                                               << "小李"
                                               << "30"
                                               << "实收金额不能大于应收金额。"
                                               << "edt3";
    // The limit is exact to the cent: 24 is accepted, 24.01 is not.
    QTest::newRow("received a cent above receivable") << "甲客户"
                                                      << "主仓库"
                                                      << "小李"
                                                      << "24.01"
                                                      << "实收金额不能大于应收金额。"
                                                      << "edt3";
    // Blank text is read as 0 instead of being refused as no number, so it ends in the question
    // for a short payment.
    QTest::newRow("empty received is 0, less than receivable") << "甲客户"
                                                               << "主仓库"
                                                               << "小李"
                                                               << " "
                                                               << "实收金额小于应收金额，请选择处理方式。"
                                                               << "";
}

// The lines come to 24, the amount the rows are measured against. The inputs are set after
// picking, because the picker puts the new total into edt3 and would overwrite a received amount
// typed earlier.
void tst_SaleWindows::retailChecksBeforeSaving()
{
    QFETCH(QString, customer);
    QFETCH(QString, warehouse);
    QFETCH(QString, handler);
    QFETCH(QString, received);
    QFETCH(QString, focus);
    WindowFixture f;
    RetailSaleWindow w;
    w.show();
    pickLines(f, &w, {{QStringLiteral("G1"), QStringLiteral("3")}, {QStringLiteral("G2"), QStringLiteral("2")}});
    QVERIFY(activate(&w));
    setText(&w, "edt1", customer);
    setName(&w, "cbb1", warehouse);
    setName(&w, "cbb2", handler);
    setText(&w, "edt3", received);
    // Taken after picking, so it contains the lines and their reservations. Comparing it again
    // after the click shows that a refused save neither writes a sale nor gives stock back.
    const QStringList before = f.everything();
    f.shop.clearShown();
    click(&w, "btn3");
    QCOMPARE(f.messages().size(), 1);
    // QTEST compares with the current row's "message" column directly, which is why that column is
    // not fetched above.
    QTEST(f.messages().first(), "message");
    QCOMPARE(f.shop.shown.first().caption, QStringLiteral("提示"));
    if (!focus.isEmpty()) {
        QWidget *target = control<QWidget>(&w, focus.toLatin1().constData());
        QWidget *now = QApplication::focusWidget();
        // An editable combo box hands its focus to the line edit inside it, so a focus widget
        // within the expected control counts as well. The name of the widget that has the focus
        // instead is printed on failure.
        QVERIFY2(now == target || target->isAncestorOf(now), qPrintable(now ? now->objectName() : QString()));
    } else
        QCOMPARE(text(&w, "edt3"), QStringLiteral("0"));
    QCOMPARE(f.everything(), before);
    QCOMPARE(number(&w), f.retailNumber);
}

// With chk1 off and the full amount received, one click saves without any message box.
void tst_SaleWindows::retailSaveWithoutQuestion()
{
    WindowFixture f;
    {
        // The inner block destroys the window before the sale is read back, so the row is checked
        // with the window gone.
        RetailSaleWindow w;
        w.show();
        control<QCheckBox>(&w, "chk1")->setChecked(false);
        pickLines(f, &w, {{QStringLiteral("G1"), QStringLiteral("2")}});
        setName(&w, "cbb2", QStringLiteral("小李"));
        f.shop.clearShown();
        click(&w, "btn3");
        QVERIFY(f.shop.shown.isEmpty());
        QCOMPARE(status(&w), QStringLiteral("零售销售数据保存完成。"));
    }
    // 2 × 6 = 12, received in full by default, so no discount amount is stored: yhje reads as "-"
    // and not as 0.
    QCOMPARE(f.row(QStringLiteral("SELECT yfje, sfje, yhje FROM lsxsd")), QStringLiteral("12|12|-"));
}

// Another program saved a sale under the number this window shows: the save draws another
// and says which, and the sale is booked under it.
void tst_SaleWindows::numberTakenMeanwhileIsTold()
{
    WindowFixture f;
    RetailSaleWindow w;
    w.show();
    // With the question off, the message about the number is the one message expected below.
    control<QCheckBox>(&w, "chk1")->setChecked(false);
    pickLines(f, &w, {{QStringLiteral("G1"), QStringLiteral("2")}});
    setName(&w, "cbb2", QStringLiteral("小李"));
    const QString shown = number(&w);
    // A bare row with this id is enough to make the number taken.
    f.shop.exec(QStringLiteral("INSERT INTO lsxsd (id) VALUES (:id)"), {{"id", shown}});
    f.shop.clearShown();
    click(&w, "btn3");
    QCOMPARE(status(&w), QStringLiteral("零售销售数据保存完成。"));
    // With the other program's row excluded, what is left is this window's own sale under the
    // number it drew.
    const QString kept =
        f.shop.value(QStringLiteral("SELECT id FROM lsxsd WHERE id <> :id"), {{"id", shown}}).toString();
    QVERIFY(!kept.isEmpty());
    QCOMPARE(f.messages(), QStringList{shop::keptNumberText(shown, kept)});
    QVERIFY(f.messages().constFirst().contains(kept));
    // The line has to follow its sale to the new number. Stored under the number first shown, it
    // would belong to the other program's sale.
    QCOMPARE(f.shop.count(QStringLiteral("lsxssp"), QStringLiteral("xsid = :id"), {{"id", kept}}), 1);
}

// A failed save: its step's text, the status, and the window as it was: number, lines, amounts.
void tst_SaleWindows::failedSaveKeepsNumberAndLines()
{
    WindowFixture f;
    RetailSaleWindow w;
    w.show();
    pickLines(f, &w, {{QStringLiteral("G1"), QStringLiteral("2")}});
    setName(&w, "cbb2", QStringLiteral("小李"));
    // A remark is typed so that the test also covers input that exists nowhere but in the window.
    setText(&w, "edt6", QStringLiteral("备注"));
    const QStringList before = f.everything();
    f.shop.failOn(QStringLiteral("INSERT ON lsxssp"));
    f.shop.clearShown();
    click(&w, "btn3");
    // The question comes first and the fixture answers it so that the save goes on; the error text
    // then follows. No other box may appear between or after them.
    QCOMPARE(f.messages(), (QStringList{QStringLiteral("确认保存数据吗？"), QStringLiteral("错误号：0x070010")}));
    QCOMPARE(f.shop.shown.last().caption, QStringLiteral("错误"));
    QCOMPARE(status(&w), QStringLiteral("零售销售数据保存失败。"));
    QCOMPARE(f.everything(), before);
    QCOMPARE(number(&w), f.retailNumber);
    QCOMPARE(rowCount(gridOf(&w, "dbgrdh1")), 1);
    QCOMPARE(text(&w, "edt6"), QStringLiteral("备注"));
    // Saved again once the fault is gone, under the same number.
    f.shop.stopFailing();
    click(&w, "btn3");
    QCOMPARE(status(&w), QStringLiteral("零售销售数据保存完成。"));
    // The retry keeps both the number and the remark, so the failed attempt used up neither.
    QCOMPARE(f.row(QStringLiteral("SELECT id, bz FROM lsxsd")), f.retailNumber + QStringLiteral("|备注"));
}

// "修改商品" (Form56): the line's price and quantity change, the reservation follows the change
// of quantity, the amounts the new total.
void tst_SaleWindows::changingALine_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("where");
    QTest::newRow("retail window") << int(sales::SaleKind::Retail) << "window";
    QTest::newRow("wholesale window") << int(sales::SaleKind::Wholesale) << "window";
    QTest::newRow("picker") << int(sales::SaleKind::Retail) << "picker";
}

// Both ways start from the same two lines, G2 1 × 3 and G1 3 × 6, and change the second to 4 ×
// 5.5. The checks after the branches are therefore shared.
void tst_SaleWindows::changingALine()
{
    QFETCH(int, kind);
    QFETCH(QString, where);
    WindowFixture f;
    std::unique_ptr<SaleWindow> w;
    if (sales::SaleKind(kind) == sales::SaleKind::Retail)
        w = std::make_unique<RetailSaleWindow>();
    else
        w = std::make_unique<WholesaleSaleWindow>();
    w->show();
    // Queues the editor's handler, so it must be called just before the action that opens the
    // editor. Price and quantity are captured by value because the parameters are references that
    // end with this call, while the handler runs later.
    const auto edit = [&f](const QString &price, const QString &quantity) {
        f.then([price, quantity](QDialog *editor) {
            QCOMPARE(editor->objectName(), QStringLiteral("Form56"));
            // The editor must open with the line's present price and quantity. This also proves
            // that it was opened for G1 and not for G2, which has 3 and 1.
            QCOMPARE(text(editor, "edt1"), QStringLiteral("6"));
            QCOMPARE(text(editor, "edt2"), QStringLiteral("3"));
            setText(editor, "edt1", price);
            setText(editor, "edt2", quantity);
            click(editor, "btn1");
        });
    };
    if (where == QLatin1String("picker")) {
        f.then([&](QDialog *picker) {
            // G2 goes first so that the edited line is in row 1. With the edited line in row 0, a
            // list that jumps to the top after reloading would go unnoticed.
            pick(f, picker, QStringLiteral("G2"), QStringLiteral("1"), QStringLiteral("3"));
            pick(f, picker, QStringLiteral("G1"), QStringLiteral("3"), QStringLiteral("6"));
            edit(QStringLiteral("5.5"), QStringLiteral("4"));
            // The quantity dialogs were active in the meantime, so the picker has to be made
            // active again before F3 can reach it.
            QVERIFY(activate(picker));
            control<QLineEdit>(picker, "edt1")->setFocus();
            press(Qt::Key_F3);
            // 5.5 × 4 = 22 for the changed line; the other line keeps its 3.
            QCOMPARE(column(gridOf(picker, "dbgrdh2"), QStringLiteral("zje")), (QStringList{"3", "22"}));
            QCOMPARE(gridOf(picker, "dbgrdh2")->currentRow(), 1);
            click(picker, "btn3");
        });
        click(w.get(), "btn2");
    } else {
        pickLines(f, w.get(),
                  {{QStringLiteral("G2"), QStringLiteral("1"), QStringLiteral("3")},
                   {QStringLiteral("G1"), QStringLiteral("3"), QStringLiteral("6")}});
        // The menu item works on the current row, so G1's row is selected first.
        gridOf(w.get(), "dbgrdh1")->setCurrentRow(1);
        edit(QStringLiteral("5.5"), QStringLiteral("4"));
        menuItem(w.get(), "mniN2")->trigger();
        QCOMPARE(gridOf(w.get(), "dbgrdh1")->currentRow(), 1);
    }
    QCOMPARE(f.row(QStringLiteral("SELECT sj, sl, zje FROM tmp WHERE spid = 'G1'")), QStringLiteral("5.5|4|22"));
    // One more piece is reserved, not four: G1 stood at 7 after picking 3 and goes to 6, which is
    // 10 - 4. Reserving the new quantity on top of the old one would give 3.
    QCOMPARE(f.total(QStringLiteral("G1")), 6.0);
    QCOMPARE(f.total(QStringLiteral("G2")), -1.0);
    // 3 + 22 = 25. The received amount follows the new total here as well.
    QCOMPARE(text(w.get(), "edt2"), QStringLiteral("25"));
    QCOMPARE(text(w.get(), "edt3"), QStringLiteral("25"));
}

// "删除商品" from the line list's menu: the line and its reservation go together (OK), or
// nothing happens (Cancel); the amounts follow the lines.
void tst_SaleWindows::deletingALine_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("question");
    QTest::newRow("retail, OK") << int(sales::SaleKind::Retail) << true << "确认删除商品“矿泉水”吗？";
    QTest::newRow("retail, Cancel") << int(sales::SaleKind::Retail) << false << "确认删除商品“矿泉水”吗？";
    QTest::newRow("wholesale, OK") << int(sales::SaleKind::Wholesale) << true << "确认删除商品 矿泉水 吗？";
}

void tst_SaleWindows::deletingALine()
{
    QFETCH(int, kind);
    QFETCH(bool, ok);
    QFETCH(QString, question);
    WindowFixture f;
    std::unique_ptr<SaleWindow> w;
    if (sales::SaleKind(kind) == sales::SaleKind::Retail)
        w = std::make_unique<RetailSaleWindow>();
    else
        w = std::make_unique<WholesaleSaleWindow>();
    w->show();
    pickLines(f, w.get(),
              {{QStringLiteral("G1"), QStringLiteral("3"), QStringLiteral("6")},
               {QStringLiteral("G2"), QStringLiteral("2"), QStringLiteral("3")}});
    // A typed received amount of 5, different from the total of 24, shows what becomes of it: a
    // deletion replaces it with the new total, a cancelled one leaves it alone.
    setText(w.get(), "edt3", QStringLiteral("5"));
    // The answer has to be stored before the menu item is triggered, because the question is asked
    // and answered during that call.
    f.answers[question] = ok ? ui::Answer::Ok : ui::Answer::Cancel;
    f.shop.clearShown();
    gridOf(w.get(), "dbgrdh1")->setCurrentRow(0);
    menuItem(w.get(), "mniN4")->trigger();
    QCOMPARE(f.messages(), QStringList{question});
    QCOMPARE(f.shop.shown.first().buttons, ui::Buttons::OkCancel);
    if (ok) {
        QCOMPARE(column(gridOf(w.get(), "dbgrdh1"), QStringLiteral("spid")), QStringList{"G2"});
        // The 3 reserved pieces come back, 7 + 3 = 10, and what remains is G2 with 2 × 3 = 6.
        QCOMPARE(f.total(QStringLiteral("G1")), 10.0);
        QCOMPARE(text(w.get(), "edt2"), QStringLiteral("6"));
        QCOMPARE(text(w.get(), "edt3"), QStringLiteral("6"));
    } else {
        QCOMPARE(rowCount(gridOf(w.get(), "dbgrdh1")), 2);
        QCOMPARE(f.total(QStringLiteral("G1")), 7.0);
        QCOMPARE(text(w.get(), "edt3"), QStringLiteral("5"));
    }
    // The other line's reservation stays as it was with either answer.
    QCOMPARE(f.total(QStringLiteral("G2")), -2.0);
}

// 退出, Esc, F4 or the frame with lines: after the question every reservation comes back and
// the lines go (Yes), or the window stays as it is (No).
void tst_SaleWindows::leavingWithLines_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("yes");
    const int r = int(sales::SaleKind::Retail), w = int(sales::SaleKind::Wholesale);
    for (const char *how : {"退出", "frame", "Esc", "F4"}) {
        QTest::addRow("retail, %s, Yes", how) << r << how << true;
        QTest::addRow("retail, %s, No", how) << r << how << false;
    }
    QTest::newRow("wholesale, 退出, Yes") << w << "退出" << true;
    QTest::newRow("wholesale, frame, No") << w << "frame" << false;
}

// Each way of leaving has to pass through the same question and the same give-back. Closing that
// skipped it would leave stock reserved for a sale that no longer exists.
void tst_SaleWindows::leavingWithLines()
{
    QFETCH(int, kind);
    QFETCH(QString, how);
    QFETCH(bool, yes);
    WindowFixture f;
    // A line of another document of the same goods keeps its reservation.
    f.addLine(sales::SaleKind::Retail, QStringLiteral("G1"), 1, 6);
    std::unique_ptr<SaleWindow> w;
    if (sales::SaleKind(kind) == sales::SaleKind::Retail)
        w = std::make_unique<RetailSaleWindow>();
    else
        w = std::make_unique<WholesaleSaleWindow>();
    w->show();
    // The retail window has to pass over the number whose line is already waiting; sharing it
    // would mix the lines of two documents. The wholesale window draws from its own numbers.
    QVERIFY(number(w.get()) != f.retailNumber);
    pickLines(f, w.get(), {{QStringLiteral("G1"), QStringLiteral("3")}, {QStringLiteral("G2"), QStringLiteral("2")}});
    QVERIFY(activate(w.get()));
    // 10 - 1 for the other document - 3 picked here = 6.
    QCOMPARE(f.total(QStringLiteral("G1")), 6.0);
    const QString question = QStringLiteral("销售尚未完成，确认终止并放弃销售吗？");
    f.answers[question] = yes ? ui::Answer::Yes : ui::Answer::No;
    f.shop.clearShown();
    if (how == QStringLiteral("退出")) {
        click(w.get(), "btn4");
    } else if (how == QLatin1String("frame")) {
        w->close();
    } else {
        control<QLineEdit>(w.get(), "edt3")->setFocus();
        press(how == QLatin1String("Esc") ? Qt::Key_Escape : Qt::Key_F4);
    }
    // One question, however the window is left: a shortcut that closes the window must not lead to
    // a second one from the close itself.
    QCOMPARE(f.messages(), QStringList{question});
    QCOMPARE(f.shop.shown.first().buttons, ui::Buttons::YesNo);
    QCOMPARE(w->isVisible(), !yes);
    QCOMPARE(f.shop.count(QStringLiteral("tmp"), QStringLiteral("dh = :dh"), {{"dh", number(w.get())}}), yes ? 0 : 2);
    // On Yes G1 returns to 9 and not to 10, because the piece of the other document stays
    // reserved.
    QCOMPARE(f.total(QStringLiteral("G1")), yes ? 9.0 : 6.0);
    QCOMPARE(f.total(QStringLiteral("G2")), yes ? 0.0 : -2.0);
    // The give-back deletes by document number. Deleting by goods number would take this line too.
    QCOMPARE(f.shop.count(QStringLiteral("tmp"), QStringLiteral("dh = :dh"), {{"dh", f.retailNumber}}), 1);
}

// Without lines there is nothing to give back, so the window closes without the question. The
// snapshot is taken after show and compared after leaving.
void tst_SaleWindows::leavingWithoutLinesTouchesNothing()
{
    WindowFixture f;
    RetailSaleWindow w;
    w.show();
    const QStringList before = f.everything();
    click(&w, "btn4");
    QVERIFY(!w.isVisible());
    QVERIFY(f.shop.shown.isEmpty());
    QCOMPARE(f.everything(), before);
}

// A give-back that fails: its text, and the window stays open with its lines and reservations.
void tst_SaleWindows::failedGiveBackKeepsTheWindow_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("message");
    QTest::newRow("retail, lines") << int(sales::SaleKind::Retail) << "DELETE ON tmp"
                                   << "错误号: 0x070001";
    QTest::newRow("retail, stock") << int(sales::SaleKind::Retail) << "UPDATE ON spxx"
                                   << "错误号: 0x070001";
    QTest::newRow("wholesale, lines") << int(sales::SaleKind::Wholesale) << "DELETE ON tmp"
                                      << "错误号: 0x080001";
}

// The tables must equal the snapshot whichever half fails. Lines deleted without their stock
// returned, or stock returned with the lines still there, would make the total wrong for good.
void tst_SaleWindows::failedGiveBackKeepsTheWindow()
{
    QFETCH(int, kind);
    QFETCH(QString, event);
    QFETCH(QString, message);
    WindowFixture f;
    std::unique_ptr<SaleWindow> w;
    if (sales::SaleKind(kind) == sales::SaleKind::Retail)
        w = std::make_unique<RetailSaleWindow>();
    else
        w = std::make_unique<WholesaleSaleWindow>();
    w->show();
    pickLines(f, w.get(), {{QStringLiteral("G1"), QStringLiteral("3")}});
    const QStringList before = f.everything();
    f.shop.failOn(event);
    f.shop.clearShown();
    click(w.get(), "btn4");
    // The question is answered so that leaving goes on, and the failure then replaces the close.
    QCOMPARE(f.messages(), (QStringList{QStringLiteral("销售尚未完成，确认终止并放弃销售吗？"), message}));
    QVERIFY(w->isVisible());
    QCOMPARE(f.everything(), before);
    QCOMPARE(rowCount(gridOf(w.get(), "dbgrdh1")), 1);
    // Deleting the line fails the same way, with the engine's message.
    f.shop.stopFailing();
    f.shop.failOn(event);
    f.shop.clearShown();
    gridOf(w.get(), "dbgrdh1")->setCurrentRow(0);
    menuItem(w.get(), "mniN4")->trigger();
    // Two messages again: the question whether to delete, then the failure.
    QCOMPARE(f.messages().size(), 2);
    QVERIFY(f.messages().last().contains(QStringLiteral("injected failure")));
    QCOMPARE(f.everything(), before);
    QCOMPARE(rowCount(gridOf(w.get(), "dbgrdh1")), 1);
}

// Each box is written to its settings file when it changes, and read by the next window.
void tst_SaleWindows::confirmationBoxIsRemembered_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("initially");
    QTest::newRow("retail 保存数据前确认提示") << int(sales::SaleKind::Retail) << "chk1"
                                               << "conifg"
                                               << "inquire" << true;
    QTest::newRow("wholesale 保存数据前确认提示") << int(sales::SaleKind::Wholesale) << "chk1"
                                                  << "config.ini"
                                                  << "savedlg" << true;
    QTest::newRow("wholesale 保存前打印单据") << int(sales::SaleKind::Wholesale) << "chk2"
                                              << "config.ini"
                                              << "pfprint" << false;
}

void tst_SaleWindows::confirmationBoxIsRemembered()
{
    QFETCH(int, kind);
    QFETCH(QString, box);
    QFETCH(QString, file);
    QFETCH(QString, key);
    QFETCH(bool, initially);
    WindowFixture f;
    // A factory, since the test needs two windows of one kind one after the other: the first to
    // change the box, the second to read it.
    const auto make = [kind]() -> std::unique_ptr<SaleWindow> {
        if (sales::SaleKind(kind) == sales::SaleKind::Retail)
            return std::make_unique<RetailSaleWindow>();
        return std::make_unique<WholesaleSaleWindow>();
    };
    // Held in a variable because constData points into it; the bytes must outlive the calls below.
    const QByteArray name = box.toLatin1();
    {
        auto w = make();
        QCOMPARE(control<QCheckBox>(w.get(), name.constData())->isChecked(), initially);
        // Sets the opposite of the default, so the second window cannot pass by falling back to
        // the default.
        control<QCheckBox>(w.get(), name.constData())->setChecked(!initially);
    }
    // Read after the first window is gone and before the second is made, so the file shows what
    // the first one wrote.
    QFile settings(QDir(f.shop.dir()).filePath(file));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(settings.readAll());
    QVERIFY2(written.contains(QStringLiteral("[set]")), qPrintable(written));
    // The box is stored as 0 or 1 under [set]. For a box that starts ticked the new value is 0,
    // for example inquire=0.
    QVERIFY2(written.contains(key + QStringLiteral("=") + (initially ? QStringLiteral("0") : QStringLiteral("1"))),
             qPrintable(written));
    auto again = make();
    QCOMPARE(control<QCheckBox>(again.get(), name.constData())->isChecked(), !initially);
}

// The customer picked replaces the default one: its name in edt1, its id in the save.
void tst_SaleWindows::anotherCustomerPicked()
{
    WindowFixture f;
    const qint64 other = f.shop.addCustomer(QStringLiteral("乙客户"));
    RetailSaleWindow w;
    w.show();
    f.then([&](QDialog *picker) {
        QCOMPARE(picker->objectName(), QStringLiteral("Form76"));
        grid::DataGrid *customers = gridOf(picker, "dbgrdh1");
        // The rows are searched through the model, by name, so the test does not depend on where
        // the new customer is sorted. If the grid had another model type the cast would give null,
        // which the next line catches.
        auto *rows = qobject_cast<lists::ListModel *>(customers->model());
        QVERIFY(rows);
        int row = -1;
        for (int r = 0; r < rows->rows(); ++r)
            if (rows->value(r, QStringLiteral("khmc")).toString() == QStringLiteral("乙客户"))
                row = r;
        QVERIFY(row >= 0);
        customers->setCurrentRow(row);
        click(picker, "Button3");
    });
    click(&w, "btn1");
    QCOMPARE(text(&w, "edt1"), QStringLiteral("乙客户"));
    QCOMPARE(w.customerId(), other);
    // Closed without a choice: the customer stays.
    f.then([](QDialog *picker) { click(picker, "btn1"); });
    click(&w, "btn1");
    QCOMPARE(w.customerId(), other);
    pickLines(f, &w, {{QStringLiteral("G1"), QStringLiteral("1")}});
    setName(&w, "cbb2", QStringLiteral("小李"));
    click(&w, "btn3");
    // The sale must carry the picked customer's id. A window that changed only the text in edt1
    // would still save the default one.
    QCOMPARE(f.row(QStringLiteral("SELECT kh FROM lsxsd")), QString::number(other));
    QCOMPARE(f.row(QStringLiteral("SELECT gkmc FROM xjyh")), QStringLiteral("乙客户"));
    QCOMPARE(f.shop.value(QStringLiteral("SELECT pl FROM khxx WHERE id = :id"), {{"id", other}}).toInt(), 1);
}

// At the wholesale price; 应付 typed, 实付 less: saved without a question of how, the
// difference owed; the entries stay for the next sale.
void tst_SaleWindows::wholesaleSaleOnCredit()
{
    WindowFixture f;
    WholesaleSaleWindow w;
    w.show();
    QCOMPARE(w.objectName(), QStringLiteral("Form8"));
    QCOMPARE(w.windowTitle(), QStringLiteral("批发销售"));
    QCOMPARE(number(&w), f.wholesaleNumber);
    // The two edits differ on purpose: edt2 can be typed into, edt5 just shows its value.
    QVERIFY(control<QLineEdit>(&w, "edt5")->isReadOnly());
    QVERIFY(!control<QLineEdit>(&w, "edt2")->isReadOnly());
    f.then([&f](QDialog *picker) {
        QCOMPARE(picker->windowTitle(), QStringLiteral("选择批发销售商品"));
        pick(f, picker, QStringLiteral("G1"), QStringLiteral("4"));
        click(picker, "btn3");
    });
    click(&w, "btn2");
    // G1 is offered at its wholesale price 5.5 instead of the retail 6, and 4 × 5.5 = 22.
    QCOMPARE(column(gridOf(&w, "dbgrdh1"), QStringLiteral("sj")), QStringList{"5.5"});
    QCOMPARE(text(&w, "edt2"), QStringLiteral("22"));
    // Payable goes down from 22 to 21 and 10 is paid, which leaves 11 owed.
    setText(&w, "edt2", QStringLiteral("21"));
    setText(&w, "edt3", QStringLiteral("10"));
    setName(&w, "cbb2", QStringLiteral("小李"));
    setText(&w, "edt6", QStringLiteral("月结"));
    f.shop.clearShown();
    click(&w, "btn3");
    QCOMPARE(f.messages(), QStringList{QStringLiteral("确认保存数据吗？")});
    QCOMPARE(status(&w), QStringLiteral("批发销售数据保存完成。"));
    QCOMPARE(f.row(QStringLiteral("SELECT yfje, sfje, bz FROM pfxsd")), QStringLiteral("21|10|月结"));
    // The sales figures keep the lines' total of 22, while the sale itself says 21 payable and the
    // cash entry 10 paid. The three amounts differ so that a mix-up between them shows.
    QCOMPARE(f.row(QStringLiteral("SELECT xsje FROM kcjs")), QStringLiteral("22"));
    QCOMPARE(f.row(QStringLiteral("SELECT je FROM xjyh")), QStringLiteral("10"));
    QVERIFY(number(&w) != f.wholesaleNumber);
    // The amounts go back to 0, not to empty text as in the retail window.
    QCOMPARE(text(&w, "edt2"), QStringLiteral("0"));
    QCOMPARE(text(&w, "edt3"), QStringLiteral("0"));
    QCOMPARE(text(&w, "edt6"), QStringLiteral("月结"));
    QCOMPARE(control<QComboBox>(&w, "cbb2")->currentText(), QStringLiteral("小李"));
}

// The two rows reach the same state from either side: the first raises the paid amount above the
// total of 22, the second leaves it at 22 and lowers the payable amount.
void tst_SaleWindows::wholesaleRefusesPaidAbovePayable_data()
{
    QTest::addColumn<QString>("payable");
    QTest::addColumn<QString>("paid");
    QTest::newRow("30 paid on 22") << "22"
                                   << "30";
    QTest::newRow("payable typed below the paid 22") << "20"
                                                     << "22";
}

// 实付 above 应付: refused before the question, in the window's words, nothing written; the
// amount is booked once it is corrected.
void tst_SaleWindows::wholesaleRefusesPaidAbovePayable()
{
    QFETCH(QString, payable);
    QFETCH(QString, paid);
    WindowFixture f;
    WholesaleSaleWindow w;
    w.show();
    pickLines(f, &w, {{QStringLiteral("G1"), QStringLiteral("4")}});
    QVERIFY(activate(&w));
    setText(&w, "edt2", payable);
    setText(&w, "edt3", paid);
    setName(&w, "cbb2", QStringLiteral("小李"));
    const QStringList before = f.everything();
    f.shop.clearShown();
    click(&w, "btn3");
    QCOMPARE(f.messages(), QStringList{QStringLiteral("实付金额不能大于应付金额。")});
    // The focus goes to the paid amount even when it was the payable one that was changed.
    QCOMPARE(QApplication::focusWidget(), control<QWidget>(&w, "edt3"));
    QCOMPARE(f.everything(), before);
    QCOMPARE(number(&w), f.wholesaleNumber);
    // Paid equal to payable is the highest amount allowed. It also shows that the refusal left the
    // window in a state that can be saved.
    setText(&w, "edt3", payable);
    click(&w, "btn3");
    QCOMPARE(status(&w), QStringLiteral("批发销售数据保存完成。"));
    QCOMPARE(f.row(QStringLiteral("SELECT yfje, sfje FROM pfxsd")), payable + QLatin1Char('|') + payable);
    // The cash starts at 100, so the rows end at 122 and 120.
    QCOMPARE(f.cash(), 100 + payable.toDouble());
}

// Saving with 保存前打印单据: printed (straight to the printer) only when the question was
// asked and answered Yes, before the save.
void tst_SaleWindows::wholesalePrintingBeforeSaving_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("printFirst");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("printed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("both ticked, Yes") << true << true << true << true << true;
    QTest::newRow("both ticked, No") << true << true << false << false << false;
    QTest::newRow("no question: never printed") << false << true << true << false << true;
    QTest::newRow("question only") << true << false << true << false << true;
}

void tst_SaleWindows::wholesalePrintingBeforeSaving()
{
    QFETCH(bool, confirm);
    QFETCH(bool, printFirst);
    QFETCH(bool, yes);
    QFETCH(bool, printed);
    QFETCH(bool, saved);
    WindowFixture f;
    QVector<grid::PrintJob> jobs;
    // Stays -1 if nothing is printed. Otherwise it holds the number of saved sales at the moment
    // of printing, so 0 proves that the printing came first.
    int savedWhenPrinted = -1;
    // The hook receives the print job in place of a printer. It refers to locals of this test, so
    // it has to be removed before they end.
    grid::GridPrint::setHook([&](const grid::PrintJob &job) {
        jobs << job;
        savedWhenPrinted = f.shop.count(QStringLiteral("pfxsd"));
    });
    {
        WholesaleSaleWindow w;
        w.show();
        control<QCheckBox>(&w, "chk1")->setChecked(confirm);
        control<QCheckBox>(&w, "chk2")->setChecked(printFirst);
        pickLines(f, &w, {{QStringLiteral("G1"), QStringLiteral("4")}});
        setName(&w, "cbb2", QStringLiteral("小李"));
        // Has no effect in the row without the question, since the text is then never asked.
        f.answers[QStringLiteral("确认保存数据吗？")] = yes ? ui::Answer::Yes : ui::Answer::No;
        click(&w, "btn3");
    }
    // Removed before the first comparison: a failing QCOMPARE returns at once, and a hook left in
    // place would refer to variables that no longer exist.
    grid::GridPrint::setHook({});
    QCOMPARE(jobs.size(), printed ? 1 : 0);
    if (printed) {
        QVERIFY(jobs.first().direct);
        QCOMPARE(savedWhenPrinted, 0);
    }
    QCOMPARE(f.shop.count(QStringLiteral("pfxsd")), saved ? 1 : 0);
}

// 打印单据: the document with the company's data, without colour, goods number and
// manufacturer; straight to the printer when 保存前打印单据 is ticked, else the preview.
void tst_SaleWindows::wholesalePrintButton_data()
{
    QTest::addColumn<bool>("printFirst");
    QTest::newRow("preview") << false;
    QTest::newRow("straight to the printer") << true;
}

void tst_SaleWindows::wholesalePrintButton()
{
    QFETCH(bool, printFirst);
    WindowFixture f;
    // The company data has to be set before printing, since title and footer are built from it.
    f.dm.companyName = QStringLiteral("澄岚商店");
    f.dm.companyPhone = QStringLiteral("0571-1234");
    f.dm.companyAddress = QStringLiteral("湖滨路1号");
    QVector<grid::PrintJob> jobs;
    grid::GridPrint::setHook([&](const grid::PrintJob &job) { jobs << job; });
    WholesaleSaleWindow w;
    w.show();
    control<QCheckBox>(&w, "chk2")->setChecked(printFirst);
    pickLines(f, &w, {{QStringLiteral("G1"), QStringLiteral("4")}, {QStringLiteral("G2"), QStringLiteral("1")}});
    click(&w, "btn5");
    // Removed before the checks, as these may return early.
    grid::GridPrint::setHook({});
    QCOMPARE(jobs.size(), 1);
    const grid::PrintJob &job = jobs.first();
    QCOMPARE(job.direct, printFirst);
    // The company name is put in front of 批发销售单 without a space.
    QCOMPARE(job.title, QStringLiteral("澄岚商店批发销售单"));
    QVERIFY(job.dateText.startsWith(QStringLiteral("销售日期:")));
    QCOMPARE(job.rightText, QStringLiteral("单号:") + f.wholesaleNumber);
    QCOMPARE(job.pageFooter, QString());
    // The line break is "\n\r" in this order, and the comparison is exact.
    QCOMPARE(job.pageFooterLeft, QStringLiteral("联系电话：0571-1234\n\r联系地址：湖滨路1号"));
    // The placeholders are passed on as they are; page numbers are known only once the pages are
    // laid out.
    QCOMPARE(job.pageFooterRight, QStringLiteral("第 &[Page] / &[Pages] 页"));
    // The column order matters for the footer below: index 0 is the goods name and carries the
    // word for the total, index 5 is the amount.
    QCOMPARE(job.columns, (QStringList{"商品名称", "单位", "规格型号", "单价", "数量", "总金额"}));
    QCOMPARE(job.rows.size(), 2);
    QCOMPARE(job.footer.value(0), QStringLiteral("合计："));
    // 4 × 5.5 for G1 plus 1 × 2.8 for G2 = 24.8.
    QCOMPARE(job.footer.value(5), QStringLiteral("24.8"));
    // The list shows every column again.
    QTableView *view = gridOf(&w, "dbgrdh1")->view();
    // The columns left out of the print are hidden in the list for a moment, so each has to be
    // checked: one left hidden would be missing from the window until it is opened again.
    for (int c = 0; c < view->model()->columnCount(); ++c)
        QVERIFY(!view->isColumnHidden(c));
}

// The search box: "[" is not taken; Enter with no goods selects the text, with one goods item
// opens its quantity dialog, with more goes to the list; Up on the list's first row comes back.
void tst_SaleWindows::pickerSearchBox()
{
    WindowFixture f;
    RetailSaleWindow w;
    w.show();
    f.then([&f](QDialog *picker) {
        QVERIFY(activate(picker));
        auto *box = control<QLineEdit>(picker, "edt1");
        grid::DataGrid *goods = gridOf(picker, "dbgrdh1");
        // The whole list first, the most sold first.
        QCOMPARE(column(goods, QStringLiteral("id")).mid(0, 2), (QStringList{"G2", "G1"}));
        // Column 5 is the price column; its heading follows the kind of sale, and
        // quantityDialogOffers checks the wholesale one.
        QCOMPARE(goods->view()->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("零售售价"));
        box->setFocus();
        press(Qt::Key_BracketLeft, QStringLiteral("["));
        QCOMPARE(box->text(), QString());
        // Setting the text starts the search by itself. Enter then acts on a result that is
        // already empty, and the selected text can be overtyped with the next search.
        box->setText(QStringLiteral("无此商品"));
        box->setFocus();
        press(Qt::Key_Return);
        QCOMPARE(box->selectedText(), QStringLiteral("无此商品"));
        QCOMPARE(QApplication::focusWidget(), box);
        // "G" matches both G1 and G2, so there is more than one row to choose from.
        box->setText(QStringLiteral("G"));
        press(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), goods->view());
        // Up leaves the list from the first row alone, so row 0 is made current first.
        goods->setCurrentRow(0);
        press(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), box);
        // Enter on the list opens the dialog for its current row.
        f.then([](QDialog *dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("Form78"));
            QCOMPARE(control<QLabel>(dialog, "lbl2")->text(), QStringLiteral("G1"));
        });
        // Row 1 is G1, since G2 comes first in the list. The dialog must take the current row, not
        // the first one.
        goods->setCurrentRow(1);
        goods->view()->setFocus();
        press(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), box); // back after the dialog closed
        QCOMPARE(f.opened.count(QStringLiteral("Form78")), 1);
        // Two characters of the name leave a single goods item, so Enter opens the dialog without
        // a stop at the list.
        pick(f, picker, QStringLiteral("矿泉"), QStringLiteral("1"));
        QCOMPARE(f.opened.count(QStringLiteral("Form78")), 2);
        QCOMPARE(column(gridOf(picker, "dbgrdh2"), QStringLiteral("spmc")), QStringList{"矿泉水"});
        click(picker, "btn3");
    });
    // Runs before the handler above although it stands below it: the handler waits for the click
    // on btn2. The change has to be in the table before the picker reads its list.
    f.shop.exec(QStringLiteral("UPDATE spxx SET xspl = 5 WHERE id = 'G2'"));
    click(&w, "btn2");
    QCOMPARE(rowCount(gridOf(&w, "dbgrdh1")), 1);
}

// A picker opened again lists none of the lines confirmed before; a confirm without a new line
// still closes and shows the document's lines.
void tst_SaleWindows::pickerListsOnlyLinesPickedSinceItOpened()
{
    WindowFixture f;
    RetailSaleWindow w;
    w.show();
    pickLines(f, &w, {{QStringLiteral("G1"), QStringLiteral("1")}});
    f.then([](QDialog *picker) {
        QCOMPARE(rowCount(gridOf(picker, "dbgrdh2")), 0);
        // Confirming with an empty list must close without a question and must not touch the line
        // confirmed earlier.
        click(picker, "btn3");
        QVERIFY(!picker->isVisible());
    });
    click(&w, "btn2");
    QCOMPARE(rowCount(gridOf(&w, "dbgrdh1")), 1);
    QCOMPARE(f.shop.count(QStringLiteral("tmp"), QStringLiteral("tag = 1")), 1);
}

// Follows one reservation through picking and deleting, in the table and in the goods list on
// screen: 10, then 7, then 10 again.
void tst_SaleWindows::pickerDeletesAPickedLine()
{
    WindowFixture f;
    RetailSaleWindow w;
    w.show();
    f.then([&f](QDialog *picker) {
        pick(f, picker, QStringLiteral("G1"), QStringLiteral("3"));
        pick(f, picker, QStringLiteral("G2"), QStringLiteral("2"));
        QCOMPARE(f.total(QStringLiteral("G1")), 7.0);
        // A name of three characters is found through the index of the goods texts.
        setText(picker, "edt1", QStringLiteral("矿泉水"));
        QCOMPARE(column(gridOf(picker, "dbgrdh1"), QStringLiteral("id")), QStringList{"G1"});
        // Searches more widely again, so that the goods list is read anew and shows both goods
        // items.
        setText(picker, "edt1", QStringLiteral("G"));
        grid::DataGrid *goods = gridOf(picker, "dbgrdh1");
        // Looks up G1's row on each call, because a reload may change the order. If G1 is not
        // listed, indexOf gives -1 and value returns an empty string, which fails the comparison
        // instead of reading outside the list.
        const auto stockShown = [goods] {
            const int g1 = int(column(goods, QStringLiteral("id")).indexOf(QStringLiteral("G1")));
            return column(goods, QStringLiteral("kc")).value(g1);
        };
        QCOMPARE(stockShown(), QStringLiteral("7"));
        grid::DataGrid *picked = gridOf(picker, "dbgrdh2");
        // Row 0 is G1, the first one picked.
        picked->setCurrentRow(0);
        f.answers[QStringLiteral("确定要删除 矿泉水 吗？")] = ui::Answer::No;
        click(picker, "btn2");
        // After No both lines are still there; the same button is then used again with the other
        // answer.
        QCOMPARE(rowCount(picked), 2);
        f.answers[QStringLiteral("确定要删除 矿泉水 吗？")] = ui::Answer::Yes;
        click(picker, "btn2");
        QCOMPARE(column(picked, QStringLiteral("spmc")), QStringList{"面包"});
        QCOMPARE(f.total(QStringLiteral("G1")), 10.0);
        // The goods list shows the stock given back.
        QCOMPARE(stockShown(), QStringLiteral("10"));
        click(picker, "btn3");
    });
    click(&w, "btn2");
    // The deleted line does not reach the sale either; confirming passes on what is left in the
    // picked list.
    QCOMPARE(column(gridOf(&w, "dbgrdh1"), QStringLiteral("spid")), QStringList{"G2"});
}

// 取消(F4), Esc or the frame with lines picked: after the question those lines go and their
// stock comes back; lines confirmed before stay. No: the picker stays open.
void tst_SaleWindows::pickerCancel_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("yes");
    for (const char *how : {"取消", "F4", "Esc", "frame"}) {
        QTest::addRow("%s, Yes", how) << how << true;
        QTest::addRow("%s, No", how) << how << false;
    }
}

void tst_SaleWindows::pickerCancel()
{
    QFETCH(QString, how);
    QFETCH(bool, yes);
    WindowFixture f;
    RetailSaleWindow w;
    w.show();
    // Confirmed in an earlier picker. Cancelling the second one must spare this line, although it
    // is the same goods item in the same document.
    pickLines(f, &w, {{QStringLiteral("G1"), QStringLiteral("1")}});
    bool stayedOpen = false;
    f.then([&](QDialog *picker) {
        QVERIFY(activate(picker));
        pick(f, picker, QStringLiteral("G1"), QStringLiteral("2"));
        pick(f, picker, QStringLiteral("G2"), QStringLiteral("4"));
        // 10 - 1 confirmed before - 2 picked now = 7.
        QCOMPARE(f.total(QStringLiteral("G1")), 7.0);
        const QString question = QStringLiteral("确定要取消本次操作吗？");
        f.answers[question] = yes ? ui::Answer::Yes : ui::Answer::No;
        f.shop.clearShown();
        if (how == QStringLiteral("取消")) {
            click(picker, "btn4");
        } else if (how == QLatin1String("frame")) {
            picker->close();
        } else {
            control<QLineEdit>(picker, "edt1")->setFocus();
            press(how == QLatin1String("F4") ? Qt::Key_F4 : Qt::Key_Escape);
        }
        QCOMPARE(f.messages(), QStringList{question});
        // Noted inside the handler, because by the time the click on btn2 returns the picker is no
        // longer open in either case.
        stayedOpen = picker->isVisible();
    });
    click(&w, "btn2");
    QCOMPARE(stayedOpen, !yes);
    if (yes) {
        // Just this session's pieces come back: G1 from 7 to 9 and not to 10, G2 from -4 to 0.
        QCOMPARE(f.total(QStringLiteral("G1")), 9.0);
        QCOMPARE(f.total(QStringLiteral("G2")), 0.0);
        QCOMPARE(rowCount(gridOf(&w, "dbgrdh1")), 1);
    } else {
        // After No both reservations stand as they were picked.
        QCOMPARE(f.total(QStringLiteral("G1")), 7.0);
        QCOMPARE(f.total(QStringLiteral("G2")), -4.0);
    }
}

// A confirm, cancel or delete that fails shows its text and keeps the picker open with its
// lines and their reservations.
void tst_SaleWindows::pickerFailuresKeepItOpen_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("message");
    QTest::newRow("confirm") << "btn3"
                             << "UPDATE ON tmp"
                             << "错误号: 0x770003";
    QTest::newRow("cancel: lines") << "btn4"
                                   << "DELETE ON tmp"
                                   << "错误号: 0x770002";
    QTest::newRow("cancel: stock") << "btn4"
                                   << "UPDATE ON spxx"
                                   << "错误号: 0x770002";
    QTest::newRow("delete: stock") << "btn2"
                                   << "UPDATE ON spxx"
                                   << "错误号: 0x770005";
    QTest::newRow("delete: line") << "btn2"
                                  << "DELETE ON tmp"
                                  << "错误号: 0x770004";
}

// After the fault the picker must still be usable: the same line is confirmed once the fault is
// gone, and it arrives in the sale window with its reservation intact.
void tst_SaleWindows::pickerFailuresKeepItOpen()
{
    QFETCH(QString, button);
    QFETCH(QString, event);
    QFETCH(QString, message);
    WindowFixture f;
    RetailSaleWindow w;
    w.show();
    f.then([&](QDialog *picker) {
        pick(f, picker, QStringLiteral("G1"), QStringLiteral("3"));
        const QStringList before = f.everything();
        // Armed after the pick, which itself reserves stock and writes a line and would otherwise
        // be what fails.
        f.shop.failOn(event);
        f.shop.clearShown();
        click(picker, button.toLatin1().constData());
        // The last message is compared, since cancelling and deleting ask their question first.
        QCOMPARE(f.messages().last(), message);
        QVERIFY(picker->isVisible());
        QCOMPARE(f.everything(), before);
        QCOMPARE(rowCount(gridOf(picker, "dbgrdh2")), 1);
        f.shop.stopFailing();
        click(picker, "btn3");
        QVERIFY(!picker->isVisible());
    });
    click(&w, "btn2");
    QCOMPARE(rowCount(gridOf(&w, "dbgrdh1")), 1);
    QCOMPARE(f.total(QStringLiteral("G1")), 7.0);
}

// A search typed into the picker lets go of the long list shown at once, without reading it
// on; when the search fails, the list stays and scrolls on to its end in its order.
void tst_SaleWindows::pickerListScrollsOnAfterAFailedSearch()
{
    WindowFixture f;
    // 3000 goods are far more than the list reads at first. i % 7 gives just the sales figures 0
    // to 6, so hundreds of rows tie and their order rests on the second sort key.
    f.shop.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                               "INSERT INTO spxx (id, spmc, xspl) SELECT 'P' || i, '商品' || i, i % 7 FROM n"));
    // The order the list must keep: most sold first and, among equals, the newest row first.
    QStringList expected;
    for (const QVariantList &row : f.shop.rows(QStringLiteral("SELECT id FROM spxx ORDER BY xspl DESC, rowid DESC")))
        expected << row[0].toString();
    // A search of two characters asks the index of short runs, which is gone.
    f.shop.exec(QStringLiteral("ALTER TABLE spxx_runs RENAME TO runs_gone"));
    RetailSaleWindow w;
    w.show();
    f.then([&](QDialog *picker) {
        grid::DataGrid *goods = gridOf(picker, "dbgrdh1");
        db::RowsModel *rows = rowsOf(goods);
        // Scrolled on a little: the list is being read.
        rows->query()->fetchMore(16);
        const int read = rows->query()->fetchedRows();
        // Makes sure that the test has its subject: something has been read, but a large part is
        // still to come. If the list had been read to its end, the checks below would prove
        // nothing.
        QVERIFY(read > 0 && read < 3000 - 1024);
        f.shop.clearShown();
        control<QLineEdit>(picker, "edt1")->setText(QStringLiteral("商品"));
        QCOMPARE(f.messages(), QStringList{QStringLiteral("错误号: 0x770001")});
        // The same model object is still in the grid, so the failed search has not replaced it
        // with an empty one.
        QCOMPARE(rowsOf(goods), rows);
        // Typing must not read the rest of the long list first, as that would hold up each search;
        // the count is therefore unchanged.
        QCOMPARE(rows->query()->fetchedRows(), read);
        // Reading the column runs the list to its end, so this covers the rows fetched before the
        // failed search and those fetched after it.
        QCOMPARE(column(goods, QStringLiteral("id")), expected);
        click(picker, "btn3");
    });
    click(&w, "btn2");
    // The checks are inside the handler, so this confirms that a picker was really opened.
    QCOMPARE(f.opened.count(QStringLiteral("Form77")), 1);
}

// The category tab lists a category's goods and the recent purchases tab the receipt lines,
// newest first; neither adds a line.
void tst_SaleWindows::pickerLookUpTabsAddNothing()
{
    WindowFixture f;
    f.shop.exec(QStringLiteral("INSERT INTO lb (name, jm, parentid) VALUES ('饮料', 'YL', :root)"),
                {{"root", f.shop.defaultCategory()}});
    // The category was inserted last, so the highest id is its own.
    const qint64 drinks = f.shop.value(QStringLiteral("SELECT max(id) FROM lb")).toLongLong();
    f.shop.exec(QStringLiteral("UPDATE spxx SET lbid = :lb WHERE id = 'G1'"), {{"lb", drinks}});
    // Two receipts on different days, with G1 on the older and G2 on the newer, so that the order
    // by date can be seen.
    f.shop.exec(QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje) VALUES ('CJ1', 1, 1, '2026-03-01', 8, "
                               "8), ('CJ2', 1, 1, '2026-03-09', 4, 4)"));
    f.shop.exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje) VALUES ('CJ1', 'G1', 4, 2, 8), "
                               "('CJ2', 'G2', 2, 2, 4)"));
    RetailSaleWindow w;
    w.show();
    f.then([&](QDialog *picker) {
        auto *pages = control<QTabWidget>(picker, "pgc1");
        QCOMPARE(pages->tabText(0), QStringLiteral("商品清单"));
        pages->setCurrentWidget(control<QWidget>(picker, "ts2"));
        auto *tree = control<QTreeView>(picker, "DBTV1");
        // The category tree must not be editable from the picker.
        QCOMPARE(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
        QModelIndex found;
        // A std::function and not auto, because the lambda calls itself and needs a name it can
        // capture. It walks the tree depth first from the invalid root index and keeps the index
        // whose text matches.
        const std::function<void(const QModelIndex &)> find = [&](const QModelIndex &parent) {
            for (int r = 0; r < tree->model()->rowCount(parent); ++r) {
                const QModelIndex i = tree->model()->index(r, 0, parent);
                if (i.data().toString() == QStringLiteral("饮料"))
                    found = i;
                find(i);
            }
        };
        find({});
        QVERIFY(found.isValid());
        // Emitted directly, so the test needs no item position on screen; the picker gets the same
        // signal as from a click.
        emit tree->clicked(found);
        grid::DataGrid *categoryGoods = gridOf(picker, "dbgrdh3");
        QCOMPARE(column(categoryGoods, QStringLiteral("id")), QStringList{"G1"});
        emit categoryGoods->rowActivated(0);
        pages->setCurrentWidget(control<QWidget>(picker, "ts3"));
        grid::DataGrid *purchases = gridOf(picker, "dbgrdh4");
        // G2 was received on 9 March and G1 on 1 March, so G2 comes first.
        QCOMPARE(column(purchases, QStringLiteral("id")), (QStringList{"G2", "G1"}));
        emit purchases->rowActivated(0);
        QCOMPARE(rowCount(gridOf(picker, "dbgrdh2")), 0);
        click(picker, "btn3");
    });
    click(&w, "btn2");
    // No Form78 in the list: neither of the two activated rows opened a quantity dialog.
    QCOMPARE(f.opened, (QStringList{"Form77"}));
    QCOMPARE(f.shop.count(QStringLiteral("tmp")), 0);
}

// The quantity dialog's caption, price offered and focus by the picker's tag; the retail one
// lists the goods item's retail sales.
void tst_SaleWindows::quantityDialogOffers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("wholesale");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("history");
    const int r = int(sales::SaleKind::Retail), w = int(sales::SaleKind::Wholesale);
    QTest::newRow("retail") << r << 10.125 << "选择商品（零售销售）"
                            << "6"
                            << "edt1" << 2;
    QTest::newRow("wholesale, half to even, kept") << w << 10.125 << "选择商品（批发销售）"
                                                   << "10.12"
                                                   << "edt2" << 0;
    QTest::newRow("wholesale, half to even, up") << w << 10.375 << "选择商品（批发销售）"
                                                 << "10.38"
                                                 << "edt2" << 0;
}

// Outer handler: the picker; inner handler: the quantity dialog that Enter in the search box
// opens. The inner one is queued first, since the key press returns only after the dialog is done.
void tst_SaleWindows::quantityDialogOffers()
{
    QFETCH(int, kind);
    QFETCH(double, wholesale);
    QFETCH(QString, caption);
    QFETCH(QString, price);
    QFETCH(QString, focus);
    QFETCH(int, history);
    WindowFixture f;
    f.shop.exec(QStringLiteral("UPDATE spxx SET pf = :pf, sccs = '泉厂', bz = '冷藏' WHERE id = 'G1'"),
                {{"pf", wholesale}});
    f.shop.exec(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje) VALUES ('LS1', 11, 1, '2026-03-01', "
                               "12, 12), ('LS2', 11, 1, '2026-03-02', 6, 6)"));
    // Two sales of G1 and one of G2. The history must leave the G2 line out, although it belongs
    // to a sale that also has G1.
    f.shop.exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje) VALUES ('LS1', 'G1', 6, 2, 12), "
                               "('LS2', 'G1', 6, 1, 6), ('LS2', 'G2', 3, 2, 6)"));
    std::unique_ptr<SaleWindow> w;
    if (sales::SaleKind(kind) == sales::SaleKind::Retail)
        w = std::make_unique<RetailSaleWindow>();
    else
        w = std::make_unique<WholesaleSaleWindow>();
    w->show();
    f.then([&](QDialog *picker) {
        f.then([&](QDialog *dialog) {
            QTEST(dialog->windowTitle(), "caption");
            QTEST(text(dialog, "edt1"), "price");
            QCOMPARE(text(dialog, "edt2"), QStringLiteral("1"));
            // Asks the dialog for its own focus widget, which works even if the dialog is not the
            // active window. Retail starts in the price, wholesale in the quantity.
            QCOMPARE(dialog->focusWidget()->objectName(), focus);
            QCOMPARE(control<QLabel>(dialog, "lbl2")->text(), QStringLiteral("G1"));
            QCOMPARE(control<QLabel>(dialog, "lbl13")->text(), QStringLiteral("矿泉水"));
            QCOMPARE(control<QLabel>(dialog, "lbl4")->text(), QStringLiteral("500ml"));
            QCOMPARE(control<QLabel>(dialog, "lbl6")->text(), QStringLiteral("泉厂"));
            // The stock before this pick; nothing is reserved until the dialog is confirmed.
            QCOMPARE(control<QLabel>(dialog, "lbl8")->text(), QStringLiteral("10"));
            QCOMPARE(control<QLabel>(dialog, "lbl15")->text(), QStringLiteral("蓝色"));
            QCOMPARE(control<QLabel>(dialog, "lbl14")->text(), QStringLiteral("个"));
            QCOMPARE(control<QLabel>(dialog, "lbl16")->text(), QStringLiteral("冷藏"));
            grid::DataGrid *sales = gridOf(dialog, "dbgrdh1");
            QCOMPARE(rowCount(sales), history);
            if (history) {
                QCOMPARE(column(sales, QStringLiteral("xsid")), (QStringList{"LS2", "LS1"}));
                // 2 + 1 = 3 pieces of G1, without the 2 pieces of G2.
                QCOMPARE(sales->footerText(QStringLiteral("sl")), QStringLiteral("3"));
            }
            // Enter in the quantity box confirms at the price offered.
            setText(dialog, "edt2", QStringLiteral("2"));
            QVERIFY(activate(dialog));
            control<QLineEdit>(dialog, "edt2")->setFocus();
            press(Qt::Key_Return);
        });
        if (sales::SaleKind(kind) == sales::SaleKind::Wholesale)
            QCOMPARE(gridOf(picker, "dbgrdh1")->view()->model()->headerData(5, Qt::Horizontal).toString(),
                     QStringLiteral("批发售价"));
        auto *box = control<QLineEdit>(picker, "edt1");
        box->setText(QStringLiteral("G1"));
        // keyClick sends the key straight to the box, so neither the picker nor the box needs to
        // be active.
        QTest::keyClick(box, Qt::Key_Return);
        click(picker, "btn3");
    });
    click(w.get(), "btn2");
    // The line carries the kind of sale in bz, the rounded price as offered, and tag 1 because the
    // picker was confirmed.
    QCOMPARE(f.row(QStringLiteral("SELECT bz, sl, sj, tag FROM tmp")),
             QStringLiteral("%1|2|%2|1").arg(sales::lineKind(sales::SaleKind(kind)), price));
    QCOMPARE(f.total(QStringLiteral("G1")), 8.0);
}

// Quantity and price must be numbers: nothing is written until they are.
void tst_SaleWindows::quantityDialogRefuses_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("message");
    QTest::newRow("no quantity") << ""
                                 << "6"
                                 << "请输入正确的数量。";
    QTest::newRow("a point for a quantity") << "."
                                            << "6"
                                            << "请输入正确的数量。";
    QTest::newRow("no price") << "2"
                              << ""
                              << "请输入正确的价格。";
    QTest::newRow("a point for a price") << "2"
                                         << "."
                                         << "请输入正确的价格。";
    QTest::newRow("a barcode for a quantity") << "6901234567890"
                                              << "6"
                                              << "请输入正确的数量。";
    QTest::newRow("a price beyond the money bound") << "2"
                                                    << "100000000000"
                                                    << "请输入正确的价格。";
}

// The wrong input is typed, refused and abandoned. The snapshot is taken before the picker opens,
// so neither a line nor a reservation may be left at the end.
void tst_SaleWindows::quantityDialogRefuses()
{
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, message);
    WindowFixture f;
    RetailSaleWindow w;
    w.show();
    const QStringList before = f.everything();
    f.then([&](QDialog *picker) {
        f.then([&](QDialog *dialog) {
            setText(dialog, "edt1", price);
            setText(dialog, "edt2", quantity);
            click(dialog, "btn1");
            // Exactly one message: a wrong quantity does not also bring up the text about the
            // price.
            QCOMPARE(f.messages(), QStringList{message});
            // The dialog stays open after the refusal, so the input can be corrected without
            // picking the goods item again.
            QVERIFY(dialog->isVisible());
            click(dialog, "btn2"); // 退出
        });
        auto *box = control<QLineEdit>(picker, "edt1");
        box->setText(QStringLiteral("G1"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(rowCount(gridOf(picker, "dbgrdh2")), 0);
    });
    click(&w, "btn2");
    QCOMPARE(f.everything(), before);
}

// Reserving and writing the line are one: a failure of either leaves neither.
void tst_SaleWindows::quantityDialogFailures_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("message");
    QTest::newRow("reservation") << "UPDATE ON spxx"
                                 << "错误号：0x780002";
    QTest::newRow("line") << "INSERT ON tmp"
                          << "错误号：0x780001";
}

// If the reservation survived a line that was not written, no later cancel could find it to give
// it back, and the stock would stay too low.
void tst_SaleWindows::quantityDialogFailures()
{
    QFETCH(QString, event);
    QFETCH(QString, message);
    WindowFixture f;
    RetailSaleWindow w;
    w.show();
    const QStringList before = f.everything();
    f.then([&](QDialog *picker) {
        f.then([&](QDialog *dialog) {
            // Armed with the dialog already open, so that opening the picker and the search are
            // not affected.
            f.shop.failOn(event);
            click(dialog, "btn1");
            QCOMPARE(f.messages(), QStringList{message});
            QVERIFY(dialog->isVisible());
            // Lifted before leaving, so that the dialog and then the picker close under normal
            // conditions.
            f.shop.stopFailing();
            click(dialog, "btn2");
        });
        auto *box = control<QLineEdit>(picker, "edt1");
        box->setText(QStringLiteral("G1"));
        QTest::keyClick(box, Qt::Key_Return);
        // Leaves the picker by its cancel button with nothing picked.
        click(picker, "btn4");
    });
    click(&w, "btn2");
    QCOMPARE(f.everything(), before);
}

// QTEST_MAIN creates the QApplication that the widgets need and runs the slots. The .moc file has
// to be included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(tst_SaleWindows)
#include "tst_sale_windows.moc"
