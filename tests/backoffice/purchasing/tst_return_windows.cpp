// The purchase return window Form3 with its receipt list Form68 and its query tab, driven
// headless through their controls; read back from the tables.
#include "tests/backoffice/purchasing/return_fixture.h"

#include "backoffice/app/navigation.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/purchasing/purchase_return_window.h"
#include "common/session.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridprint.h"
#include "platform/ui/modal.h"
#include "tests/backoffice/purchasing/window_script.h"
#include "tests/support/ui/widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <functional>

using testing::child;
using testing::click;
using testing::ReturnFixture;
using testing::Script;
using Mode = PurchaseReturnWindow::Mode;

namespace
{

// Loads the remaining rows before handing the model out, so that rowCount() and loops over the
// rows see the whole result and not just a first batch. A grid without a model gives null, which
// the caller has to expect.
QAbstractItemModel *modelOf(QWidget *w, const char *grid)
{
    QAbstractItemModel *m = child<grid::DataGrid>(w, QLatin1String(grid))->model();
    if (m)
        grid::fetchAllRows(m);
    return m;
}

// A grid without a model counts as 0 rows, so a list that was never filled and a list that was
// emptied read the same here.
int rowsIn(QWidget *w, const char *grid)
{
    QAbstractItemModel *m = modelOf(w, grid);
    return m ? m->rowCount() : 0;
}

// Compares by displayed text, so a number comes back as the grid holds it, such as "-2". The
// column is the model's index, which counts hidden columns too. The grid must already have a
// model.
QString cell(QWidget *w, const char *grid, int row, int column)
{
    return modelOf(w, grid)->index(row, column).data().toString();
}

// Picks goods in the return goods search: each (goods, quantity, price) through Form67.
void pickGoods(Script &s, const QVector<std::tuple<QString, QString, QString>> &picked)
{
    // The handler runs later, when the test clicks the button that opens the search. It therefore
    // keeps its own copy of the picks but only a reference to the script, which must still exist
    // at that moment.
    s.on[QStringLiteral("Form66")] = [&s, picked](QDialog *d) {
        for (const auto &[spid, quantity, price] : picked) {
            // Set anew before each row is activated, because activating the row opens Form67 and
            // the handler in place at that moment supplies the quantity and price. Registering
            // once outside the loop would give each pick the same numbers.
            s.on[QStringLiteral("Form67")] = [quantity, price](QDialog *q) {
                child<QLineEdit>(q, QStringLiteral("edt1"))->setText(quantity);
                child<QLineEdit>(q, QStringLiteral("edt2"))->setText(price);
                click(q, "btn1");
            };
            auto *g = child<grid::DataGrid>(d, QStringLiteral("dbgrdh1"));
            QAbstractItemModel *m = modelOf(d, "dbgrdh1");
            // Column 0 of the search grid holds the goods id. The loop does not stop at a match,
            // so goods listed on two rows would be picked twice, and an id that is not listed
            // picks nothing and shows up later as a wrong line count.
            for (int r = 0; r < m->rowCount(); ++r)
                if (m->index(r, 0).data().toString() == spid) {
                    g->setCurrentRow(r);
                    emit g->rowActivated(r);
                }
        }
        // Closing the search with reject() does not undo the picks: each line was already added
        // when its Form67 was confirmed.
        d->reject();
    };
}

// The window over a return fixture: G1 5 in W at 4; cash 100.
struct ReturnWindow {
    // The order of the members matters. The data module takes the address of the fixture's
    // database, and the window is built last, in the constructor. Destruction runs backwards, so
    // the window goes first, then the data module, then the database.
    ReturnFixture f;
    DataModule dm{&f.shop.db()};
    std::unique_ptr<PurchaseReturnWindow> w;
    ReturnWindow()
    {
        // Only the part after the colon ends up in the saved return: the tests read 系统管理员 from the
        // czy column, without the prefix.
        shop::setOperatorText(QStringLiteral("操作员:系统管理员"));
        f.shop.setStock(QStringLiteral("G1"), f.w, 5, 4);
        f.shop.setStock(QStringLiteral("G2"), f.w, 5, 3);
        // A known starting balance, so that a refund can be read off directly: a return paid out
        // at 8 must leave 100 + 8 = 108.
        f.shop.exec(QStringLiteral("UPDATE yhzh SET zje = 100 WHERE id = 1"));
        w = std::make_unique<PurchaseReturnWindow>();
        // Shown even though the tests run headless, because the tests about leaving use
        // isVisible() to tell whether the window closed or stayed.
        w->show();
        fillHeader();
    }
    // Fills supplier, warehouse and handler, the three header fields that saving insists on. It is
    // separate from the constructor so that a test can fill them again after it has written more
    // data.
    void fillHeader()
    {
        child<QLineEdit>(w.get(), "edt1")->setText(QStringLiteral("供货甲"));
        child<QComboBox>(w.get(), "cbb1")->setEditText(QStringLiteral("W仓"));
        child<QComboBox>(w.get(), "cbb2")->setEditText(QStringLiteral("王五"));
    }
    QString number() const { return child<QLabel>(w.get(), "lbl3")->text(); }
    QString text(const char *box) const { return child<QLineEdit>(w.get(), QLatin1String(box))->text(); }
    int lines() const { return rowsIn(w.get(), "dbgrdh1"); }
};

} // namespace

