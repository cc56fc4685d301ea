// The purchase receipt window with its goods picker, line dialog, line editor and new-goods
// dialogs, driven headless through their controls; read back from the tables.
#include "tests/backoffice/purchasing/receipt_fixture.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/purchasing/purchase_receipt_window.h"
#include "backoffice/shared/list_model.h"
#include "common/docno.h"
#include "common/session.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/modal.h"
#include "tests/backoffice/purchasing/window_script.h"
#include "tests/support/ui/widgets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>
#include <functional>

using testing::child;
using testing::click;
using testing::ReceiptFixture;
using testing::rowsOf;
using testing::Script;

namespace
{

// Makes the row whose `column` is `value` current in a grid and double-clicks it.
bool activate(QWidget *w, const char *gridName, const QString &column, const QString &value)
{
    auto *g = child<grid::DataGrid>(w, QLatin1String(gridName));
    // The pickers of the master lists show a list model, the others the rows of a query.
    auto *list = qobject_cast<lists::ListModel *>(g->model());
    // Both model kinds are read through one lookup and compared as text. The rows model gives its
    // raw value, so an id is matched as stored and not as the grid formats it.
    const auto valueAt = [&](int r) {
        return list ? list->value(r, column) : rowsOf(w, gridName)->rawValue(r, column);
    };
    const int count = list ? list->rows() : rowsOf(w, gridName)->rowCount();
    // The first matching row wins. It is made current before the signal goes out, so a slot that
    // reads the current row sees the right one. The loop returns straight after the emit because
    // the slot may have run a whole dialog, after which the count taken above need not hold.
    for (int r = 0; r < count; ++r) {
        if (valueAt(r).toString() == value) {
            g->setCurrentRow(r);
            emit g->rowActivated(r);
            return true;
        }
    }
    // No row matched and nothing was emitted. Callers wrap the call in QVERIFY, so a missing row
    // fails there and not later as a dialog that never opened.
    return false;
}

// Replaces the whole content and needs no focus. QLineEdit::setText emits textChanged but not
// textEdited, and it bypasses key handling; a test of what the box does with single keys has to
// send real key events instead.
void type(QWidget *w, const char *box, const QString &text)
{
    child<QLineEdit>(w, QLatin1String(box))->setText(text);
}

// The line dialog Form55 fills price and quantity and confirms.
std::function<void(QDialog *)> lineDialog(const QString &price, const QString &quantity)
{
    // Captured by value: the function returned here is stored in a Script and runs long after the
    // arguments of this call are gone.
    return [=](QDialog *d) {
        type(d, "edt1", price);
        type(d, "edt2", quantity);
        click(d, "btn1");
    };
}

// The window over the fixture's shop, with the data module on its connection.
struct ReceiptWindow {
    // The order of these members matters. The data module is given the address of the fixture's
    // database, and the window is declared last so that it is destroyed first, while the data
    // module and the database still exist.
    ReceiptFixture f;
    DataModule dm{&f.shop.db()};
    std::unique_ptr<PurchaseReceiptWindow> w;
    ReceiptWindow()
    {
        // The operator, the default supplier and the cash of 100 are set before open(), because
        // the window fills itself in while it is constructed. The tests rely on them: edt1 starts
        // as 供货甲, and the balances of 85 and 75 in doneWhen count down from 100.
        shop::setOperatorText(QStringLiteral("操作员:系统管理员"));
        f.shop.exec(QStringLiteral("UPDATE ghsxx SET mrghs = 1 WHERE id = :id"), {{"id", f.supplier}});
        f.shop.exec(QStringLiteral("UPDATE yhzh SET zje = 100 WHERE id = 1"));
        open();
    }
    // Can be called again to get a new window over the same shop. The new window is constructed
    // before the assignment destroys the previous one, so both exist for a moment on the same
    // database.
    void open()
    {
        w = std::make_unique<PurchaseReceiptWindow>();
        w->show();
        // The warehouse is moved off the default 主仓库 and a handler is chosen, which a new window
        // leaves open. With the default supplier this leaves just the lines to add before a save
        // can pass its checks.
        child<QComboBox>(w.get(), "cbb1")->setEditText(QStringLiteral("W仓"));
        child<QComboBox>(w.get(), "cbb2")->setCurrentText(QStringLiteral("王五"));
    }
    QString number() const { return child<QLabel>(w.get(), "lbl2")->text(); }
    // Looks for a line edit of that name first and falls back to a label, so tests can read edt
    // and lbl controls alike. A name that is neither ends in the label lookup.
    QString text(const char *name) const
    {
        if (auto *e = w->findChild<QLineEdit *>(QLatin1String(name)))
            return e->text();
        return child<QLabel>(w.get(), QLatin1String(name))->text();
    }
    // Counts the rows the grid shows, not those in tmp. Comparing it after a change therefore also
    // proves that the window refreshed its list.
    int lines() { return rowsOf(w.get(), "dbgrdh1")->rowCount(); }
    // Adds lines through the goods picker: each (goods, price, quantity); the picker confirmed.
    void addThroughPicker(const QVector<std::tuple<QString, QString, QString>> &picked, Script &s)
    {
        // Counts the line dialogs opened so far. Activating the goods in the order of `picked`
        // opens one Form55 after another, so the first dialog takes the figures of picked[0], the
        // second those of picked[1], and so on. The same goods may occur twice.
        int next = 0;
        s.on[QStringLiteral("Form55")] = [&](QDialog *d) {
            const auto &[spid, price, quantity] = picked[next++];
            // The binding has to name all three elements, but the goods were already chosen in the
            // picker; the line dialog needs just price and quantity.
            Q_UNUSED(spid)
            lineDialog(price, quantity)(d);
        };
        // Runs while Form54 is open; each activation runs the Form55 handler above before it
        // returns. btn3 confirms the picker, so the lines are kept without the question that other
        // ways of closing raise.
        s.on[QStringLiteral("Form54")] = [&](QDialog *d) {
            for (const auto &p : picked)
                QVERIFY(activate(d, "dbgrdh1", QStringLiteral("id"), std::get<0>(p)));
            click(d, "btn3");
        };
        // Both handlers run inside this click. They hold references to `next` and `picked`, so
        // they are removed before the function returns; a test that opens the picker again must
        // register its own.
        click(w.get(), "btn2");
        s.on.remove(QStringLiteral("Form54"));
        s.on.remove(QStringLiteral("Form55"));
    }
};

} // namespace

// Each slot builds its own ReceiptWindow, so every test and every data row starts from a new shop
// and no order between them matters. Most tests follow one pattern: register what the dialogs
// shall do in a Script, press the button that opens them, then compare the controls and the
// tables. Refusals and failures are proved by comparing everything() from before and after.
class tst_ReceiptWindows : public QObject
{
    Q_OBJECT
  private slots:
    void opensWithDefaults();
    void doneWhen();
    void numberTakenMeanwhileIsTold();
    void checksBeforeSaving_data();
    void checksBeforeSaving();
    void failedSaveKeepsEverything();
    void editingAndDeletingLines();
    void pickerCancel_data();
    void pickerCancel();
    void pickerClosedWithoutLinesConfirmsNothingNew();
    void pickerDeleteListsEveryLine();
    void pickerListsAndFilters();
    void lineDialogCostAndChecks();
    void lineDialogRefusesFiguresBeyondBounds_data();
    void lineDialogRefusesFiguresBeyondBounds();
    void leaving_data();
    void leaving();
    void failedExitKeepsTheWindow();
    void newGoods();
    void newGoodsRefusals();
    void newGoodsInsertFails();
    void functionKeys();
};

void tst_ReceiptWindows::opensWithDefaults()
{
    ReceiptWindow r;
    PurchaseReceiptWindow *w = r.w.get();
    QCOMPARE(w->objectName(), QStringLiteral("Form2"));
    QCOMPARE(w->windowTitle(), QStringLiteral("采购进货"));
    // The same value as ReceiptFixture::number, so a line written with addLine and no document
    // number of its own belongs to the receipt this window shows.
    QCOMPARE(r.number(), QStringLiteral("CJ20260315102030"));
    QCOMPARE(r.text("edt1"), QStringLiteral("供货甲"));
    QVERIFY(child<QLineEdit>(w, "edt1")->isReadOnly());
    QVERIFY(child<QLineEdit>(w, "edt2")->isReadOnly());
    QCOMPARE(child<QDateEdit>(w, "dtp1")->date(), QDate(2026, 3, 15));
    // A fresh window: the default warehouse shown, every warehouse listed, no handler chosen.
    PurchaseReceiptWindow fresh;
    // This window is constructed directly and never shown, so it has none of the choices that
    // open() makes.
    auto *warehouses = child<QComboBox>(&fresh, "cbb1");
    QCOMPARE(warehouses->currentText(), QStringLiteral("主仓库"));
    // The default warehouse and W仓.
    QCOMPARE(warehouses->count(), 2);
    QCOMPARE(child<QComboBox>(&fresh, "cbb2")->currentIndex(), -1);
    // isVisibleTo asks whether the group would appear if its window were shown. isVisible would be
    // false for anything in an unshown window and prove nothing.
    QVERIFY(!child<QGroupBox>(&fresh, "rg1")->isVisibleTo(&fresh));
    QCOMPARE(child<QPushButton>(&fresh, "btn4")->text(), QStringLiteral("保存（F5)"));
    // The grid's footer: count, caption and sums.
    auto *g = child<grid::DataGrid>(&fresh, "dbgrdh1");
    QCOMPARE(g->footerText(QStringLiteral("spid")), QStringLiteral("共计：0 项"));
    QCOMPARE(g->footerText(QStringLiteral("jj")), QStringLiteral("合计:"));
}

