// The customer accounts window (Form10) with its receipt voucher (Form82) and goods filter
// (Form83), and the customer return window (Form9) with its condition search (Form81), driven
// headless through their controls; read back from the tables.
#include "backoffice/core/logic/rights.h"
#include "backoffice/sales/customer_accounts_window.h"
#include "backoffice/sales/customer_return_window.h"
#include "common/errors.h"
#include "platform/grid/title_bands.h"
#include "tests/backoffice/sales/return_fixture.h"
#include "tests/backoffice/sales/sale_windows.h"

#include <QAction>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>

using namespace salestest;
using sales::SaleKind;

namespace
{

// The administrator works the windows, unless a test logs another operator in.
struct Fixture : WindowFixtureOf<ReturnFixture> {
    // The operator id is held outside the fixture, through shop::setOperatorId, so the destructor
    // clears it again. Without that, a test that logs in "02", as deletionRights does, would leave
    // its operator to the next test.
    Fixture() { shop::setOperatorId(QStringLiteral("01")); }
    ~Fixture() { shop::setOperatorId(QString()); }
};

// The list comes in date order, and its date title says so.
void checkDateMarkedAscending(grid::DataGrid *list)
{
    // The expected section is looked up through the model's column xsrq, so the check still holds
    // when columns are moved or added. A failing QVERIFY or QCOMPARE in a helper returns from the
    // helper only: the test is marked as failed, but its caller runs on.
    const QHeaderView *header = list->view()->horizontalHeader();
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorSection(), rowsOf(list)->columnOf(QStringLiteral("xsrq")));
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
}

QString label(const QWidget *w, const char *name)
{
    return control<QLabel>(w, name)->text();
}

// The accounts window shown, its period set to the whole of 2026 and listed.
void listAll(CustomerAccountsWindow &w, const QString &customer = {})
{
    // The click comes last because the list is built from the inputs as they stand then. An empty
    // customer clears edt1, which lists the documents of all customers. The period is wide on
    // purpose: the window itself opens on 1 to 15 March 2026 only.
    control<QDateEdit>(&w, "dtp1")->setDate(QDate(2026, 1, 1));
    control<QDateEdit>(&w, "dtp2")->setDate(QDate(2026, 12, 31));
    setText(&w, "edt1", customer);
    click(&w, "btn9");
}

// The first row of a list (of any model) that shows `text` in one of its cells; -1 without one.
int rowShowing(grid::DataGrid *list, const QString &text)
{
    // The rows are fetched first because a model that loads in portions counts only the rows it
    // has so far, and a later match would be missed. The whole cell text must be equal, in
    // whichever column it stands, so the text looked for should not also occur as another column's
    // value.
    QAbstractItemModel *m = list->model();
    grid::fetchAllRows(m);
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data().toString() == text)
                return r;
    return -1;
}

// Works only on a list that is already filled: indexOf gives -1 for a number not listed, and the
// failure then prints that number. Making the row current is what fills the detail list and sets
// the document that the delete and return buttons act on.
void selectDocument(CustomerAccountsWindow &w, const QString &number)
{
    const int row = column(gridOf(&w, "dbgrdh1"), QStringLiteral("id")).indexOf(number);
    QVERIFY2(row >= 0, qPrintable(number));
    gridOf(&w, "dbgrdh1")->setCurrentRow(row);
}

// The accounts window shown, listing the whole of 2026, on the document `number`.
void showOn(CustomerAccountsWindow &w, const QString &number)
{
    w.show();
    listAll(w);
    selectDocument(w, number);
}

} // namespace

// Qt Test runs the private slots as tests in the order declared and takes a slot named with _data
// as the table for its namesake. Each test builds its own Fixture, so none depends on what another
// one saved. The Fixture is declared before the window, so the window is destroyed first, while
// the database it reads still exists.
class tst_CustomerWindows : public QObject
{
    Q_OBJECT
  private slots:
    void accountsOpenOnTheMonth();
    void documentListOfEveryKind();
    void filters_data();
    void filters();
    void deletionFromTheList();
    void deletionRights();
    void voucherFromTheWindow();
    void voucherNewPaymentMethod();
    void balanceCustomerKeepsItsId();
    void voucherRefusedCustomers_data();
    void voucherRefusedCustomers();
    void wholeSaleReturnFromTheList();
    void wholeSaleReturnRefusesOtherKinds();
    void wholeSaleReturnOffersWhatTheSaleTookIn();
    void counterBillAtARateTakenBack_data();
    void counterBillAtARateTakenBack();
    void documentDeletedMeanwhile_data();
    void documentDeletedMeanwhile();
    void saleGoneWhileItsReturnIsOpen_data();
    void saleGoneWhileItsReturnIsOpen();
    void saleGoneBeforeItsReturnOpens();
    void consumptionAndGoodsFilter();
    void accountSummary();
    void lineReturnWindow();
    void goodsAddedThroughTheReturnSearch_data();
    void goodsAddedThroughTheReturnSearch();
    void addingGoodsTurnsAWholeSaleIntoALineReturn();
    void changeAndDeleteALine();
    void lineReturnFailureKeepsEverything();
    void kindChangeWithLines_data();
    void kindChangeWithLines();
    void leavingWithLines_data();
    void leavingWithLines();
    void returnListAndConditionSearch();
};

void tst_CustomerWindows::accountsOpenOnTheMonth()
{
    // The window proposes the period from the first of the month to the fixture's day, 15 March
    // 2026. It lists nothing until asked, so the query title is empty and the grid has no rows.
    Fixture f;
    CustomerAccountsWindow w;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("销售往来业务"));
    QCOMPARE(control<QDateEdit>(&w, "dtp1")->date(), QDate(2026, 3, 1));
    QCOMPARE(control<QDateEdit>(&w, "dtp2")->date(), QDate(2026, 3, 15));
    QCOMPARE(label(&w, "lbl5"), QString());
    QCOMPARE(rowCount(gridOf(&w, "dbgrdh1")), 0);
    // Tab 2 has its own pair of dates, dtp7 and dtp8, which start with the same period as the
    // first tab's but are separate controls.
    control<QTabWidget>(&w, "pgc1")->setCurrentIndex(2);
    QCOMPARE(control<QDateEdit>(&w, "dtp7")->date(), QDate(2026, 3, 1));
    QCOMPARE(control<QDateEdit>(&w, "dtp8")->date(), QDate(2026, 3, 15));
    // Two title rows over the account grid.
    const auto *bands = w.findChild<grid::TitleBands *>();
    QVERIFY(bands);
    QCOMPARE(bands->titles(), (QStringList{QStringLiteral("客户消费商品情况"), QStringLiteral("客户帐务情况")}));
}