// Each test builds its own ReturnWindow with a fresh fixture, so the tests do not depend on their
// order. The operator text and the print hook live outside the fixture: the first is set again by
// each ReturnWindow, the second is removed by the test that sets it.
class tst_ReturnWindows : public QObject
{
    Q_OBJECT
  private slots:
    void mainWindowOpensTheLineReturn();
    void lineReturnThroughTheWindow();
    void saveChecks_data();
    void saveChecks();
    void linesAreChangedAndDeletedWithTheirReservation();
    void leaving_data();
    void leaving();
    void aFailedGiveBackKeepsTheWindowOpen();
    void wholeReturnThroughTheReceiptList();
    void wholeReturnHandedInByValue();
    void receiptListSearch_data();
    void receiptListSearch();
    void queryTabListsTheReturns();
    void printing();
};

void tst_ReturnWindows::mainWindowOpensTheLineReturn()
{
    QVERIFY(nav::hasWindow(QStringLiteral("btn16")));
    ReturnWindow rw;
    QCOMPARE(rw.w->objectName(), QStringLiteral("Form3"));
    QCOMPARE(rw.w->windowTitle(), QStringLiteral("采购退货"));
    QCOMPARE(rw.w->mode(), Mode::LineReturn);
    QVERIFY(QRegularExpression(QStringLiteral("^CT\\d{13,15}$")).match(rw.number()).hasMatch());
    QCOMPARE(child<QTabWidget>(rw.w.get(), "pgc1")->tabText(1), QStringLiteral("退货查询"));
    // The condition search of the returns (Tag 0).
    Script s;
    // Stays empty unless Form69 really opens, so the comparison after the click proves both that
    // the dialog came up and that it carries the right title.
    QString caption;
    s.on[QStringLiteral("Form69")] = [&](QDialog *d) { caption = d->windowTitle(); };
    click(rw.w.get(), "btn10");
    QCOMPARE(caption, QStringLiteral("条件搜索 — 采购退货单"));
}