// 3 × G at 5 into W, paid 15, through the windows; then 10 paid with 欠款处理.
void tst_ReceiptWindows::doneWhen()
{
    ReceiptWindow r;
    Script s;
    // Kept now because a successful save gives the window a new number, while the stored receipt
    // is looked up under this one.
    const QString first = r.number();
    // The supplier through the picker (Form51 writes edt1).
    r.f.shop.addSupplier(QStringLiteral("供货乙"));
    // 供货甲 is already in the box as the default supplier, so picking it at once would show no
    // change. 供货乙 is picked first, then 供货甲 again for the books checked below.
    s.on[QStringLiteral("Form51")] = [](QDialog *d) {
        QVERIFY(activate(d, "dbgrdh1", QStringLiteral("ghsmc"), QStringLiteral("供货乙")));
    };
    click(r.w.get(), "btn1");
    QCOMPARE(r.text("edt1"), QStringLiteral("供货乙"));
    s.on[QStringLiteral("Form51")] = [](QDialog *d) {
        QVERIFY(activate(d, "dbgrdh1", QStringLiteral("ghsmc"), QStringLiteral("供货甲")));
    };
    click(r.w.get(), "btn1");
    QCOMPARE(r.text("edt1"), QStringLiteral("供货甲"));

    // One line of 3 × 5 = 15. The amount payable and the amount paid both become 15 without
    // typing, and the total stock of G1 rises to 3 here, when the line is added, not when the
    // receipt is saved.
    r.addThroughPicker({{QStringLiteral("G1"), QStringLiteral("5"), QStringLiteral("3")}}, s);
    QCOMPARE(r.lines(), 1);
    QCOMPARE(r.text("edt2"), QStringLiteral("15"));
    QCOMPARE(r.text("edt3"), QStringLiteral("15"));
    QCOMPARE(r.f.total(QStringLiteral("G1")), 3.0);
    type(r.w.get(), "edt5", QStringLiteral("S-1"));
    click(r.w.get(), "btn4");
    QCOMPARE(r.f.shop.lastMessage(), QStringLiteral("将保存采购进货单，确认吗？"));
    QCOMPARE(r.text("lbl12"), QStringLiteral("商品入库成功"));
    // The books.
    auto row = [&](const QString &sql) {
        QStringList cells;
        for (const QVariant &v : r.f.shop.rows(sql).value(0))
            cells << (v.isNull() ? QStringLiteral("-") : v.toString());
        return cells.join(QLatin1Char('|'));
    };
    // Payable 15, paid 15 and yhje 0, with the ids of supplier, warehouse and handler stored in
    // place of the names shown in the window.
    QCOMPARE(row(QStringLiteral("SELECT id, yfje, sfje, yhje, ghs, ck, jbr, bid FROM jhd")),
             QStringLiteral("%1|15|15|0|%2|%3|%4|S-1").arg(first).arg(r.f.supplier).arg(r.f.w).arg(r.f.handler));
    QCOMPARE(row(QStringLiteral("SELECT dj, sl, zje FROM jhsp")), QStringLiteral("5|3|15"));
    QCOMPARE(row(QStringLiteral("SELECT sl, cbj FROM kc WHERE spid = 'G1' AND ck = ") + QString::number(r.f.w)),
             QStringLiteral("3|5"));
    QCOMPARE(r.f.total(QStringLiteral("G1")), 3.0); // untouched by the save
    // The month gets a ledger row for both warehouses, although only W bought anything.
    QCOMPARE(r.f.shop.count(QStringLiteral("kcjs"), QStringLiteral("rq = '2026-03'")), 2);
    QCOMPARE(row(QStringLiteral("SELECT cgsl, cgje FROM kcjs WHERE ck = ") + QString::number(r.f.w)),
             QStringLiteral("3|15"));
    QCOMPARE(row(QStringLiteral("SELECT cg FROM tempspbd")), QStringLiteral("3"));
    QCOMPARE(row(QStringLiteral("SELECT bz FROM tempxsph")), QStringLiteral("CJ"));
    QCOMPARE(row(QStringLiteral("SELECT cgsl, cgje FROM tempyyfx")), QStringLiteral("3|15"));
    // Money leaving the cash is booked negative: 100 - 15 = 85.
    QCOMPARE(row(QStringLiteral("SELECT je FROM xjyh")), QStringLiteral("-15"));
    QCOMPARE(r.f.cash(), 85.0);
    // Three counters from three tables in one row. Each starts empty or at zero and counts this
    // one receipt.
    QCOMPARE(row(QStringLiteral("SELECT (SELECT pl FROM ghsxx WHERE ghsmc = '供货甲'), (SELECT cgpl FROM spxx WHERE "
                                "id = 'G1'), (SELECT cgs FROM ygxx WHERE ygmc = '王五')")),
             QStringLiteral("1|1|1"));
    // Saving moves the working lines into jhsp and the stock rows, so none may stay in tmp. A line
    // left behind would count its quantity a second time in the balance that unbalancedGoods
    // checks.
    QCOMPARE(r.f.shop.count(QStringLiteral("tmp")), 0);
    // The window is ready for the next receipt: new number, empty boxes and lines; the
    // supplier, warehouse, date and handler stay.
    QVERIFY(r.number() != first);
    QCOMPARE(r.lines(), 0);
    // QVERIFY2 prints the name of the box, since the line number alone would not tell which pass
    // of the loop failed.
    for (const char *box : {"edt2", "edt3", "edt5", "edt6"})
        QVERIFY2(r.text(box).isEmpty(), box);
    QCOMPARE(r.text("edt1"), QStringLiteral("供货甲"));
    QCOMPARE(child<QComboBox>(r.w.get(), "cbb2")->currentText(), QStringLiteral("王五"));

    // Paid 10 of 15: the choice is asked for; with 欠款处理 the debt stays, 10 leave the cash.
    const QString second = r.number();
    r.addThroughPicker({{QStringLiteral("G1"), QStringLiteral("5"), QStringLiteral("3")}}, s);
    QCOMPARE(r.text("lbl12"), QString()); // 添加已有商品 clears the status
    // Typed after the picker has closed, because adding lines sets the amount paid to the amount
    // payable again and would overwrite the 10.
    type(r.w.get(), "edt3", QStringLiteral("10"));
    // Forgets the earlier messages, so that the text compared next can only come from this click.
    r.f.shop.clearShown();
    click(r.w.get(), "btn4");
    QCOMPARE(r.f.shop.lastMessage(), QStringLiteral("实付金额小于应付金额，请选择处理方式。"));
    QVERIFY(child<QGroupBox>(r.w.get(), "rg1")->isVisible());
    // Still the first receipt alone: the first press shows the choice and stores nothing. The save
    // goes through on the second press, once a choice is made.
    QCOMPARE(r.f.shop.count(QStringLiteral("jhd")), 1);
    child<QRadioButton>(r.w.get(), "rg1_1")->click();
    click(r.w.get(), "btn4");
    QCOMPARE(r.text("lbl12"), QStringLiteral("商品入库成功"));
    // yhje stays 0 and sfje holds the 10 paid, so the missing 5 is not booked as if it had been
    // settled. The cash falls by the amount paid and not by the amount payable: 85 - 10 = 75.
    QCOMPARE(r.f.shop.value(QStringLiteral("SELECT yhje FROM jhd WHERE id = :id"), {{"id", second}}).toDouble(), 0.0);
    QCOMPARE(r.f.shop.value(QStringLiteral("SELECT sfje FROM jhd WHERE id = :id"), {{"id", second}}).toDouble(), 10.0);
    QCOMPARE(r.f.cash(), 75.0);
    // A successful save hides the choice and clears it.
    QVERIFY(!child<QGroupBox>(r.w.get(), "rg1")->isVisible());
    QVERIFY(!child<QRadioButton>(r.w.get(), "rg1_1")->isChecked());
    // Both receipts of 3 add up to 6, in the total of the goods and in the stock row of W. With no
    // working lines left the two must agree, which the last check confirms as 6 - 6 - 0 = 0.
    QCOMPARE(r.f.total(QStringLiteral("G1")), 6.0);
    QCOMPARE(r.f.shop.value(QStringLiteral("SELECT sl FROM kc WHERE ck = :ck"), {{"ck", r.f.w}}).toDouble(), 6.0);
    QCOMPARE(r.f.unbalancedGoods(), 0);
}