// A retail sale with a discount, a wholesale sale on credit, a return and a receipt: one list
// with what each owes; the detail list follows the current document.
void tst_CustomerWindows::documentListOfEveryKind()
{
    Fixture f;
    const QString retail = f.saveSale(SaleKind::Retail);
    // The UPDATE has no condition because this sale is the only row in lsxsd. It leaves the sale
    // partly paid and partly discounted, so that the owed column has something to compute.
    f.shop.exec(QStringLiteral("UPDATE lsxsd SET sfje = 20, yhje = 3"));
    const QString wholesale = f.saveSale(SaleKind::Wholesale);
    f.shop.exec(QStringLiteral("UPDATE pfxsd SET sfje = 10"));
    QVERIFY(f.saveTypicalReturn().ok());
    QVERIFY(sales::saveVoucher(f.shop.db(), f.voucher(QStringLiteral("100"))).ok());

    CustomerAccountsWindow w;
    w.show();
    listAll(w);
    grid::DataGrid *list = gridOf(&w, "dbgrdh1");
    QCOMPARE(label(&w, "lbl5"), QStringLiteral("当前查询：所有单据"));
    QCOMPARE(column(list, QStringLiteral("id")),
             (QStringList{QStringLiteral("KF26031510203045"), retail, wholesale, f.retailReturn}));
    QCOMPARE(column(list, QStringLiteral("lx")),
             (QStringList{QStringLiteral("客户预付现金"), QStringLiteral("零售销售付款"),
                          QStringLiteral("批发销售付款"), QStringLiteral("销售退货支出")}));
    QCOMPARE(column(list, QStringLiteral("yfje")), (QStringList{"0", "24", "24", "-22"}));
    QCOMPARE(column(list, QStringLiteral("sfje")), (QStringList{"100", "20", "10", "-20"}));
    // What is owed is yfje less sfje less yhje: 24 − 20 − 3 = 1 for the retail sale, 24 − 10 = 14
    // for the wholesale one, −22 + 20 = −2 for the return. The receipt stays at 0 although 100 was
    // paid, since it settles no particular sale. The footer adds them up: 0 + 1 + 14 − 2 = 13.
    QCOMPARE(column(list, QStringLiteral("qk")), (QStringList{"0", "1", "14", "-2"}));
    QCOMPARE(column(list, QStringLiteral("fkfs")), (QStringList{"转账", "", "", ""}));
    QCOMPARE(list->footerText(QStringLiteral("qk")), QStringLiteral("13"));
    checkDateMarkedAscending(list);

    // The current row drives both the detail lines and their title, and the title names the kind
    // of document as well as its number. A return and a wholesale sale are picked in turn to show
    // that both parts change together.
    selectDocument(w, f.retailReturn);
    QCOMPARE(w.currentDocument(), f.retailReturn);
    QCOMPARE(label(&w, "lbl4"), QStringLiteral("零售退货单 %1 详情：").arg(f.retailReturn));
    QCOMPARE(column(gridOf(&w, "dbgrdh2"), QStringLiteral("sl")), (QStringList{"2", "1"}));
    selectDocument(w, wholesale);
    QCOMPARE(label(&w, "lbl4"), QStringLiteral("批发销售单 %1 详情：").arg(wholesale));
    QCOMPARE(column(gridOf(&w, "dbgrdh2"), QStringLiteral("spid")), (QStringList{"G1", "G2"}));
    // A receipt has no lines; the title stays.
    selectDocument(w, QStringLiteral("KF26031510203045"));
    QCOMPARE(rowCount(gridOf(&w, "dbgrdh2")), 0);
    QCOMPARE(label(&w, "lbl4"), QStringLiteral("批发销售单 %1 详情：").arg(wholesale));

    // Another customer's name lists nothing.
    listAll(w, QStringLiteral("乙客户"));
    QCOMPARE(rowCount(list), 0);
}

void tst_CustomerWindows::filters_data()
{
    // The column entry is the object name of an action in the menu pm1, and kinds is what the list
    // then shows in lx, in list order. The same sale is worded differently by filter: 零售销售单 among
    // the sales, 零售销售付款 among all documents, 商品销售欠款 among the debts.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("kinds");
    QTest::newRow("sales") << "N2"
                           << "当前查询：销售单据" << QStringList{"零售销售单", "零售销售单", "批发销售单"};
    QTest::newRow("returns") << "N3"
                             << "当前查询：退货单据" << QStringList{"销售退货"};
    QTest::newRow("receipts") << "N4"
                              << "当前查询：付款单据" << QStringList{"客户预付现金"};
    // Whatever the period: the old retail sale owes 24 − 20 − 3 = 1; the one paid in full owes nothing.
    QTest::newRow("debts") << "N6"
                           << "当前查询：欠款单据" << QStringList{"商品销售欠款"};
    // Only the sale of 2025 carries a discount, yhje 3, so one row is expected here as well. It is
    // the same sale that appears among the debts.
    QTest::newRow("discounts") << "N7"
                               << "当前查询：优惠单据" << QStringList{"商品销售优惠"};
    QTest::newRow("all") << "N1"
                         << "当前查询：所有单据"
                         << QStringList{"零售销售付款", "零售销售付款", "客户预付现金", "批发销售付款", "销售退货支出"};
}

void tst_CustomerWindows::filters()
{
    QFETCH(QString, entry);
    QFETCH(QString, title);
    QFETCH(QStringList, kinds);
    Fixture f;
    f.saveSale(SaleKind::Retail, QStringLiteral("LS25010110000000"), QDate(2025, 1, 1));
    // This must run while the sale of 2025 is the only row in lsxsd, because the UPDATE has no
    // condition. Moved below the next saveSale it would change both retail sales, and the debts
    // and discounts filters would then show two rows instead of one.
    f.shop.exec(QStringLiteral("UPDATE lsxsd SET sfje = 20, yhje = 3"));
    f.saveSale(SaleKind::Retail, QStringLiteral("LS26031000000000"), QDate(2026, 3, 10));
    f.saveSale(SaleKind::Wholesale);
    QVERIFY(f.saveTypicalReturn().ok());
    QVERIFY(sales::saveVoucher(f.shop.db(), f.voucher(QStringLiteral("100"))).ok());

    CustomerAccountsWindow w;
    w.show();
    // The start is moved back to 2024 so that the sale of 1 January 2025 falls within the period;
    // the end stays as the window set it. The menu action lists by itself, without a click on
    // btn9.
    control<QDateEdit>(&w, "dtp1")->setDate(QDate(2024, 1, 1));
    control<QMenu>(&w, "pm1")->findChild<QAction *>(entry)->trigger();
    QCOMPARE(label(&w, "lbl5"), title);
    QCOMPARE(column(gridOf(&w, "dbgrdh1"), QStringLiteral("lx")), kinds);
}

void tst_CustomerWindows::deletionFromTheList()
{
    Fixture f;
    const QString sale = f.saveSale(SaleKind::Retail);
    QVERIFY(f.saveTypicalReturn().ok());
    CustomerAccountsWindow w;
    w.show();
    listAll(w);
    selectDocument(w, sale);
    // Answers are looked up by the exact text of the question, so a change of wording in the
    // window must be made here too. The tests that set no answer show that such a question is
    // accepted.
    const QString question = QStringLiteral("确认删除零售销售单 %1 吗？").arg(sale);
    f.answers[question] = ui::Answer::No;
    // The snapshot of the tables is taken just before the click, so comparing it afterwards proves
    // that No changed nothing at all, not merely that the sale is still there.
    const QStringList before = f.everything();
    click(&w, "btn3");
    QCOMPARE(f.messages(), QStringList{question});
    QCOMPARE(f.everything(), before);

    f.answers[question] = ui::Answer::Yes;
    click(&w, "btn3");
    QCOMPARE(f.shop.count(QStringLiteral("lsxsd")), 0);
    // The list again: the next document is current, and is not deleted by the same click.
    QCOMPARE(column(gridOf(&w, "dbgrdh1"), QStringLiteral("id")), QStringList{f.retailReturn});
    QCOMPARE(w.currentDocument(), f.retailReturn);
    QCOMPARE(f.shop.count(QStringLiteral("xsthd")), 1);

    // A failure is shown with its code; the document stays.
    f.shop.failOn(QStringLiteral("DELETE ON xsthsp"));
    click(&w, "btn3");
    QCOMPARE(f.messages().last(), QStringLiteral("错误号：0x100028"));
    QCOMPARE(f.shop.count(QStringLiteral("xsthsp")), 2);
}