void tst_ReturnWindows::lineReturnThroughTheWindow()
{
    ReturnWindow rw;
    Script s;
    pickGoods(s, {{QStringLiteral("G1"), QStringLiteral("2"), QStringLiteral("4")}});
    click(rw.w.get(), "btn4");
    QCOMPARE(rw.lines(), 1);
    // One line of 2 at 4 gives 8 due, and the amount paid is filled in with the same figure until
    // somebody types another.
    QCOMPARE(rw.text("edt2"), QStringLiteral("8"));
    QCOMPARE(rw.text("edt3"), QStringLiteral("8"));
    // The pieces leave the stock when the line is added, 5 − 2 = 3, and not when the return is
    // saved. The check for 3 after the save shows that saving does not take them a second time.
    QCOMPARE(rw.f.total(QStringLiteral("G1")), 3.0);
    // Has to be read before saving, because the window moves on to a new number as soon as the
    // return is complete.
    const QString number = rw.number();
    child<QLineEdit>(rw.w.get(), "edt5")->setText(QStringLiteral("破损"));
    rw.f.shop.answer = ui::Answer::Yes;
    click(rw.w.get(), "btn2");
    QCOMPARE(rw.f.shop.lastMessage(), QStringLiteral("单号：%1 退货完成。").arg(number));
    // Amounts of a return are stored negative, so 8 due and 8 paid become -8 and -8. The receipt
    // number bid stays null because these lines were picked one by one and not taken from a
    // receipt.
    QCOMPARE(rw.f.row(QStringLiteral("SELECT id, ck, yfje, sfje, bz, czy, bid FROM thd")),
             QStringLiteral("%1|%2|-8|-8|破损|系统管理员|<null>").arg(number).arg(rw.f.w));
    QCOMPARE(rw.f.stockIn(QStringLiteral("G1"), rw.f.w), 3.0);
    QCOMPARE(rw.f.cash(), 108.0);
    QCOMPARE(rw.f.shop.count(QStringLiteral("tmp")), 0);
    // Ready for the next return: new number, empty list and amounts; the header stays.
    QVERIFY(rw.number() != number);
    QCOMPARE(rw.lines(), 0);
    QCOMPARE(rw.text("edt2"), QString());
    QCOMPARE(rw.text("edt5"), QString());
    QCOMPARE(rw.text("edt1"), QStringLiteral("供货甲"));
    QCOMPARE(rw.w->mode(), Mode::LineReturn);
}

void tst_ReturnWindows::saveChecks_data()
{
    // Names the one thing that is taken away: either the object name of a header field to empty,
    // or the words "lines" and "answer", which are handled separately. With "answer" nothing is
    // missing, and the question itself is the last message.
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("message");
    QTest::newRow("no lines") << "lines"
                              << "还没有选择退货商品。";
    QTest::newRow("no supplier") << "edt1"
                                 << "请选择供货商。";
    QTest::newRow("no warehouse") << "cbb1"
                                  << "请选择仓库。";
    QTest::newRow("no handler") << "cbb2"
                                << "请选择经办人。";
    QTest::newRow("not confirmed") << "answer"
                                   << "确认退货吗？";
}

void tst_ReturnWindows::saveChecks()
{
    QFETCH(QString, missing);
    QFETCH(QString, message);
    ReturnWindow rw;
    Script s;
    if (missing != QLatin1String("lines")) {
        pickGoods(s, {{QStringLiteral("G1"), QStringLiteral("1"), QStringLiteral("4")}});
        click(rw.w.get(), "btn4");
    }
    if (missing == QLatin1String("edt1"))
        child<QLineEdit>(rw.w.get(), "edt1")->clear();
    else if (missing.startsWith(QLatin1String("cbb")))
        child<QComboBox>(rw.w.get(), missing)->setEditText(QString());
    // Yes for the rows with something missing, so that a check that failed to stop the save would
    // let it go through and change the tables. Only the last row declines the question.
    rw.f.shop.answer = missing == QLatin1String("answer") ? ui::Answer::No : ui::Answer::Yes;
    // Taken after the pick, since the pick itself already writes the reservation. An equal
    // snapshot afterwards means that the refused save wrote nothing and also left the reservation
    // in place.
    const QStringList before = rw.f.everything();
    click(rw.w.get(), "btn2");
    QCOMPARE(rw.f.shop.lastMessage(), message);
    QCOMPARE(rw.f.everything(), before);
}

