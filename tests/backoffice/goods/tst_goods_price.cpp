// Price adjustment: the price view, the price change dialog with its log rows, the log page,
// and the single-item discount windows, driven headless through their controls.
#include "backoffice/core/logic/data_module.h"
#include "backoffice/goods/category_model.h"
#include "backoffice/goods/price_adjustment_window.h"
#include "backoffice/goods/price_change_dialog.h"
#include "backoffice/goods/single_item_discounts_window.h"
#include "backoffice/goods/single_item_rate_dialog.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridprint.h"
#include "platform/sys/clock.h"
#include "platform/ui/modal.h"
#include "tests/support/testshop.h"
#include "tests/support/ui/widgets.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

using testing::TestShop;

namespace
{

using testing::child;

// Test shop with two goods and two member levels for the tests below. The order of the members
// matters: dm takes the address of the database inside shop, so shop has to be declared first and
// is destroyed last. The tests create this before their windows.
struct Shop {
    TestShop shop;
    DataModule dm{&shop.db()};
    Shop()
    {
        shop.addGoods(QStringLiteral("1001"), QStringLiteral("可乐"), 12.5, 6);
        shop.addGoods(QStringLiteral("1002"), QStringLiteral("雪碧"), 10, 6);
        // A starting discount rate of 1 is the old value that the log texts name, as in 由1改为0.9.
        shop.exec(QStringLiteral("UPDATE spxx SET dzll = 1"));
        // Levels already in the table would add rows to the price view, which the tests expect to
        // hold the ordinary customer plus the two levels inserted here.
        shop.exec(QStringLiteral("DELETE FROM hyjbxx"));
        shop.exec(
            QStringLiteral("INSERT INTO hyjbxx (jbid, jbmc, zkl) VALUES ('01', '银卡', 0.9), ('02', '金卡', 0.85)"));
    }
};

// The grids of the price adjustment window and their rows.
grid::DataGrid *goodsGrid(QWidget &w)
{
    return child<grid::DataGrid>(&w, "dbgrdh1");
}
db::RowsModel *rowsOf(grid::DataGrid *grid)
{
    // A model of another type stops the run at once and names the grid, instead of handing a null
    // pointer to the tests.
    auto *rows = qobject_cast<db::RowsModel *>(grid->model());
    if (!rows)
        qFatal("the grid %s has no rows model", qPrintable(grid->objectName()));
    return rows;
}
db::RowsModel *goodsRows(QWidget &w)
{
    return rowsOf(goodsGrid(w));
}
db::RowsModel *logRows(QWidget &w)
{
    return rowsOf(child<grid::DataGrid>(&w, "dbgrdh2"));
}
QAbstractItemModel *priceViewRows(QWidget &w)
{
    return child<grid::DataGrid>(&w, "dbgrdh3")->model();
}

void selectGoods(QWidget &w, const QString &id)
{
    // Makes the row current without signalling a click. Where the window has to react, the tests
    // follow with clickGoods or doubleClickGoods.
    db::RowsModel *m = goodsRows(w);
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->rawValue(r, QStringLiteral("id")).toString() == id) {
            goodsGrid(w)->setCurrentRow(r);
            return;
        }
    QFAIL("goods not listed");
}

// A click and a double click on the current goods row.
void clickGoods(QWidget &w)
{
    // The signal is emitted by hand with the current index, so selectGoods has to run first to
    // make a row current.
    QTableView *view = goodsGrid(w)->view();
    emit view->clicked(view->currentIndex());
}
void doubleClickGoods(QWidget &w)
{
    // The price change dialog runs while this signal is being handled, so the modal hook must be
    // set beforehand and the saved data can be checked as soon as this returns.
    QTableView *view = goodsGrid(w)->view();
    emit view->doubleClicked(view->currentIndex());
}

QStringList viewRow(QWidget &w, int row)
{
    QAbstractItemModel *m = priceViewRows(w);
    QStringList cells;
    for (int c = 0; c < m->columnCount(); ++c)
        cells << m->index(row, c).data().toString();
    return cells;
}