// Another program saved a receipt under the number this window shows: the save keeps another
// number and the window says which.
void tst_ReceiptWindows::numberTakenMeanwhileIsTold()
{
    ReceiptWindow r;
    Script s;
    const QString shown = r.number();
    r.addThroughPicker({{QStringLiteral("G1"), QStringLiteral("5"), QStringLiteral("3")}}, s);
    // Inserted after the window has taken its number, so the clash appears only at the save. A row
    // with nothing but the id is enough to occupy the number.
    r.f.shop.exec(QStringLiteral("INSERT INTO jhd (id) VALUES (:id)"), {{"id", shown}});
    r.f.shop.clearShown();
    click(r.w.get(), "btn4");
    QCOMPARE(r.text("lbl12"), QStringLiteral("商品入库成功"));
    // jhd now holds two rows, the one inserted above and the one just saved; whichever does not
    // have the shown number is the receipt's.
    const QString kept =
        r.f.shop.value(QStringLiteral("SELECT id FROM jhd WHERE id <> :id"), {{"id", shown}}).toString();
    QVERIFY(!kept.isEmpty());
    QCOMPARE(r.f.shop.lastMessage(), shop::keptNumberText(shown, kept));
    // The line must be stored under the number that was kept. Under the shown number it would
    // belong to the other program's receipt.
    QCOMPARE(r.f.shop.count(QStringLiteral("jhsp"), QStringLiteral("jhid = :id"), {{"id", kept}}), 1);
}

void tst_ReceiptWindows::checksBeforeSaving_data()
{
    // `missing` is the name of the control to empty, except for "lines", which is no control: it
    // makes the test skip the picker so that the receipt has no line.
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("message");
    QTest::newRow("supplier") << "edt1"
                              << "供货商不能为空.";
    QTest::newRow("warehouse") << "cbb1"
                               << "收货仓库不能为空.";
    QTest::newRow("handler") << "cbb2"
                             << "经办人不能为空";
    QTest::newRow("lines") << "lines"
                           << "入库前请添加商品。";
}

void tst_ReceiptWindows::checksBeforeSaving()
{
    QFETCH(QString, missing);
    ReceiptWindow r;
    Script s;
    // The other cases need a line, so that the control emptied below is the only thing missing and
    // the message can have no other cause.
    if (missing != QLatin1String("lines"))
        r.addThroughPicker({{QStringLiteral("G1"), QStringLiteral("5"), QStringLiteral("3")}}, s);
    if (missing == QLatin1String("edt1"))
        child<QLineEdit>(r.w.get(), "edt1")->clear();
    else if (missing == QLatin1String("cbb1"))
        child<QComboBox>(r.w.get(), "cbb1")->setEditText(QString());
    else if (missing == QLatin1String("cbb2"))
        child<QComboBox>(r.w.get(), "cbb2")->setCurrentIndex(-1);
    // Taken after the control is emptied and before the click, so it includes the working line and
    // its reservation; a refused save must leave both alone.
    const QStringList before = r.f.everything();
    r.f.shop.clearShown();
    click(r.w.get(), "btn4");
    // Exactly one message means the save stopped at the check: neither a second complaint nor the
    // confirmation question followed.
    QCOMPARE(r.f.shop.shown.size(), 1);
    QTEST(r.f.shop.lastMessage(), "message");
    QCOMPARE(r.f.everything(), before);
}

void tst_ReceiptWindows::failedSaveKeepsEverything()
{
    ReceiptWindow r;
    Script s;
    r.addThroughPicker({{QStringLiteral("G1"), QStringLiteral("5"), QStringLiteral("3")}}, s);
    const QString number = r.number();
    const QStringList before = r.f.everything();
    // Makes the save fail in the middle. The trigger fires once the jhd row is in and aborts the
    // statement, so the tables can equal the earlier snapshot only if the whole save is undone.
    // Being TEMP, it exists on this connection alone and is no part of the shop's own schema.
    r.f.shop.db().execScript(QStringLiteral("CREATE TEMP TRIGGER injected AFTER INSERT ON jhd BEGIN "
                                            "SELECT RAISE(ABORT, 'injected'); END"));
    click(r.w.get(), "btn4");
    QCOMPARE(r.text("lbl12"), QStringLiteral("商品入库失败"));
    QVERIFY(r.f.shop.lastMessage().startsWith(QStringLiteral("错误号: 0x0674\n\r\n\r请重试或将错误号发送至 ")));
    QCOMPARE(r.f.everything(), before);
    // Number, line and amount stay in the window, so the clerk can press save again without
    // entering anything twice.
    QCOMPARE(r.number(), number);
    QCOMPARE(r.lines(), 1);
    QCOMPARE(r.text("edt3"), QStringLiteral("15"));
    // Corrected, it saves under the same number.
    r.f.shop.db().execScript(QStringLiteral("DROP TRIGGER temp.injected"));
    // Only the trigger is gone; nothing was typed again. The failed attempt must not have used up
    // the number, because the stored id is compared with the one shown before it.
    click(r.w.get(), "btn4");
    QCOMPARE(r.text("lbl12"), QStringLiteral("商品入库成功"));
    QCOMPARE(r.f.shop.value(QStringLiteral("SELECT id FROM jhd")).toString(), number);
}

