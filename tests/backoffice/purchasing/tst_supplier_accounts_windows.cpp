// The supplier accounts window Form4 with its payment voucher Form63, the purchase document
// query Form5 with the condition search Form69, driven headless through their controls; lists
// compared with the tables, saves read back from them.
#include "tests/backoffice/purchasing/return_fixture.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/purchasing/logic/supplier_account_save.h"
#include "backoffice/purchasing/purchase_query_window.h"
#include "backoffice/purchasing/purchase_return_window.h"
#include "backoffice/purchasing/receipt_list_window.h"
#include "backoffice/purchasing/supplier_accounts_window.h"
#include "common/errors.h"
#include "common/session.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridexport.h"
#include "platform/grid/title_bands.h"
#include "platform/sys/clock.h"
#include "platform/ui/modal.h"
#include "tests/backoffice/purchasing/window_script.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <functional>

using testing::child;
using testing::click;
using testing::listed;

namespace
{

// Makes the first row whose raw value in the column equals the given text the current row. False
// means that the grid shows no rows or none matches, so callers wrap it in QVERIFY: the buttons
// clicked next act on the current row.
bool select(QWidget *w, const char *grid, const QString &column, const QString &value)
{
    db::RowsModel *rows = testing::shownRows(w, grid);
    for (int r = 0; rows && r < rows->rowCount(); ++r)
        if (rows->rawValue(r, column).toString() == value) {
            child<grid::DataGrid>(w, QLatin1String(grid))->setCurrentRow(r);
            return true;
        }
    return false;
}

// Fires a menu action by its object name, so no menu has to be opened on screen.
void trigger(QWidget *w, const char *action)
{
    child<QAction>(w, QLatin1String(action))->trigger();
}

// The voucher Form63 filled and confirmed.
std::function<void(QDialog *)> voucher(const QString &amount, const QString &account = QStringLiteral("现金"))
{
    // Captures by value, because the function is stored in a script and runs later, when the
    // dialog opens. The boxes are filled before btn1, which checks them and refuses the voucher
    // while one is missing.
    return [=](QDialog *d) {
        child<QLineEdit>(d, "edt1")->setText(amount);
        child<QComboBox>(d, "cbb1")->setCurrentText(QStringLiteral("现金"));
        child<QComboBox>(d, "cbb2")->setCurrentText(account);
        child<QComboBox>(d, "cbb3")->setCurrentText(QStringLiteral("王五"));
        click(d, "btn1");
    };
}

// A shop with CJ20260315102030 (3 × G1 at 5 = 15, paid 10, 欠款处理), the window open on it.
struct AccountsWindow {
    // Declaration order matters: members are destroyed in reverse, so the window goes first, then
    // the data module, and last the fixture whose database both work on.
    testing::ReturnFixture f;
    DataModule dm{&f.shop.db()};
    std::unique_ptr<SupplierAccountsWindow> w;
    // The default of 10 leaves 5 of the 15 owing. Tests that need a settled receipt pass 15, which
    // takes the cash from 100 to 85.
    explicit AccountsWindow(const QString &paid = QStringLiteral("10"))
    {
        // The session is global to the process. Setting the operator here undoes the change a
        // previous test may have made, such as the restricted operators of rightsRefused.
        shop::setOperatorText(QStringLiteral("操作员:系统管理员"));
        shop::setOperatorId(QStringLiteral("01"));
        // A known starting balance makes the later cash checks traceable: 100 less the 10 paid is
        // 90, and paying the remaining 5 gives 85.
        f.shop.exec(QStringLiteral("UPDATE yhzh SET zje = 100 WHERE id = 1"));
        f.addLine(QStringLiteral("G1"), 3, 5);
        const shop::SaveResult saved = purchasing::saveReceipt(f.shop.db(), f.entry(paid, stock::Shortfall::Debt));
        // A QVERIFY here would only return from the constructor and let the test run on without a
        // window, so a failed save ends the whole run.
        if (!saved.ok())
            qFatal("%s", qPrintable(saved.message));
        w = std::make_unique<SupplierAccountsWindow>();
        w->show();
    }
    // One string per listed document: number, type, due, paid, debt and discount joined by bars,
    // so the receipt reads CJ20260315102030|采购付款|15|10|5|0. A freshly opened window lists nothing
    // until a filter or a query button is used.
    QStringList documents() { return listed(w.get(), "dbgrdh1", {"id", "type", "yfje", "sfje", "qk", "yhje"}); }
};

} // namespace

// Each test builds its own AccountsWindow and with it its own shop, so no test relies on rows left
// by another.
class tst_SupplierAccountsWindows : public QObject
{
    Q_OBJECT
  private slots:
    // Runs before each test and each data row. The receipt number is made from this time,
    // 2026-03-15 10:20:30 giving CJ20260315102030, which some tests write out literally; the
    // default query period depends on the date too.
    void init() { sys::Clock::set(QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30, 45))); }

    void debtPaidAndPaymentDeleted();
    // Qt Test pairs this with filters() by the _data suffix and runs filters() once per row.
    void filters_data();
    void filters();
    void supplierBoxAndPeriod();
    void dateTitleStartsMarkedAndTurnsTheOrder();
    void prepaymentRefusalsAndVoucher();
    void rightsRefused();
    void conditionSearchOfReturnsAndReceiptList();
    void deleteAsksAndRefreshes();
    void deletionOfAReceiptReturnedWholeRefused();
    void documentDeletedMeanwhile();
    void exportLines();
    void accountSummaryListsSuppliersWithoutSales();
    void supplyAndSalesReportsWithGoodsFilter();
    void purchaseQueryAndConditionSearch();
};

