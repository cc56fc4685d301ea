// The stock change view Form18 with its stock search Form88, the goods ledger Form89, and the
// stock level list Form19 with Form92, driven headless through their controls; lists compared
// with the tables.
#include "tests/backoffice/clerk.h"
#include "tests/backoffice/inventory/stock_shop.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/inventory/goods_ledger_window.h"
#include "backoffice/inventory/stock_change_window.h"
#include "backoffice/inventory/stock_level_window.h"
#include "common/errors.h"
#include "platform/grid/title_bands.h"
#include "platform/sys/clock.h"
#include "tests/backoffice/purchasing/window_script.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QtTest>

using testing::child;
using testing::click;
using testing::listed;

namespace
{

// The base is built before the members, so shop's database is there when dm takes its address.
// Each test builds one of these before the window it drives, so the data is in place when the
// lists are read.
struct Shop : testing::StockShop {
    DataModule dm{&shop.db()};
    testing::Script windows;
};

// Searches the whole tree for an exact name and returns the match at the given position. Two
// categories are called 饮料, so which = 1 reaches the second; with too few matches value() yields
// an invalid index.
QModelIndex categoryNamed(QTreeView *tree, const QString &name, int which = 0)
{
    const QModelIndexList found = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, name, -1,
                                                       Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(which);
}

} // namespace

class tst_StockViewWindows : public QObject
{
    Q_OBJECT
  private slots:
    // Runs before each test function. The fixed day, 15 March 2026, decides the default periods
    // the tests expect: from 1 March to the 15th for the period summary, and 30 days back, from 13
    // February, when the ledger opens.
    void init() { sys::Clock::set(QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30, 45))); }

    void stockListFilters();
    void redRowsAndTitleSort();
    void stockSearch();
    void periodSummary();
    void goodsPage();
    void ledgerFromTheList();
    void ledgerWithoutMovement();
    void plansAndSplit();
    void stockLevelLinesFollowTheCursor();
    void minimumStockChange();
};

void tst_StockViewWindows::stockListFilters()
{
    Shop s;
    StockChangeWindow w;
    w.show();
    // A row stands for one item in one warehouse, so G1 comes twice, and a stock of 0 is listed as
    // well. The footer counts rows, 4 for three goods, and adds up the amounts: 20 + 0 + 8 + 14 =
    // 42.
    QCOMPARE(listed(&w, "dbgrdh1", {"spid", "sl", "aima"}), (QStringList{"G1|4|20", "G1|0|0", "G2|2|8", "G3|7|14"}));
    auto *grid = child<grid::DataGrid>(&w, "dbgrdh1");
    QCOMPARE(grid->footerText(QStringLiteral("spmc")), QStringLiteral("品种合计：4"));
    QCOMPARE(grid->footerText(QStringLiteral("aima")), QStringLiteral("42"));
    QCOMPARE(child<QComboBox>(&w, "cbb1")->currentText(), QStringLiteral("所有仓库"));
    // The category picked in the tree by a double click, by its id: the other 饮料 is not listed.
    auto *tree = child<QTreeView>(&w, "DBTV1");
    const QModelIndex drinks = categoryNamed(tree, QStringLiteral("饮料"));
    // The current index is set first, then the signal is sent by hand in place of a mouse double
    // click, so the window finds the same node whichever of the two it reads.
    tree->setCurrentIndex(drinks);
    emit tree->doubleClicked(drinks);
    QCOMPARE(child<QLineEdit>(&w, "edt1")->text(), QStringLiteral("饮料"));
    // The filters combine: the category leaves the rows of G1, the warehouse the one with 0. btn9
    // then runs the search.
    child<QComboBox>(&w, "cbb1")->setCurrentText(QStringLiteral("W仓"));
    click(&w, "btn9");
    QCOMPARE(listed(&w, "dbgrdh1", {"spid", "sl"}), QStringList{"G1|0"});
    // The top-level category stands for all goods; Enter in the search box searches.
    const QModelIndex root = tree->model()->index(0, 0);
    tree->setCurrentIndex(root);
    emit tree->doubleClicked(root);
    QCOMPARE(child<QLineEdit>(&w, "edt1")->text(), QStringLiteral("所有商品"));
    child<QComboBox>(&w, "cbb1")->setCurrentIndex(0);
    child<QLineEdit>(&w, "edt2")->setText(QStringLiteral("12"));
    QTest::keyClick(child<QLineEdit>(&w, "edt2"), Qt::Key_Return);
    QCOMPARE(listed(&w, "dbgrdh1", {"spid"}), QStringList{"G3"});
    click(&w, "btn7");
    QCOMPARE(listed(&w, "dbgrdh1", {"spid"}).size(), 4);
}

