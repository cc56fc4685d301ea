// The transfer window and the split and bundle window, driven headless: what they refuse, what a
// failed save leaves, the leaving question and the component dialogs' checks.
#include "tests/backoffice/clerk.h"
#include "tests/backoffice/purchasing/window_script.h"
#include "tests/support/testshop.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/inventory/split_bundle_window.h"
#include "backoffice/inventory/transfer_window.h"
#include "platform/ui/modal.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using testing::child;

namespace
{

// Two warehouses (东仓 with 10 of A, 5 of B), employee 张三.
struct Windows {
    // Declared first because dm takes the address of its connection: members are built in this
    // order and torn down in reverse, so the shop outlives the data module.
    testing::TestShop shop;
    DataModule dm{&shop.db()};
    // press maps a message text to the label of the button that answers it, and texts() gives the
    // messages shown so far. Messages without an entry in press are recorded too.
    clerk::Boxes boxes;
    // on maps a window's object name to the steps to run on it. The steps must be set before the
    // window opens, since a modal window holds up the code that opened it.
    testing::Script windows;
    qint64 east = 0, west = 0;

    Windows()
    {
        // The ids returned here are needed by setStock below, so the warehouses come before the
        // stock.
        east = shop.addWarehouse(QStringLiteral("东仓"));
        west = shop.addWarehouse(QStringLiteral("西仓"));
        shop.addEmployee(QStringLiteral("张三"));
        shop.addGoods(QStringLiteral("A"), QStringLiteral("矿泉水"));
        // The 4 is the purchase price that componentDialogs later expects as the preset for B.
        shop.addGoods(QStringLiteral("B"), QStringLiteral("面包"), 10, 4);
        // Both goods have stock in 东仓 only. 西仓 starts without any, which the failed transfer below
        // depends on.
        shop.setStock(QStringLiteral("A"), east, 10, 3);
        shop.setStock(QStringLiteral("B"), east, 5, 2);
    }
};

} // namespace

// Each test builds its own Windows, so stock, numbers and recorded messages do not carry over. The
// checks stand inside the handlers, which run while showModal is still waiting. A failing check
// there returns from its handler only, not from the test function.
class tst_TransferSplitWindows : public QObject
{
    Q_OBJECT
  private slots:
    void transferRefusalsAndFailure();
    void transferLeavingQuestion();
    void componentDialogs();
    void failedSplitKeepsNumberAndLines();
    void goodsPanelHidesWhenTheFocusLeaves_data();
    void goodsPanelHidesWhenTheFocusLeaves();
};

// The checks show their texts; a step that fails shows its code and keeps number and lines; the
// date box cannot be changed.
void tst_TransferSplitWindows::transferRefusalsAndFailure()
{
    Windows t;
    // Needed for the reject() at the end: the line is still unsaved then, so the window asks
    // before it goes.
    t.boxes.press = {{QStringLiteral("本次调拨尚未完成，确定退出并取消仓库调拨吗？"), QStringLiteral("是")}};
    t.windows.on[QStringLiteral("Form14")] = [&](QDialog *w) {
        QVERIFY(child<QDateEdit>(w, "dtp1")->isReadOnly());
        // The refusals are met one at a time: each click on Button2 gets one check further, from
        // the source warehouse to two equal warehouses to the empty list. Changing the order of
        // the checks in the window changes which text comes last here.
        clerk::click(w, "Button2");
        QCOMPARE(t.boxes.texts().last(), QStringLiteral("请选择调出仓库。"));
        clerk::choose(w, "cbb1", QStringLiteral("东仓"));
        clerk::choose(w, "cbb2", QStringLiteral("东仓"));
        clerk::click(w, "Button2");
        QCOMPARE(t.boxes.texts().last(), QStringLiteral("调出和调入仓库不能相同。"));
        auto *in = child<QComboBox>(w, "cbb2");
        in->setCurrentIndex(in->findText(QStringLiteral("西仓")));
        clerk::click(w, "Button2");
        QCOMPARE(t.boxes.texts().last(), QStringLiteral("没有选择调拨商品。"));

        // A quantity of 0 is refused by the quantity dialog.
        t.windows.on[QStringLiteral("Form85")] = [&](QDialog *q) {
            clerk::type(q, "edt1", QStringLiteral("0"));
            clerk::press(q, Qt::Key_Return);
            QCOMPARE(t.boxes.texts().last(), QStringLiteral("调拨数量必须大于0，请重新输入。"));
            // The refusal leaves the quantity dialog open, so the same handler can correct 0 to 3
            // and confirm again.
            clerk::type(q, "edt1", QStringLiteral("3"));
            clerk::press(q, Qt::Key_Return);
        };
        // The picker stays open after goods are taken, so it has to be closed by hand before
        // Button1's click can return.
        t.windows.on[QStringLiteral("Form12")] = [&](QDialog *picker) {
            clerk::clickRow(picker, "dbgrdh1", QStringLiteral("spid"), QStringLiteral("B"));
            clerk::click(picker, "btn1");
            picker->reject();
        };
        clerk::click(w, "Button1");
        // Read before the save, to show afterwards that a failed attempt does not use up the
        // number.
        const QString number = child<QLabel>(w, "lbl8")->text();
        // B has no stock in 西仓, so moving 3 pieces there has to insert a kc row. Failing that
        // insert breaks the save partway.
        t.shop.failOn(QStringLiteral("INSERT ON kc"));
        clerk::click(w, "Button2");
        // Lifted before the checks, so that the failure covers nothing but the one save.
        t.shop.stopFailing();
        QCOMPARE(t.boxes.texts().last(), QStringLiteral("错误号：0x140003"));
        QCOMPARE(child<QLabel>(w, "lbl8")->text(), number);
        QCOMPARE(testing::listed(w, "dbgrdh1", {"id", "sl"}), QStringList{QStringLiteral("B|3")});
        // No kcdbd row remains from the failed save, although the window still holds its line for
        // another try.
        QCOMPARE(t.shop.count(QStringLiteral("kcdbd")), 0);
        w->reject();
    };
    ui::showModal(new TransferWindow);
    // After the window is left with 是, no transfer line remains in dbsp either.
    QCOMPARE(t.shop.count(QStringLiteral("dbsp")), 0);
}