// The line editor (Tag 1) and the delete: the total stock follows the lines; the amount paid
// follows the amount payable.
void tst_ReceiptWindows::editingAndDeletingLines()
{
    ReceiptWindow r;
    Script s;
    r.f.addLine(QStringLiteral("G2"), 1, 4); // an earlier purchase gives G2 an average price
    // Two earlier purchases of G2 at 3 and 5 give an average price of (3 + 5) / 2 = 4, which
    // differs from every price typed for G2 below.
    r.f.shop.exec(QStringLiteral("INSERT INTO jhd (id) VALUES ('CJ1')"));
    r.f.shop.exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje) VALUES ('CJ1', 'G2', 3, 1, 3), "
                                 "('CJ1', 'G2', 5, 1, 5)"));
    // Removes the line that addLine wrote, and the next statement its reservation. Both are
    // needed: a total of 1 with no line behind it would be counted by unbalancedGoods at the end.
    r.f.shop.exec(QStringLiteral("DELETE FROM tmp"));
    r.f.shop.exec(QStringLiteral("UPDATE spxx SET kc = 0"));
    // 2 × 5 + 1 × 6 = 16 payable. G1 is added first and so is row 0 of the grid, G2 row 1.
    r.addThroughPicker({{QStringLiteral("G1"), QStringLiteral("5"), QStringLiteral("2")},
                        {QStringLiteral("G2"), QStringLiteral("6"), QStringLiteral("1")}},
                       s);
    QCOMPARE(r.lines(), 2);
    // An amount that differs from the amount payable, so that the next edit visibly replaces it.
    type(r.w.get(), "edt3", QStringLiteral("1"));

    // G1: 2 → 5 at 5.5; its cost price follows the new price (never bought before).
    auto *g = child<grid::DataGrid>(r.w.get(), "dbgrdh1");
    // The menu actions work on the current row, so the row is set before each of them.
    g->setCurrentRow(0);
    s.on[QStringLiteral("Form56")] = [](QDialog *d) {
        QCOMPARE(child<QLabel>(d, "lbl3")->text(), QStringLiteral("商品名称：矿泉水"));
        QCOMPARE(child<QLineEdit>(d, "edt1")->text(), QStringLiteral("5"));
        QCOMPARE(child<QLineEdit>(d, "edt2")->text(), QStringLiteral("2"));
        type(d, "edt1", QStringLiteral("5.5"));
        type(d, "edt2", QStringLiteral("5"));
        click(d, "btn1");
    };
    // The editor runs inside the trigger. The total of G1 goes from 2 to 5 by the difference of 3,
    // its line becomes 5 × 5.5 = 27.5, and with the 6 of G2 the receipt comes to 33.5; the typed 1
    // gives way to that amount.
    child<QAction>(r.w.get(), "N2")->trigger();
    QCOMPARE(r.f.total(QStringLiteral("G1")), 5.0);
    // SQLite writes a REAL joined with || with a decimal point, hence 5.0 here where the window
    // shows 5.
    QCOMPARE(
        r.f.shop.value(QStringLiteral("SELECT jj || '|' || sl || '|' || zje || '|' || cbj FROM tmp WHERE spid = 'G1'"))
            .toString(),
        QStringLiteral("5.5|5.0|27.5|5.5"));
    QCOMPARE(r.text("edt2"), QStringLiteral("33.5"));
    QCOMPARE(r.text("edt3"), QStringLiteral("33.5"));
    // G2 at 7: its cost price is the average of its purchases (4).
    g->setCurrentRow(1);
    s.on[QStringLiteral("Form56")] = [](QDialog *d) {
        type(d, "edt1", QStringLiteral("7"));
        click(d, "btn1");
    };
    // Only the price was typed, so the quantity stays 1 and the total of G2 does not move. The
    // cost price is 4 from the earlier purchases and not the 7 just typed. The receipt now comes
    // to 27.5 + 7 = 34.5.
    child<QAction>(r.w.get(), "N2")->trigger();
    QCOMPARE(r.f.shop.value(QStringLiteral("SELECT cbj FROM tmp WHERE spid = 'G2'")).toDouble(), 4.0);
    QCOMPARE(r.f.total(QStringLiteral("G2")), 1.0);
    // Not a number, or below zero: refused with the editor's code; nothing changes.
    const QStringList before = r.f.everything();
    // Text that is no number and a negative number take the same path: one code, and the tables as
    // before. The handler may hold `bad` by reference because it runs within the same pass of the
    // loop.
    for (const QString &bad : {QStringLiteral("abc"), QStringLiteral("-1")}) {
        s.on[QStringLiteral("Form56")] = [&](QDialog *d) {
            type(d, "edt2", bad);
            click(d, "btn1");
            QVERIFY(!d->isVisible()); // closes after a failure too
        };
        r.f.shop.clearShown();
        child<QAction>(r.w.get(), "N2")->trigger();
        QVERIFY(r.f.shop.lastMessage().startsWith(QStringLiteral("错误号:0608A\r\n\r\n软件发生错误")));
        QCOMPARE(r.f.everything(), before);
    }
    // Closing the editor by its close box changes nothing.
    s.on[QStringLiteral("Form56")] = [](QDialog *d) {
        type(d, "edt2", QStringLiteral("9"));
        d->close();
    };
    // The 9 typed into the box is dropped: only the confirm button writes the line.
    child<QAction>(r.w.get(), "N2")->trigger();
    QCOMPARE(r.f.everything(), before);

    // Delete G1's line: asked, then its 5 come back; Cancel keeps it.
    g->setCurrentRow(0);
    // Cancel is tried first, on the same row, so that the second trigger starts from an unchanged
    // list and removes exactly one line.
    r.f.shop.answer = ui::Answer::Cancel;
    child<QAction>(r.w.get(), "mniN4")->trigger();
    QCOMPARE(r.lines(), 2);
    r.f.shop.answer = ui::Answer::Ok;
    child<QAction>(r.w.get(), "mniN4")->trigger();
    QCOMPARE(r.f.shop.lastMessage(), QStringLiteral("确认删除商品“矿泉水”吗？"));
    QCOMPARE(r.lines(), 1);
    // The quantity given back is the edited 5, not the 2 first entered. What remains payable is
    // G2's 1 × 7.
    QCOMPARE(r.f.total(QStringLiteral("G1")), 0.0);
    QCOMPARE(r.text("edt2"), QStringLiteral("7"));
    // A failed delete: its code, the line and its reservation stay.
    r.f.shop.db().execScript(QStringLiteral("CREATE TEMP TRIGGER injected AFTER DELETE ON tmp BEGIN "
                                            "SELECT RAISE(ABORT, 'injected'); END"));
    // G2's line is the only one left. The trigger fires after the row is deleted, so an equal
    // snapshot proves that the deletion and any change of the total were undone together.
    const QStringList kept = r.f.everything();
    child<QAction>(r.w.get(), "mniN4")->trigger();
    QCOMPARE(r.f.shop.lastMessage(), QStringLiteral("Error Code: 0x20364"));
    QCOMPARE(r.f.everything(), kept);
    r.f.shop.db().execScript(QStringLiteral("DROP TRIGGER temp.injected"));
    // The last line: the grid is empty, the amounts those of no lines.
    child<QAction>(r.w.get(), "mniN4")->trigger();
    QCOMPARE(r.lines(), 0);
    QCOMPARE(r.f.total(QStringLiteral("G2")), 0.0);
    QCOMPARE(child<grid::DataGrid>(r.w.get(), "dbgrdh1")->footerText(QStringLiteral("spid")),
             QStringLiteral("共计：0 项"));
    // The two boxes are compared with each other, so the test holds whatever text they show for a
    // receipt without lines.
    QCOMPARE(r.text("edt3"), r.text("edt2"));
    QCOMPARE(r.f.unbalancedGoods(), 0);
}

// The picker closed otherwise than by its confirm, after lines were added: asked; Cancel gives
// exactly this opening's lines back, OK keeps them in the receipt.
void tst_ReceiptWindows::pickerCancel_data()
{
    // `how` names the way out of the picker and `keep` the answer to its question: true is OK,
    // false is Cancel. All rows expect the same question, so only the answer may change the
    // result.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("keep");
    QTest::newRow("Esc, Cancel") << "esc" << false;
    QTest::newRow("取消(F4), Cancel") << "btn4" << false;
    QTest::newRow("close box, Cancel") << "close" << false;
    QTest::newRow("Esc, OK") << "esc" << true;
    QTest::newRow("取消(F4), OK") << "btn4" << true;
}

void tst_ReceiptWindows::pickerCancel()
{
    QFETCH(QString, how);
    QFETCH(bool, keep);
    ReceiptWindow r;
    Script s;
    // A line confirmed in an earlier opening stays whatever happens.
    r.addThroughPicker({{QStringLiteral("G2"), QStringLiteral("4"), QStringLiteral("2")}}, s);
    // addThroughPicker removed its handlers on return, so this opening registers its own.
    s.on[QStringLiteral("Form55")] = lineDialog(QStringLiteral("5"), QStringLiteral("3"));
    s.on[QStringLiteral("Form54")] = [&](QDialog *d) {
        QVERIFY(activate(d, "dbgrdh1", QStringLiteral("id"), QStringLiteral("G1")));
        // The quantity is reserved while the picker is still open. That is why leaving it has to
        // either confirm the line or give the 3 back; simply closing would leave them reserved.
        QCOMPARE(r.f.total(QStringLiteral("G1")), 3.0);
        // Only this opening's line is listed, although the receipt already has one of G2.
        QCOMPARE(rowsOf(d, "dbgrdh2")->rowCount(), 1);
        r.f.shop.answer = keep ? ui::Answer::Ok : ui::Answer::Cancel;
        r.f.shop.clearShown();
        if (how == QLatin1String("esc"))
            QTest::keyClick(d, Qt::Key_Escape);
        else if (how == QLatin1String("btn4"))
            click(d, "btn4");
        else
            d->close();
        QCOMPARE(r.f.shop.lastMessage(), QStringLiteral("数据尚未保存，是否需要保存？"));
        QCOMPARE(r.f.shop.shown.last().icon, ui::Icon::Question);
        QVERIFY(!d->isVisible());
    };
    click(r.w.get(), "btn2");
    // OK keeps the reserved 3 of G1, Cancel returns them. The 2 of G2 come from an earlier opening
    // and stay in both cases.
    QCOMPARE(r.f.total(QStringLiteral("G1")), keep ? 3.0 : 0.0);
    QCOMPARE(r.f.total(QStringLiteral("G2")), 2.0);
    QCOMPARE(r.lines(), keep ? 2 : 1);
    // Lines carry tag 0 until they are confirmed and tag 1 afterwards. However the picker was
    // left, no line may stay at 0: it was either confirmed or deleted.
    QCOMPARE(r.f.shop.count(QStringLiteral("tmp"), QStringLiteral("tag = 0")), 0);
    QCOMPARE(r.f.unbalancedGoods(), 0);
}

void tst_ReceiptWindows::pickerClosedWithoutLinesConfirmsNothingNew()
{
    ReceiptWindow r;
    Script s;
    r.addThroughPicker({{QStringLiteral("G2"), QStringLiteral("4"), QStringLiteral("2")}}, s);
    // The receipt already has a confirmed line here. It must not trigger the question, which is
    // about lines added in this opening only.
    const QStringList before = r.f.everything();
    s.on[QStringLiteral("Form54")] = [](QDialog *d) { QTest::keyClick(d, Qt::Key_Escape); };
    r.f.shop.clearShown();
    click(r.w.get(), "btn2");
    QVERIFY(r.f.shop.shown.isEmpty()); // nothing asked
    QCOMPARE(r.f.everything(), before);
    QCOMPARE(r.lines(), 1);
}