void tst_StockViewWindows::redRowsAndTitleSort()
{
    Shop s;
    // Values around the limit: 4, 0, -2 and 0.5 in list order. A row is marked at 0 or below, so
    // 0.5 is not.
    s.shop.exec(QStringLiteral("UPDATE kc SET sl = -2 WHERE spid = 'G2'"));
    s.shop.exec(QStringLiteral("UPDATE kc SET sl = 0.5 WHERE spid = 'G3'"));
    StockChangeWindow w;
    w.show();
    QCOMPARE(QVector<bool>({w.isMarked(0), w.isMarked(1), w.isMarked(2), w.isMarked(3)}),
             QVector<bool>({false, true, true, false}));
    // A click on a title sorts the whole list; the rows drawn red stay those short of stock.
    auto *view = child<grid::DataGrid>(&w, "dbgrdh1")->view();
    view->sortByColumn(2, Qt::DescendingOrder);
    QStringList shown;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        shown << view->model()->index(r, 2).data(Qt::EditRole).toString();
    QCOMPARE(shown, (QStringList{"4", "0.5", "0", "-2"}));
    // isMarked takes the row of the list as read, isShownRed the row as shown after sorting. The
    // red must travel with its row: 0 and -2 now stand last.
    QCOMPARE(QVector<bool>({w.isShownRed(0), w.isShownRed(1), w.isShownRed(2), w.isShownRed(3)}),
             QVector<bool>({false, false, true, true}));
    // The list read again comes sorted the same way, its first shown row current.
    s.shop.exec(QStringLiteral("UPDATE kc SET sl = 7 WHERE spid = 'G2'"));
    click(&w, "btn7");
    shown.clear();
    for (int r = 0; r < view->model()->rowCount(); ++r)
        shown << view->model()->index(r, 2).data(Qt::EditRole).toString();
    QCOMPARE(shown, (QStringList{"7", "4", "0.5", "0"}));
    QCOMPARE(QVector<bool>({w.isShownRed(0), w.isShownRed(1), w.isShownRed(2), w.isShownRed(3)}),
             QVector<bool>({false, false, false, true}));
    QCOMPARE(view->currentIndex().row(), 0);
}

void tst_StockViewWindows::stockSearch()
{
    Shop s;
    StockChangeWindow w;
    w.show();
    // Form51 opens from inside Form88, so both handlers are registered before btn8 starts the
    // chain.
    s.windows.on[QStringLiteral("Form51")] = [](QDialog *picker) {
        clerk::doubleClick(picker, "dbgrdh1", QStringLiteral("ghsmc"), QStringLiteral("供货甲"));
    };
    s.windows.on[QStringLiteral("Form88")] = [&](QDialog *d) {
        // The supplier picker writes its choice into edt1.
        click(d, "btn1");
        QCOMPARE(child<QLineEdit>(d, "edt1")->text(), QStringLiteral("供货甲"));
        // An index of -1 means that no comparison is chosen. The supplier alone then decides, and
        // both rows of G1 come up; with >= and 1 the row with 0 drops out.
        QCOMPARE(child<QComboBox>(d, "cbb1")->currentIndex(), -1);
        QCOMPARE(child<QComboBox>(d, "cbb2")->currentText(), QStringLiteral("所有仓库"));
        click(d, "btn2");
        // The search window is still open while its results appear in the list of the window
        // behind it, so w is checked from in here.
        QCOMPARE(listed(&w, "dbgrdh1", {"spid", "sl"}), (QStringList{"G1|4", "G1|0"}));
        child<QComboBox>(d, "cbb1")->setCurrentText(QStringLiteral(">="));
        child<QLineEdit>(d, "edt2")->setText(QStringLiteral("1"));
        click(d, "btn2");
        QCOMPARE(listed(&w, "dbgrdh1", {"spid", "sl"}), QStringList{"G1|4"});
        // A chosen comparison needs a quantity. Without one the search is refused with a message
        // and the list keeps its previous result.
        child<QLineEdit>(d, "edt2")->clear();
        click(d, "btn2");
        QCOMPARE(s.shop.lastMessage(), QStringLiteral("查询的库存量不能为空，请重新设置数量。"));
        QCOMPARE(listed(&w, "dbgrdh1", {"spid", "sl"}), QStringList{"G1|4"});
        // No comparison, a quantity, all warehouses: runs (the quantity is not compared).
        child<QLineEdit>(d, "edt1")->clear();
        child<QComboBox>(d, "cbb1")->setCurrentIndex(-1);
        child<QLineEdit>(d, "edt2")->setText(QStringLiteral("5"));
        child<QComboBox>(d, "cbb2")->setCurrentText(QStringLiteral("W仓"));
        click(d, "btn2");
        QCOMPARE(listed(&w, "dbgrdh1", {"spid", "sl"}), (QStringList{"G1|0", "G3|7"}));
        click(d, "btn3");
    };
    click(&w, "btn8");
    QCOMPARE(s.windows.opened, (QStringList{"Form88", "Form51"}));
}