// Done when: a receipt of 15 paid 10 with 欠款处理 shows 欠款 5; 我方还款 of 5; the payment
// deleted again.
void tst_SupplierAccountsWindows::debtPaidAndPaymentDeleted()
{
    AccountsWindow a;
    testing::Script s;
    // A receipt with an open debt belongs in all three lists. Its type text differs between them,
    // so either wording passes here; filters() pins which list uses which.
    for (const char *filter : {"N1", "N2", "N6"}) {
        trigger(a.w.get(), filter);
        QVERIFY2(a.documents().contains(a.f.number + QStringLiteral("|采购付款|15|10|5|0")) ||
                     a.documents().contains(a.f.number + QStringLiteral("|采购支付|15|10|5|0")),
                 filter);
    }
    // The caption belongs to the filter triggered last, N6, so the order of the loop counts. The
    // line grid is already filled although the test selected no row.
    QCOMPARE(child<QLabel>(a.w.get(), "lbl5")->text(), QStringLiteral("当前查询欠款金额"));
    QCOMPARE(listed(a.w.get(), "dbgrdh2", {"spid", "sl", "zje"}), QStringList{QStringLiteral("G1|3|15")});

    // Copied out of the dialog while it is open and compared after the trigger returns, when the
    // dialog's labels can no longer be relied on.
    QString debtShown;
    // A failing QVERIFY or QCOMPARE in this function leaves only the lambda, before the voucher is
    // confirmed. The failure is recorded, but the test itself goes on after the trigger.
    s.on[QStringLiteral("Form63")] = [&](QDialog *d) {
        debtShown = child<QLabel>(d, "lbl1")->text();
        QVERIFY(child<QLabel>(d, "pnl1")->text().endsWith(QStringLiteral("供货甲")));
        QCOMPARE(child<QLabel>(d, "lbl13")->text(), a.f.number);
        voucher(QStringLiteral("5"))(d);
    };
    // The debt payment is for the current document, whose number the voucher then shows in lbl13.
    QVERIFY(select(a.w.get(), "dbgrdh1", QStringLiteral("id"), a.f.number));
    trigger(a.w.get(), "mniN8");
    QCOMPARE(s.opened, QStringList{QStringLiteral("Form63")});
    QCOMPARE(debtShown, QStringLiteral("5元"));
    // The 5 is added to the receipt's own paid amount: 10 + 5 = 15, which leaves 15 - 15 = 0
    // owing.
    QCOMPARE(a.f.shop.value(QStringLiteral("SELECT sfje FROM jhd")).toDouble(), 15.0);
    QVERIFY(
        a.f.shop.value(QStringLiteral("SELECT bz FROM jhd")).toString().endsWith(QStringLiteral("我方支付欠款5元")));
    // The payment also gets a row of its own in ghsfk, but with amount 0: the 5 already stands in
    // jhd.sfje. That is why the payment list below shows it with zeros throughout.
    QCOMPARE(a.f.shop.value(QStringLiteral("SELECT fkje FROM ghsfk")).toDouble(), 0.0);
    // The receipt had taken 10 from the 100, the payment takes another 5.
    QCOMPARE(a.f.cash(), 85.0);
    QCOMPARE(a.f.shop.value(QStringLiteral("SELECT lwje FROM ghsxx WHERE id = :id"), {{"id", a.f.supplier}}).toDouble(),
             5.0);
    // The list was refreshed after the payment: the receipt owes nothing now.
    QVERIFY(a.documents().isEmpty());

    // The payment, listed among the payments, deleted.
    trigger(a.w.get(), "N4");
    const QString payment = a.f.shop.value(QStringLiteral("SELECT id FROM ghsfk")).toString();
    QCOMPARE(a.documents(), QStringList{payment + QStringLiteral("|现金|0|0|0|0")});
    // A payment has no goods lines, so the line grid must be emptied and not keep those of the
    // receipt shown before.
    QVERIFY(listed(a.w.get(), "dbgrdh2", {"spid"}).isEmpty());
    // Set before the click, because the deletion asks for confirmation and this is the reply it
    // gets.
    a.f.shop.answer = ui::Answer::Yes;
    click(a.w.get(), "btn3");
    // Deleting the payment reverses each of its effects: paid amount 15 to 10, cash 85 to 90, lwje
    // 5 to 0. This holds although the payment row itself carries 0, so the 5 cannot come from its
    // fkje.
    QCOMPARE(a.f.shop.value(QStringLiteral("SELECT sfje FROM jhd")).toDouble(), 10.0);
    QCOMPARE(a.f.cash(), 90.0);
    QCOMPARE(a.f.shop.value(QStringLiteral("SELECT lwje FROM ghsxx WHERE id = :id"), {{"id", a.f.supplier}}).toDouble(),
             0.0);
    QVERIFY(a.documents().isEmpty());
}

