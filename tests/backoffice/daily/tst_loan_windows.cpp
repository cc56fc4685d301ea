// The loan windows headless: the quantity dialog's checks, the loan window's refusals, failure
// and close clean-up, the loan lists' condition searches and customer picker, and the return
// and conversion dialogs' refusals; each read back from the boxes shown and the tables.
#include "tests/backoffice/clerk.h"
#include "tests/backoffice/daily/logic/loan_fixture.h"
#include "tests/backoffice/purchasing/window_script.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/daily/loan_lists_window.h"
#include "backoffice/daily/loan_window.h"

#include <QCheckBox>
#include <QTabWidget>

using testing::child;

namespace
{

// Opens the loan window and the loan lists directly, without the main window, and checks refusals
// by comparing the messages shown and the table contents before and after. Windows holds the
// fixture, the button answers and the dialog handlers; its helpers bring a loan window to the
// point where a test begins, first with a line and then with customer, warehouse and handler.
// Answers and handlers must be set before the click that needs them. Lines are in jhgl as soon as
// the quantity dialog is confirmed, so several tests turn on the difference between pending and
// saved rows.
struct Windows {
    loantest::LoanFixture f;
    DataModule dm{&f.shop.db()};
    clerk::Boxes boxes;
    testing::Script windows;

    // The operator text is shared by the whole process and no main window sets it here, so it is
    // set for each test and cleared again at the end.
    Windows() { shop::setOperatorText(QStringLiteral("操作员:系统管理员")); }
    ~Windows() { shop::setOperatorText(QString()); }

    // A shown loan window with a line of `quantity` of G added through the quantity dialog.
    std::unique_ptr<LoanWindow> loanWindowWithLine(const QString &quantity = QStringLiteral("2"))
    {
        // The window is shown and activated before the line is added, because the double click and
        // the later focus checks need a live, active window.
        auto w = std::make_unique<LoanWindow>();
        w->show();
        clerk::activate(w.get());
        addLine(w.get(), QStringLiteral("G"), quantity);
        return w;
    }
    void addLine(QDialog *w, const QString &spid, const QString &quantity)
    {
        // The quantity is copied into the handler, which stays registered after this call until
        // the next one for Form117 replaces it.
        windows.on[QStringLiteral("Form117")] = [=](QDialog *dialog) {
            clerk::type(dialog, "edt1", quantity);
            clerk::click(dialog, "btn1");
        };
        clerk::doubleClick(w, "dbgrdh1", QStringLiteral("id"), spid);
    }
    // Names that are not in the lists can be passed as well, which is how the refusal tests enter
    // an unknown warehouse or handler. The window needs no line for this.
    void fillHeader(QDialog *w, const QString &warehouse = QStringLiteral("W仓"),
                    const QString &handler = QStringLiteral("小李"))
    {
        clerk::click(w, "btn2");
        clerk::doubleClick(w, "dbgrdh3", QStringLiteral("khmc"), QStringLiteral("甲客户"));
        clerk::choose(w, "cbb1", warehouse);
        clerk::choose(w, "cbb2", handler);
    }
};

} // namespace

class tst_LoanWindows : public QObject
{
    Q_OBJECT
  private slots:
    void quantityDialogChecks();
    void loanRefusals_data();
    void loanRefusals();
    void failedSaveKeepsTheLines();
    void closingRemovesOnlyItsLines_data();
    void closingRemovesOnlyItsLines();
    void listConditionSearches();
    void pageThreeCustomer();
    void returnAboveOutstandingIsShown();
    void conversionPriceCleared();
};