void tst_StockViewWindows::periodSummary()
{
    Shop s;
    // The third row, from 27 February, lies before the period and must not be added: G1's cg stays
    // 10 and does not become 60.
    s.shop.exec(QStringLiteral(
        "INSERT INTO tempspbd (rq, spid, spmc, cg, ct, xs, xt) VALUES ('2026-03-01', 'G1', '矿泉水', 10, 1, 0, 0), "
        "('2026-03-04', 'G2', '面包', 0, 0, 3, 1), ('2026-02-27', 'G1', '矿泉水', 50, 0, 0, 0)"));
    StockChangeWindow w;
    w.show();
    child<QTabWidget>(&w, "pgc1")->setCurrentIndex(1);
    QCOMPARE(child<QDateEdit>(&w, "dtp1")->date(), QDate(2026, 3, 1));
    QCOMPARE(child<QDateEdit>(&w, "dtp2")->date(), QDate(2026, 3, 15));
    click(&w, "Button1");
    // jhhj is cg less ct, 10 - 1 = 9, and xshj is xs less xt, 3 - 1 = 2. kc is the stock over the
    // warehouses, 4 + 0 for G1, and G3 is absent because it has no entry in tempspbd.
    QCOMPARE(listed(&w, "dbgrdh2", {"spid", "kc", "cg", "ct", "jhhj", "xs", "xt", "xshj"}),
             (QStringList{"G1|4|10|1|9|0|0|0", "G2|2|0|0|0|3|1|2"}));
    auto *grid = child<grid::DataGrid>(&w, "dbgrdh2");
    QCOMPARE(grid->footerText(QStringLiteral("spmc")), QStringLiteral("品种合计：2"));
    QCOMPARE(grid->footerText(QStringLiteral("xshj")), QStringLiteral("2"));
    QCOMPARE(child<grid::TitleBands>(&w, "dbgrdh2Bands")->titles(),
             (QStringList{"商品信息", "商品进货统计", "商品销售统计"}));
    // Enter in the search box runs the summary (not the stock list of page 1).
    child<QLineEdit>(&w, "edt3")->setText(QStringLiteral("面包"));
    QTest::keyClick(child<QLineEdit>(&w, "edt3"), Qt::Key_Return);
    QCOMPARE(listed(&w, "dbgrdh2", {"spid"}), QStringList{"G2"});
    QCOMPARE(listed(&w, "dbgrdh1", {"spid"}).size(), 4);
}