void tst_SupplierAccountsWindows::filters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("rows");
    const QString cj = QStringLiteral("CJ20260315102030");
    // Debt is due less paid less discount: 15 - 10 - 0 = 5 for the receipt, 20 - 16 - 4 = 0 for
    // CJD, -6 - (-6) = 0 for the return. The payment shows its 30 as paid and no debt, not -30.
    QTest::newRow("N1 全部单据") << "N1"
                                 << QStringList{cj + "|采购付款|15|10|5|0", "CJD|采购付款|20|16|0|4",
                                                "CT1|退货还款|-6|-6|0|0", "GF1|支票|0|30|0|0"};
    QTest::newRow("N2 进货单据") << "N2" << QStringList{cj + "|采购付款|15|10|5|0", "CJD|采购付款|20|16|0|4"};
    QTest::newRow("N3 退货单据") << "N3" << QStringList{"CT1|退货还款|-6|-6|0|0"};
    QTest::newRow("N4 付款单据") << "N4" << QStringList{"GF1|支票|0|30|0|0"};
    // CJD is missing because its discount of 4 covers the gap between 20 and 16. The type text
    // differs from that of N1 and N2.
    QTest::newRow("N6 欠款查询") << "N6" << QStringList{cj + "|采购支付|15|10|5|0"};
    // Only documents with a discount are listed, and the type has a third wording here.
    QTest::newRow("N7 优惠查询") << "N7" << QStringList{"CJD|进货付款|20|16|0|4"};
}

// Each filter lists exactly its documents, with one debt formula for receipts.
void tst_SupplierAccountsWindows::filters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, rows);
    AccountsWindow a;
    // Named values for the inserts below, which write rows straight into the tables to get dates
    // and amounts the window itself would not produce at the fixed clock.
    const testing::Params ids{{"g", a.f.supplier}, {"h", a.f.handler}, {"ck", a.f.w}};
    a.f.shop.exec(QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje, yhje, jbr) VALUES "
                                 "('CJD', :g, :ck, '2026-03-10', 20, 16, 4, :h)"),
                  ids);
    a.f.shop.exec(QStringLiteral("INSERT INTO thd (id, ghs, ck, thrq, yfje, sfje, jbr) VALUES "
                                 "('CT1', :g, :ck, '2026-03-11', -6, -6, :h)"),
                  ids);
    // The payment method 支票 reappears as the document type in the list.
    a.f.shop.exec(QStringLiteral("INSERT INTO ghsfk (id, ghs, fkrq, fkje, fkfs, jbr) VALUES "
                                 "('GF1', :g, '2026-03-12', 30, '支票', :h)"),
                  {{"g", a.f.supplier}, {"h", a.f.handler}});
    // A document whose handler is gone is not listed.
    a.f.shop.exec(QStringLiteral("INSERT INTO ghsfk (id, ghs, fkrq, fkje, fkfs, jbr) VALUES "
                                 "('GF2', :g, '2026-03-12', 1, '支票', 999)"),
                  {{"g", a.f.supplier}});
    trigger(a.w.get(), qPrintable(filter));
    QStringList shown = a.documents();
    // Both sides are sorted, so this test checks only which documents are listed and with what
    // figures. The order on screen is checked by dateTitleStartsMarkedAndTurnsTheOrder.
    shown.sort();
    rows.sort();
    QCOMPARE(shown, rows);
}

// The list comes in date order with the date title marked ascending; a click on that title
// turns the order round.
void tst_SupplierAccountsWindows::dateTitleStartsMarkedAndTurnsTheOrder()
{
    AccountsWindow a;
    // Dated three days before the receipt but inserted after it, so a list in insertion order
    // would fail the first comparison.
    a.f.shop.exec(QStringLiteral("INSERT INTO ghsfk (id, ghs, fkrq, fkje, fkfs, jbr) VALUES "
                                 "('GF1', :g, '2026-03-12', 30, '支票', :h)"),
                  {{"g", a.f.supplier}, {"h", a.f.handler}});
    trigger(a.w.get(), "N1");
    QTableView *view = child<grid::DataGrid>(a.w.get(), "dbgrdh1")->view();
    QHeaderView *header = view->horizontalHeader();
    // Columns are looked up by field name, so rearranging the grid's columns does not break the
    // test.
    const int date = testing::shownRows(a.w.get(), "dbgrdh1")->columnOf(QStringLiteral("rq"));
    const int number = testing::shownRows(a.w.get(), "dbgrdh1")->columnOf(QStringLiteral("id"));
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorSection(), date);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // Reads through the model the view is attached to, row by row, which gives the order as
    // displayed even if sorting happens between the table rows and the view.
    auto numbers = [&] {
        QStringList shown;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            shown << view->model()->index(r, number).data().toString();
        return shown;
    };
    QCOMPARE(numbers(), (QStringList{QStringLiteral("GF1"), QStringLiteral("CJ20260315102030")}));
    // The middle of the title: the section's left edge plus half its width. A point near the edge
    // could start a column resize instead of a sort.
    const QPoint title(header->sectionViewportPosition(date) + header->sectionSize(date) / 2, header->height() / 2);
    // The position is in viewport coordinates, so the click goes to the header's viewport and not
    // to the header itself.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(numbers(), (QStringList{QStringLiteral("CJ20260315102030"), QStringLiteral("GF1")}));
}