// After a delete the picker lists every line of the receipt; deleting a line confirmed in an
// earlier opening gives its quantity back and removes it from the receipt.
void tst_ReceiptWindows::pickerDeleteListsEveryLine()
{
    ReceiptWindow r;
    Script s;
    r.addThroughPicker({{QStringLiteral("G2"), QStringLiteral("4"), QStringLiteral("2")}}, s);
    s.on[QStringLiteral("Form55")] = lineDialog(QStringLiteral("5"), QStringLiteral("3"));
    s.on[QStringLiteral("Form54")] = [&](QDialog *d) {
        // Activating the same goods twice gives two lines and does not add up one: 2 rows of 3 × 5
        // = 15, footer 30, total stock 6.
        QVERIFY(activate(d, "dbgrdh1", QStringLiteral("id"), QStringLiteral("G1")));
        QVERIFY(activate(d, "dbgrdh1", QStringLiteral("id"), QStringLiteral("G1")));
        QCOMPARE(rowsOf(d, "dbgrdh2")->rowCount(), 2);
        QCOMPARE(child<grid::DataGrid>(d, "dbgrdh2")->footerText(QStringLiteral("zje")), QStringLiteral("30"));
        child<grid::DataGrid>(d, "dbgrdh2")->setCurrentRow(0);
        click(d, "btn2");
        QCOMPARE(r.f.shop.lastMessage(), QStringLiteral("确认删除商品“矿泉水”吗？"));
        // One pending line of G1 and the confirmed line of G2.
        QCOMPARE(rowsOf(d, "dbgrdh2")->rowCount(), 2);
        // One of the two lines is gone: 6 - 3 = 3. The row count stays at 2 only because the
        // earlier line of G2 has now joined the list.
        QCOMPARE(r.f.total(QStringLiteral("G1")), 3.0);
        // The row is looked up by its goods because the list was rebuilt after the delete and its
        // order is not relied on.
        auto *pending = child<grid::DataGrid>(d, "dbgrdh2");
        for (int row = 0; row < 2; ++row)
            if (rowsOf(d, "dbgrdh2")->rawValue(row, QStringLiteral("spid")).toString() == QLatin1String("G2"))
                pending->setCurrentRow(row);
        click(d, "btn2");
        QCOMPARE(r.f.total(QStringLiteral("G2")), 0.0);
        QCOMPARE(rowsOf(d, "dbgrdh2")->rowCount(), 1);
        click(d, "btn3");
    };
    click(r.w.get(), "btn2");
    QCOMPARE(r.lines(), 1);
    // A single row, for otherwise the scalar query would hide nothing but the first: the count of
    // lines above says 1. It is the remaining G1 line, confirmed by btn3 and therefore at tag 1.
    QCOMPARE(r.f.shop.value(QStringLiteral("SELECT spid || ':' || sl || ':' || tag FROM tmp")).toString(),
             QStringLiteral("G1:3.0:1"));
    QCOMPARE(r.f.unbalancedGoods(), 0);
}

void tst_ReceiptWindows::pickerListsAndFilters()
{
    ReceiptWindow r;
    Script s;
    r.f.shop.addGoods(QStringLiteral("G3"), QStringLiteral("牙膏"), 9, 6);
    r.f.shop.exec(QStringLiteral("UPDATE spxx SET ggxh = 'XL-9', zhghs = :s WHERE id = 'G3'"), {{"s", r.f.supplier}});
    r.f.shop.exec(QStringLiteral("UPDATE spxx SET zhghs = :s WHERE id = 'G1'"), {{"s", r.f.supplier}});
    // G1 is stocked in both warehouses so that a filter which joins the stock rows could list it
    // twice. G2 is in W only, and G3 has no stock row at all.
    r.f.shop.setStock(QStringLiteral("G1"), r.f.w, 2, 5);
    r.f.shop.setStock(QStringLiteral("G1"), r.f.main, 2, 5);
    r.f.shop.setStock(QStringLiteral("G2"), r.f.w, 1, 4);
    // G2 was bought on the 1st and G3 on the 10th, so latest first is the reverse of the id order.
    // G1 was never bought and must be absent from the recent purchases.
    r.f.shop.exec(QStringLiteral("INSERT INTO jhd (id, jhrq) VALUES ('CJ1', '2026-03-01'), ('CJ2', '2026-03-10')"));
    r.f.shop.exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje) VALUES ('CJ1', 'G2', 4, 1, 4), "
                                 "('CJ2', 'G3', 6, 2, 12)"));
    // The ids in the order shown, as "G1,G2". An empty list gives an empty string, which is what
    // the searches without a hit are compared with.
    const auto ids = [](QWidget *d, const char *grid) {
        QStringList out;
        db::RowsModel *rows = rowsOf(d, grid);
        for (int i = 0; i < rows->rowCount(); ++i)
            out << rows->rawValue(i, QStringLiteral("id")).toString();
        return out.join(QLatin1Char(','));
    };
    s.on[QStringLiteral("Form54")] = [&](QDialog *d) {
        QCOMPARE(ids(d, "dbgrdh1"), QStringLiteral("G1,G2,G3"));
        auto *search = child<QLineEdit>(d, "edt1");
        // Lower case finds XL-9 as well, and "L-9" below finds it from the middle of the text.
        search->setText(QStringLiteral("xl-")); // the specification is searched too
        QCOMPARE(ids(d, "dbgrdh1"), QStringLiteral("G3"));
        search->setText(QStringLiteral("面"));
        QCOMPARE(ids(d, "dbgrdh1"), QStringLiteral("G2"));
        search->setText(QStringLiteral("矿泉水"));
        QCOMPARE(ids(d, "dbgrdh1"), QStringLiteral("G1"));
        search->setText(QStringLiteral("L-9"));
        QCOMPARE(ids(d, "dbgrdh1"), QStringLiteral("G3"));
        // The underscore and the percent sign are LIKE wildcards in SQL. Passed on as such, XL_9
        // would find XL-9 and % would list all goods; both must be searched as plain characters
        // and find nothing.
        search->setText(QStringLiteral("XL_9"));
        QCOMPARE(ids(d, "dbgrdh1"), QString());
        search->setText(QStringLiteral("%"));
        QCOMPARE(ids(d, "dbgrdh1"), QString());
        search->clear();
        // The next check needs real key events, since setText would put the bracket into the box
        // unfiltered. The window is activated and the box focused first, as for a clerk typing.
        QApplication::setActiveWindow(d);
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("[G"));
        QCOMPARE(search->text(), QStringLiteral("G"));
        // Filters: the warehouse's goods, the supplier's goods (stocked or not), both; each once.
        auto *warehouseOnly = child<QCheckBox>(d, "chk1");
        auto *supplierOnly = child<QCheckBox>(d, "chk2");
        // Each click toggles one filter. W alone gives G1 and G2, both filters only G1, the
        // supplier alone G1 and G3 even though G3 has no stock, and none gives the full list
        // again.
        warehouseOnly->click();
        QCOMPARE(ids(d, "dbgrdh1"), QStringLiteral("G1,G2"));
        supplierOnly->click();
        QCOMPARE(ids(d, "dbgrdh1"), QStringLiteral("G1"));
        warehouseOnly->click();
        QCOMPARE(ids(d, "dbgrdh1"), QStringLiteral("G1,G3"));
        supplierOnly->click();
        QCOMPARE(ids(d, "dbgrdh1"), QStringLiteral("G1,G2,G3"));
        // Recent purchases, the latest first; a line picked there reserves its own goods.
        auto *pages = child<QTabWidget>(d, "pgc1");
        pages->setCurrentIndex(2);
        QCOMPARE(ids(d, "dbgrdh4"), QStringLiteral("G3,G2"));
        // Here and on the category page the goods come from another grid than the first page's, so
        // the check of tmp at the end proves that each page hands over its own selection.
        QVERIFY(activate(d, "dbgrdh4", QStringLiteral("id"), QStringLiteral("G2")));
        // Categories: the goods of the clicked category.
        pages->setCurrentIndex(1);
        auto *tree = child<QTreeView>(d, "DBTV1");
        QVERIFY(tree->model()->rowCount() > 0);
        const QModelIndex root = tree->model()->index(0, 0);
        tree->setCurrentIndex(root);
        // Setting the current index does not emit clicked, so the signal is sent by hand with the
        // same index.
        emit tree->clicked(root);
        QCOMPARE(ids(d, "dbgrdh3"), QStringLiteral("G1,G2,G3"));
        QVERIFY(activate(d, "dbgrdh3", QStringLiteral("id"), QStringLiteral("G3")));
        QCOMPARE(rowsOf(d, "dbgrdh2")->rowCount(), 2);
        click(d, "btn3");
    };
    // Serves both picks, each 1 at 4. It may be registered after the Form54 handler, as long as it
    // is there before the click that opens the picker.
    s.on[QStringLiteral("Form55")] = lineDialog(QStringLiteral("4"), QStringLiteral("1"));
    click(r.w.get(), "btn2");
    // group_concat reads from an ordered subquery, so the result shows the lines in the order they
    // were picked.
    QCOMPARE(r.f.shop.value(QStringLiteral("SELECT group_concat(spid) FROM (SELECT spid FROM tmp ORDER BY rowid)"))
                 .toString(),
             QStringLiteral("G2,G3"));
    // 1 in stock plus 1 reserved for G2; G3 had none and gets 1.
    QCOMPARE(r.f.total(QStringLiteral("G2")), 2.0);
    QCOMPARE(r.f.total(QStringLiteral("G3")), 1.0);
}