// "删除单据" and "我方付款" need xsgl 3, "整单退货" xsgl 2: the window opens on tjbb 4 alone.
void tst_CustomerWindows::deletionRights()
{
    Fixture f;
    const QString sale = f.saveSale(SaleKind::Retail);
    // The one right given is the "0001" in the fourth string; the others are empty. The login is
    // changed before the window is built, replacing the administrator set by the fixture.
    f.shop.addOperator(QStringLiteral("02"), QStringLiteral("张三"), QStringLiteral("pw"),
                       {QString(), QString(), QString(), QStringLiteral("0001")});
    shop::setOperatorId(QStringLiteral("02"));
    CustomerAccountsWindow w;
    w.show();
    // The customer is filled in and a sale is current, so the three buttons have what they need
    // apart from the right. The refusals can therefore come only from the rights check, not from a
    // missing customer or selection.
    listAll(w, QStringLiteral("甲客户"));
    selectDocument(w, sale);
    click(&w, "btn3");
    click(&w, "btn1");
    click(&w, "btn5");
    QCOMPARE(f.messages(), (QStringList{rights::refusalText(QStringLiteral("删除单据")),
                                        rights::refusalText(QStringLiteral("我方付款")),
                                        rights::refusalText(QStringLiteral("整单退货"))}));
    QCOMPARE(f.shop.count(QStringLiteral("lsxsd")), 1);
    // A refusal has to come before the action: the sale is still stored, and neither the voucher
    // nor the return window was opened.
    QVERIFY(f.opened.isEmpty());
}

void tst_CustomerWindows::voucherFromTheWindow()
{
    Fixture f;
    f.shop.exec(QStringLiteral("INSERT INTO fkfs (fkfs) VALUES ('转账'), ('支票')"));
    CustomerAccountsWindow w;
    w.show();
    setText(&w, "edt1", QStringLiteral("甲客户"));
    // The code for a dialog is handed to f.then before the click that opens it, because the click
    // returns only once that dialog has closed. Everything that needs the open dialog therefore
    // stands in the lambda, and the checks on what was stored come after the click.
    f.then([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("Form82"));
        QCOMPARE(label(d, "lbl1"), QStringLiteral("客户名称：甲客户"));
        QCOMPARE(label(d, "lbl3"), QStringLiteral("0 元"));
        QCOMPARE(label(d, "lbl5"), QStringLiteral("KF26031510203045"));
        auto *methods = control<QComboBox>(d, "cbb1");
        QCOMPARE(methods->currentText(), QStringLiteral("转账"));
        QCOMPARE(methods->itemText(methods->count() - 1), QStringLiteral("新增付款方式...."));
        QCOMPARE(control<QComboBox>(d, "cbb2")->currentText(), QStringLiteral("现金"));
        control<QComboBox>(d, "cbb2")->setCurrentText(QStringLiteral("银行"));
        // The employee stored is the one shown: the first, kept.
        QCOMPARE(control<QComboBox>(d, "cbb3")->currentText(), control<QComboBox>(d, "cbb3")->itemText(0));
        control<QComboBox>(d, "cbb3")->setCurrentText(QStringLiteral("小李"));
        // The first click leaves edt1 empty: the amount is refused and the dialog stays open, so
        // the entry can be completed. The second click, with 100, saves and closes it.
        click(d, "btn2"); // no amount
        QCOMPARE(f.messages().last(), QStringLiteral("请输入付款金额。"));
        QVERIFY(d->isVisible());
        setText(d, "edt1", QStringLiteral("100"));
        click(d, "btn2");
        QVERIFY(!d->isVisible());
    });
    click(&w, "btn1");
    QCOMPARE(f.opened, QStringList{QStringLiteral("Form82")});
    // The employee picked by name in cbb3 is stored as f.handler. The 100 goes to the account 银行,
    // picked in cbb2 instead of the proposed 现金, and the customer's lwje ends at −100: money paid
    // in advance counts as a negative balance.
    QCOMPARE(f.row(QStringLiteral("SELECT fkfs, fkje, jbr FROM khfk")), QStringLiteral("转账|100|%1").arg(f.handler));
    QCOMPARE(f.account(QStringLiteral("银行")), 150.0);
    QCOMPARE(f.shop.value(QStringLiteral("SELECT lwje FROM khxx WHERE id = :id"), {{"id", f.customer}}).toDouble(),
             -100.0);
}

// "新增付款方式...." opens the payment methods; the method picked there goes into cbb1.
void tst_CustomerWindows::voucherNewPaymentMethod()
{
    Fixture f;
    f.shop.exec(QStringLiteral("INSERT INTO fkfs (fkfs) VALUES ('转账'), ('支票')"));
    CustomerAccountsWindow w;
    w.show();
    setText(&w, "edt1", QStringLiteral("甲客户"));
    QComboBox *methods = nullptr;
    // Two dialogs are prepared, and they are served in the order they open. The first lambda is
    // still running when its emit opens Form64; the second lambda then handles that dialog and
    // closes it by picking a row. Only after that does the first go on, so cbb1 can already be
    // checked for the new method on the next line.
    f.then([&](QDialog *d) {
        methods = control<QComboBox>(d, "cbb1");
        // QComboBox sends activated only when a user chooses an entry, not when the index is set
        // from code, so the test emits it itself. The last index is the entry for a new payment
        // method, which follows the stored ones.
        emit methods->activated(methods->count() - 1);
        QCOMPARE(methods->currentText(), QStringLiteral("支票"));
        click(d, "btn3");
    });
    f.then([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("Form64"));
        grid::DataGrid *list = gridOf(d, "dbgrdh1");
        const int row = rowShowing(list, QStringLiteral("支票"));
        QVERIFY(row >= 0);
        list->setCurrentRow(row);
        // Emitting rowActivated stands for the user's choice of the row; making the row current
        // alone does not pick it.
        emit list->rowActivated(row);
    });
    click(&w, "btn1");
    QCOMPARE(f.opened, (QStringList{QStringLiteral("Form82"), QStringLiteral("Form64")}));
    // Picking a method only fills the combo box. The voucher was left with btn3, so no payment may
    // have been stored.
    QCOMPARE(f.shop.count(QStringLiteral("khfk")), 0);
}

// The customer picked on tab 客户帐务信息 (Tag 7) is kept by its id as well.
void tst_CustomerWindows::balanceCustomerKeepsItsId()
{
    Fixture f;
    // With a second customer in the list, the right one has to be found by its name, and taking
    // just any row would be noticed in the id compared at the end.
    f.shop.addCustomer(QStringLiteral("乙客户"));
    CustomerAccountsWindow w;
    w.show();
    control<QTabWidget>(&w, "pgc1")->setCurrentIndex(2);
    f.then([&](QDialog *d) {
        grid::DataGrid *list = gridOf(d, "dbgrdh1");
        const int row = rowShowing(list, QStringLiteral("甲客户"));
        QVERIFY(row >= 0);
        list->setCurrentRow(row);
        // The dialog hands back the customer through Button3. The name goes into edt4, the field
        // of this tab, while the id is kept by the window and read through customerId(), which
        // gives it as text.
        click(d, "Button3");
    });
    click(&w, "btn21");
    QCOMPARE(f.opened, QStringList{QStringLiteral("Form76")});
    QCOMPARE(text(&w, "edt4"), QStringLiteral("甲客户"));
    QCOMPARE(w.customerId(), QString::number(f.customer));
}