// Empty: "请输入数量。"; above the total stock: asked, Cancel keeps the dialog and writes
// nothing, 确定 adds; a line's quantity changed through 修改.
void tst_LoanWindows::quantityDialogChecks()
{
    Windows t;
    auto w = std::make_unique<LoanWindow>();
    w->show();
    clerk::activate(w.get());
    const QString ask = QStringLiteral("借出数量大于库存数量，是否继续？");
    bool stayedOpen = false;
    // Runs through three attempts in one opening of the dialog: empty, 15 cancelled, 15 confirmed.
    t.windows.on[QStringLiteral("Form117")] = [&](QDialog *dialog) {
        // The stock shown covers both warehouses, 10 + 4 = 14, so 15 is the smallest whole
        // quantity that raises the question.
        QCOMPARE(child<QLabel>(dialog, "lbl12")->text(), QStringLiteral("14"));
        clerk::click(dialog, "btn1");
        clerk::type(dialog, "edt1", QStringLiteral("15"));
        // The answer is looked up by the question's text, so it is changed between the two clicks
        // to answer the same question differently.
        t.boxes.press[ask] = QStringLiteral("取消");
        clerk::click(dialog, "btn1");
        // Noted here and checked after the dialog is done; a failed check inside a handler would
        // only leave the handler, not the test.
        stayedOpen = dialog->isVisible();
        t.boxes.press[ask] = QStringLiteral("确定");
        clerk::click(dialog, "btn1");
        QVERIFY(!dialog->isVisible());
    };
    clerk::doubleClick(w.get(), "dbgrdh1", QStringLiteral("id"), QStringLiteral("G"));
    QVERIFY(stayedOpen);
    QCOMPARE(t.boxes.texts(), QStringList({QStringLiteral("请输入数量。"), ask, ask}));
    // One row, although 确定 was clicked three times. It already bears the window's number, but its
    // date prints as "-" until the loan is saved.
    QCOMPARE(t.f.row(QStringLiteral("SELECT jhid, sl, rq FROM jhgl")), w->number() + QStringLiteral("|15|-"));

    // 修改 opens the same dialog, this time starting at the line's stored quantity.
    t.windows.on[QStringLiteral("Form117")] = [&](QDialog *dialog) {
        QCOMPARE(child<QLineEdit>(dialog, "edt1")->text(), QStringLiteral("15"));
        clerk::type(dialog, "edt1", QStringLiteral("4"));
        clerk::click(dialog, "btn1");
    };
    clerk::click(w.get(), "btn3");
    // Still a single row, so the change updates the line. The total stays at 14 because a pending
    // line does not move stock.
    QCOMPARE(t.f.row(QStringLiteral("SELECT sl FROM jhgl")), QStringLiteral("4"));
    QCOMPARE(t.f.total(QStringLiteral("G")), 14.0);
}

// "what" selects the part of the header left out or misspelt, and "focus" is the object name of
// the box the cursor must land in.
void tst_LoanWindows::loanRefusals_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no customer") << "customer"
                                 << "请指定客户。"
                                 << "edt2";
    QTest::newRow("no warehouse") << "warehouse"
                                  << "请指定仓库。"
                                  << "cbb1";
    QTest::newRow("no handler") << "handler"
                                << "请指定经办人。"
                                << "cbb2";
    QTest::newRow("unknown warehouse") << "badWarehouse"
                                       << "仓库名称不合法，请重新选择。"
                                       << "cbb1";
    QTest::newRow("unknown handler") << "badHandler"
                                     << "经办人不合法，请重新选择。"
                                     << "cbb2";
}

void tst_LoanWindows::loanRefusals()
{
    QFETCH(QString, what);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Windows t;
    auto w = t.loanWindowWithLine();
    // The customer case skips the whole header, so warehouse and handler are missing too; the
    // single message expected shows that the customer is checked first.
    if (what != QLatin1String("customer"))
        t.fillHeader(w.get(), what == QLatin1String("badWarehouse") ? QStringLiteral("无此库") : QStringLiteral("W仓"),
                     what == QLatin1String("badHandler") ? QStringLiteral("无此人") : QStringLiteral("小李"));
    // The combo box is filled first and then emptied by keyboard, so that only this one field is
    // missing when the loan is saved.
    if (what == QLatin1String("warehouse") || what == QLatin1String("handler")) {
        QLineEdit *box = child<QComboBox>(w.get(), what == QLatin1String("warehouse") ? "cbb1" : "cbb2")->lineEdit();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
    }
    // Taken after the line and header are in place, so any difference later can only come from the
    // save.
    const QStringList before = t.f.everything();
    t.boxes.shown.clear();
    clerk::click(w.get(), "btn5");
    // Only the refusal is shown: the header is checked before the question whether to save.
    QCOMPARE(t.boxes.texts(), QStringList{message});
    QCOMPARE(t.boxes.shown.first().caption, QStringLiteral("提示"));
    // In an editable combo box the focus may sit on the inner line edit, which has no object name;
    // the name is then taken from its parent.
    QCOMPARE(QApplication::focusWidget()->objectName().isEmpty()
                 ? QApplication::focusWidget()->parentWidget()->objectName()
                 : QApplication::focusWidget()->objectName(),
             focus);
    QCOMPARE(t.f.everything(), before);
}