void tst_ReturnWindows::linesAreChangedAndDeletedWithTheirReservation()
{
    ReturnWindow rw;
    Script s;
    pickGoods(s, {{QStringLiteral("G1"), QStringLiteral("2"), QStringLiteral("4")},
                  {QStringLiteral("G2"), QStringLiteral("1"), QStringLiteral("3")}});
    click(rw.w.get(), "btn4");
    QCOMPARE(rw.lines(), 2);
    // Two lines: 2 × 4 + 1 × 3 = 11.
    QCOMPARE(rw.text("edt2"), QStringLiteral("11"));
    // The line editor (Tag 4) changes the current line: 3 at 5.
    s.on[QStringLiteral("Form56")] = [](QDialog *d) {
        // In this editor edt1 is the price and edt2 the quantity, the reverse of Form67, which
        // pickGoods fills. The table check below would show jj and sl swapped if they were mixed
        // up.
        child<QLineEdit>(d, QStringLiteral("edt1"))->setText(QStringLiteral("5"));
        child<QLineEdit>(d, QStringLiteral("edt2"))->setText(QStringLiteral("3"));
        click(d, "btn1");
    };
    // Change and delete both act on the current row, so the first line is made current before
    // either button is pressed.
    child<grid::DataGrid>(rw.w.get(), "dbgrdh1")->setCurrentRow(0);
    click(rw.w.get(), "btn6");
    QCOMPARE(rw.f.row(QStringLiteral("SELECT jj, sl, zje FROM tmp WHERE spid = 'G1'")), QStringLiteral("5|3|15"));
    // The reservation follows the new quantity: 5 − 3 = 2, where 5 − 2 = 3 stood before. Deleting
    // the line must then give back 3 and not the 2 first picked, which the later total of 5 shows.
    // The amount due becomes 3 × 5 + 3 = 18.
    QCOMPARE(rw.f.total(QStringLiteral("G1")), 2.0);
    QCOMPARE(rw.text("edt2"), QStringLiteral("18"));
    // Delete asks; Cancel keeps the line, OK gives its quantity back.
    rw.f.shop.answer = ui::Answer::No;
    click(rw.w.get(), "btn7");
    QCOMPARE(rw.f.shop.lastMessage(), QStringLiteral("确认删除商品矿泉水吗？"));
    QCOMPARE(rw.lines(), 2);
    rw.f.shop.answer = ui::Answer::Yes;
    click(rw.w.get(), "btn7");
    QCOMPARE(rw.lines(), 1);
    QCOMPARE(rw.f.total(QStringLiteral("G1")), 5.0);
    QCOMPARE(rw.text("edt2"), QStringLiteral("3"));
    // Column 0 of the return list shows the goods name, unlike the search grid, where the same
    // column holds the id.
    QCOMPARE(cell(rw.w.get(), "dbgrdh1", 0, 0), QStringLiteral("面包"));
}

void tst_ReturnWindows::leaving_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes gives every reservation back") << true;
    QTest::newRow("No changes nothing") << false;
}

void tst_ReturnWindows::leaving()
{
    QFETCH(bool, yes);
    ReturnWindow rw;
    Script s;
    // G1 is picked twice on purpose: 5 − 2 − 1 = 2 remain. Giving back must add up both lines to
    // reach 5 again; handling the goods once per id would stop at 4 or 3.
    pickGoods(s, {{QStringLiteral("G1"), QStringLiteral("2"), QStringLiteral("4")},
                  {QStringLiteral("G2"), QStringLiteral("1"), QStringLiteral("3")},
                  {QStringLiteral("G1"), QStringLiteral("1"), QStringLiteral("4")}});
    click(rw.w.get(), "btn4");
    QCOMPARE(rw.f.total(QStringLiteral("G1")), 2.0);
    const QStringList before = rw.f.everything();
    rw.f.shop.answer = yes ? ui::Answer::Yes : ui::Answer::No;
    click(rw.w.get(), "btn3");
    QCOMPARE(rw.f.shop.lastMessage(), QStringLiteral("列表中已有退货商品，确定放弃退货吗？"));
    QCOMPARE(rw.w->isVisible(), !yes);
    if (yes) {
        QCOMPARE(rw.f.shop.count(QStringLiteral("tmp")), 0);
        QCOMPARE(rw.f.total(QStringLiteral("G1")), 5.0);
        QCOMPARE(rw.f.total(QStringLiteral("G2")), 5.0);
    } else {
        QCOMPARE(rw.f.everything(), before);
        QCOMPARE(rw.lines(), 3);
    }
}