void tst_SupplierAccountsWindows::supplierBoxAndPeriod()
{
    AccountsWindow a;
    const qint64 other = a.f.shop.addSupplier(QStringLiteral("供货乙"));
    const testing::Params ids{{"g", other}, {"h", a.f.handler}, {"ck", a.f.w}};
    // With the clock at 15 March the period starts on 1 March. CJ2 lies exactly on that day, CJ3
    // one day before it.
    a.f.shop.exec(
        QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje, yhje, jbr) VALUES "
                       "('CJ2', :g, :ck, '2026-03-01', 7, 7, 0, :h), ('CJ3', :g, :ck, '2026-02-28', 7, 7, 0, :h)"),
        ids);
    // With the supplier box empty the query covers all suppliers: the fixture's receipt and CJ2.
    click(a.w.get(), "btn9");
    QCOMPARE(a.documents().size(), 2); // both ends of the period count, the day before does not
    child<QLineEdit>(a.w.get(), "edt1")->setText(QStringLiteral("供货乙"));
    click(a.w.get(), "btn2");
    QCOMPARE(a.documents(), QStringList{QStringLiteral("CJ2|采购付款|7|7|0|0")});
    QCOMPARE(child<QLabel>(a.w.get(), "lbl5")->text(), QStringLiteral("当前查询指定供货商全部单据"));
    // An unknown name keeps the list.
    child<QLineEdit>(a.w.get(), "edt1")->setText(QStringLiteral("供货"));
    // 供货 is only the beginning of both supplier names. The box wants a complete name, so the query
    // is refused and the one row of the previous query stays.
    click(a.w.get(), "btn9");
    QCOMPARE(a.f.shop.lastMessage(), QStringLiteral("供货商名称非法。"));
    QCOMPARE(a.documents().size(), 1);
}