// A failed save shows its code and leaves the lines; saved again, the stock moves once.
void tst_LoanWindows::failedSaveKeepsTheLines()
{
    Windows t;
    auto w = t.loanWindowWithLine(QStringLiteral("3"));
    t.fillHeader(w.get());
    t.boxes.press[QStringLiteral("数据将被保存，确定吗？")] = QStringLiteral("确定");
    const QString number = w->number();
    // The insert into the log table is made to fail, so the save breaks on a step other than the
    // loan lines themselves.
    t.f.failOn(QStringLiteral("INSERT ON rz"));
    clerk::click(w.get(), "btn5");
    // The question whether to save comes first, so the error is the last box and not the only one.
    QCOMPARE(t.boxes.shown.last().text, QStringLiteral("Error Code: 0x116001"));
    QCOMPARE(testing::listed(w.get(), "dbgrdh2", {QStringLiteral("sl")}), QStringList{QStringLiteral("3")});
    // The number must survive the failure, since the line in the table is stored under it and the
    // retry saves it by the same number.
    QCOMPARE(w->number(), number);
    // Nothing of the failed save remains in the stock. Had its deduction stayed, the second save
    // would end at 4 and not at 7.
    QCOMPARE(t.f.stock(QStringLiteral("G"), t.f.w), 10.0);
    t.f.shop.stopFailing();
    clerk::click(w.get(), "btn5");
    QCOMPARE(t.f.stock(QStringLiteral("G"), t.f.w), 7.0);
    // The same single row now carries a date, which marks it as saved.
    QCOMPARE(t.f.row(QStringLiteral("SELECT jhid, rq FROM jhgl")), number + QStringLiteral("|2026-03-15"));
    // The window lets go of its lines once they are saved, so closing it later has none to remove.
    QVERIFY(w->lineIds().isEmpty());
}

void tst_LoanWindows::closingRemovesOnlyItsLines_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("cancel keeps the window") << "取消";
    QTest::newRow("ok removes the lines") << "确定";
}

// Three rows are in play: the window's own pending line, a saved loan, and a pending line sharing
// the window's number. Removal therefore has to go by line id, not by number.
void tst_LoanWindows::closingRemovesOnlyItsLines()
{
    QFETCH(QString, answer);
    Windows t;
    auto w = t.loanWindowWithLine();
    const qint64 saved = t.f.lend(QStringLiteral("G"), 1);
    // Another window's line under the same number.
    const qint64 other = t.f.pending(w->number(), QStringLiteral("H"), 1);
    t.boxes.press[QStringLiteral("数据尚未保存，确定退出吗？")] = answer;
    clerk::click(w.get(), "btn6");
    QCOMPARE(t.boxes.texts(), QStringList{QStringLiteral("数据尚未保存，确定退出吗？")});
    if (answer == QStringLiteral("取消")) {
        QVERIFY(w->isVisible());
        // Cancel leaves all three rows, the window's own line among them.
        QCOMPARE(t.f.shop.count(QStringLiteral("jhgl")), 3);
    } else {
        QVERIFY(!w->isVisible());
        QCOMPARE(t.f.row(QStringLiteral("SELECT id FROM jhgl ORDER BY id")),
                 QStringLiteral("%1 / %2").arg(saved).arg(other));
    }
}