void tst_ReturnWindows::aFailedGiveBackKeepsTheWindowOpen()
{
    ReturnWindow rw;
    Script s;
    pickGoods(s, {{QStringLiteral("G1"), QStringLiteral("2"), QStringLiteral("4")}});
    click(rw.w.get(), "btn4");
    const QStringList before = rw.f.everything();
    // The trigger makes the deletion of the reservation fail. In SQLite ABORT takes back only the
    // statement that failed, so the unchanged snapshot below requires that earlier writes of the
    // same give-back are rolled back as well.
    rw.f.shop.db().execScript(
        QStringLiteral("CREATE TEMP TRIGGER injected AFTER DELETE ON tmp BEGIN SELECT RAISE(ABORT, 'x'); END"));
    rw.f.shop.answer = ui::Answer::Yes;
    // Closes through reject() and not through btn3, so the give-back has to run, and its failure
    // has to keep the window open, on this way out too.
    rw.w->reject();
    QVERIFY(rw.f.shop.lastMessage().startsWith(QStringLiteral("错误号：0x3000A6\n\n请重试或将错误号发送到 ")));
    QVERIFY(rw.w->isVisible());
    QCOMPARE(rw.f.everything(), before);
    QCOMPARE(rw.lines(), 1);
}

void tst_ReturnWindows::wholeReturnThroughTheReceiptList()
{
    ReturnWindow rw;
    const QString receipt = rw.f.saveReceipt({{QStringLiteral("G1"), 3, 5}}, QStringLiteral("CJ20260301090000"));
    rw.fillHeader();
    // Emptied so that the supplier read after the choice can only have come from the receipt.
    child<QLineEdit>(rw.w.get(), "edt1")->clear();
    Script s;
    // Stays registered for the whole test, so the second choice of the same receipt near the end
    // runs it again. A failing QCOMPARE in here returns from the handler only; Qt Test still
    // records the failure, but the test carries on.
    const auto chooseReceipt = [&](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("进货清单"));
        child<QLineEdit>(d, QStringLiteral("edt1"))->setText(receipt);
        click(d, "btn4");
        QCOMPARE(rowsIn(d, "dbgrdh1"), 1);
        QCOMPARE(rowsIn(d, "dbgrdh2"), 1);
        click(d, "btn2");
        QVERIFY(!d->isVisible());
    };
    s.on[QStringLiteral("Form68")] = chooseReceipt;
    click(rw.w.get(), "btn5");
    QCOMPARE(rw.w->mode(), Mode::ListedReceipt);
    QCOMPARE(rw.lines(), 1);
    QCOMPARE(rw.text("edt2"), QStringLiteral("15"));
    QCOMPARE(rw.text("edt1"), QStringLiteral("供货甲")); // from the receipt
    QVERIFY(!child<QPushButton>(rw.w.get(), "btn4")->isEnabled());
    // The lines of a whole return have to stay as they are on the receipt, so changing, deleting
    // and choosing another receipt are each refused with a message of their own while the list is
    // filled.
    click(rw.w.get(), "btn6");
    QCOMPARE(rw.f.shop.lastMessage(), QStringLiteral("不能修改整单退货商品。"));
    click(rw.w.get(), "btn7");
    QCOMPARE(rw.f.shop.lastMessage(), QStringLiteral("不能删除整单退货商品。"));
    click(rw.w.get(), "btn5");
    QCOMPARE(rw.f.shop.lastMessage(), QStringLiteral("当前正在进行退货，不能选择整单退货。"));

    rw.f.shop.answer = ui::Answer::Yes;
    click(rw.w.get(), "btn2");
    QVERIFY(child<QPushButton>(rw.w.get(), "btn4")->isEnabled());
    QVERIFY(rw.f.shop.lastMessage().endsWith(QStringLiteral(" 退货完成。")));
    QCOMPARE(rw.f.row(QStringLiteral("SELECT bid, yfje FROM thd")), receipt + QStringLiteral("|-15"));
    // No reservation is made in this mode, so the stock moves only on saving. The receipt brought
    // 3 in on top of the 5, and the return takes the 3 out again: 5 + 3 − 3 = 5.
    QCOMPARE(rw.f.stockIn(QStringLiteral("G1"), rw.f.w), 5.0);
    QCOMPARE(rw.f.total(QStringLiteral("G1")), 5.0);
    QCOMPARE(rw.lines(), 0);
    QCOMPARE(rw.w->mode(), Mode::ListedReceipt);

    // The same receipt again: refused, nothing written.
    click(rw.w.get(), "btn5");
    // A receipt that was already returned can still be chosen and listed; the refusal comes only
    // on saving, and the list stays filled after it.
    QCOMPARE(rw.lines(), 1);
    const QStringList before = rw.f.everything();
    click(rw.w.get(), "btn2");
    QCOMPARE(rw.f.shop.lastMessage(), QStringLiteral("该进货单已整单退货，不能重复退货。"));
    QCOMPARE(rw.f.everything(), before);
    QCOMPARE(rw.lines(), 1);
    // Leaving a whole return gives nothing back: there was no reservation.
    click(rw.w.get(), "btn3");
    QVERIFY(!rw.w->isVisible());
    QCOMPARE(rw.f.everything(), before);
}