QStringList line(QTreeWidget *list, int row)
{
    // Five columns: class, class rate, single-item rate, final rate and final price.
    QStringList cells;
    for (int c = 0; c < 5; ++c)
        cells << list->topLevelItem(row)->text(c);
    return cells;
}

// Types into an edit as the user does (the edit then counts as edited).
void type(QLineEdit *edit, const QString &text)
{
    // QLineEdit::setText would clear the modified flag and send no textEdited signal, so the old
    // text is removed and the new one entered with key events.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

QLineEdit *edit(QWidget *w, const char *name)
{
    return child<QLineEdit>(w, name);
}
QCheckBox *check(QWidget *w, const char *name)
{
    return child<QCheckBox>(w, name);
}
void clickButton(QWidget *w, const char *name)
{
    // Looked up as QAbstractButton, so push buttons and tool buttons both match. On a disabled
    // button click() does nothing, which is why some tests check isEnabled() first.
    child<QAbstractButton>(w, name)->click();
}

} // namespace

// Each slot builds its own Shop and windows, so no rows carry over from one test to the next.
// Modal dialogs are driven by the function given to ui::setModalHook: it receives the dialog being
// opened and is entered again for a dialog opened from within it. Tests that pass through several
// dialogs tell them apart with qobject_cast.
class TestGoodsPrice : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void priceViewOfTheClickedGoods()
    {
        Shop s;
        // Gives level 02 a single-item rate and leaves level 01 without one, so both ways of
        // finding the final rate are covered.
        s.shop.exec(QStringLiteral("INSERT INTO dxdz (spid, jbid, dxdz) VALUES ('1001', '02', 0.8)"));
        PriceAdjustmentWindow w;
        QCOMPARE(w.objectName(), QStringLiteral("Form45"));
        QCOMPARE(goodsGrid(w)->footerText(QStringLiteral("spmc")), QStringLiteral("商品合计：2"));
        selectGoods(w, QStringLiteral("1001"));
        clickGoods(w);
        QCOMPARE(priceViewRows(w)->rowCount(), 3);
        // The ordinary customer pays the retail price: class rate 1, no single-item rate, 12.5 × 1
        // = 12.5.
        QCOMPARE(viewRow(w, 0), (QStringList{"普通客户", "可乐", "12.5", "1", "1", "无", "1", "否", "0", "12.5"}));
        // Without a single-item rate the class rate becomes the final rate: 12.5 × 0.9 = 11.25.
        QCOMPARE(viewRow(w, 1), (QStringList{"银卡", "可乐", "12.5", "1", "0.9", "无", "0.9", "否", "0", "11.25"}));
        // The single-item rate 0.8 replaces the class rate 0.85 and is not multiplied with it:
        // 12.5 × 0.8 = 10.
        QCOMPARE(viewRow(w, 2), (QStringList{"金卡", "可乐", "12.5", "1", "0.85", "0.8", "0.8", "否", "0", "10"}));
    }

    void searchAndCategory()
    {
        Shop s;
        PriceAdjustmentWindow w;
        // setText is enough here because the search reads the box when btn1 is clicked. 碧 occurs
        // in 雪碧 alone.
        edit(&w, "edt1")->setText(QStringLiteral("碧"));
        clickButton(&w, "btn1");
        QCOMPARE(goodsRows(w)->rowCount(), 1);
        QCOMPARE(goodsGrid(w)->footerText(QStringLiteral("spmc")), QStringLiteral("商品合计：1"));
        auto *tree = child<QTreeView>(&w, "DBTV1");
        // The first top-level category covers both goods. Clicking it replaces the search result,
        // although the search text is still in edt1.
        tree->setCurrentIndex(tree->model()->index(0, 0));
        emit tree->clicked(tree->currentIndex());
        QCOMPARE(goodsRows(w)->rowCount(), 2);
    }

    void priceChangeWritesItsLogRow()
    {
        Shop s;
        PriceAdjustmentWindow w;
        selectGoods(w, QStringLiteral("1002"));
        clickGoods(w);
        // Column 9 is the final price. The view is filled before the change so that the checks at
        // the end prove it was refreshed.
        QCOMPARE(viewRow(w, 0).at(9), QStringLiteral("10"));
        ui::setModalHook([&](QDialog *d) {
            QVERIFY(qobject_cast<PriceChangeDialog *>(d));
            QCOMPARE(d->objectName(), QStringLiteral("Form129"));
            QCOMPARE(edit(d, "edt4")->text(), QStringLiteral("10"));
            // The special price and its period stay locked while the goods item is not marked
            // special; the next test unlocks them through chk2.
            QVERIFY(!edit(d, "edt6")->isEnabled());
            QVERIFY(!check(d, "chk3")->isEnabled());
            type(edit(d, "edt4"), QStringLiteral("12"));
            clickButton(d, "btn2");
        });
        doubleClickGoods(w);
        QVERIFY(s.shop.shown.isEmpty());
        const auto log = s.shop.rows(QStringLiteral("SELECT djrq, spid, spmc, nr FROM spdjb"));
        QCOMPARE(log.size(), 1);
        // The log text names the edited field with its old and new value, and nothing about the
        // fields left alone.
        QCOMPARE(log[0][3].toString(), QStringLiteral("商品售价由10改为12"));
        QCOMPARE(s.shop.value(QStringLiteral("SELECT sj FROM spxx WHERE id = '1002'")).toDouble(), 12.0);
        // The list shows the new price on the same row.
        QCOMPARE(goodsRows(w)->rawValue(goodsGrid(w)->currentRow(), QStringLiteral("sj")).toDouble(), 12.0);
        // So does the price view of the goods item.
        QCOMPARE(viewRow(w, 0).at(2), QStringLiteral("12"));
        // The silver level is recalculated from the new retail price: 12 × 0.9 = 10.8.
        QCOMPARE(viewRow(w, 1).at(9), QStringLiteral("10.8"));
    }

    // A single run of the dialog collects both refusals and then saves. This works because a
    // refused save leaves the dialog open with its contents, so the wrong value can be corrected
    // in place.
    void specialPriceAndRefusals()
    {
        Shop s;
        PriceAdjustmentWindow w;
        selectGoods(w, QStringLiteral("1001"));
        ui::setModalHook([&](QDialog *d) {
            QVERIFY(qobject_cast<PriceChangeDialog *>(d));
            type(edit(d, "edt5"), QStringLiteral("1.5"));
            clickButton(d, "btn2");
            QVERIFY(d->isVisible());
            type(edit(d, "edt5"), QStringLiteral("0.9"));
            // The order counts: chk2 unlocks the special price and chk3, and chk3 in turn unlocks
            // the period edits.
            check(d, "chk2")->click();
            QVERIFY(edit(d, "edt6")->isEnabled());
            type(edit(d, "edt6"), QStringLiteral("9"));
            check(d, "chk3")->click();
            QVERIFY(child<QDateEdit>(d, "dtp1")->isEnabled());
            child<QDateEdit>(d, "dtp1")->setDate(QDate(2026, 3, 20));
            child<QTimeEdit>(d, "dtp2")->setTime(QTime(9, 0, 0));
            child<QDateEdit>(d, "dtp3")->setDate(QDate(2026, 3, 31));
            child<QTimeEdit>(d, "dtp4")->setTime(QTime(18, 30, 0));
            clickButton(d, "btn1"); // no single-item discount for special goods
            clickButton(d, "btn2");
        });
        doubleClickGoods(w);
        QCOMPARE(s.shop.shown.size(), 2);
        QCOMPARE(s.shop.shown[0].text, QStringLiteral("请在 0 到 1 之间选择折扣率。"));
        QCOMPARE(s.shop.shown[1].text, QStringLiteral("不能针对特价商品进行单项打折。"));
        // The parts follow one another in a fixed order: rate, special flag, special price,
        // period. Dates and hours have no leading zeros and no space stands between date and time,
        // so 2026/3/209:00:00 is 2026/3/20 followed by 9:00:00.
        QCOMPARE(
            s.shop.value(QStringLiteral("SELECT nr FROM spdjb")).toString(),
            QStringLiteral("商品折扣由1改为0.9调为特价商品.商品特价由0改为9特价调为有时效:期限为2026/3/209:00:00 至 "
                           "2026/3/3118:30:00"));
        const auto g =
            s.shop.rows(QStringLiteral("SELECT dzll, tjsp, tj, tjqx, ks, js FROM spxx WHERE id = '1001'"))[0];
        QCOMPARE(g[0].toDouble(), 0.9);
        QCOMPARE(g[1].toInt(), 1);
        QCOMPARE(g[2].toDouble(), 9.0);
        QCOMPARE(g[3].toInt(), 1);
        // The date and time edits are joined in pairs, dtp1 with dtp2 and dtp3 with dtp4, and
        // stored as padded text, unlike in the log.
        QCOMPARE(g[4].toString(), QStringLiteral("2026-03-20 09:00:00"));
        QCOMPARE(g[5].toString(), QStringLiteral("2026-03-31 18:30:00"));

        // Opened again: the stored period is shown; clearing the special flag clears the period.
        s.shop.clearShown();
        // Replaces the first hook. The goods row is still current after the save, so it is not
        // selected again.
        ui::setModalHook([&](QDialog *d) {
            QCOMPARE(child<QDateEdit>(d, "dtp1")->date(), QDate(2026, 3, 20));
            QCOMPARE(child<QTimeEdit>(d, "dtp4")->time(), QTime(18, 30, 0));
            QVERIFY(check(d, "chk3")->isChecked());
            // Unticking the special flag also unticks the period, yet the log names just the end
            // of the special price.
            check(d, "chk2")->click();
            QVERIFY(!check(d, "chk3")->isChecked());
            clickButton(d, "btn2");
        });
        doubleClickGoods(w);
        // The rowid finds the newest log row; the test clock can give both rows the same time.
        QCOMPARE(s.shop.value(QStringLiteral("SELECT nr FROM spdjb ORDER BY rowid DESC LIMIT 1")).toString(),
                 QStringLiteral("取消特价商品"));
    }

    void logPage()
    {
        Shop s;
        // The first two rows lie one second apart around the start of March, to show that the
        // lower bound of the period is inclusive.
        s.shop.exec(QStringLiteral("INSERT INTO spdjb (djrq, spid, spmc, nr) VALUES "
                                   "('2026-02-28 23:59:59', '1001', '可乐', '旧'), "
                                   "('2026-03-01 00:00:00', '1001', '可乐', '一'), "
                                   "('2026-03-10 12:00:00', '1002', '雪碧', '二')"));
        PriceAdjustmentWindow w;
        child<QTabWidget>(&w, "pgc1")->setCurrentIndex(1);
        // The period begins at the first day of the clock's month, at midnight, so the February
        // row is left out.
        QCOMPARE(child<QDateTimeEdit>(&w, "dtp1")->dateTime(), QDateTime(QDate(2026, 3, 1), QTime(0, 0, 0)));
        QCOMPARE(logRows(w)->rowCount(), 2);
        QCOMPARE(child<grid::DataGrid>(&w, "dbgrdh2")->footerText(QStringLiteral("djrq")),
                 QStringLiteral("日志合计：2"));
        edit(&w, "edt2")->setText(QStringLiteral("雪"));
        clickButton(&w, "btn7");
        QCOMPARE(logRows(w)->rowCount(), 1);
        QCOMPARE(logRows(w)->rawValue(0, QStringLiteral("nr")).toString(), QStringLiteral("二"));
        // A goods code is accepted as well as a name. Two rows belong to 1001, but the period
        // still applies and drops the older one.
        edit(&w, "edt2")->setText(QStringLiteral("1001"));
        clickButton(&w, "btn7");
        QCOMPARE(logRows(w)->rowCount(), 1);

        grid::PrintJob printed;
        // The hook captures the print job. It is removed straight after the click because it
        // refers to a local variable.
        grid::GridPrint::setHook([&](const grid::PrintJob &job) { printed = job; });
        clickButton(&w, "btn2");
        grid::GridPrint::setHook({});
        QCOMPARE(printed.title, QStringLiteral("调价列表"));
        QVERIFY(printed.rightText.startsWith(QStringLiteral("报表日期:")));
        // Printing takes the rows as filtered by the last search, not the whole log.
        QCOMPARE(printed.rows.size(), 1);
    }

    void logPageHoldsTheWholeLastDay()
    {
        Shop s;
        // The clock says 10:20:30; changes later that day and on the last chosen day count.
        s.shop.exec(QStringLiteral("INSERT INTO spdjb (djrq, spid, spmc, nr) VALUES "
                                   "('2026-03-10 23:30:00', '1001', '可乐', '十日晚'), "
                                   "('2026-03-11 00:00:00', '1001', '可乐', '十一日'), "
                                   "('2026-03-15 18:00:00', '1002', '雪碧', '今晚')"));
        PriceAdjustmentWindow w;
        child<QTabWidget>(&w, "pgc1")->setCurrentIndex(1);
        QCOMPARE(logRows(w)->rowCount(), 3);
        // setDate changes the date and leaves the time part of the edit alone. The row at 23:30
        // that day must be found and the one at midnight of the next day must not.
        child<QDateTimeEdit>(&w, "dtp2")->setDate(QDate(2026, 3, 10));
        clickButton(&w, "btn7");
        QCOMPARE(logRows(w)->rowCount(), 1);
        QCOMPARE(logRows(w)->rawValue(0, QStringLiteral("nr")).toString(), QStringLiteral("十日晚"));
        QCOMPARE(child<grid::DataGrid>(&w, "dbgrdh2")->footerText(QStringLiteral("djrq")),
                 QStringLiteral("日志合计：1"));
    }

    // The discount window opened a second time from the same price change dialog shows the
    // flag its first opening saved (saving it again would otherwise undo it).
    void discountFlagShownAsSavedOnReopening()
    {
        Shop s;
        PriceAdjustmentWindow w;
        selectGoods(w, QStringLiteral("1001"));
        QList<bool> shownTicked;
        // The two clicks on btn1 open the discount window one after the other, since the first
        // click returns once that window has closed. The flag is ticked on the first opening
        // alone; the second one saves what it was shown.
        ui::setModalHook([&](QDialog *d) {
            if (qobject_cast<PriceChangeDialog *>(d)) {
                clickButton(d, "btn1");
                clickButton(d, "btn1");
                clickButton(d, "btn3");
            } else if (qobject_cast<SingleItemDiscountsWindow *>(d)) {
                QCheckBox *on = check(d, "chk1");
                shownTicked << on->isChecked();
                if (shownTicked.size() == 1)
                    on->click();
                clickButton(d, "btn2");
            }
        });
        doubleClickGoods(w);
        QCOMPARE(shownTicked, (QList<bool>{false, true}));
        // Still 1 after the second save, which passed the flag through unchanged.
        QCOMPARE(s.shop.value(QStringLiteral("SELECT dxdz FROM spxx WHERE id = '1001'")).toInt(), 1);
    }

    void singleItemDiscounts()
    {
        Shop s;
        PriceAdjustmentWindow w;
        selectGoods(w, QStringLiteral("1001"));
        clickGoods(w);
        // afterRefused also tells the two runs of the rate dialog apart: it is empty until the
        // first one has returned.
        QStringList before, afterRefused, after;
        QString rateShown, priceShown, caption;
        // Starts as true so that the check below fails if the rate dialog was not reached.
        bool editsEnabled = true;
        // Three dialogs are nested here: price change, discount list and rate. The values are
        // gathered in the locals above and compared once they have closed.
        ui::setModalHook([&](QDialog *d) {
            if (qobject_cast<PriceChangeDialog *>(d)) {
                clickButton(d, "btn1");
            } else if (qobject_cast<SingleItemDiscountsWindow *>(d)) {
                QCOMPARE(d->objectName(), QStringLiteral("Form130"));
                QCOMPARE(child<QLabel>(d, "lbl2")->text(), QStringLiteral("可乐"));
                QCOMPARE(child<QLabel>(d, "lbl1")->text(), QStringLiteral("12.5"));
                auto *changeRate = child<QPushButton>(d, "btn1");
                auto *classes = child<QTreeWidget>(d, "lv1");
                QVERIFY(!changeRate->isEnabled());
                check(d, "chk1")->click();
                QVERIFY(changeRate->isEnabled());
                changeRate->click(); // nothing selected yet
                before = line(classes, 2);
                classes->setCurrentItem(classes->topLevelItem(2));
                changeRate->click(); // opens the rate dialog twice: refused, then saved
                afterRefused = line(classes, 2);
                changeRate->click();
                after = line(classes, 2);
                clickButton(d, "btn2");
            } else if (qobject_cast<SingleItemRateDialog *>(d)) {
                QCOMPARE(d->objectName(), QStringLiteral("Form131"));
                QCheckBox *on = check(d, "chk1");
                QLineEdit *rate = edit(d, "edt1");
                QLineEdit *price = edit(d, "edt2");
                caption = on->text();
                editsEnabled = rate->isEnabled();
                on->click();
                // Typing a rate calculates the price, 12.5 × 0.85 = 10.625, shown as 10.63. Typing
                // a price calculates the rate, 10 / 12.5 = 0.8.
                type(rate, QStringLiteral("0.85"));
                priceShown = price->text();
                type(price, QStringLiteral("10"));
                rateShown = rate->text();
                if (afterRefused.isEmpty()) {
                    type(rate, QStringLiteral("1.5"));
                    clickButton(d, "btn1"); // refused: the line keeps its texts
                    // The refused save does not close the dialog, so the hook has to.
                    d->reject();
                } else {
                    clickButton(d, "btn1");
                }
            }
        });
        doubleClickGoods(w);
        QCOMPARE(caption, QStringLiteral("对 金卡 启用单项打折"));
        QVERIFY(!editsEnabled); // no rate yet: the box is cleared and the edits disabled
        QCOMPARE(priceShown, QStringLiteral("10.63"));
        QCOMPARE(rateShown, QStringLiteral("0.8"));
        QCOMPARE(s.shop.shown[0].text, QStringLiteral("请先选择打折项目。"));
        QCOMPARE(s.shop.shown[1].text, QStringLiteral("请在 0 到 1 之间选择折扣率。"));
        // The final price is money: shown to the cent.
        QCOMPARE(before, (QStringList{"金卡", "0.85", "无", "0.85", "10.63"}));
        QCOMPARE(afterRefused, before);
        QCOMPARE(after, (QStringList{"金卡", "0.85", "0.8", "0.8", "10"}));
        QCOMPARE(s.shop.value(QStringLiteral("SELECT dxdz FROM dxdz WHERE spid = '1001' AND jbid = '02'")).toDouble(),
                 0.8);
        // One row proves that the refused run stored nothing.
        QCOMPARE(s.shop.count(QStringLiteral("dxdz")), 1);
        QCOMPARE(s.shop.value(QStringLiteral("SELECT dxdz FROM spxx WHERE id = '1001'")).toInt(), 1);
        // The price view follows the saved rate.
        QCOMPARE(viewRow(w, 2).at(9), QStringLiteral("10"));
    }

    void noRetailPriceNoRateFromPrice()
    {
        Shop s;
        SingleItemDiscountsWindow list;
        // A retail price of 0 leaves no rate to calculate from a price, as that would mean
        // dividing by 0. The rate must then keep its text, while the other direction still works:
        // 0 × 0.9 = 0.
        list.setGoods(QStringLiteral("1001"), QStringLiteral("可乐"), QStringLiteral("0"), false);
        SingleItemRateDialog f(&list);
        f.setClass(QStringLiteral("1001"), QString(), QStringLiteral("普通客户"), QString(), QString(),
                   QStringLiteral("0"));
        check(&f, "chk1")->setChecked(true);
        f.show();
        QLineEdit *rate = edit(&f, "edt1");
        QLineEdit *price = edit(&f, "edt2");
        // Set by program and not typed, so this is a plain starting value for the check after the
        // price is typed.
        rate->setText(QStringLiteral("0.5"));
        type(price, QStringLiteral("3"));
        QCOMPARE(rate->text(), QStringLiteral("0.5"));
        type(rate, QStringLiteral("0.9"));
        QCOMPARE(price->text(), QStringLiteral("0"));
    }
};

// Creates the application object and runs the private slots as tests. The moc include below is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestGoodsPrice)
#include "tst_goods_price.moc"