// Every way of closing asks while lines stand: 否 keeps window and lines, Esc asks too.
void tst_TransferSplitWindows::transferLeavingQuestion()
{
    Windows t;
    const QString question = QStringLiteral("本次调拨尚未完成，确定退出并取消仓库调拨吗？");
    t.boxes.press = {{question, QStringLiteral("否")}};
    t.windows.on[QStringLiteral("Form14")] = [&](QDialog *w) {
        clerk::choose(w, "cbb1", QStringLiteral("东仓"));
        // Return takes the preset quantity, which is why the line below reads A|1.
        t.windows.on[QStringLiteral("Form85")] = [](QDialog *q) { clerk::press(q, Qt::Key_Return); };
        t.windows.on[QStringLiteral("Form12")] = [](QDialog *picker) {
            clerk::doubleClick(picker, "dbgrdh1", QStringLiteral("spid"), QStringLiteral("A"));
            picker->reject();
        };
        clerk::click(w, "Button1");
        QCOMPARE(testing::listed(w, "dbgrdh1", {"id", "sl"}), QStringList{QStringLiteral("A|1")});
        // Esc and close() are two separate ways out. Each must ask once, so the question is
        // counted twice below; a way that closed silently would fail the visibility check or the
        // count.
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(w->isVisible());
        w->close();
        QVERIFY(w->isVisible());
        QCOMPARE(t.boxes.texts().count(question), 2);
        // The answer is looked up when the question appears, so changing it here lets the third
        // way out, Button3, close the window.
        t.boxes.press[question] = QStringLiteral("是");
        clerk::click(w, "Button3");
        QVERIFY(!w->isVisible());
    };
    ui::showModal(new TransferWindow);
    QCOMPARE(t.shop.count(QStringLiteral("dbsp")), 0);
}