void tst_ReturnWindows::wholeReturnHandedInByValue()
{
    ReturnWindow rw;
    const QString receipt = rw.f.saveReceipt({{QStringLiteral("G2"), 2, 4}}, QStringLiteral("CJ20260301090000"));
    purchasing::ReturnedReceipt value;
    value.number = receipt;
    value.supplier = QStringLiteral("供货甲");
    value.warehouse = QStringLiteral("W仓");
    value.warehouseId = rw.f.w;
    // The line amount 4 × 2 = 8 is handed in ready made and has to agree with the receipt saved
    // above, because the window takes the amount due from this value.
    value.lines = {{QStringLiteral("G2"), QStringLiteral("面包"), QStringLiteral("个"), {}, {}, 4, 2, 8}};
    rw.w->returnReceipt(Mode::AccountsReceipt, value);
    QCOMPARE(rw.w->mode(), Mode::AccountsReceipt);
    QCOMPARE(rw.text("edt3"), QStringLiteral("8"));
    QVERIFY(!child<QPushButton>(rw.w.get(), "btn4")->isEnabled());
    // Paying out 7 of the 8 due keeps the two amounts apart: the return stores -8 and -7, and the
    // cash entry holds the 7 that were paid, with a positive sign.
    child<QLineEdit>(rw.w.get(), "edt3")->setText(QStringLiteral("7"));
    rw.f.shop.answer = ui::Answer::Yes;
    click(rw.w.get(), "btn2");
    QCOMPARE(rw.f.row(QStringLiteral("SELECT bid, yfje, sfje FROM thd")), receipt + QStringLiteral("|-8|-7"));
    QCOMPARE(rw.f.row(QStringLiteral("SELECT je FROM xjyh WHERE dlx = '采购退货'")), QStringLiteral("7"));
}

void tst_ReturnWindows::receiptListSearch_data()
{
    // One search box serves for supplier and number alike. A supplier is looked up within the
    // period only, which is why 供货甲 does not bring CJC from February, while a number is found
    // whatever its date.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QString>("message");
    // In March: CJA (供货甲), CJB (供货乙); in February: CJC (供货甲).
    QTest::newRow("the period") << "" << QStringList{"CJA", "CJB"} << "";
    QTest::newRow("a supplier within the period") << "供货甲" << QStringList{"CJA"} << "";
    QTest::newRow("a number outside the period") << "CJC" << QStringList{"CJC"} << "";
    QTest::newRow("neither") << "CJX" << QStringList{} << "在 2026-03-01 至 2026-03-15 间没有 CJX 的单据。";
}