// The line dialog: what it shows, its checks, and the cost price of the line it writes.
void tst_ReceiptWindows::lineDialogCostAndChecks()
{
    ReceiptWindow r;
    Script s;
    r.f.shop.exec(QStringLiteral("UPDATE spxx SET scjj = 1234.5 WHERE id = 'G2'"));
    r.f.shop.exec(QStringLiteral("INSERT INTO jhd (id, jhrq) VALUES ('CJ1', '2026-03-01')"));
    // The cost price is the plain average of the two prices, (3 + 4) / 2 = 3.5, and is not
    // weighted by quantity, which would give 11 / 3. The amounts 3 + 8 = 11 are the footer of the
    // dialog's list.
    r.f.shop.exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje) VALUES ('CJ1', 'G2', 3, 1, 3), "
                                 "('CJ1', 'G2', 4, 2, 8)"));
    s.on[QStringLiteral("Form54")] = [&](QDialog *d) {
        s.on[QStringLiteral("Form55")] = [&](QDialog *line) {
            QCOMPARE(line->windowTitle(), QStringLiteral("商品信息 （采购进货）"));
            QCOMPARE(child<QLabel>(line, "lbl13")->text(), QStringLiteral("面包"));
            QCOMPARE(child<QLabel>(line, "lbl18")->text(), QStringLiteral("1,234.50"));
            QCOMPARE(child<QLabel>(line, "lbl23")->text(), QStringLiteral("3.5"));
            QCOMPARE(child<QLineEdit>(line, "edt1")->text(), QStringLiteral("4"));
            QCOMPARE(child<QLineEdit>(line, "edt2")->text(), QStringLiteral("1"));
            QCOMPARE(child<grid::DataGrid>(line, "dbgrdh1")->footerText(QStringLiteral("zje")), QStringLiteral("11"));
            // An empty box is reported and the dialog stays open for correction. With the price
            // emptied too, the message changes to the price, so the price is checked before the
            // quantity.
            type(line, "edt2", QString());
            click(line, "btn1");
            QCOMPARE(r.f.shop.lastMessage(), QStringLiteral("请正确输入数理."));
            QVERIFY(line->isVisible());
            type(line, "edt1", QString());
            click(line, "btn1");
            QCOMPARE(r.f.shop.lastMessage(), QStringLiteral("请正确输入价格。"));
            // The amount is worked out while typing, before anything is confirmed: 6 × 2.5 = 15.
            type(line, "edt1", QStringLiteral("6"));
            type(line, "edt2", QStringLiteral("2.5"));
            QCOMPARE(child<QLabel>(line, "lbl21")->text(), QStringLiteral("合计：￥15 元"));
            click(line, "btn1");
        };
        QVERIFY(activate(d, "dbgrdh1", QStringLiteral("id"), QStringLiteral("G2")));
        // A goods item never bought: its cost price is the price typed.
        s.on[QStringLiteral("Form55")] = lineDialog(QStringLiteral("7"), QStringLiteral("1"));
        QVERIFY(activate(d, "dbgrdh1", QStringLiteral("id"), QStringLiteral("G1")));
        // A failed line: its code; nothing written, nothing reserved.
        r.f.shop.db().execScript(QStringLiteral("CREATE TEMP TRIGGER injected AFTER INSERT ON tmp BEGIN "
                                                "SELECT RAISE(ABORT, 'injected'); END"));
        // Taken after two good lines, so the failed third one must leave those and their
        // reservations as they are. The line dialog is still scripted with price 7 and quantity 1.
        const QStringList before = r.f.everything();
        QVERIFY(activate(d, "dbgrdh1", QStringLiteral("id"), QStringLiteral("G1")));
        QVERIFY(r.f.shop.lastMessage().startsWith(QStringLiteral("错误号：0660B\r\n\r\n软件发生错误")));
        QCOMPARE(r.f.everything(), before);
        r.f.shop.db().execScript(QStringLiteral("DROP TRIGGER temp.injected"));
        click(d, "btn3");
    };
    click(r.w.get(), "btn2");
    // Goods, price, quantity, cost price, amount and date of each line. G2 takes the average 3.5
    // despite the price of 6, while G1, which has no purchases, takes its own price of 7. The
    // failed line is absent.
    QCOMPARE(r.f.shop
                 .value(QStringLiteral("SELECT group_concat(spid || ':' || jj || ':' || sl || ':' || cbj || ':' || "
                                       "zje || ':' || rq, ' ') FROM (SELECT * FROM tmp ORDER BY rowid)"))
                 .toString(),
             QStringLiteral("G2:6.0:2.5:3.5:15.0:2026-03-15 G1:7.0:1.0:7.0:7.0:2026-03-15"));
    QCOMPARE(r.f.total(QStringLiteral("G2")), 2.5);
}

void tst_ReceiptWindows::lineDialogRefusesFiguresBeyondBounds_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("quantity");
    QTest::newRow("a barcode for the quantity") << "4"
                                                << "6901234567890";
    // The bound itself is already refused, so accepted quantities lie below it.
    QTest::newRow("the quantity bound") << "4"
                                        << "10000000";
    QTest::newRow("a price beyond the money bound") << "100000000000"
                                                    << "1";
}

// A figure beyond its bound in the line dialog is refused as a figure that is no number: the
// dialog's message, the dialog closes, no line is written and no stock reserved.
void tst_ReceiptWindows::lineDialogRefusesFiguresBeyondBounds()
{
    QFETCH(QString, price);
    QFETCH(QString, quantity);
    ReceiptWindow r;
    Script s;
    const QStringList before = r.f.everything();
    // Set inside the line dialog's handler and checked outside. It starts as false, so the test
    // also fails if the dialog never opened.
    bool closed = false;
    s.on[QStringLiteral("Form54")] = [&](QDialog *d) {
        s.on[QStringLiteral("Form55")] = [&](QDialog *line) {
            lineDialog(price, quantity)(line);
            closed = !line->isVisible();
        };
        QVERIFY(activate(d, "dbgrdh1", QStringLiteral("id"), QStringLiteral("G1")));
        // Nothing was added, so the picker confirms an empty selection and the receipt stays
        // without lines.
        click(d, "btn3");
    };
    click(r.w.get(), "btn2");
    QVERIFY(closed);
    // A code of its own, 0660C, distinct from the 0660B of a line whose insert fails, so the two
    // causes can be told apart. Only the start is compared, as the text goes on after it.
    QVERIFY2(r.f.shop.lastMessage().startsWith(QStringLiteral("错误号：0660C\r\n\r\n软件发生错误")),
             qPrintable(r.f.shop.lastMessage()));
    QCOMPARE(r.f.everything(), before);
    QCOMPARE(r.lines(), 0);
}

void tst_ReceiptWindows::leaving_data()
{
    // `how` is the way of leaving, `yes` the answer to the question; the button, the close box and
    // Esc must all lead to the same question.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("yes");
    QTest::newRow("退出(F4), Yes") << "btn5" << true;
    QTest::newRow("退出(F4), No") << "btn5" << false;
    QTest::newRow("close box, Yes") << "close" << true;
    QTest::newRow("close box, No") << "close" << false;
    QTest::newRow("Esc, Yes") << "esc" << true;
}