void tst_CustomerWindows::voucherRefusedCustomers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // An empty field and a name that belongs to no customer are told apart by their messages. In
    // both cases the refusal comes before Form82 is opened, and it is the only message shown.
    QTest::newRow("none") << ""
                          << "请先选择客户再进行收款。";
    QTest::newRow("no customer") << "丙客户"
                                 << "所选客户为未指定客户，不能进行收款。";
}

void tst_CustomerWindows::voucherRefusedCustomers()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    Fixture f;
    CustomerAccountsWindow w;
    w.show();
    setText(&w, "edt1", name);
    click(&w, "btn1");
    QCOMPARE(f.messages(), QStringList{message});
    QVERIFY(f.opened.isEmpty());
}

// The whole-document return of a retail sale: the window shows the sale's lines, customer and
// warehouse; its save removes the sale and the accounts window lists again.
void tst_CustomerWindows::wholeSaleReturnFromTheList()
{
    Fixture f;
    const QString sale = f.saveSale(SaleKind::Retail);
    // The sale is moved to the second warehouse because a return window otherwise proposes 主仓库.
    // Only then does the check on cbb1 prove that the warehouse comes from the sale. The second
    // customer added below does the same for the customer's name.
    f.shop.exec(QStringLiteral("UPDATE lsxsd SET ck = :ck"), {{"ck", f.second}});
    f.shop.addCustomer(QStringLiteral("乙客户"));
    CustomerAccountsWindow w;
    w.show();
    listAll(w);
    selectDocument(w, sale);
    f.then([&](QDialog *d) {
        auto *r = qobject_cast<CustomerReturnWindow *>(d);
        QVERIFY(r);
        QCOMPARE(int(r->mode()), int(CustomerReturnWindow::Mode::WholeRetail));
        QCOMPARE(label(d, "lbl1"), QStringLiteral("顾客退货（零售）"));
        QVERIFY(label(d, "lbl3").startsWith(QLatin1String("XT")));
        // The choice between retail and wholesale is locked, since the sale already decides it.
        // The amount below follows from the sale's lines: 3 × 6 + 2 × 3 = 24.
        QVERIFY(!control<QGroupBox>(d, "rg1")->isEnabled());
        QCOMPARE(text(d, "edt1"), QStringLiteral("甲客户"));
        QCOMPARE(control<QComboBox>(d, "cbb1")->currentText(), QStringLiteral("二号库"));
        QCOMPARE(column(gridOf(d, "dbgrdh1"), QStringLiteral("dj")), (QStringList{"6", "3"}));
        QCOMPARE(text(d, "edt2"), QStringLiteral("24"));
        QCOMPARE(text(d, "edt3"), QStringLiteral("24"));
        // The lines of a whole return are those of the sale, so both changing and deleting one are
        // refused with the same text. After that, saving without a handler is refused before the
        // confirming question is asked.
        click(d, "btn6");
        QCOMPARE(f.messages().last(), QStringLiteral("整单退货不能修改商品。"));
        click(d, "btn7");
        QCOMPARE(f.messages().last(), QStringLiteral("整单退货不能修改商品。"));
        click(d, "btn2"); // no handler
        QCOMPARE(f.messages().last(), QStringLiteral("经办人不能为空。"));
        setName(d, "cbb2", QStringLiteral("小李"));
        // Paying back less than the 24 offered is allowed: the return is stored with yfje −24 and
        // sfje −20, and the difference stays open on it.
        setText(d, "edt3", QStringLiteral("20"));
        click(d, "btn2");
        QCOMPARE(f.messages().last(), QStringLiteral("确认销售退货吗？"));
        QCOMPARE(control<QStatusBar>(d, "stat1")->currentMessage(), QStringLiteral("操作完成"));
        QCOMPARE(rowCount(gridOf(d, "dbgrdh1")), 0);
        // The accounts window lists again: the sale is gone, the return is there.
        QCOMPARE(column(gridOf(&w, "dbgrdh1"), QStringLiteral("lx")), QStringList{QStringLiteral("销售退货支出")});
        // Saving again finds no lines and does nothing.
        const int shown = f.messages().size();
        click(d, "btn2");
        QCOMPARE(f.messages().size(), shown);
        click(d, "btn3");
    });
    click(&w, "btn5");
    QCOMPARE(f.opened, QStringList{QStringLiteral("Form9")});
    QCOMPARE(f.shop.count(QStringLiteral("lsxsd")), 0);
    // Amounts of a return are stored negated. The goods' total is back at 10, and the 3 pieces of
    // G1 lie in the second warehouse, the one the sale named. The cash ends at 104: it began at
    // 100, took in 24 and paid back 20.
    QCOMPARE(f.row(QStringLiteral("SELECT ck, yfje, sfje FROM xsthd")), QStringLiteral("%1|-24|-20").arg(f.second));
    QCOMPARE(f.total(QStringLiteral("G1")), 10.0);
    QCOMPARE(f.row(QStringLiteral("SELECT sl FROM kc WHERE spid = 'G1' AND ck = :ck"), {{"ck", f.second}}),
             QStringLiteral("3"));
    QCOMPARE(f.cash(), 104.0);
}

void tst_CustomerWindows::wholeSaleReturnRefusesOtherKinds()
{
    Fixture f;
    QVERIFY(f.saveTypicalReturn().ok());
    QVERIFY(sales::saveVoucher(f.shop.db(), f.voucher(QStringLiteral("5"))).ok());
    CustomerAccountsWindow w;
    w.show();
    listAll(w);
    // A return and a receipt are both in the list but are not sales, so the button answers with a
    // text and opens nothing. The check on f.opened after the loop covers both clicks.
    for (const QString &number : {f.retailReturn, QStringLiteral("KF26031510203045")}) {
        selectDocument(w, number);
        click(&w, "btn5");
        QCOMPARE(f.messages().last(), QStringLiteral("只能对零售或批发销售付款单进行退货处理。"));
    }
    QVERIFY(f.opened.isEmpty());
}

// A sale of 24 paid 20 with a discount, returned whole: the window offers 20 as 应退 and 实退,
// refuses more before asking, and the return pays back 20: the cash ends where it started.
void tst_CustomerWindows::wholeSaleReturnOffersWhatTheSaleTookIn()
{
    Fixture f;
    const QString sale =
        f.saveSale(SaleKind::Retail, {}, QDate(2026, 3, 15), QStringLiteral("20"), stock::Shortfall::Discount);
    QCOMPARE(f.cash(), 120.0);
    CustomerAccountsWindow w;
    showOn(w, sale);
    f.then([&](QDialog *d) {
        // The grid's footer still adds up the goods at their full 24, while edt2 and edt3 offer
        // only what was paid. The limit for the refund is the amount in edt2, not the footer.
        QCOMPARE(control<grid::DataGrid>(d, "dbgrdh1")->footerText(QStringLiteral("zje")), QStringLiteral("24"));
        QCOMPARE(text(d, "edt2"), QStringLiteral("20"));
        QCOMPARE(text(d, "edt3"), QStringLiteral("20"));
        setName(d, "cbb2", QStringLiteral("小李"));
        setText(d, "edt3", QStringLiteral("24"));
        const QStringList before = f.everything();
        // Clearing the messages first lets the next check demand exactly one: the refusal, without
        // the confirming question before it.
        f.shop.clearShown();
        click(d, "btn2");
        QCOMPARE(f.messages(), QStringList{QStringLiteral("实退金额不能大于应退金额。")});
        QCOMPARE(f.everything(), before);
        setText(d, "edt3", QStringLiteral("20"));
        click(d, "btn2");
        QCOMPARE(f.messages().last(), QStringLiteral("确认销售退货吗？"));
        QCOMPARE(control<QStatusBar>(d, "stat1")->currentMessage(), QStringLiteral("操作完成"));
        click(d, "btn3");
    });
    click(&w, "btn5");
    QCOMPARE(f.shop.count(QStringLiteral("lsxsd")), 0);
    // The return is booked at −20 in both columns, not at −24 owed and −20 paid. That is why its
    // qk is 0 and no debt of 4 is left behind.
    QCOMPARE(f.row(QStringLiteral("SELECT yfje, sfje FROM xsthd")), QStringLiteral("-20|-20"));
    QCOMPARE(f.cash(), 100.0);
    // Nothing owed either way.
    QCOMPARE(column(gridOf(&w, "dbgrdh1"), QStringLiteral("qk")), QStringList{"0"});
}