void tst_ReturnWindows::receiptListSearch()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    QFETCH(QString, message);
    ReturnWindow rw;
    rw.f.saveReceipt({{QStringLiteral("G1"), 1, 5}}, QStringLiteral("CJA"));
    const qint64 other = rw.f.shop.addSupplier(QStringLiteral("供货乙"));
    rw.f.saveReceipt({{QStringLiteral("G2"), 1, 4}}, QStringLiteral("CJB"));
    // Receipts saved by the fixture belong to 供货甲, so this one is moved to the second supplier
    // afterwards to give the supplier search something to leave out.
    rw.f.shop.exec(QStringLiteral("UPDATE jhd SET ghs = :g WHERE id = 'CJB'"), {{"g", other}});
    rw.f.saveReceipt({{QStringLiteral("G2"), 2, 4}}, QStringLiteral("CJC"));
    rw.f.shop.exec(QStringLiteral("UPDATE jhd SET jhrq = '2026-02-10', yhje = 1, sfje = 6 WHERE id = 'CJC'"));
    Script s;
    QStringList listed;
    QString owed;
    s.on[QStringLiteral("Form68")] = [&](QDialog *d) {
        child<QLineEdit>(d, QStringLiteral("edt1"))->setText(text);
        click(d, "btn4");
        QAbstractItemModel *m = modelOf(d, "dbgrdh1");
        // A search without a hit may leave the grid without a model, hence the check for null in
        // the loop condition.
        for (int r = 0; m && r < m->rowCount(); ++r) {
            listed << m->index(r, 0).data().toString();
            if (m->index(r, 0).data().toString() == QLatin1String("CJC"))
                owed = m->index(r, 6).data().toString();
        }
        if (found.isEmpty()) {
            // Nothing to hand over.
            click(d, "btn2");
            QCOMPARE(rw.f.shop.lastMessage(), QStringLiteral("请先选择准备退货的单据。"));
        }
        d->reject();
    };
    rw.f.shop.clearShown();
    click(rw.w.get(), "btn5");
    QCOMPARE(listed, found);
    // The first message is compared and not the last, because in the row without a hit the handler
    // goes on to press btn2, which adds a second message.
    if (!message.isEmpty())
        QCOMPARE(rw.f.shop.shown.first().text, message);
    if (found.contains(QStringLiteral("CJC")))
        QCOMPARE(owed, QStringLiteral("1")); // 8 payable − 6 paid − 1 discount
    // Closed without a choice: mode 2 and an empty list; 添加退货商品 goes back to mode 0.
    QCOMPARE(rw.w->mode(), Mode::ListedReceipt);
    QCOMPARE(rw.lines(), 0);
}

void tst_ReturnWindows::queryTabListsTheReturns()
{
    ReturnWindow rw;
    Script s;
    rw.f.shop.answer = ui::Answer::Yes;
    // Two returns: one refunded less than due (6 of 8), one more (5 of 3).
    pickGoods(s, {{QStringLiteral("G1"), QStringLiteral("2"), QStringLiteral("4")}});
    click(rw.w.get(), "btn4");
    // Typed after the line is added, since adding a line fills this box with the full amount due.
    child<QLineEdit>(rw.w.get(), "edt3")->setText(QStringLiteral("6"));
    click(rw.w.get(), "btn2");
    pickGoods(s, {{QStringLiteral("G2"), QStringLiteral("1"), QStringLiteral("3")}});
    click(rw.w.get(), "btn4");
    child<QLineEdit>(rw.w.get(), "edt3")->setText(QStringLiteral("5"));
    click(rw.w.get(), "btn2");
    QCOMPARE(rw.f.shop.count(QStringLiteral("thd")), 2);

    auto *tabs = child<QTabWidget>(rw.w.get(), "pgc1");
    tabs->setCurrentIndex(1);
    QCOMPARE(child<QDateEdit>(rw.w.get(), "dtp2")->date(), QDate(2026, 3, 1));
    QCOMPARE(child<QDateEdit>(rw.w.get(), "dtp3")->date(), QDate(2026, 3, 15));
    click(rw.w.get(), "btn11");
    QCOMPARE(rowsIn(rw.w.get(), "dbgrdh2"), 2);
    // 单号 … 应付金额 实付金额 欠款金额 优惠金额 单据类型
    QCOMPARE(cell(rw.w.get(), "dbgrdh2", 0, 6), QStringLiteral("-2"));
    // Paid too little: 8 due and 6 refunded leave −8 − (−6) = −2 as owed and no discount. In the
    // next row 5 were refunded for 3 due, and the difference of 2 goes into the discount column
    // while the owed amount stays 0.
    QCOMPARE(cell(rw.w.get(), "dbgrdh2", 0, 7), QStringLiteral("0"));
    QCOMPARE(cell(rw.w.get(), "dbgrdh2", 1, 6), QStringLiteral("0"));
    QCOMPARE(cell(rw.w.get(), "dbgrdh2", 1, 7), QStringLiteral("2"));
    QCOMPARE(cell(rw.w.get(), "dbgrdh2", 1, 8), QStringLiteral("采购退货"));
    QCOMPARE(rowsIn(rw.w.get(), "dbgrdh3"), 1);
    QCOMPARE(cell(rw.w.get(), "dbgrdh3", 0, 0), QStringLiteral("G1"));
    // The supplier filter takes the picker's choice (Tag 4) and matches exactly.
    child<QLineEdit>(rw.w.get(), "edt4")->setText(QStringLiteral("供货"));
    click(rw.w.get(), "btn11");
    QCOMPARE(rowsIn(rw.w.get(), "dbgrdh2"), 0);
    child<QLineEdit>(rw.w.get(), "edt4")->setText(QStringLiteral("供货甲"));
    click(rw.w.get(), "btn11");
    QCOMPARE(rowsIn(rw.w.get(), "dbgrdh2"), 2);
    // A failing search is shown, and the rows shown stay.
    rw.f.shop.exec(QStringLiteral("ALTER TABLE thd RENAME TO thd_moved"));
    rw.f.shop.clearShown();
    click(rw.w.get(), "btn11");
    // The messages were cleared just before the click, so the count of 1 covers this search alone:
    // one error box and no follow-up.
    QCOMPARE(rw.f.shop.shown.size(), 1);
    QCOMPARE(rw.f.shop.shown.first().caption, QStringLiteral("错误"));
    QCOMPARE(rowsIn(rw.w.get(), "dbgrdh2"), 2);
}