void tst_SupplierAccountsWindows::prepaymentRefusalsAndVoucher()
{
    AccountsWindow a;
    testing::Script s;
    // No supplier, the walk-in supplier: no voucher.
    click(a.w.get(), "btn1");
    QCOMPARE(a.f.shop.lastMessage(), QStringLiteral("请选择正确的供货商名称。"));
    // This supplier exists, so the name check passes, and it is refused by a second check with a
    // message of its own.
    child<QLineEdit>(a.w.get(), "edt1")->setText(QStringLiteral("普通供货商"));
    click(a.w.get(), "btn1");
    QCOMPARE(a.f.shop.lastMessage(), QStringLiteral("请选择唯一供货商。"));
    // Both refusals come before the voucher is created, so the script has seen no dialog.
    QVERIFY(s.opened.isEmpty());

    // A second account with its own balance shows that the voucher charges the account chosen in
    // it: 500 - 50 = 450.
    a.f.shop.exec(QStringLiteral("INSERT INTO yhzh (kmlb, kmmc, zje) VALUES ('银行', '工行', 500)"));
    child<QLineEdit>(a.w.get(), "edt1")->setText(QStringLiteral("供货甲"));
    QString debt, caption;
    s.on[QStringLiteral("Form63")] = [&](QDialog *d) {
        debt = child<QLabel>(d, "lbl1")->text();
        caption = child<QLabel>(d, "lbl11")->text();
        // A prepayment belongs to no document, so the number label is hidden. isVisibleTo asks
        // about the label relative to the dialog and does not depend on the dialog being on
        // screen.
        QVERIFY(!child<QLabel>(d, "lbl13")->isVisibleTo(d));
        // The last entry of the box is a command and not a payment method; code that walks the
        // entries has to leave it out.
        QCOMPARE(child<QComboBox>(d, "cbb1")->itemText(child<QComboBox>(d, "cbb1")->count() - 1),
                 QStringLiteral("新增付款方式..."));
        // An empty amount is refused with its box; the voucher stays open.
        click(d, "btn1");
        // Nothing is filled in yet, and the payment method is checked before the amount. The
        // message about the amount appears only once the three boxes are set.
        QCOMPARE(a.f.shop.lastMessage(), QStringLiteral("请选择付款方式."));
        child<QComboBox>(d, "cbb1")->setCurrentText(QStringLiteral("现金"));
        child<QComboBox>(d, "cbb2")->setCurrentText(QStringLiteral("工行"));
        child<QComboBox>(d, "cbb3")->setCurrentText(QStringLiteral("王五"));
        click(d, "btn1");
        QCOMPARE(a.f.shop.shown.last().icon, ui::Icon::Error);
        QCOMPARE(a.f.shop.lastMessage(), QStringLiteral("请输入付款金额."));
        // A refusal must not close the dialog, since the rest of this script corrects the amount
        // and confirms in the same one.
        QVERIFY(d->isVisible());
        child<QLineEdit>(d, "edt1")->setText(QStringLiteral("50"));
        click(d, "btn1");
    };
    click(a.w.get(), "btn1");
    // The supplier's debt from the receipt, 15 - 10. Here the text has a space before 元, while the
    // voucher for a document's debt shows 5元.
    QCOMPARE(debt, QStringLiteral("5 元"));
    QCOMPARE(caption, QStringLiteral("支付方式：我方预付款"));
    QCOMPARE(a.f.shop.value(QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = '工行'")).toDouble(), 450.0);
    QCOMPARE(a.f.shop.value(QStringLiteral("SELECT fkje FROM ghsfk")).toDouble(), 50.0);
    // The list now shows the payments of the period.
    QCOMPARE(child<QLabel>(a.w.get(), "lbl5")->text(), QStringLiteral("当前查询指定供货商付款金额"));
    QCOMPARE(a.documents().size(), 1);
}

// An operator holding only 供应商统计 (tjbb 1) is refused pay, delete and 整单退货.
void tst_SupplierAccountsWindows::rightsRefused()
{
    AccountsWindow a;
    testing::Script s;
    // Each string holds the rights of one group, one character per right. Only the fourth group,
    // tjbb, has its first right set; the empty strings grant nothing.
    a.f.shop.addOperator(QStringLiteral("02"), QStringLiteral("统计员"), QStringLiteral("x"),
                         {QString(), QString(), QString(), QStringLiteral("1")});
    // The window was opened under operator 01 and stays open, so the refusals below show that
    // rights are looked up at the click and not once at opening.
    shop::setOperatorId(QStringLiteral("02"));
    child<QLineEdit>(a.w.get(), "edt1")->setText(QStringLiteral("供货甲"));
    click(a.w.get(), "btn9");
    // With a supplier named and a document selected, the only reason left to refuse is the missing
    // right.
    QVERIFY(select(a.w.get(), "dbgrdh1", QStringLiteral("id"), a.f.number));
    const QStringList before = a.f.everything();
    a.f.shop.clearShown();
    click(a.w.get(), "btn1");
    trigger(a.w.get(), "mniN8");
    click(a.w.get(), "btn3");
    click(a.w.get(), "btn5");
    // Exactly one box for each of the four attempts: a refused action must neither stay silent nor
    // go on to a second question.
    QCOMPARE(a.f.shop.shown.size(), 4);
    for (const ui::Shown &box : std::as_const(a.f.shop.shown))
        QVERIFY2(box.text.contains(QStringLiteral("权限")) || box.text.contains(QStringLiteral("无权")),
                 qPrintable(box.text));
    QVERIFY(s.opened.isEmpty());
    QCOMPARE(a.f.everything(), before);

    // 整单退货 needs cggl 2 only: the return window opens on the current receipt (mode 1).
    a.f.shop.addOperator(QStringLiteral("03"), QStringLiteral("采购员"), QStringLiteral("x"), {QStringLiteral("01")});
    // The string 01 withholds the first purchasing right and grants the second, which is enough
    // for btn5.
    shop::setOperatorId(QStringLiteral("03"));
    a.f.shop.clearShown();
    QString supplier;
    // A value no mode has, so a script that never ran cannot pass for a valid mode.
    int mode = -1;
    s.on[QStringLiteral("Form3")] = [&](QDialog *d) {
        supplier = child<QLineEdit>(d, "edt1")->text();
        // The cast relies on Form3 being the PurchaseReturnWindow. The mode is read while the
        // window is open and kept as a number for the comparison afterwards.
        mode = int(static_cast<PurchaseReturnWindow *>(d)->mode());
    };
    click(a.w.get(), "btn5");
    QVERIFY(a.f.shop.shown.isEmpty());
    QCOMPARE(s.opened, QStringList{QStringLiteral("Form3")});
    QCOMPARE(supplier, QStringLiteral("供货甲"));
    QCOMPARE(mode, int(PurchaseReturnWindow::Mode::AccountsReceipt));
    // Only receipts are returned whole.
    a.f.shop.exec(QStringLiteral("INSERT INTO ghsfk (id, ghs, fkrq, fkje, fkfs, jbr) VALUES "
                                 "('GF1', :g, '2026-03-12', 30, '支票', :h)"),
                  {{"g", a.f.supplier}, {"h", a.f.handler}});
    trigger(a.w.get(), "N4");
    // The payment is the only row of this list and thus the current one. The operator holds the
    // right, so this refusal comes from the document's type.
    click(a.w.get(), "btn5");
    QCOMPARE(a.f.shop.lastMessage(), QStringLiteral("只能对“采购付款”类型的单据进行退货处理。"));
}

// The condition search for its two other openers: returns into the return window's query tab
// (Tag 0), receipts into the receipt list (Tag 1).
void tst_SupplierAccountsWindows::conditionSearchOfReturnsAndReceiptList()
{
    AccountsWindow a;
    testing::Script s;
    const testing::Params ids{{"g", a.f.supplier}, {"h", a.f.handler}, {"ck", a.f.w}};
    // Three returns of 6 that differ only in the money refunded. CT1: -6 - (-4) = -2, a debt. CT2:
    // -6 - (-9) = 3, a discount. CT3: refunded exactly, so both are 0.
    a.f.shop.exec(QStringLiteral("INSERT INTO thd (id, ghs, ck, thrq, yfje, sfje, jbr, czy) VALUES "
                                 "('CT1', :g, :ck, '2026-03-11', -6, -4, :h, '系统管理员'), "
                                 "('CT2', :g, :ck, '2026-03-12', -6, -9, :h, '系统管理员'), "
                                 "('CT3', :g, :ck, '2026-03-13', -6, -6, :h, '系统管理员')"),
                  ids);
    const QStringList columns{"id", "djlx", "qkje", "yhje"};
    QStringList shown; // what the search listed in its opener
    // One script serves both openings. The search fills a grid of its parent window, and the end
    // of its title tells which: dbgrdh2 for returns, dbgrdh1 for receipts.
    s.on[QStringLiteral("Form69")] = [&](QDialog *d) {
        child<QLineEdit>(d, "edt1")->setText(QStringLiteral("供货甲"));
        click(d, "Button1");
        shown = listed(d->parentWidget(), d->windowTitle().endsWith(QStringLiteral("退货单")) ? "dbgrdh2" : "dbgrdh1",
                       columns);
    };
    PurchaseReturnWindow returnWindow;
    returnWindow.show();
    click(&returnWindow, "btn10");
    // Less refunded than due is a negative debt, more a discount.
    QCOMPARE(shown, (QStringList{QStringLiteral("CT1|采购退货|-2|0"), QStringLiteral("CT2|采购退货|0|3"),
                                 QStringLiteral("CT3|采购退货|0|0")}));
    ReceiptListWindow list;
    list.show();
    click(&list, "btn3");
    // The same columns for the receipt: 15 - 10 = 5 owing and no discount.
    QCOMPARE(shown, QStringList{a.f.number + QStringLiteral("|采购进货|5|0")});
    QCOMPARE(s.opened, (QStringList{QStringLiteral("Form69"), QStringLiteral("Form69")}));
}

void tst_SupplierAccountsWindows::deleteAsksAndRefreshes()
{
    // Paid in full, so the cash stands at 85 and a complete deletion must bring it back to 100.
    AccountsWindow a(QStringLiteral("15"));
    click(a.w.get(), "btn9");
    QVERIFY(select(a.w.get(), "dbgrdh1", QStringLiteral("id"), a.f.number));
    const QStringList before = a.f.everything();
    a.f.shop.answer = ui::Answer::No;
    click(a.w.get(), "btn3");
    QCOMPARE(a.f.shop.lastMessage(), QStringLiteral("此删除操作数据不可恢复，确定删除吗？"));
    QCOMPARE(a.f.everything(), before);
    // A failure leaves the document and the list.
    a.f.shop.answer = ui::Answer::Yes;
    // Makes the deletion fail on its insert into rz. The unchanged tables afterwards prove that
    // the deletion is one transaction, with nothing of it left behind. A TEMP trigger exists only
    // on this connection and leaves the schema alone.
    a.f.shop.db().execScript(
        QStringLiteral("CREATE TEMP TRIGGER injected AFTER INSERT ON rz BEGIN SELECT RAISE(ABORT, 'x'); END"));
    click(a.w.get(), "btn3");
    // Only the beginning with the error number is fixed; the rest of the message is left open.
    QVERIFY(a.f.shop.lastMessage().startsWith(QStringLiteral("错误号: 0x040B305")));
    QCOMPARE(a.f.everything(), before);
    QCOMPARE(a.documents().size(), 1);
    a.f.shop.db().execScript(QStringLiteral("DROP TRIGGER temp.injected"));
    // No new selection is needed: after the refusal and the failure the same document is still
    // current.
    click(a.w.get(), "btn3");
    QVERIFY(a.documents().isEmpty());
    QCOMPARE(a.f.shop.count(QStringLiteral("jhd")), 0);
    QCOMPARE(a.f.cash(), 100.0);
}

// A receipt returned whole (its return names it): 删除单据 asks, then refuses in plain words and
// writes nothing; the receipt goes once its return is gone.
void tst_SupplierAccountsWindows::deletionOfAReceiptReturnedWholeRefused()
{
    AccountsWindow a(QStringLiteral("15"));
    // Returns all 3 pieces and refunds the full 15, so cash goes from 85 back to 100. The receipt
    // number passed last ties the return to its receipt.
    const shop::SaveResult returned = purchasing::saveWholeReturn(
        a.f.shop.db(), a.f.returnEntry(QStringLiteral("15"), QStringLiteral("15")), a.f.number);
    QVERIFY2(returned.ok(), qPrintable(returned.message));
    QCOMPARE(a.f.cash(), 100.0);
    click(a.w.get(), "btn9");
    QVERIFY(select(a.w.get(), "dbgrdh1", QStringLiteral("id"), a.f.number));
    const QStringList before = a.f.everything();
    a.f.shop.answer = ui::Answer::Yes;
    a.f.shop.clearShown();
    click(a.w.get(), "btn3");
    // The question comes first and the refusal only after a Yes, so the check runs inside the
    // deletion and not before asking.
    QCOMPARE(a.f.shop.shown.size(), 2);
    QCOMPARE(a.f.shop.shown.first().text, QStringLiteral("此删除操作数据不可恢复，确定删除吗？"));
    QCOMPARE(a.f.shop.lastMessage(), QStringLiteral("该进货单已整单退货，请先删除其退货单。"));
    QCOMPARE(a.f.everything(), before);
    QCOMPARE(a.f.total(QStringLiteral("G1")), 0.0);

    // The return has to go first. That undoes the refund and the stock movement, and deleting the
    // receipt then undoes the purchase, so cash and stock end at 100 and 0 as they stood before.
    QVERIFY(select(a.w.get(), "dbgrdh1", QStringLiteral("id"), returned.number));
    click(a.w.get(), "btn3");
    // The list was refreshed by the first deletion, so the receipt is selected anew before the
    // next click.
    QVERIFY(select(a.w.get(), "dbgrdh1", QStringLiteral("id"), a.f.number));
    click(a.w.get(), "btn3");
    QVERIFY(a.documents().isEmpty());
    QCOMPARE(a.f.cash(), 100.0);
    QCOMPARE(a.f.total(QStringLiteral("G1")), 0.0);
}

// Another window deleted the receipt this list still shows: 删除单据 says it no longer exists,
// changes nothing and lists again without it.
void tst_SupplierAccountsWindows::documentDeletedMeanwhile()
{
    AccountsWindow a(QStringLiteral("15"));
    click(a.w.get(), "btn9");
    QVERIFY(select(a.w.get(), "dbgrdh1", QStringLiteral("id"), a.f.number));
    // Deletes through the purchasing logic directly, so the window is not told and keeps its stale
    // row.
    QVERIFY(purchasing::deleteReceipt(a.f.shop.db(), a.f.number, QStringLiteral("张三")).ok());
    // Taken after the outside deletion, so the comparison measures only what the window's own
    // attempt changes.
    const QStringList before = a.f.everything();
    a.f.shop.answer = ui::Answer::Yes;
    click(a.w.get(), "btn3");
    QCOMPARE(a.f.shop.lastMessage(), QStringLiteral("单据%1已不存在。").arg(a.f.number));
    QCOMPARE(a.f.everything(), before);
    // Unlike a failed deletion, which leaves the list as it was, a vanished document makes the
    // window query again.
    QVERIFY(a.documents().isEmpty());
}

void tst_SupplierAccountsWindows::exportLines()
{
    AccountsWindow a;
    QTemporaryDir dir;
    // The hook stands in for the file dialog: it returns the path and stores the chosen file type
    // through the pointer. The name ends in .xls while the type is xlsx, and the file written is
    // lines.xlsx, so the type decides the extension.
    grid::GridExport::setPathHook([&](const QString &, QString *selected) {
        *selected = QStringLiteral("Excel 表格文件 (*.xlsx)");
        return dir.filePath(QStringLiteral("lines.xls"));
    });
    // Nothing has been queried yet, so there are no lines, and the export stops with a message.
    click(a.w.get(), "btn19");
    QCOMPARE(a.f.shop.lastMessage(), QStringLiteral("没有可导出的单据详情数据。"));
    click(a.w.get(), "btn9");
    click(a.w.get(), "btn19");
    // The hook is static and captures the local directory by reference, so it must be removed
    // before this function returns.
    grid::GridExport::setPathHook({});
    const QString written = dir.filePath(QStringLiteral("lines.xlsx"));
    QVERIFY2(QFileInfo::exists(written), qPrintable(a.f.shop.lastMessage()));
    QCOMPARE(a.f.shop.lastMessage(), QStringLiteral("文件保存到：") + written);
}

void tst_SupplierAccountsWindows::accountSummaryListsSuppliersWithoutSales()
{
    AccountsWindow a;
    const qint64 other = a.f.shop.addSupplier(QStringLiteral("供货乙"));
    // Sales count for the supplier named in the goods record, so those of G2 go to 供货乙, which has
    // no receipts at all.
    a.f.shop.exec(QStringLiteral("UPDATE spxx SET zhghs = :g WHERE id = 'G2'"), {{"g", other}});
    a.f.shop.exec(QStringLiteral("INSERT INTO lsxsd (id, xsrq) VALUES ('LS1', '2026-03-14')"));
    a.f.shop.exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, sl, zje) VALUES ('LS1', 'G2', 2, 12)"));
    a.f.shop.exec(QStringLiteral("INSERT INTO xsthd (id, xsrq) VALUES ('XT1', '2026-03-14')"));
    a.f.shop.exec(QStringLiteral("INSERT INTO xsthsp (xsid, spid, sl, zje) VALUES ('XT1', 'G2', 1, 6)"));
    child<QTabWidget>(a.w.get(), "pgc1")->setCurrentIndex(3);
    click(a.w.get(), "Button3");
    // Sales less returns: 12 - 6 = 6, with the returns shown as a negative number. 供货甲 sold
    // nothing and is still listed with its account of 15 due, 10 paid and 5 open.
    QCOMPARE(listed(a.w.get(), "dbgrdh5", {"ghsmc", "spxs", "spth", "hj", "yfje", "sfje", "wfje"}),
             (QStringList{QStringLiteral("供货甲|0|0|0|15|10|5"), QStringLiteral("供货乙|12|-6|6|0|0|0")}));
    // Two title rows: a band over the sales columns, one over the account columns.
    const auto *bands = child<QWidget>(a.w.get(), "ts4")->findChild<grid::TitleBands *>();
    QVERIFY(bands);
    QCOMPARE(bands->titles(), (QStringList{QStringLiteral("供货商商品销售情况"), QStringLiteral("供货商帐务情况")}));
}

// 供货情况: one row per receipt line; 销售情况: retail lines of the supplier's goods with profit;
// the goods filter narrows either to goods whose name contains its text.
void tst_SupplierAccountsWindows::supplyAndSalesReportsWithGoodsFilter()
{
    AccountsWindow a;
    testing::Script s;
    // Without a WHERE all goods go to this supplier, so both sold lines count for its reports.
    a.f.shop.exec(QStringLiteral("UPDATE spxx SET zhghs = :g"), {{"g", a.f.supplier}});
    // Adds a line without touching the receipt's total of 15; the supply report reads the lines.
    a.f.shop.exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje) VALUES (:n, 'G2', 4, 2, 8)"),
                  {{"n", a.f.number}});
    a.f.shop.exec(QStringLiteral("INSERT INTO lsxsd (id, xsrq) VALUES ('LS1', '2026-03-14')"));
    a.f.shop.exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, sl, zje) VALUES ('LS1', 'G1', 2, 16), "
                                 "('LS1', 'G2', 1, 0)"));
    auto *pages = child<QTabWidget>(a.w.get(), "pgc1");
    pages->setCurrentIndex(1);
    // Ninety days before the fixed date is 15 December 2025, so the receipt and the sale of 14
    // March both lie inside the period.
    QCOMPARE(child<QDateEdit>(a.w.get(), "dtp3")->date(), QDate(2026, 3, 15).addDays(-90));
    // The goods filter needs a known supplier.
    click(a.w.get(), "btn11");
    QCOMPARE(a.f.shop.lastMessage(), QStringLiteral("请输入或选择供货商。"));
    // As in the accounts page, the beginning of a name is not enough.
    child<QLineEdit>(a.w.get(), "edt2")->setText(QStringLiteral("供货"));
    click(a.w.get(), "btn11");
    QCOMPARE(a.f.shop.lastMessage(), QStringLiteral("不是合法的供货商名称，请重新输入或选择。"));
    child<QLineEdit>(a.w.get(), "edt2")->setText(QStringLiteral("供货甲"));
    click(a.w.get(), "Button1");
    QCOMPARE(listed(a.w.get(), "dbgrdh3", {"id", "ghl"}),
             (QStringList{QStringLiteral("G1|3"), QStringLiteral("G2|2")}));
    // Typed into the goods filter, 面 matches the name of G2 but not that of G1, which leaves one
    // of the two rows.
    s.on[QStringLiteral("Form70")] = [&](QDialog *d) {
        QVERIFY(d->windowTitle().startsWith(QStringLiteral("供货情况 － ")));
        child<QLineEdit>(d, "edt1")->setText(QStringLiteral("面"));
        click(d, "Button1");
    };
    click(a.w.get(), "btn11");
    QCOMPARE(listed(a.w.get(), "dbgrdh3", {"id", "ghl"}), QStringList{QStringLiteral("G2|2")});

    // Each report page has its own supplier box, so the name is entered again in edt3.
    pages->setCurrentIndex(2);
    child<QLineEdit>(a.w.get(), "edt3")->setText(QStringLiteral("供货甲"));
    click(a.w.get(), "Button2");
    // Lines of no amount are left out; profit against the goods' purchase price (G1: 5).
    QCOMPARE(listed(a.w.get(), "dbgrdh4", {"id", "sl", "zje", "lr", "mln"}),
             QStringList{QStringLiteral("G1|2|16|6|37.5")});
    // Replaces the earlier script for Form70, since the same dialog now opens with the title of
    // the sales report.
    s.on[QStringLiteral("Form70")] = [&](QDialog *d) {
        QVERIFY(d->windowTitle().startsWith(QStringLiteral("销售情况 － ")));
        child<QLineEdit>(d, "edt1")->setText(QStringLiteral("面"));
        click(d, "Button1");
    };
    click(a.w.get(), "btn15");
    // The filter keeps only G2, and its one sale has amount 0 and is left out anyway, so nothing
    // remains.
    QVERIFY(listed(a.w.get(), "dbgrdh4", {"id"}).isEmpty());
}