void tst_CustomerWindows::counterBillAtARateTakenBack_data()
{
    QTest::addColumn<bool>("whole"); // returned whole, else deleted
    QTest::newRow("deleted") << false;
    QTest::newRow("returned whole") << true;
}

// A till bill of 6 at the rate 0.9 (charged 5.4) deleted or returned whole from the accounts
// window: the month's ledger and the day's totals keep no sales figure of it, the cash and the
// stock are back.
void tst_CustomerWindows::counterBillAtARateTakenBack()
{
    QFETCH(bool, whole);
    Fixture f;
    const QString bill = f.saveCounterBill();
    // The figures of the ledger stand before the slash and those of the day after it, and both
    // must agree. The bill of 6 counts as 6 × 0.9 = 5.4, and 5.4 less 4 leaves 1.4. Taking back 6
    // instead of 5.4 would leave a remainder, so all the figures must come down to 0.
    QCOMPARE(f.salesFigures(), QStringLiteral("1|5.4|4|1.4 / 1|5.4|4|1.4"));
    CustomerAccountsWindow w;
    showOn(w, bill);
    if (whole) {
        f.then([&](QDialog *d) {
            // A till bill names no particular customer, so the window shows 普通客户. The refund
            // proposed is the 5.4 charged, not the price of 6.
            QCOMPARE(text(d, "edt1"), QStringLiteral("普通客户"));
            QCOMPARE(text(d, "edt3"), QStringLiteral("5.4"));
            setName(d, "cbb2", QStringLiteral("小李"));
            click(d, "btn2");
            QCOMPARE(control<QStatusBar>(d, "stat1")->currentMessage(), QStringLiteral("操作完成"));
            click(d, "btn3");
        });
        click(&w, "btn5");
    } else {
        click(&w, "btn3");
        QCOMPARE(f.messages(), QStringList{QStringLiteral("确认删除零售销售单 %1 吗？").arg(bill)});
    }
    QCOMPARE(f.shop.count(QStringLiteral("lsxsd")), 0);
    QCOMPARE(f.salesFigures(), QStringLiteral("0|0|0|0 / 0|0|0|0"));
    QCOMPARE(f.cash(), 100.0);
    // The total kept with the goods and the sum of the stock rows are stored separately, so both
    // are checked: taking the bill back has to raise them alike to 10.
    QCOMPARE(f.total(QStringLiteral("G1")), 10.0);
    QCOMPARE(f.stockRows(QStringLiteral("G1")), 10.0);
}

void tst_CustomerWindows::documentDeletedMeanwhile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("retail sale") << "LS";
    QTest::newRow("wholesale sale") << "PF";
    QTest::newRow("return") << "XT";
    QTest::newRow("receipt voucher") << "KF";
}

// Another window deleted the document this list still shows: 删除单据 says it no longer exists
// (not a step code), changes nothing and lists again without it.
void tst_CustomerWindows::documentDeletedMeanwhile()
{
    QFETCH(QString, kind);
    Fixture f;
    const QString number = f.saveDocument(kind);
    CustomerAccountsWindow w;
    // The order matters: the list is filled first and the document deleted after that, directly
    // through the logic, so the window still shows a row that the tables no longer hold. The
    // snapshot is taken after that deletion and thus covers only what the click does.
    showOn(w, number);
    QVERIFY(sales::deleteCustomerDocument(f.shop.db(), number, QStringLiteral("管理员")).ok());
    const QStringList before = f.everything();
    f.shop.clearShown();
    click(&w, "btn3");
    QCOMPARE(f.messages(),
             (QStringList{sales::deletionQuestion(number), QStringLiteral("单据“%1”已不存在。").arg(number)}));
    QCOMPARE(f.everything(), before);
    QVERIFY(!column(gridOf(&w, "dbgrdh1"), QStringLiteral("id")).contains(number));
}

void tst_CustomerWindows::saleGoneWhileItsReturnIsOpen_data()
{
    QTest::addColumn<bool>("returned"); // returned whole by another window, else deleted
    QTest::newRow("returned by another window") << true;
    QTest::newRow("deleted by another window") << false;
}

// The return window is open on a whole sale that another window returns or deletes: 保存 says
// so, writes nothing and empties the window; the accounts window lists again.
void tst_CustomerWindows::saleGoneWhileItsReturnIsOpen()
{
    QFETCH(bool, returned);
    Fixture f;
    const QString sale = f.saveSale(SaleKind::Retail);
    CustomerAccountsWindow w;
    showOn(w, sale);
    f.then([&](QDialog *d) {
        // The handler is filled in first, because without one the save would stop at that check
        // and never reach the missing sale. The sale is then removed inside the lambda, while the
        // return window is open with its lines already loaded.
        setName(d, "cbb2", QStringLiteral("小李"));
        if (returned)
            QVERIFY(
                sales::returnWholeSale(f.shop.db(), f.returnEntry(SaleKind::Retail, QStringLiteral("24")), sale).ok());
        else
            QVERIFY(sales::deleteCustomerDocument(f.shop.db(), sale, QStringLiteral("管理员")).ok());
        const QStringList before = f.everything();
        f.shop.clearShown();
        click(d, "btn2");
        // The user is asked before the sale is looked up again, so both texts appear. What counts
        // is the state at the moment of saving, not the state when the window was opened.
        QCOMPARE(f.messages(), (QStringList{QStringLiteral("确认销售退货吗？"),
                                            QStringLiteral("销售单 %1 已退货或已删除，不能再退货。").arg(sale)}));
        QCOMPARE(f.everything(), before);
        QCOMPARE(rowCount(gridOf(d, "dbgrdh1")), 0);
        QVERIFY(!column(gridOf(&w, "dbgrdh1"), QStringLiteral("id")).contains(sale));
        click(d, "btn3");
    });
    click(&w, "btn5");
    QCOMPARE(f.opened, QStringList{QStringLiteral("Form9")});
    // A return exists only if the other window made one; this window must not add a second. The
    // cash is 100 in both cases: the 24 taken in by the sale has been paid out once and not twice.
    QCOMPARE(f.shop.count(QStringLiteral("xsthd")), returned ? 1 : 0);
    QCOMPARE(f.cash(), 100.0);
}