void tst_StockViewWindows::goodsPage()
{
    Shop s;
    StockChangeWindow w;
    w.show();
    child<QTabWidget>(&w, "pgc1")->setCurrentIndex(2);
    QCOMPARE(listed(&w, "dbgrdh3", {"id"}), (QStringList{"G1", "G2", "G3"}));
    QCOMPARE(child<grid::DataGrid>(&w, "dbgrdh3")->footerText(QStringLiteral("spmc")),
             QStringLiteral("商品累计: 3 项"));
    auto *tree = child<QTreeView>(&w, "DBTV2");
    // The second 饮料, the one G2 belongs to. This tree is driven by a single click, the one on the
    // first page by a double click.
    const QModelIndex other = categoryNamed(tree, QStringLiteral("饮料"), 1);
    tree->setCurrentIndex(other);
    emit tree->clicked(other);
    QCOMPARE(listed(&w, "dbgrdh3", {"id"}), QStringList{"G2"});
    // A category with sub-categories under the root changes nothing.
    const QModelIndex food = categoryNamed(tree, QStringLiteral("食品"));
    tree->setCurrentIndex(food);
    emit tree->clicked(food);
    QCOMPARE(listed(&w, "dbgrdh3", {"id"}), QStringList{"G2"});
    // Typing is enough, no button is pressed. The initials kqs find 矿泉水, and G1 turns up although
    // the tree had left just G2, so the search is not held to that category.
    child<QLineEdit>(&w, "edt4")->setText(QStringLiteral("kqs"));
    QCOMPARE(listed(&w, "dbgrdh3", {"id"}), QStringList{"G1"});
}

void tst_StockViewWindows::ledgerFromTheList()
{
    Shop s;
    s.documents();
    StockChangeWindow w;
    w.show();
    // Filled inside the handler and checked after the window has closed; a failed QCOMPARE in the
    // handler would return from the handler alone.
    QMap<QString, QString> seen;
    s.windows.on[QStringLiteral("Form89")] = [&](QDialog *d) {
        for (const char *label : {"lbl1", "lbl10", "lbl3", "lbl5", "lbl12", "lbl14"})
            seen[QLatin1String(label)] = child<QLabel>(d, label)->text();
        seen[QStringLiteral("lines")] = listed(d, "dbgrdh1", {"djh"}).join(QLatin1Char(','));
        seen[QStringLiteral("stock")] = listed(d, "dbgrdh2", {"ckmc", "sl"}).join(QLatin1Char(','));
        seen[QStringLiteral("footer")] = child<grid::DataGrid>(d, "dbgrdh1")->footerText(QStringLiteral("djh"));
        // One kind from the menu, in one warehouse.
        child<QComboBox>(d, "cbb1")->setCurrentText(QStringLiteral("W仓"));
        // Triggered directly, without opening the menu. The kind goes into the caption, and the
        // message for N6 shows that the period is then the month so far, not the 30 days of the
        // opening.
        d->findChild<QAction *>(QStringLiteral("N4"))->trigger();
        seen[QStringLiteral("caption")] = d->windowTitle();
        seen[QStringLiteral("transfers")] = listed(d, "dbgrdh1", {"djh", "rks", "cks"}).join(QLatin1Char(','));
        // A kind that finds nothing empties the totals and says so.
        d->findChild<QAction *>(QStringLiteral("N6"))->trigger();
        seen[QStringLiteral("none")] = s.shop.lastMessage();
        seen[QStringLiteral("blank")] = child<QLabel>(d, "lbl3")->text();
    };
    click(&w, "btn6"); // the first row: G1 in the main warehouse
    QCOMPARE(seen.value(QStringLiteral("lbl1")), QStringLiteral("商品名称：矿泉水"));
    QCOMPARE(seen.value(QStringLiteral("lbl10")), QStringLiteral("G1"));
    // The last 30 days: the retail sales LS1, LS2 (16 + 9, profit 6 + 4), the wholesale PF1.
    QCOMPARE(seen.value(QStringLiteral("lbl3")), QStringLiteral("25"));
    QCOMPARE(seen.value(QStringLiteral("lbl5")), QStringLiteral("10"));
    QCOMPARE(seen.value(QStringLiteral("lbl12")), QStringLiteral("21"));
    QCOMPARE(seen.value(QStringLiteral("lbl14")), QStringLiteral("6"));
    QCOMPARE(seen.value(QStringLiteral("lines")),
             QStringLiteral("CJ1,LS1,PF1,CT1,XT1,BS1,BY1,CF1,CF2,KB1,KB2,DB1,LS2"));
    QCOMPARE(seen.value(QStringLiteral("footer")), QStringLiteral("单据合计: 13"));
    QCOMPARE(seen.value(QStringLiteral("stock")), s.mainName + QStringLiteral("|4,W仓|0"));
    QCOMPARE(seen.value(QStringLiteral("caption")), QStringLiteral("商品明细表 - 库存调拨单"));
    // The transfer brought 5 into W仓, so seen from there it is a receipt: rks 5 and cks 0.
    QCOMPARE(seen.value(QStringLiteral("transfers")), QStringLiteral("DB1|5|0"));
    QCOMPARE(seen.value(QStringLiteral("none")),
             QStringLiteral("“矿泉水”从 2026-03-01 至 2026-03-15 在“W仓”中没有“商品明细表 - 库存报损单”数据。"));
    QCOMPARE(seen.value(QStringLiteral("blank")), QString());
}