// The component picker refuses a goods item already listed; the quantity dialog refuses an empty
// box; the change dialog refuses a quantity that is not a number, and stores price and quantity.
void tst_TransferSplitWindows::componentDialogs()
{
    Windows t;
    t.boxes.press = {{QStringLiteral("数据尚未保存，确定退出并删除吗？"), QStringLiteral("确定")}};
    t.windows.on[QStringLiteral("Form15")] = [&](QDialog *w) {
        clerk::choose(w, "cbb1", QStringLiteral("东仓"));
        // A becomes the goods item to be split, and the component picker then leaves it out: of
        // the two goods in the shop it lists only B.
        clerk::type(w, "edt1", QStringLiteral("A"));
        t.windows.on[QStringLiteral("Form97")] = [&](QDialog *q) {
            // The empty box is refused and the dialog stays, so the same run goes on with 2.5,
            // which also shows that fractions are accepted.
            clerk::type(q, "edt1", QString());
            clerk::click(q, "btn1");
            QCOMPARE(t.boxes.texts().last(), QStringLiteral("请输入一个合法数值。"));
            QVERIFY(q->isVisible());
            clerk::type(q, "edt1", QStringLiteral("2.5"));
            clerk::click(q, "btn1");
        };
        t.windows.on[QStringLiteral("Form96")] = [&](QDialog *picker) {
            QCOMPARE(testing::listed(picker, "dbgrdh1", {"id"}), QStringList{QStringLiteral("B")});
            clerk::doubleClick(picker, "dbgrdh1", QStringLiteral("id"), QStringLiteral("B"));
            // B is still offered after it was added. The second double click must end in the
            // message and must not add a second line; the single row checked below confirms it.
            clerk::doubleClick(picker, "dbgrdh1", QStringLiteral("id"), QStringLiteral("B"));
            QCOMPARE(t.boxes.texts().last(), QStringLiteral("该商品已存在列表中，请通过“修改商品”进行数量更正。"));
            picker->reject();
        };
        clerk::click(w, "btn5");
        // 2.5 at the preset purchase price 4: amount 10.
        QCOMPARE(testing::listed(w, "dbgrdh2", {"spid", "jj", "sl", "zje"}), QStringList{QStringLiteral("B|4|2.5|10")});
        t.windows.on[QStringLiteral("Form98")] = [&](QDialog *d) {
            QCOMPARE(child<QLabel>(d, "lbl4")->text(), QStringLiteral("B"));
            // A lone point can be typed into the box but is no number, so it gets through to the
            // check behind btn1.
            clerk::type(d, "edt2", QStringLiteral("."));
            clerk::click(d, "btn1");
            QCOMPARE(t.boxes.texts().last(), QStringLiteral("Error Code 0x980001"));
            // Price and quantity are both replaced and the amount follows from them: 5 times 3
            // gives the 15 expected in the list.
            clerk::type(d, "edt1", QStringLiteral("5"));
            clerk::type(d, "edt2", QStringLiteral("3"));
            clerk::click(d, "btn1");
            // Storing does not close the change dialog, so it needs its own reject() before btn6's
            // click can return.
            QVERIFY(d->isVisible());
            d->reject();
        };
        clerk::click(w, "btn6");
        QCOMPARE(testing::listed(w, "dbgrdh2", {"spid", "jj", "sl", "zje"}), QStringList{QStringLiteral("B|5|3|15")});
        clerk::click(w, "btn4");
        QVERIFY(!w->isVisible());
    };
    ui::showModal(new SplitBundleWindow);
    // No working lines are left in tmp once the window is closed with lines unsaved.
    QCOMPARE(t.shop.count(QStringLiteral("tmp")), 0);
}

// A split whose step fails shows "错误号：0x150010" and keeps its number and lines; refusals show
// their texts.
void tst_TransferSplitWindows::failedSplitKeepsNumberAndLines()
{
    Windows t;
    t.boxes.press = {{QStringLiteral("数据尚未保存，确定退出并删除吗？"), QStringLiteral("确定")}};
    t.windows.on[QStringLiteral("Form15")] = [&](QDialog *w) {
        clerk::choose(w, "cbb1", QStringLiteral("东仓"));
        // The goods code is asked for before the components, so the first click names the code and
        // the second, with A typed in, names the empty list.
        clerk::click(w, "btn3");
        QCOMPARE(t.boxes.texts().last(), QStringLiteral("请指定拆分商品编号。"));
        clerk::type(w, "edt1", QStringLiteral("A"));
        clerk::click(w, "btn3");
        QCOMPARE(t.boxes.texts().last(), QStringLiteral("请选择需要拆分成的商品。"));
        t.windows.on[QStringLiteral("Form97")] = [](QDialog *q) { clerk::click(q, "btn1"); };
        t.windows.on[QStringLiteral("Form96")] = [](QDialog *picker) {
            clerk::doubleClick(picker, "dbgrdh1", QStringLiteral("id"), QStringLiteral("B"));
            picker->reject();
        };
        clerk::click(w, "btn5");
        const QString number = child<QLabel>(w, "lbl3")->text();
        // The failure strikes while the split's cfsp rows are written. That cfd is empty
        // afterwards shows that no header outlives its lines.
        t.shop.failOn(QStringLiteral("INSERT ON cfsp"));
        clerk::click(w, "btn3");
        t.shop.stopFailing();
        QCOMPARE(t.boxes.texts().last(), QStringLiteral("错误号：0x150010"));
        QCOMPARE(child<QLabel>(w, "lbl3")->text(), number);
        QCOMPARE(testing::listed(w, "dbgrdh2", {"spid"}), QStringList{QStringLiteral("B")});
        QCOMPARE(t.shop.count(QStringLiteral("cfd")), 0);
        // Saved once the cause is gone, under the number shown.
        clerk::click(w, "btn3");
        QCOMPARE(t.shop.value(QStringLiteral("SELECT id FROM cfd")).toString(), number);
        // A successful save moves the window on to a fresh number, whereas the failed one above
        // kept the old.
        QVERIFY(child<QLabel>(w, "lbl3")->text() != number);
        w->reject();
    };
    ui::showModal(new SplitBundleWindow);
}