// 整单退货 on a sale that the list still shows but another window has returned: said at once,
// no return window opens, the list shows what is there now.
void tst_CustomerWindows::saleGoneBeforeItsReturnOpens()
{
    Fixture f;
    const QString sale = f.saveSale(SaleKind::Retail);
    CustomerAccountsWindow w;
    showOn(w, sale);
    // The list was filled before this return was booked, so the click on btn5 still acts on a row
    // for the sale. The check therefore has to read the tables and cannot rely on the list.
    QVERIFY(sales::returnWholeSale(f.shop.db(), f.returnEntry(SaleKind::Retail, QStringLiteral("24")), sale).ok());
    f.shop.clearShown();
    click(&w, "btn5");
    QCOMPARE(f.messages(), QStringList{QStringLiteral("销售单 %1 已退货或已删除，不能再退货。").arg(sale)});
    QVERIFY(f.opened.isEmpty());
    QCOMPARE(column(gridOf(&w, "dbgrdh1"), QStringLiteral("id")), QStringList{f.retailReturn});
}

void tst_CustomerWindows::consumptionAndGoodsFilter()
{
    Fixture f;
    f.saveSale(SaleKind::Retail);
    f.saveSale(SaleKind::Wholesale);
    QVERIFY(f.saveTypicalReturn().ok());
    CustomerAccountsWindow w;
    w.show();
    control<QTabWidget>(&w, "pgc1")->setCurrentIndex(1);
    // Without a customer the query and the goods filter both refuse, each with its own text. This
    // tab reads the customer from edt2, not from edt1 of the document list.
    click(&w, "Button1");
    QCOMPARE(f.messages().last(), QStringLiteral("请选择正确的客户名称。"));
    click(&w, "btn11");
    QCOMPARE(f.messages().last(), QStringLiteral("请先选择客户。"));
    setText(&w, "edt2", QStringLiteral("甲客户"));
    click(&w, "Button1");
    // Retail lines and the return's lines negated; the wholesale sale is not part of it.
    grid::DataGrid *consumption = gridOf(&w, "dbgrdh3");
    QCOMPARE(column(consumption, QStringLiteral("sl")), (QStringList{"3", "2", "-2", "-1"}));
    // The column kc is the stock at present, not after the line, so it repeats for the same goods.
    // G1 has 10 − 3 − 3 + 2 = 6 and G2 has 0 − 2 − 2 + 1 = −3. The wholesale sale counts here
    // although its lines are not listed, and stock may go below zero.
    QCOMPARE(column(consumption, QStringLiteral("kc")), (QStringList{"6", "-3", "6", "-3"}));
    // The second grid follows the current line and shows the document it came from. Row 2 is the
    // first line of the return, row 0 the first line of the sale.
    consumption->setCurrentRow(2);
    QCOMPARE(column(gridOf(&w, "dbgrdh4"), QStringLiteral("id")), QStringList{f.retailReturn});
    consumption->setCurrentRow(0);
    QCOMPARE(column(gridOf(&w, "dbgrdh4"), QStringLiteral("id")), QStringList{f.retailNumber});

    f.then([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("Form83"));
        QCOMPARE(label(d, "lbl3"), QStringLiteral("客户名称：甲客户"));
        setText(d, "edt1", QStringLiteral("面包"));
        click(d, "Button1");
        // The filter is applied while its window stays open, so another one can be tried; Button2
        // closes it. The two lines left for 面包 are the one sold and the one returned.
        QVERIFY(d->isVisible());
        click(d, "Button2");
    });
    click(&w, "btn11");
    QCOMPARE(column(consumption, QStringLiteral("spmc")), (QStringList{"面包", "面包"}));
}

// Per customer with retail sales in the period: sales, returns, what is owed. A customer with
// only returns, or only wholesale sales, is not listed.
void tst_CustomerWindows::accountSummary()
{
    Fixture f;
    f.saveSale(SaleKind::Retail);
    f.shop.exec(QStringLiteral("UPDATE lsxsd SET sfje = 20"));
    QVERIFY(f.saveTypicalReturn().ok());
    const qint64 other = f.shop.addCustomer(QStringLiteral("乙客户"));
    // These rows are written straight into the tables, dated within the period the tab opens with.
    // The customer is thus left out for having no retail sale, not because of the date.
    f.shop.exec(
        QStringLiteral("INSERT INTO xsthd (id, kh, xsrq, yfje, sfje) VALUES ('XT1', :kh, '2026-03-02', -5, -5)"),
        {{"kh", other}});
    f.shop.exec(QStringLiteral("INSERT INTO pfxsd (id, kh, xsrq, yfje, sfje) VALUES ('PF1', :kh, '2026-03-02', 9, 0)"),
                {{"kh", other}});
    CustomerAccountsWindow w;
    w.show();
    control<QTabWidget>(&w, "pgc1")->setCurrentIndex(2);
    click(&w, "Button3");
    grid::DataGrid *summary = gridOf(&w, "dbgrdh5");
    QCOMPARE(column(summary, QStringLiteral("khmc")), QStringList{QStringLiteral("甲客户")});
    QCOMPARE(f.rowsOf(QStringLiteral("SELECT 1")), QStringLiteral("1"));
    const QStringList row{column(summary, "spxs").value(0), column(summary, "sth").value(0),
                          column(summary, "hj").value(0),   column(summary, "ysje").value(0),
                          column(summary, "ssje").value(0), column(summary, "wsje").value(0)};
    // The sum hj is 24 − 22 = 2, and that is also the amount due in ysje. With −2 in ssje, the
    // amount still open in wsje is 2 − (−2) = 4.
    QCOMPARE(row, (QStringList{"24", "-22", "2", "2", "-2", "4"}));
    QCOMPARE(summary->footerText(QStringLiteral("khmc")), QStringLiteral("客户数: 1"));
    // One customer by name; a failure shows its code.
    setText(&w, "edt4", QStringLiteral("乙客户"));
    click(&w, "Button3");
    QCOMPARE(rowCount(summary), 0);
    // Renaming the table makes the query itself fail, which an empty result would not do. It
    // stands at the end because the returns can no longer be read in this database afterwards.
    f.shop.db().execScript(QStringLiteral("ALTER TABLE xsthd RENAME TO xsthd_away"));
    click(&w, "Button3");
    QCOMPARE(f.messages().last(), QStringLiteral("错误号: 0x100001"));
}

// A line return in the window: lines entered as the goods search enters them, the totals
// follow, the save books it and draws the next number.
void tst_CustomerWindows::lineReturnWindow()
{
    Fixture f;
    CustomerReturnWindow w;
    w.show();
    QCOMPARE(label(&w, "lbl1"), QStringLiteral("顾客退货"));
    QCOMPARE(label(&w, "lbl3"), f.retailReturn);
    QCOMPARE(text(&w, "edt1"), QStringLiteral("甲客户"));
    QCOMPARE(control<QComboBox>(&w, "cbb1")->currentText(), QStringLiteral("主仓库"));
    QCOMPARE(control<QComboBox>(&w, "cbb2")->currentText(), QString());
    // With no lines the button does nothing, not even the check for a handler, although cbb2 is
    // still empty.
    click(&w, "btn2"); // no lines: nothing
    QVERIFY(f.messages().isEmpty());

    // The lines are written as pending lines behind the window's back, so it shows them only after
    // reloadLines. The totals then follow: 2 × 6 + 1 × 10 = 22, and the refund is proposed at the
    // same amount.
    f.addReturnLine(SaleKind::Retail, QStringLiteral("G1"), 2, 6);
    f.addReturnLine(SaleKind::Retail, QStringLiteral("G2"), 1, 10);
    w.reloadLines();
    QCOMPARE(text(&w, "edt2"), QStringLiteral("22"));
    QCOMPARE(text(&w, "edt3"), QStringLiteral("22"));
    QCOMPARE(gridOf(&w, "dbgrdh1")->footerText(QStringLiteral("spmc")), QStringLiteral("共计：2 项"));
    setName(&w, "cbb2", QStringLiteral("小李"));
    setText(&w, "edt3", QStringLiteral("20"));
    click(&w, "btn2");
    QCOMPARE(f.messages(), QStringList{QStringLiteral("确认销售退货吗？")});
    QCOMPARE(control<QStatusBar>(&w, "stat1")->currentMessage(), QStringLiteral("退货操作成功"));
    QCOMPARE(f.row(QStringLiteral("SELECT id, yfje, sfje FROM xsthd")),
             QStringLiteral("%1|-22|-20").arg(f.retailReturn));
    // Only what is really paid back leaves the cash: 100 − 20 = 80, although 22 is owed. The
    // window then draws a new number of the same kind, so the next return cannot be entered under
    // the number just used.
    QCOMPARE(f.cash(), 80.0);
    QVERIFY(label(&w, "lbl3") != f.retailReturn);
    QVERIFY(label(&w, "lbl3").startsWith(QLatin1String("XT")));
    QCOMPARE(rowCount(gridOf(&w, "dbgrdh1")), 0);
    // The inputs stay for the next return.
    QCOMPARE(control<QComboBox>(&w, "cbb2")->currentText(), QStringLiteral("小李"));
}