void tst_ReturnWindows::printing()
{
    ReturnWindow rw;
    rw.f.saveReceipt({{QStringLiteral("G1"), 1, 5}}, QStringLiteral("CJA"));
    QVector<grid::PrintJob> jobs;
    // Collects the print jobs in a local list in place of printing. The hook outlives this
    // function unless it is removed, and it refers to that list, so it is reset before the test
    // ends.
    grid::GridPrint::setHook([&](const grid::PrintJob &job) { jobs << job; });
    Script s;
    pickGoods(s, {{QStringLiteral("G1"), QStringLiteral("2"), QStringLiteral("4")}});
    click(rw.w.get(), "btn4");
    click(rw.w.get(), "btn8");
    int shownColumns = 0, printedColumns = 0;
    s.on[QStringLiteral("Form68")] = [&](QDialog *d) {
        click(d, "btn4");
        click(d, "btn1");
        auto *view = child<grid::DataGrid>(d, QStringLiteral("dbgrdh1"))->view();
        // Counted after the print, so columns hidden for the printout and not brought back would
        // be missing here: 13 are visible in the grid, 3 are left out, 10 are printed.
        for (int c = 0; c < view->model()->columnCount(); ++c)
            shownColumns += view->isColumnHidden(c) ? 0 : 1;
        printedColumns = int(jobs.last().columns.size());
        d->reject();
    };
    rw.f.shop.answer = ui::Answer::Yes;
    click(rw.w.get(), "btn3"); // give the line up first: 整单退货 needs an empty list
    // The old window was closed by btn3, so the receipt list is opened from a new one, which
    // starts with an empty list on the same data.
    rw.w = std::make_unique<PurchaseReturnWindow>();
    click(rw.w.get(), "btn5");
    grid::GridPrint::setHook({});
    QCOMPARE(jobs.size(), 2);
    QCOMPARE(jobs[0].title, QStringLiteral("采购退货商品清单"));
    QCOMPARE(jobs[0].dateText, QStringLiteral("退货日期:2026-03-15"));
    QVERIFY(jobs[0].rightText.startsWith(QStringLiteral("打印日期:")));
    QCOMPARE(jobs[0].rows.size(), 1);
    QCOMPARE(jobs[1].title, QStringLiteral("采购进货单"));
    QCOMPARE(jobs[1].dateText, QStringLiteral("查询时间:2026-03-01 至 2026-03-15"));
    QVERIFY(jobs[1].rightText.startsWith(QStringLiteral("报表时间:")));
    // 仓库名称, 欠款金额 and 优惠金额 are left out of the printout and shown again after it.
    QVERIFY(!jobs[1].columns.contains(QStringLiteral("仓库名称")));
    QCOMPARE(printedColumns, 10);
    QCOMPARE(shownColumns, 13);
}

// Q_OBJECT is used in a .cpp file here, so the generated .moc has to be included below the class
// for its slots to be found and linked.
QTEST_MAIN(tst_ReturnWindows)
#include "tst_return_windows.moc"