// The goods panel of the split and bundle window stands while the focus goes between its
// search box, its list and its 确定, and goes away when the focus leaves the box or the list for
// any other control. Its speed button shows and hides it whatever control has the focus.
void tst_TransferSplitWindows::goodsPanelHidesWhenTheFocusLeaves_data()
{
    // Page 0 is the split page and 1 the bundle page. The names from and to are the controls the
    // focus moves between, and stands tells whether the panel is still visible after the move.
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("stands");
    QTest::newRow("search box to list") << 0 << "edt8"
                                        << "dbgrdh1" << true;
    QTest::newRow("list to search box") << 0 << "dbgrdh1"
                                        << "edt8" << true;
    QTest::newRow("search box to its 确定") << 0 << "edt8"
                                            << "btn18" << true;
    QTest::newRow("list to its 确定") << 0 << "dbgrdh1"
                                      << "btn18" << true;
    // This button belongs to the panel, as btn18 does, yet focus moving to it hides the panel.
    // Being part of the panel is therefore not what keeps it open.
    QTest::newRow("search box to its 退出") << 0 << "edt8"
                                            << "btn19" << false;
    QTest::newRow("search box to the quantity") << 0 << "edt8"
                                                << "edt2" << false;
    QTest::newRow("list to the remark") << 0 << "dbgrdh1"
                                        << "edt5" << false;
    QTest::newRow("bundle page: search box to list") << 1 << "edt8"
                                                     << "dbgrdh1" << true;
    QTest::newRow("bundle page: list to the goods code") << 1 << "dbgrdh1"
                                                         << "edt3" << false;
}

void tst_TransferSplitWindows::goodsPanelHidesWhenTheFocusLeaves()
{
    QFETCH(int, page);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, stands);
    Windows t;
    t.windows.on[QStringLiteral("Form15")] = [&](QDialog *w) {
        // The page comes first, because each page has its own warehouse box and its own button for
        // the one shared panel.
        child<QTabWidget>(w, "pgc1")->setCurrentIndex(page);
        clerk::choose(w, page == 0 ? "cbb1" : "cbb2", QStringLiteral("东仓"));
        const char *panelButton = page == 0 ? "btn1" : "btn2";
        auto *panel = child<QFrame>(w, "pnl1");
        QVERIFY(!panel->isVisible());
        clerk::click(w, panelButton);
        QVERIFY(panel->isVisible());
        // Opening the panel puts the focus into the search box, so leaving can be noticed even if
        // nothing in the panel was clicked.
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(w, "edt8"));
        QStringList listed = testing::listed(w, "dbgrdh1", {"id"});
        // Sorted because the order of the list is not what is tested here.
        listed.sort();
        QCOMPARE(listed, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));

        // For rows starting at edt8 the focus is already there. For rows starting at the list this
        // is itself a move from box to list, which must keep the panel open.
        child<QWidget>(w, from)->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, from));
        QVERIFY(panel->isVisible());
        child<QWidget>(w, to)->setFocus(Qt::MouseFocusReason);
        QCOMPARE(panel->isVisible(), stands);

        // The button turns the present state round, whichever it is: a standing panel is hidden
        // and then shown, a hidden one shown and then hidden. Two clicks end where they began.
        clerk::click(w, panelButton);
        QCOMPARE(panel->isVisible(), !stands);
        clerk::click(w, panelButton);
        QCOMPARE(panel->isVisible(), stands);
        w->reject();
    };
    ui::showModal(new SplitBundleWindow);
}

// The test class is declared in a source file, so its generated moc code has to be included below
// for the slots to be found.
QTEST_MAIN(tst_TransferSplitWindows)
#include "tst_transfer_split_windows.moc"