void tst_CustomerWindows::goodsAddedThroughTheReturnSearch_data()
{
    // The kind matches the radio buttons rg1_0 and rg1_1, and the price is the one the goods G1
    // have in that kind, which the line has to take over.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("price");
    QTest::newRow("retail") << 0 << "零售退货（添加退货商品）"
                            << "6";
    QTest::newRow("wholesale") << 1 << "批发退货（添加退货商品）"
                               << "5.5";
}

// 添加退货商品 opens the return goods search of the window's kind; each quantity entered is a
// line under the window's number, raising the goods' total stock; the window lists it.
void tst_CustomerWindows::goodsAddedThroughTheReturnSearch()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(QString, price);
    Fixture f;
    CustomerReturnWindow w;
    w.show();
    if (kind == 1)
        control<QRadioButton>(&w, "rg1_1")->click();
    // Both dialogs are prepared before the click. Activating the row inside the first lambda opens
    // Form67 for the quantity, which the second lambda fills in. When control comes back the
    // search must still be open, so that more goods can be added, and the test then closes it.
    f.then([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("Form66"));
        QCOMPARE(d->windowTitle(), caption);
        grid::DataGrid *goods = gridOf(d, "dbgrdh1");
        const int row = column(goods, QStringLiteral("id")).indexOf(QStringLiteral("G1"));
        QVERIFY(row >= 0);
        goods->setCurrentRow(row);
        emit goods->rowActivated(row);
        QVERIFY(d->isVisible());
        d->reject();
    });
    f.then([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("Form67"));
        setText(d, "edt1", QStringLiteral("2"));
        click(d, "btn1");
    });
    click(&w, "btn4");
    QCOMPARE(control<QStatusBar>(&w, "stat1")->currentMessage(), QStringLiteral("准备就绪"));
    QCOMPARE(f.row(QStringLiteral("SELECT dh, spid, sl, sj FROM tmp")),
             QStringLiteral("%1|G1|2|%2").arg(label(&w, "lbl3"), price));
    // The stock rises from 10 to 12 as soon as the line is entered, before the return is saved.
    // Whoever gives up a pending line must therefore take its quantity off again.
    QCOMPARE(f.total(QStringLiteral("G1")), 12.0);
    QCOMPARE(column(gridOf(&w, "dbgrdh1"), QStringLiteral("sl")), QStringList{"2"});
    QCOMPARE(text(&w, "edt2"), QString::number(2 * price.toDouble()));
}

// A double click on the lines of a whole-sale window adds goods: it becomes a line return,
// whose grid shows its own pending lines (none yet), not the sale's.
void tst_CustomerWindows::addingGoodsTurnsAWholeSaleIntoALineReturn()
{
    Fixture f;
    const QString sale = f.saveSale(SaleKind::Retail);
    CustomerReturnWindow w;
    // The sale is set before the window is shown, and the result has to be checked because the
    // call can refuse a sale.
    QVERIFY(w.setWholeSale(sale));
    w.show();
    QCOMPARE(rowCount(gridOf(&w, "dbgrdh1")), 2);
    f.then([](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("Form66"));
        d->reject();
    });
    // The click is sent to the viewport because that is the widget of a table view that receives
    // the mouse events for its cells.
    QTest::mouseDClick(gridOf(&w, "dbgrdh1")->view()->viewport(), Qt::LeftButton);
    QCOMPARE(f.opened, QStringList{QStringLiteral("Form66")});
    QCOMPARE(int(w.mode()), int(CustomerReturnWindow::Mode::LineReturn));
    QVERIFY(control<QGroupBox>(&w, "rg1")->isEnabled());
    QCOMPARE(rowCount(gridOf(&w, "dbgrdh1")), 0);
    // Leaving asks nothing and changes nothing: the sale stays.
    click(&w, "btn3");
    QVERIFY(!w.isVisible());
    QCOMPARE(f.shop.count(QStringLiteral("lsxsd")), 1);
}

// 修改商品 opens the line editor on the current line; 删除商品 asks and gives the line back. The
// goods' total stock keeps holding exactly what is returned.
void tst_CustomerWindows::changeAndDeleteALine()
{
    Fixture f;
    CustomerReturnWindow w;
    w.show();
    f.addReturnLine(SaleKind::Retail, QStringLiteral("G1"), 2, 6);
    f.addReturnLine(SaleKind::Retail, QStringLiteral("G2"), 1, 10);
    w.reloadLines();
    gridOf(&w, "dbgrdh1")->setCurrentRow(0);
    f.then([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("Form56"));
        // Price and quantity are changed together, 2 × 6 into 3 × 7 = 21. The stock moves only by
        // the difference, from 12 to 13, and the amount due becomes 21 + 10 = 31.
        setText(d, "edt1", QStringLiteral("7"));
        setText(d, "edt2", QStringLiteral("3"));
        click(d, "btn1");
    });
    click(&w, "btn6");
    QCOMPARE(f.row(QStringLiteral("SELECT sj, sl, zje FROM tmp WHERE spid = 'G1'")), QStringLiteral("7|3|21"));
    QCOMPARE(f.total(QStringLiteral("G1")), 13.0);
    QCOMPARE(text(&w, "edt2"), QStringLiteral("31"));

    gridOf(&w, "dbgrdh1")->setCurrentRow(1);
    const QString question = QStringLiteral("确认删除商品“面包”吗？");
    // This question is answered with Ok or Cancel, unlike the Yes and No of deleting a document.
    // Cancel keeps both lines; Ok removes the one and takes its piece off the stock of G2 again, 1
    // − 1 = 0.
    f.answers[question] = ui::Answer::Cancel;
    click(&w, "btn7");
    QCOMPARE(f.shop.count(QStringLiteral("tmp")), 2);
    f.answers[question] = ui::Answer::Ok;
    click(&w, "btn7");
    QCOMPARE(f.messages(), (QStringList{question, question}));
    QCOMPARE(f.shop.count(QStringLiteral("tmp")), 1);
    QCOMPARE(f.total(QStringLiteral("G2")), 0.0);
    QCOMPARE(text(&w, "edt2"), QStringLiteral("21"));
}