// Leaving with lines asks; Yes gives every line and its reservation back, No keeps all.
void tst_ReceiptWindows::leaving()
{
    QFETCH(QString, how);
    QFETCH(bool, yes);
    ReceiptWindow r;
    Script s;
    // Two lines of the same goods, 3 + 1 = 4, so that giving back only one of them would show in
    // the total.
    r.addThroughPicker({{QStringLiteral("G1"), QStringLiteral("5"), QStringLiteral("3")},
                        {QStringLiteral("G1"), QStringLiteral("5"), QStringLiteral("1")}},
                       s);
    r.f.addLine(QStringLiteral("G2"), 2, 4, QStringLiteral("CJ-other")); // another document's line
    // Includes the line of CJ-other, which sits in the same working table and must survive either
    // answer.
    const QStringList before = r.f.everything();
    r.f.shop.answer = yes ? ui::Answer::Yes : ui::Answer::No;
    if (how == QLatin1String("btn5"))
        click(r.w.get(), "btn5");
    else if (how == QLatin1String("esc"))
        QTest::keyClick(r.w.get(), Qt::Key_Escape);
    else
        r.w->close();
    QCOMPARE(r.f.shop.lastMessage(), QStringLiteral("本次入库尚未完成，确定要退出且不保存数据吗？"));
    QCOMPARE(r.w->isVisible(), !yes);
    // With No the window stays open and neither lines nor reservations have moved, so the checks
    // of an emptied receipt below do not apply.
    if (!yes) {
        QCOMPARE(r.f.everything(), before);
        return;
    }
    // Both lines of G1 are given back, 4 to 0. The one row left in tmp is the other document's,
    // with its 2 of G2 still reserved.
    QCOMPARE(r.f.total(QStringLiteral("G1")), 0.0);
    QCOMPARE(r.f.total(QStringLiteral("G2")), 2.0);
    QCOMPARE(r.f.shop.count(QStringLiteral("tmp")), 1);
    QCOMPARE(r.f.unbalancedGoods(), 0);
    // Without lines the window closes without a question.
    r.open();
    // tmp is not empty at this point, because CJ-other still has its line. That the window closes
    // silently shows that it counts the lines of its own receipt only.
    r.f.shop.clearShown();
    r.w->close();
    QVERIFY(!r.w->isVisible());
    QVERIFY(r.f.shop.shown.isEmpty());
}

void tst_ReceiptWindows::failedExitKeepsTheWindow()
{
    ReceiptWindow r;
    Script s;
    r.addThroughPicker({{QStringLiteral("G1"), QStringLiteral("5"), QStringLiteral("3")}}, s);
    const QStringList before = r.f.everything();
    r.f.shop.db().execScript(QStringLiteral("CREATE TEMP TRIGGER injected AFTER DELETE ON tmp BEGIN "
                                            "SELECT RAISE(ABORT, 'injected'); END"));
    // The close is refused while the lines cannot be deleted. A window that went away here would
    // leave lines and reserved stock with nothing on screen to clear them.
    r.w->close();
    QVERIFY(r.f.shop.lastMessage().startsWith(QStringLiteral("错误号: 0x0638\n\r\n\r抱歉！请重试或将错误号发送至 ")));
    QVERIFY(r.w->isVisible());
    QCOMPARE(r.f.everything(), before);
    r.f.shop.db().execScript(QStringLiteral("DROP TRIGGER temp.injected"));
    // The second failure strikes the other half of the same step, giving the quantities back to
    // the totals, and has its own code. As the tables again equal the snapshot, deleting the lines
    // and lowering the totals succeed or fail together.
    r.f.shop.db().execScript(QStringLiteral("CREATE TEMP TRIGGER injected AFTER UPDATE ON spxx BEGIN "
                                            "SELECT RAISE(ABORT, 'injected'); END"));
    click(r.w.get(), "btn5");
    QVERIFY(r.f.shop.lastMessage().startsWith(QStringLiteral("错误号: 0x0637")));
    QVERIFY(r.w->isVisible());
    QCOMPARE(r.f.everything(), before);
}

// New goods: created from the receipt with the category double-clicked and the proposed
// number; its line is confirmed at once at its price as cost price.
void tst_ReceiptWindows::newGoods()
{
    ReceiptWindow r;
    Script s;
    // As text "99" sorts after "100" and would lead to 100, which is taken. Compared as numbers
    // the highest is 100, so 101 is proposed. G1 and G2 are no numbers and do not disturb this.
    r.f.shop.addGoods(QStringLiteral("99"), QStringLiteral("旧货"));
    r.f.shop.addGoods(QStringLiteral("100"), QStringLiteral("旧货二"));
    const qint64 root = r.f.shop.defaultCategory();
    r.f.shop.exec(QStringLiteral("INSERT INTO lb (name, jm, parentid) VALUES ('饮料', 'YL', :p)"), {{"p", root}});
    // The row just inserted has the highest id, which serves as the parent of the next category.
    // The tree becomes root, 饮料, 果汁.
    const qint64 drinks = r.f.shop.value(QStringLiteral("SELECT max(id) FROM lb")).toLongLong();
    r.f.shop.exec(QStringLiteral("INSERT INTO lb (name, jm, parentid) VALUES ('果汁', 'GZ', :p)"), {{"p", drinks}});
    const qint64 juice = r.f.shop.value(QStringLiteral("SELECT max(id) FROM lb")).toLongLong();
    r.f.shop.exec(QStringLiteral("INSERT INTO dw (dwmc) VALUES ('瓶')"));
    // A date other than the shop's 15 March, so that the line below proves it takes the receipt's
    // date and not the current one.
    child<QDateEdit>(r.w.get(), "dtp1")->setDate(QDate(2026, 3, 1));
    s.on[QStringLiteral("Form57")] = [&](QDialog *d) {
        auto *tree = child<QTreeView>(d, "DBTV1");
        click(d, "btn1");
        QVERIFY(child<QFrame>(d, "pnl1")->isVisible());
        tree->expandAll();
        const auto *model = tree->model();
        // The inner index is the root category and the outer its first child; the next line goes
        // one level deeper to the leaf.
        const QModelIndex drinksIndex = model->index(0, 0, model->index(0, 0));
        const QModelIndex juiceIndex = model->index(0, 0, drinksIndex);
        QCOMPARE(juiceIndex.data().toString(), QStringLiteral("果汁"));
        // A category with sub-categories is not taken.
        tree->setCurrentIndex(drinksIndex);
        emit tree->doubleClicked(drinksIndex);
        QCOMPARE(child<QLineEdit>(d, "edt1")->text(), QString());
        tree->setCurrentIndex(juiceIndex);
        // doubleClicked is emitted by hand. For the category above the box stays empty; the leaf
        // is accepted, fills the box and closes the panel.
        emit tree->doubleClicked(juiceIndex);
        QCOMPARE(child<QLineEdit>(d, "edt1")->text(), QStringLiteral("果汁"));
        QVERIFY(!child<QFrame>(d, "pnl1")->isVisible());
        QCOMPARE(child<QLineEdit>(d, "edt12")->text(), QStringLiteral("101")); // numeric, not text order
        QCOMPARE(child<QLineEdit>(d, "edt4")->text(), QStringLiteral("0"));
        type(d, "edt2", QStringLiteral("橙汁"));
        type(d, "edt3", QStringLiteral("1L"));
        child<QComboBox>(d, "cbb1")->setEditText(QStringLiteral("瓶"));
        type(d, "edt5", QStringLiteral("4.5"));
        type(d, "edt6", QStringLiteral("果园公司"));
        // Registered inside the Form57 handler, because the quantity dialog opens from the save
        // button of that dialog and runs within its click.
        s.on[QStringLiteral("Form58")] = [&](QDialog *q) {
            QCOMPARE(child<QLabel>(q, "lbl2")->text(), QStringLiteral("101"));
            QCOMPARE(child<QLabel>(q, "lbl13")->text(), QStringLiteral("橙汁"));
            QCOMPARE(child<QLabel>(q, "lbl8")->text(), QStringLiteral("0"));
            QCOMPARE(child<QLineEdit>(q, "edt1")->text(), QStringLiteral("4.5"));
            QCOMPARE(child<QLineEdit>(q, "edt2")->text(), QStringLiteral("1"));
            type(q, "edt2", QString()); // emptied: 0
            QCOMPARE(child<QLineEdit>(q, "edt2")->text(), QStringLiteral("0"));
            // 4 × 4.5 = 18, which is also the amount payable once the line is in the receipt.
            type(q, "edt2", QStringLiteral("4"));
            QCOMPARE(child<QLabel>(q, "lbl21")->text(), QStringLiteral("合计：￥18 元"));
            click(q, "btn1");
        };
        click(d, "btn2");
        QVERIFY(!d->isVisible());
    };
    click(r.w.get(), "btn3");
    // The goods row with its category, the short code CZ made from the name, and a stock of 4.0.
    // That stock is the reservation of the line, as nothing has been saved into a warehouse yet.
    QCOMPARE(r.f.shop
                 .value(QStringLiteral("SELECT lbid || '|' || spmc || '|' || jm || '|' || dw || '|' || ggxh || '|' || "
                                       "jj || '|' || sj || '|' || pf || '|' || kc FROM spxx WHERE id = '101'"))
                 .toString(),
             QStringLiteral("%1|橙汁|CZ|瓶|1L|4.5|0.0|0.0|4.0").arg(juice));
    // Tag 1 from the start: there is no picker to confirm this line. The date is the receipt's 1
    // March and the maker is the text typed into edt6.
    QCOMPARE(r.f.shop
                 .value(QStringLiteral("SELECT spid || ':' || sl || ':' || jj || ':' || cbj || ':' || zje || ':' || "
                                       "tag || ':' || rq || ':' || sccs FROM tmp"))
                 .toString(),
             QStringLiteral("101:4.0:4.5:4.5:18.0:1:2026-03-01:果园公司"));
    QCOMPARE(r.lines(), 1);
    QCOMPARE(r.text("edt2"), QStringLiteral("18"));
    // Saved, the new stock row takes the line's cost price.
    click(r.w.get(), "btn4");
    QCOMPARE(r.text("lbl12"), QStringLiteral("商品入库成功"));
    QCOMPARE(r.f.shop.value(QStringLiteral("SELECT sl || '|' || cbj FROM kc WHERE spid = '101'")).toString(),
             QStringLiteral("4.0|4.5"));
    // 取消 in the quantity dialog: the goods item stays, without a line.
    s.on[QStringLiteral("Form57")] = [&](QDialog *d) {
        // The category is typed by name here instead of chosen in the tree, and still has to
        // resolve to the id of 果汁 in the row checked below.
        type(d, "edt1", QStringLiteral("果汁"));
        type(d, "edt12", QStringLiteral("102"));
        type(d, "edt2", QStringLiteral("苹果汁"));
        child<QComboBox>(d, "cbb1")->setEditText(QStringLiteral("瓶"));
        s.on[QStringLiteral("Form58")] = [](QDialog *q) { click(q, "btn2"); };
        click(d, "btn2");
    };
    click(r.w.get(), "btn3");
    // The goods row is written before the quantity dialog opens, so cancelling that dialog leaves
    // it in place with a stock of 0 and no line in tmp.
    QCOMPARE(r.f.shop.value(QStringLiteral("SELECT lbid || '|' || kc FROM spxx WHERE id = '102'")).toString(),
             QStringLiteral("%1|0.0").arg(juice));
    QCOMPARE(r.f.shop.count(QStringLiteral("tmp")), 0);
}