// 条件查询: cleared lines by the box, a warehouse name that is none refused, the handler
// filter; the picker writes the customer into the page's box.
void tst_LoanWindows::listConditionSearches()
{
    Windows t;
    const qint64 a = t.f.lend(QStringLiteral("G"), 2);
    // Giving back all 2 clears the G line, so the test has one cleared loan of G and one open loan
    // of H in the second warehouse.
    QVERIFY(loans::saveLoanReturn(t.f.shop.db(), t.f.giveBack(a, QStringLiteral("2"))).ok());
    t.f.lend(QStringLiteral("H"), 1, t.f.w2);
    LoanListsWindow w;
    w.show();
    clerk::activate(&w);
    clerk::click(&w, "btn14");
    // The cleared G line is hidden until chk1 is ticked.
    QCOMPARE(testing::listed(&w, "dbgrdh2", {QStringLiteral("spid")}), QStringList{QStringLiteral("H")});
    QCOMPARE(child<grid::DataGrid>(&w, "dbgrdh2")->footerText(QStringLiteral("khmc")), QStringLiteral("记录数：1"));
    clerk::click(&w, "chk1");
    clerk::click(&w, "btn5");
    // G appears once: the row written for its return is not listed as a loan.
    QCOMPARE(testing::listed(&w, "dbgrdh2", {QStringLiteral("spid")}),
             QStringList({QStringLiteral("G"), QStringLiteral("H")}));
    clerk::choose(&w, "cbb1", QStringLiteral("无此库"));
    clerk::click(&w, "btn5");
    QCOMPARE(t.boxes.texts(), QStringList{QStringLiteral("仓库非法，请重新选择。")});
    // A refused search leaves the previous result in the list.
    QCOMPARE(testing::listed(&w, "dbgrdh2", {QStringLiteral("spid")}).size(), 2);
    clerk::choose(&w, "cbb1", QStringLiteral("W2仓"));
    clerk::click(&w, "btn5");
    // chk1 is still ticked, so it is the warehouse filter that drops G, which was lent from the
    // first warehouse.
    QCOMPARE(testing::listed(&w, "dbgrdh2", {QStringLiteral("spid")}), QStringList{QStringLiteral("H")});
    clerk::click(&w, "btn13");
    clerk::doubleClick(&w, "dbgrdh7", QStringLiteral("khmc"), QStringLiteral("甲客户"));
    QCOMPARE(child<QLineEdit>(&w, "edt1")->text(), QStringLiteral("甲客户"));
    QVERIFY(!child<QFrame>(&w, "pnl4")->isVisible());
    // The return and conversion buttons do nothing on an empty list.
    clerk::type(&w, "edt1", QStringLiteral("无此客户"));
    clerk::click(&w, "btn14");
    clerk::click(&w, "btn4");
    clerk::click(&w, "btn1");
    QVERIFY(t.windows.opened.isEmpty());
}

// Page 3: the customer picked, the customer's exact name typed, a name no customer bears.
void tst_LoanWindows::pageThreeCustomer()
{
    Windows t;
    const qint64 other = t.f.shop.addCustomer(QStringLiteral("乙客户"));
    t.f.lend(QStringLiteral("G"), 2);
    const qint64 b = t.f.lend(QStringLiteral("H"), 1);
    // The fixture lends to one customer only, so the H line is moved to the second customer
    // directly in the table.
    t.f.shop.exec(QStringLiteral("UPDATE jhgl SET khid = :k WHERE id = :id"), {{"k", other}, {"id", b}});
    LoanListsWindow w;
    w.show();
    clerk::activate(&w);
    // Pages count from zero, so index 2 is page 3.
    child<QTabWidget>(&w, "pgc1")->setCurrentIndex(2);
    clerk::click(&w, "btn12");
    // The same picker grid serves both pages; opened from here it fills edt4, where btn13 makes it
    // fill edt1.
    clerk::doubleClick(&w, "dbgrdh7", QStringLiteral("khmc"), QStringLiteral("乙客户"));
    QCOMPARE(child<QLineEdit>(&w, "edt4")->text(), QStringLiteral("乙客户"));
    clerk::click(&w, "btn11");
    QCOMPARE(testing::listed(&w, "dbgrdh6", {QStringLiteral("spid")}), QStringList{QStringLiteral("H")});
    clerk::type(&w, "edt4", QStringLiteral("甲客户"));
    clerk::click(&w, "btn11");
    QCOMPARE(testing::listed(&w, "dbgrdh6", {QStringLiteral("spid")}), QStringList{QStringLiteral("G")});
    // Part of a name is not enough: 甲 begins 甲客户 but is refused, and the list keeps the rows of
    // the last valid search.
    clerk::type(&w, "edt4", QStringLiteral("甲"));
    clerk::click(&w, "btn11");
    QCOMPARE(t.boxes.texts(), QStringList{QStringLiteral("客户非法，请重新选择。")});
    QCOMPARE(testing::listed(&w, "dbgrdh6", {QStringLiteral("spid")}), QStringList{QStringLiteral("G")});
    // Selecting a row fills the goods name and the grid dbgrdh5 beside it.
    clerk::clickRow(&w, "dbgrdh6", QStringLiteral("spid"), QStringLiteral("G"));
    QCOMPARE(child<QLabel>(&w, "lbl15")->text(), QStringLiteral("矿泉水"));
    QCOMPARE(testing::listed(&w, "dbgrdh5", {QStringLiteral("khmc"), QStringLiteral("sl")}),
             QStringList{QStringLiteral("甲客户|2")});
}