void tst_CustomerWindows::lineReturnFailureKeepsEverything()
{
    Fixture f;
    CustomerReturnWindow w;
    w.show();
    f.addReturnLine(SaleKind::Retail, QStringLiteral("G1"), 2, 6);
    w.reloadLines();
    setName(&w, "cbb2", QStringLiteral("小李"));
    // The snapshot is taken after the line was entered, so it holds the pending line and the stock
    // already raised by it. A failed save has to leave exactly these.
    const QStringList before = f.everything();
    f.shop.failOn(QStringLiteral("INSERT ON xsthd"));
    click(&w, "btn2");
    QCOMPARE(control<QStatusBar>(&w, "stat1")->currentMessage(), QStringLiteral("退货操作失败"));
    QCOMPARE(f.messages().last(), shop::retryOrSendText(QStringLiteral("错误号: 0x090012")));
    QCOMPARE(f.everything(), before);
    // The number and the line stay in the window, so the same return can be saved again once the
    // cause is gone. A new number here would separate the window from its pending lines, which are
    // stored under the old one.
    QCOMPARE(label(&w, "lbl3"), f.retailReturn);
    QCOMPARE(rowCount(gridOf(&w, "dbgrdh1")), 1);
}

void tst_CustomerWindows::kindChangeWithLines_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No keeps the lines") << false;
    QTest::newRow("Yes gives them back") << true;
}

void tst_CustomerWindows::kindChangeWithLines()
{
    QFETCH(bool, yes);
    Fixture f;
    CustomerReturnWindow w;
    w.show();
    f.addReturnLine(SaleKind::Retail, QStringLiteral("G1"), 2, 6);
    w.reloadLines();
    const QString question = QStringLiteral("零售退货操作将被放弃，是否切换至批发退货模式？");
    f.answers[question] = yes ? ui::Answer::Yes : ui::Answer::No;
    // The question comes after the radio button has been clicked, so with No the window has to set
    // the choice back to rg1_0.
    control<QRadioButton>(&w, "rg1_1")->click();
    QCOMPARE(f.messages(), QStringList{question});
    if (yes) {
        QVERIFY(control<QRadioButton>(&w, "rg1_1")->isChecked());
        QCOMPARE(label(&w, "lbl1"), QStringLiteral("顾客退货（批发）"));
        QVERIFY(label(&w, "lbl3").startsWith(QLatin1String("PT")));
        // Giving up the lines means both deleting them from tmp and taking their quantity off the
        // stock, 12 − 2 = 10. The new kind also needs a number of its own, with the prefix PT.
        QCOMPARE(f.shop.count(QStringLiteral("tmp")), 0);
        QCOMPARE(f.total(QStringLiteral("G1")), 10.0);
    } else {
        QVERIFY(control<QRadioButton>(&w, "rg1_0")->isChecked());
        QCOMPARE(label(&w, "lbl3"), f.retailReturn);
        QCOMPARE(f.shop.count(QStringLiteral("tmp")), 1);
        QCOMPARE(f.total(QStringLiteral("G1")), 12.0);
    }
}

void tst_CustomerWindows::leavingWithLines_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::addColumn<bool>("yes");
    // The button and the window frame ask different questions, so both ways out are run with both
    // answers.
    QTest::newRow("退出, No") << true << false;
    QTest::newRow("退出, Yes") << true << true;
    QTest::newRow("frame, No") << false << false;
    QTest::newRow("frame, Yes") << false << true;
}

void tst_CustomerWindows::leavingWithLines()
{
    QFETCH(bool, byButton);
    QFETCH(bool, yes);
    Fixture f;
    CustomerReturnWindow w;
    w.show();
    f.addReturnLine(SaleKind::Retail, QStringLiteral("G1"), 2, 6);
    w.reloadLines();
    const QString question =
        byButton ? QStringLiteral("操作尚未完成，确认放弃 “顾客退货” 吗？") : QStringLiteral("确认退出并放弃操作吗？");
    f.answers[question] = yes ? ui::Answer::Yes : ui::Answer::No;
    if (byButton)
        click(&w, "btn3");
    else
        w.close();
    // Exactly one question may appear: leaving through the button must not bring up the frame's
    // question as well. With No the window stays visible and keeps the line and the raised stock
    // of 12; with Yes both are given back.
    QCOMPARE(f.messages(), QStringList{question});
    QCOMPARE(w.isVisible(), !yes);
    QCOMPARE(f.shop.count(QStringLiteral("tmp")), yes ? 0 : 1);
    QCOMPARE(f.total(QStringLiteral("G1")), yes ? 10.0 : 12.0);
}

void tst_CustomerWindows::returnListAndConditionSearch()
{
    Fixture f;
    QVERIFY(f.saveTypicalReturn().ok());
    f.addReturnLine(SaleKind::Wholesale, QStringLiteral("G1"), 1, 5.5);
    // The refund of 6 is more than the 5.5 owed, which gives the list a row with 0.5 in yhje. The
    // other warehouse gives the condition search below something to tell the two returns apart by.
    sales::ReturnEntry e = f.returnEntry(SaleKind::Wholesale, QStringLiteral("6"));
    e.warehouse = QStringLiteral("二号库");
    QVERIFY(sales::saveLineReturn(f.shop.db(), e).ok());
    CustomerReturnWindow w;
    w.show();
    control<QTabWidget>(&w, "pgc1")->setCurrentIndex(1);
    QCOMPARE(control<QDateEdit>(&w, "dtp2")->date(), QDate(2026, 3, 1));
    click(&w, "btn11");
    grid::DataGrid *list = gridOf(&w, "dbgrdh2");
    QCOMPARE(column(list, QStringLiteral("id")), (QStringList{f.wholesaleReturn, f.retailReturn}));
    checkDateMarkedAscending(list);
    // 应退 −22, 实退 −20: 2 unpaid shows as −2; 应退 −5.5, 实退 −6: 0.5 paid beyond.
    QCOMPARE(column(list, QStringLiteral("qkje")), (QStringList{"0", "-2"}));
    QCOMPARE(column(list, QStringLiteral("yhje")), (QStringList{"0.5", "0"}));
    // Making the row current fills the lines in dbgrdh3 and names the kind in the title, as in the
    // accounts window.
    list->setCurrentRow(0);
    QCOMPARE(label(&w, "lbl11"), QStringLiteral("批发退货单商品详情："));
    QCOMPARE(column(gridOf(&w, "dbgrdh3"), QStringLiteral("spid")), QStringList{"G1"});

    // The search acts on the list behind it while Form81 stays open, so its results are checked
    // inside the lambda. Both combo boxes begin with an entry that sets no condition.
    f.then([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("Form81"));
        auto *warehouses = control<QComboBox>(d, "cbb1");
        QCOMPARE(warehouses->itemText(0), QStringLiteral("全部仓库"));
        QCOMPARE(control<QComboBox>(d, "cbb2")->itemText(0), QStringLiteral("所有操作员"));
        warehouses->setCurrentText(QStringLiteral("二号库"));
        click(d, "Button1");
        QCOMPARE(column(list, QStringLiteral("id")), QStringList{f.wholesaleReturn});
        // The warehouse is set back to the first entry, so that the empty list that follows is due
        // to the customer's name alone.
        warehouses->setCurrentIndex(0);
        setText(d, "edt1", QStringLiteral("乙客户"));
        click(d, "Button1");
        QCOMPARE(rowCount(list), 0);
        click(d, "Button2");
    });
    click(&w, "btn10");
    QCOMPARE(f.opened, QStringList{QStringLiteral("Form81")});
}

// The macro supplies main with a QApplication, which widgets need. The .moc file has to be
// included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(tst_CustomerWindows)
#include "tst_customer_windows.moc"