void tst_ReceiptWindows::newGoodsRefusals()
{
    ReceiptWindow r;
    Script s;
    const QStringList before = r.f.everything();
    s.on[QStringLiteral("Form57")] = [&](QDialog *d) {
        // Presses save and expects the given message with the dialog still open. Clearing first
        // matters because the same text is expected twice in a row and an old message would pass
        // for a new one.
        const auto saveSays = [&](const QString &text) {
            r.f.shop.clearShown();
            click(d, "btn2");
            QCOMPARE(r.f.shop.lastMessage(), text);
            QVERIFY(d->isVisible());
        };
        // Each step mends just the box complained about, which reveals the next check: category,
        // name, unit, then number. A name of blanks counts as empty, the entry for adding a unit
        // is no unit, and G1 already exists.
        saveSays(QStringLiteral("请选择商品分类。"));
        type(d, "edt1", QStringLiteral("全部类别"));
        saveSays(QStringLiteral("请输入商品名称。"));
        type(d, "edt2", QStringLiteral("  "));
        saveSays(QStringLiteral("请输入商品名称。"));
        type(d, "edt2", QStringLiteral("新品"));
        saveSays(QStringLiteral("请选择单位。"));
        auto *unit = child<QComboBox>(d, "cbb1");
        unit->setEditText(QStringLiteral("新增单位..."));
        saveSays(QStringLiteral("请重新选择正确的商品单位。"));
        unit->setEditText(QStringLiteral("个"));
        type(d, "edt12", QStringLiteral("G1"));
        saveSays(QStringLiteral("商品编号有重复，请重新调整。"));
        QVERIFY(!s.opened.contains(QStringLiteral("Form58")));
    };
    click(r.w.get(), "btn3");
    QCOMPARE(r.f.everything(), before);
}

void tst_ReceiptWindows::newGoodsInsertFails()
{
    ReceiptWindow r;
    Script s;
    // Category, name, unit and number are all valid below, so the save reaches the insert and
    // fails there, unlike the refusals that stop before writing.
    r.f.shop.db().execScript(QStringLiteral("CREATE TEMP TRIGGER injected AFTER INSERT ON spxx BEGIN "
                                            "SELECT RAISE(ABORT, 'injected'); END"));
    const QStringList before = r.f.everything();
    s.on[QStringLiteral("Form57")] = [&](QDialog *d) {
        type(d, "edt1", QStringLiteral("全部类别"));
        type(d, "edt12", QStringLiteral("555"));
        type(d, "edt2", QStringLiteral("新品"));
        child<QComboBox>(d, "cbb1")->setEditText(QStringLiteral("个"));
        click(d, "btn2");
        QVERIFY(r.f.shop.lastMessage().startsWith(QStringLiteral("错误号：0x0690A\n\r\n\r请重试或将错误号发送至 ")));
        QVERIFY(d->isVisible());
    };
    click(r.w.get(), "btn3");
    // The quantity dialog comes only after the goods row is stored. Opened after a failure, it
    // would write a line for goods that do not exist.
    QVERIFY(!s.opened.contains(QStringLiteral("Form58")));
    QCOMPARE(r.f.everything(), before);
}

// The window's keys reach it from any of its controls: F2 and F9 add goods, F5 saves, F4
// leaves; in the picker F3 edits, F5 confirms, F4 cancels.
void tst_ReceiptWindows::functionKeys()
{
    ReceiptWindow r;
    Script s;
    // Qt matches window shortcuts against the active window, and headless no clerk activates one
    // by clicking. The window is therefore activated by hand here and again after each dialog, and
    // the keys are sent to an edit box to show that it does not swallow them.
    QApplication::setActiveWindow(r.w.get());
    auto *remark = child<QLineEdit>(r.w.get(), "edt6");
    remark->setFocus();
    s.on[QStringLiteral("Form57")] = [](QDialog *d) {
        QApplication::setActiveWindow(d);
        child<QLineEdit>(d, "edt2")->setFocus();
        QTest::keyClick(child<QLineEdit>(d, "edt2"), Qt::Key_F4);
        QVERIFY(!d->isVisible());
    };
    QTest::keyClick(remark, Qt::Key_F9);
    s.on[QStringLiteral("Form55")] = lineDialog(QStringLiteral("5"), QStringLiteral("2"));
    s.on[QStringLiteral("Form56")] = [](QDialog *d) {
        type(d, "edt2", QStringLiteral("3"));
        click(d, "btn1");
    };
    s.on[QStringLiteral("Form54")] = [&](QDialog *d) {
        QApplication::setActiveWindow(d);
        auto *search = child<QLineEdit>(d, "edt1");
        search->setFocus();
        QVERIFY(activate(d, "dbgrdh1", QStringLiteral("id"), QStringLiteral("G1")));
        // The line dialog opened by the activation may have moved the focus, so it is put back
        // before the next key.
        search->setFocus();
        // F3 opens the editor on the line just added and changes its quantity from 2 to 3; the
        // total follows while the picker is still open.
        QTest::keyClick(search, Qt::Key_F3);
        QCOMPARE(r.f.total(QStringLiteral("G1")), 3.0);
        QTest::keyClick(search, Qt::Key_F5);
        QVERIFY(!d->isVisible());
    };
    QApplication::setActiveWindow(r.w.get());
    remark->setFocus();
    QTest::keyClick(remark, Qt::Key_F2);
    // The exact sequence proves that each key opened its own dialog and no other: F9 the new
    // goods, F2 the picker, then the line dialog and, by F3, the editor.
    QCOMPARE(s.opened, (QStringList{QStringLiteral("Form57"), QStringLiteral("Form54"), QStringLiteral("Form55"),
                                    QStringLiteral("Form56")}));
    QApplication::setActiveWindow(r.w.get());
    remark->setFocus();
    QCOMPARE(r.lines(), 1);
    QTest::keyClick(remark, Qt::Key_F5);
    QCOMPARE(r.text("lbl12"), QStringLiteral("商品入库成功"));
    r.f.shop.clearShown();
    // The save has just emptied the receipt, so F4 closes the window without a question.
    QTest::keyClick(remark, Qt::Key_F4);
    QVERIFY(!r.w->isVisible());
}

// Supplies main with a QApplication, which must exist before any widget is created. The moc
// include after it is needed because the Q_OBJECT class is declared in this source file and not in
// a header.
QTEST_MAIN(tst_ReceiptWindows)
#include "tst_receipt_windows.moc"