void tst_StockViewWindows::ledgerWithoutMovement()
{
    Shop s;
    StockChangeWindow w;
    w.show();
    // Starts with a dummy entry, so an empty list afterwards proves that the handler ran.
    QStringList lines{"-"};
    s.windows.on[QStringLiteral("Form89")] = [&](QDialog *d) {
        lines = listed(d, "dbgrdh1", {"djh"});
        click(d, "btn1"); // 查询 over the month, all warehouses
    };
    click(&w, "btn6");
    QCOMPARE(s.windows.opened, QStringList{"Form89"});
    QVERIFY(lines.isEmpty());
    QCOMPARE(s.shop.shown.size(), 2);
    // The ledger opens over 30 days, 13 February to 15 March, while btn1 searches from the 1st of
    // the month, so the two lookups report different periods.
    QCOMPARE(s.shop.shown.at(0).text, QStringLiteral("“矿泉水”从 2026-02-13 至 2026-03-15 没有业务往来。"));
    QCOMPARE(s.shop.shown.at(1).text,
             QStringLiteral("“矿泉水”从 2026-03-01 至 2026-03-15 在“所有仓库”中没有业务往来。"));
    // On an empty list nothing happens.
    child<QComboBox>(&w, "cbb1")->setCurrentText(QStringLiteral("W仓"));
    child<QLineEdit>(&w, "edt2")->setText(QStringLiteral("面包"));
    click(&w, "btn9");
    click(&w, "btn6");
    QCOMPARE(s.windows.opened, QStringList{"Form89"});
}

void tst_StockViewWindows::plansAndSplit()
{
    Shop s;
    StockChangeWindow w;
    w.show();
    QStringList captions;
    // Both plans are the same form, told apart by the caption. The handler stays registered and
    // captions keeps growing, so the stock level window below adds the same two once more.
    s.windows.on[QStringLiteral("Form73")] = [&](QDialog *d) { captions << d->windowTitle(); };
    click(&w, "btn3");
    click(&w, "btn4");
    QCOMPARE(captions, (QStringList{"进货计划", "退货计划"}));
    // 拆分捆绑 opens the split and bundle window.
    QStringList opened;
    s.windows.on[QStringLiteral("Form15")] = [&](QDialog *d) {
        opened << d->objectName();
        d->reject();
    };
    click(&w, "btn2");
    QCOMPARE(opened, QStringList{QStringLiteral("Form15")});
    StockLevelWindow l;
    l.show();
    click(&l, "btn3");
    click(&l, "btn5");
    QCOMPARE(captions, (QStringList{"进货计划", "退货计划", "进货计划", "退货计划"}));
}