// A return above what is out is refused in the dialog, which stays open with nothing written.
void tst_LoanWindows::returnAboveOutstandingIsShown()
{
    Windows t;
    t.f.lend(QStringLiteral("G"), 2);
    t.boxes.press[QStringLiteral("归还数据将被提交，是否继续？")] = QStringLiteral("确定");
    LoanListsWindow w;
    w.show();
    clerk::activate(&w);
    clerk::click(&w, "btn14");
    const QStringList before = t.f.everything();
    bool open = false;
    // Three refused attempts in one opening: no quantity, 3 where only 2 are out, then a valid 1
    // with an unknown handler.
    t.windows.on[QStringLiteral("Form118")] = [&](QDialog *dialog) {
        clerk::type(dialog, "edt3", QString());
        clerk::click(dialog, "btn1");
        clerk::type(dialog, "edt3", QStringLiteral("3"));
        clerk::click(dialog, "btn1");
        clerk::choose(dialog, "cbb1", QStringLiteral("无此人"));
        clerk::type(dialog, "edt3", QStringLiteral("1"));
        clerk::click(dialog, "btn1");
        open = dialog->isVisible();
    };
    clerk::click(&w, "btn4");
    QVERIFY(open);
    // An empty quantity is refused before the question, while the other two refusals come after it
    // has been confirmed, so the question appears twice among five boxes.
    QCOMPARE(t.boxes.texts(),
             QStringList({QStringLiteral("请指定还货数量。"), QStringLiteral("归还数据将被提交，是否继续？"),
                          QStringLiteral("还货数量不能大于未还数量。"), QStringLiteral("归还数据将被提交，是否继续？"),
                          QStringLiteral("经办人不合法，请重新选择。")}));
    QCOMPARE(t.f.everything(), before);
}

// Clearing the price puts "0" back in the price, the amount and the paid amount.
void tst_LoanWindows::conversionPriceCleared()
{
    Windows t;
    t.f.lend(QStringLiteral("G"), 3);
    LoanListsWindow w;
    w.show();
    clerk::activate(&w);
    clerk::click(&w, "btn14");
    t.windows.on[QStringLiteral("Form119")] = [&](QDialog *dialog) {
        QCOMPARE(child<QLabel>(dialog, "lbl17")->text(), QStringLiteral("3"));
        // 3 pieces at the proposed price of 10.
        QCOMPARE(child<QLineEdit>(dialog, "edt7")->text(), QStringLiteral("30"));
        clerk::type(dialog, "edt6", QString());
        QCOMPARE(child<QLineEdit>(dialog, "edt6")->text(), QStringLiteral("0"));
        QCOMPARE(child<QLineEdit>(dialog, "edt7")->text(), QStringLiteral("0"));
        QCOMPARE(child<QLineEdit>(dialog, "edt8")->text(), QStringLiteral("0"));
        // Typing a price after the reset recalculates from the quantity: 3 x 2.5 = 7.5, in the
        // paid amount as well.
        clerk::type(dialog, "edt6", QStringLiteral("2.5"));
        QCOMPARE(child<QLineEdit>(dialog, "edt8")->text(), QStringLiteral("7.5"));
        // Leaves by btn2, so the prices tried out must not produce a sale.
        clerk::click(dialog, "btn2");
    };
    clerk::click(&w, "btn1");
    QCOMPARE(t.f.shop.count(QStringLiteral("lsxsd")), 0);
}

QTEST_MAIN(tst_LoanWindows)
#include "tst_loan_windows.moc"