void tst_SupplierAccountsWindows::purchaseQueryAndConditionSearch()
{
    AccountsWindow a;
    testing::Script s;
    // Differs from the fixture's receipt in warehouse and operator, so each condition below can
    // separate the two. The discount is NULL on purpose.
    a.f.shop.exec(QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje, yhje, jbr, czy) VALUES "
                                 "('CJD', :g, :ck, '2026-03-10', 20, 16, NULL, :h, '张三')"),
                  {{"g", a.f.supplier}, {"h", a.f.handler}, {"ck", a.f.main}});
    PurchaseQueryWindow q;
    q.show();
    const QStringList columns{"id", "yfje", "sfje", "qkje", "yhje"};
    child<QLineEdit>(&q, "edt2")->setText(QStringLiteral("无此供货商"));
    click(&q, "Button1");
    QCOMPARE(a.f.shop.lastMessage(), QStringLiteral("不是约定供货商，请检查供货商名称是否正确。"));
    QVERIFY(listed(&q, "dbgrdh1", columns).isEmpty());
    child<QLineEdit>(&q, "edt2")->setText(QStringLiteral("供货甲"));
    click(&q, "Button1");
    // An empty discount counts 0.
    QCOMPARE(listed(&q, "dbgrdh1", columns),
             (QStringList{QStringLiteral("CJD|20|16|4|"), a.f.number + QStringLiteral("|15|10|5|0")}));
    QVERIFY(select(&q, "dbgrdh1", QStringLiteral("id"), a.f.number));
    QCOMPARE(listed(&q, "dbgrdh2", {"id", "sl", "zje"}), QStringList{QStringLiteral("G1|3|15")});

    // The condition search (Tag 2): the same debt, narrowed by warehouse and operator.
    s.on[QStringLiteral("Form69")] = [&](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("条件搜索"));
        child<QComboBox>(d, "cbb1")->setCurrentText(QStringLiteral("W仓"));
        click(d, "Button1");
        QCOMPARE(listed(&q, "dbgrdh1", columns), QStringList{a.f.number + QStringLiteral("|15|10|5|0")});
        // Index 0 means no condition. The warehouse is reset before the operator is set, so the
        // next result depends on the operator alone.
        child<QComboBox>(d, "cbb1")->setCurrentIndex(0);
        child<QComboBox>(d, "cbb2")->setCurrentText(QStringLiteral("系统管理员"));
        // setCurrentText does nothing on a box without free input if the text is not among its
        // entries. The index proves that the operator was found and chosen.
        QCOMPARE(child<QComboBox>(d, "cbb2")->currentIndex(), 1);
        click(d, "Button1");
        QCOMPARE(listed(&q, "dbgrdh1", columns), QStringList{a.f.number + QStringLiteral("|15|10|5|0")});
        child<QComboBox>(d, "cbb2")->setCurrentIndex(0);
        child<QLineEdit>(d, "edt1")->setText(QStringLiteral("无此供货商"));
        click(d, "Button1");
        QVERIFY(listed(&q, "dbgrdh1", columns).isEmpty());
        // Clears earlier messages, so the check at the end covers only the last search.
        a.f.shop.clearShown();
        child<QLineEdit>(d, "edt1")->setText(QStringLiteral("供货甲"));
        click(d, "Button1");
        QCOMPARE(listed(&q, "dbgrdh1", columns).size(), 2);
        QVERIFY(a.f.shop.shown.isEmpty());
    };
    click(&q, "btn11");
    QCOMPARE(s.opened, QStringList{QStringLiteral("Form69")});
}

// Supplies main with a QApplication, which the widgets need. The moc file is included because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_SupplierAccountsWindows)
#include "tst_supplier_accounts_windows.moc"