void tst_StockViewWindows::stockLevelLinesFollowTheCursor()
{
    Shop s;
    s.documents();
    StockLevelWindow w;
    w.show();
    QCOMPARE(listed(&w, "dbgrdh1", {"id", "kc"}), (QStringList{"G1|4", "G2|2", "G3|7"}));
    QCOMPARE(child<grid::DataGrid>(&w, "dbgrdh1")->footerText(QStringLiteral("spmc")), QStringLiteral("商品合计: 3"));
    QCOMPARE(child<QLabel>(&w, "lbl2")->text(), QStringLiteral("矿泉水"));
    // Purchases, sales and their returns show up here; other kinds that documents() supplies, such
    // as the transfer DB1, appear in the ledger but not in this list.
    QCOMPARE(listed(&w, "dbgrdh2", {"djh", "sm"}), (QStringList{"CJ1|采购进货", "LS1|零售销售", "PF1|批发销售",
                                                                "CT1|采购退货", "XT1|销售退货", "LS2|零售销售"}));
    // Passing over G2 to G3 reads the lines once, for the row the cursor rests on.
    auto *grid = child<grid::DataGrid>(&w, "dbgrdh1");
    grid->setCurrentRow(1);
    QVERIFY(w.linesPending());
    // The name in lbl2 follows the cursor at once, but the lines wait: G1's six are still shown
    // until showPendingLines() reads those of the current row.
    grid->setCurrentRow(2);
    QCOMPARE(child<QLabel>(&w, "lbl2")->text(), QStringLiteral("X12饼干"));
    QCOMPARE(listed(&w, "dbgrdh2", {"djh"}).size(), 6); // still G1's
    w.showPendingLines();
    QVERIFY(listed(&w, "dbgrdh2", {"djh"}).isEmpty());
    // G2 in a period from the 8th: its sale LS1 (2nd) lies before it.
    grid->setCurrentRow(1);
    child<QDateEdit>(&w, "dtp1")->setDate(QDate(2026, 3, 8));
    // A query reads the lines straight away, which also settles the request left pending by the
    // cursor move. With the start on the 2nd, LS1 is found, so the first day belongs to the
    // period.
    click(&w, "btn6");
    QVERIFY(!w.linesPending());
    QVERIFY(listed(&w, "dbgrdh2", {"djh"}).isEmpty());
    child<QDateEdit>(&w, "dtp1")->setDate(QDate(2026, 3, 2));
    click(&w, "btn6");
    QCOMPARE(listed(&w, "dbgrdh2", {"djh"}), QStringList{"LS1"});
}

void tst_StockViewWindows::minimumStockChange()
{
    Shop s;
    // Set before the window is built so that its list starts with 3 throughout; the later
    // comparison then shows that G2 alone was changed.
    s.shop.exec(QStringLiteral("UPDATE spxx SET zdkc = 3"));
    StockLevelWindow w;
    w.show();
    child<grid::DataGrid>(&w, "dbgrdh1")->setCurrentRow(1);
    w.showPendingLines();
    // True to begin with, so the check fails as well if the handler never ran.
    bool closedOnText = true;
    s.windows.on[QStringLiteral("Form92")] = [&](QDialog *d) {
        QCOMPARE(child<QLabel>(d, "lbl2")->text(), QStringLiteral("面包"));
        QCOMPARE(child<QLineEdit>(d, "edt1")->text(), QStringLiteral("3"));
        // Text that is no number is refused and the dialog stays open, so the same opening can be
        // used for the valid 7.5.
        child<QLineEdit>(d, "edt1")->setText(QStringLiteral("abc"));
        click(d, "btn1");
        closedOnText = !d->isVisible();
        QCOMPARE(s.shop.lastMessage(), QStringLiteral("更新最低库存失败。"));
        child<QLineEdit>(d, "edt1")->setText(QStringLiteral("7.5"));
        click(d, "btn1");
    };
    click(&w, "btn1");
    QVERIFY(!closedOnText);
    QCOMPARE(s.shop.joinedRows(QStringLiteral("SELECT id, zdkc FROM spxx")), QStringLiteral("G1|3 / G2|7.5 / G3|3"));
    // The list shows the new value and stays on the goods item.
    QCOMPARE(listed(&w, "dbgrdh1", {"id", "zdkc"}), (QStringList{"G1|3", "G2|7.5", "G3|3"}));
    QCOMPARE(child<grid::DataGrid>(&w, "dbgrdh1")->currentRow(), 1);
    QCOMPARE(child<QLabel>(&w, "lbl2")->text(), QStringLiteral("面包"));
}

QTEST_MAIN(tst_StockViewWindows)
#include "tst_stock_view_windows.moc"
