// The stock query Form6 with the supplier stock search Form71 and the goods details Form72, and
// the plans Form73, Form74, Form75, driven headless through their controls; lists compared with
// the tables.
#include "tests/support/testshop.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/purchasing/plan_window.h"
#include "backoffice/purchasing/stock_query_window.h"
#include "common/session.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/sys/clock.h"
#include "platform/ui/modal.h"
#include "tests/backoffice/purchasing/window_script.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>
#include <functional>

using testing::child;
using testing::click;
using testing::listed;

namespace
{

// A shop with goods G1 (category 饮料 under the root), G2 (the root category), G3 (no stock);
// warehouses 主仓 (the default) and W仓; a supplier 供货甲 that supplies G1.
struct StockShop {
    // The initialisers below run in the order of declaration and use the shop, so it has to stay
    // first. The data module needs its database, and the ids are read from or inserted into it.
    testing::TestShop shop;
    DataModule dm{&shop.db()};
    qint64 main = shop.defaultWarehouse();
    qint64 w = shop.addWarehouse(QStringLiteral("W仓"));
    qint64 supplier = shop.addSupplier(QStringLiteral("供货甲"));
    // Known only after the constructor has inserted the category and read its id back; -1 until
    // then.
    qint64 drinks = -1;
    StockShop()
    {
        shop::setOperatorText(QStringLiteral("操作员:系统管理员"));
        shop::setOperatorId(QStringLiteral("01"));
        shop.exec(QStringLiteral("INSERT INTO lb (name, parentid) VALUES ('饮料', :p)"),
                  {{"p", shop.defaultCategory()}});
        drinks = shop.value(QStringLiteral("SELECT id FROM lb WHERE name = '饮料'")).toLongLong();
        shop.addGoods(QStringLiteral("G1"), QStringLiteral("矿泉水"), 8, 5, drinks);
        shop.addGoods(QStringLiteral("G2"), QStringLiteral("面包"), 6, 4);
        shop.addGoods(QStringLiteral("G3"), QStringLiteral("饼干"), 6, 4);
        // Makes 供货甲 the main supplier of G1 alone. G2 and G3 have none, which is what the supplier
        // searches and the empty supplier column in the plans rely on.
        shop.exec(QStringLiteral("UPDATE spxx SET zhghs = :g WHERE id = 'G1'"), {{"g", supplier}});
        shop.setStock(QStringLiteral("G1"), main, 4, 5);
        // A stock row with quantity 0 is still a row, so G1 appears twice in the lists, once per
        // warehouse. G3 gets no row at all and must stay out of them.
        shop.setStock(QStringLiteral("G1"), w, 0, 5);
        shop.setStock(QStringLiteral("G2"), main, 2, 4);
    }
};

} // namespace

class tst_StockAndPlans : public QObject
{
    Q_OBJECT
  private slots:
    // Qt Test calls init() before each test and each data row. The fixed clock keeps
    // date-dependent defaults stable, such as the period in planSearches, which relies on sales
    // from March 2026 being inside and one from January 2025 outside.
    void init() { sys::Clock::set(QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30, 45))); }

    void stockSearches_data();
    void stockSearches();
    void categoryOfTheBoxNotOfTheTree();
    void emptyStockInRed();
    void supplierStockSearch();
    void goodsDetailPerStockRow();
    void planOpensOnItsPage_data();
    void planOpensOnItsPage();
    void planAddChangeDeleteClear();
    void planSearches();
};

void tst_StockAndPlans::stockSearches_data()
{
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("text");
    // Expected rows are written as the listed columns joined by a bar, here goods id and quantity,
    // in the order of the grid.
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("everything") << "所有仓库"
                                << "" << QStringList{"G1|4", "G1|0", "G2|2"};
    QTest::newRow("one warehouse") << "W仓"
                                   << "" << QStringList{"G1|0"};
    QTest::newRow("text") << "所有仓库"
                          << "面" << QStringList{"G2|2"};
    // An unescaped % in a LIKE pattern would match each name and list the three stock rows; an
    // empty result shows that it is searched for literally.
    QTest::newRow("a wildcard is a plain character") << "所有仓库"
                                                     << "%" << QStringList{};
    QTest::newRow("a name of three characters") << "所有仓库"
                                                << "矿泉水" << QStringList{"G1|4", "G1|0"};
    QTest::newRow("three characters nobody has") << "W仓"
                                                 << "没有的" << QStringList{};
}

void tst_StockAndPlans::stockSearches()
{
    QFETCH(QString, warehouse);
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    StockShop s;
    StockQueryWindow q;
    q.show();
    child<QComboBox>(&q, "cbb1")->setCurrentText(warehouse);
    child<QLineEdit>(&q, "edt2")->setText(text);
    click(&q, "btn6");
    QCOMPARE(listed(&q, "dbgrdh1", {"id", "sl"}), rows);
    // 查看全部库存: one row per stock row; goods without one are never listed.
    click(&q, "btn12");
    // The warehouse and text of the data row are still in the boxes, yet the full list is
    // expected, so this button must ignore them. The last column is quantity times cost: 4 × 5 =
    // 20, 0 × 5 = 0, 2 × 4 = 8.
    QCOMPARE(listed(&q, "dbgrdh1", {"id", "sl", "kczz"}), (QStringList{"G1|4|20", "G1|0|0", "G2|2|8"}));
    // The footer counts rows and not different goods: G1 in two warehouses and G2 in one make 3.
    QCOMPARE(child<grid::DataGrid>(&q, "dbgrdh1")->footerText(QStringLiteral("spmc")), QStringLiteral("商品合计 3 项"));
}

// The category filter follows the node chosen by a double click, not the tree's current row.
void tst_StockAndPlans::categoryOfTheBoxNotOfTheTree()
{
    StockShop s;
    StockQueryWindow q;
    q.show();
    auto *tree = child<QTreeView>(&q, "DBTV1");
    const QModelIndex root = tree->model()->index(0, 0);
    // Starts at the first top-level node and descends into its children, because 饮料 sits below the
    // root category.
    const QModelIndexList found =
        tree->model()->match(root, Qt::DisplayRole, QStringLiteral("饮料"), 1, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!found.isEmpty());
    const QModelIndex drinks = found.first();
    QVERIFY(drinks.isValid());
    tree->setCurrentIndex(drinks);
    // Emitting the signal stands in for the mouse. Making a node current is not enough: only the
    // double click carries the category into the box.
    emit tree->doubleClicked(drinks);
    QCOMPARE(child<QLineEdit>(&q, "edt1")->text(), QStringLiteral("饮料"));
    tree->setCurrentIndex(root); // moved later without a choice
    click(&q, "btn6");
    // Two rows because G1 is stocked in two warehouses. G2 belongs to the root category, which is
    // the tree's current row by now, and must not show up.
    QCOMPARE(listed(&q, "dbgrdh1", {"id"}), (QStringList{"G1", "G1"}));
}

void tst_StockAndPlans::emptyStockInRed()
{
    StockShop s;
    // Gives one row of each kind: 4, 0 and -1, in grid order. With the box ticked, zero and
    // negative stock are marked and the 4 is not; before that no row is marked.
    s.shop.exec(QStringLiteral("UPDATE kc SET sl = -1 WHERE spid = 'G2'"));
    StockQueryWindow q;
    q.show();
    click(&q, "btn12");
    QVERIFY(!q.isMarked(0) && !q.isMarked(1) && !q.isMarked(2));
    child<QCheckBox>(&q, "chk1")->setChecked(true);
    QCOMPARE(QVector<bool>({q.isMarked(0), q.isMarked(1), q.isMarked(2)}), QVector<bool>({false, true, true}));
}

void tst_StockAndPlans::supplierStockSearch()
{
    StockShop s;
    testing::Script sc;
    StockQueryWindow q;
    q.show();
    sc.on[QStringLiteral("Form71")] = [&](QDialog *d) {
        child<QLineEdit>(d, "edt1")->setText(QStringLiteral("供货甲"));
        click(d, "Button1");
        // The hits appear in the stock window behind the dialog, not in the dialog, so the list is
        // read from there while Form71 is still open.
        QCOMPARE(listed(&q, "dbgrdh1", {"id", "sl"}), (QStringList{"G1|4", "G1|0"}));
        child<QComboBox>(d, "cbb2")->setCurrentIndex(1); // 大于等于
        child<QLineEdit>(d, "edt2")->setText(QStringLiteral("1"));
        click(d, "Button1");
        QCOMPARE(listed(&q, "dbgrdh1", {"id", "sl"}), QStringList{"G1|4"});
        // The supplier is cleared so that warehouse and quantity alone decide: the W仓 row of G1
        // with exactly 0 is left.
        child<QLineEdit>(d, "edt1")->clear();
        child<QComboBox>(d, "cbb1")->setCurrentText(QStringLiteral("W仓"));
        child<QComboBox>(d, "cbb2")->setCurrentIndex(0); // 等于
        child<QLineEdit>(d, "edt2")->setText(QStringLiteral("0"));
        click(d, "Button1");
        QCOMPARE(listed(&q, "dbgrdh1", {"id", "sl"}), QStringList{"G1|0"});
    };
    click(&q, "btn11");
    // The checks sit inside the handler and would be skipped without notice if the dialog never
    // opened, so its one opening is checked as well.
    QCOMPARE(sc.opened, QStringList{QStringLiteral("Form71")});
}

// One row per stock row, purchases and returns of that warehouse summed; goods never returned
// are listed.
void tst_StockAndPlans::goodsDetailPerStockRow()
{
    StockShop s;
    testing::Script sc;
    const testing::Params ids{{"m", s.main}, {"w", s.w}, {"g", s.supplier}};
    s.shop.exec(QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq) VALUES ('CJ1', :g, :m, '2026-03-01'), "
                               "('CJ2', :g, :m, '2026-03-02'), ('CJ3', :g, :w, '2026-03-02')"),
                ids);
    // Three purchase lines of G1 fall to the main warehouse, two of them on the same receipt: 3 +
    // 2 + 1 = 6. Joining them directly with the one return line would count its 2 three times, so
    // purchases and returns have to be summed separately to give 6 and 2.
    s.shop.exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, sl) VALUES ('CJ1', 'G1', 3), ('CJ2', 'G1', 2), "
                               "('CJ2', 'G1', 1), ('CJ3', 'G1', 7)"));
    s.shop.exec(QStringLiteral("INSERT INTO thd (id, ghs, ck, thrq) VALUES ('CT1', :g, :m, '2026-03-03')"),
                {{"g", s.supplier}, {"m", s.main}});
    s.shop.exec(QStringLiteral("INSERT INTO thsp (thid, spid, sl) VALUES ('CT1', 'G1', 2)"));
    StockQueryWindow q;
    q.show();
    click(&q, "btn12");
    QStringList detail;
    sc.on[QStringLiteral("Form72")] = [&](QDialog *d) {
        detail = listed(d, "dbgrdh1", {"ckmc", "jsl", "tsl", "kcsl"});
    };
    click(&q, "btn1");
    const QString mainName =
        s.shop.value(QStringLiteral("SELECT ckmc FROM ckxx WHERE id = :m"), {{"m", s.main}}).toString();
    // The last column is the stock row itself, 4 and 0, and is not worked out from purchases less
    // returns: 7 bought for W仓 still show 0 in stock.
    QCOMPARE(detail, (QStringList{mainName + QStringLiteral("|6|2|4"), QStringLiteral("W仓|7|0|0")}));
}

void tst_StockAndPlans::planOpensOnItsPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("purchase plan") << 0 << "进货计划"
                                   << "dbgrdh1" << QStringList{"G1|供货甲|10|4", "G2||3|2"};
    QTest::newRow("return plan") << 1 << "退货计划"
                                 << "dbgrdh2" << QStringList{"G2||1|2"};
}

// Opened on a given page with that page's list; lines without a main supplier show.
void tst_StockAndPlans::planOpensOnItsPage()
{
    QFETCH(int, page);
    QFETCH(QString, caption);
    QFETCH(QString, grid);
    QFETCH(QStringList, rows);
    StockShop s;
    // Both plans share one table, with jt telling purchase lines 'j' from return lines 't'. G2 is
    // in both with different quantities, 3 and 1, so a page that read the wrong plan would show
    // it.
    s.shop.exec(QStringLiteral("INSERT INTO ckjth (spid, jt, cksl) VALUES ('G1', 'j', 10), ('G2', 'j', 3), "
                               "('G2', 't', 1)"));
    PlanWindow p{PlanWindow::Page(page)};
    p.show();
    QCOMPARE(p.windowTitle(), caption);
    QCOMPARE(child<QTabWidget>(&p, "pgc1")->currentIndex(), page);
    QCOMPARE(listed(&p, qPrintable(grid), {"id", "ghsmc", "cksl", "kc"}), rows);
    // The stock query opens it on the page of its button.
    testing::Script sc;
    QString shownCaption;
    sc.on[QStringLiteral("Form73")] = [&](QDialog *d) { shownCaption = d->windowTitle(); };
    StockQueryWindow q;
    q.show();
    click(&q, page == 0 ? "btn3" : "btn4");
    QCOMPARE(shownCaption, caption);
}

void tst_StockAndPlans::planAddChangeDeleteClear()
{
    StockShop s;
    testing::Script sc;
    // A return line that the purchase plan must leave alone: it has to survive adding, changing
    // and deleting there, and goes only when the return page is cleared.
    s.shop.exec(QStringLiteral("INSERT INTO ckjth (spid, jt, cksl) VALUES ('G2', 't', 1)"));
    PlanWindow p;
    p.show();
    // Add G1 through the goods search: an empty quantity is refused, 2.5 taken.
    sc.on[QStringLiteral("Form75")] = [&](QDialog *d) {
        // The refusal leaves the dialog open, which is why the same handler can type a quantity
        // and confirm again.
        click(d, "btn1");
        QCOMPARE(s.shop.lastMessage(), QStringLiteral("请输入一个有效数值。"));
        child<QLineEdit>(d, "edt1")->setText(QStringLiteral("2.5"));
        click(d, "btn1");
    };
    sc.on[QStringLiteral("Form74")] = [&](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("进货计划"));
        child<QRadioButton>(d, "rg1_1")->click();
        child<QLineEdit>(d, "edt6")->setText(QStringLiteral("矿泉"));
        click(d, "btn1");
        click(d, "btn2");
        // The same goods again: refused by the key, the first quantity stays.
        sc.on[QStringLiteral("Form75")] = [&](QDialog *d2) {
            child<QLineEdit>(d2, "edt1")->setText(QStringLiteral("9"));
            click(d2, "btn1");
            QCOMPARE(s.shop.lastMessage(), QStringLiteral("错误号：0x750001"));
        };
        click(d, "btn2");
    };
    click(&p, "btn5");
    QCOMPARE(listed(&p, "dbgrdh1", {"id", "cksl"}), QStringList{"G1|2.5"});
    // Change the quantity of the current line.
    sc.on[QStringLiteral("Form75")] = [&](QDialog *d) {
        // The editor has to open with the stored quantity. Finding 2.5 also confirms that the
        // refused second entry of 9 did not overwrite the first.
        QCOMPARE(child<QLineEdit>(d, "edt1")->text(), QStringLiteral("2.5"));
        child<QLineEdit>(d, "edt1")->setText(QStringLiteral("4"));
        click(d, "btn1");
    };
    click(&p, "btn4");
    QCOMPARE(s.shop.value(QStringLiteral("SELECT cksl FROM ckjth WHERE jt = 'j'")).toDouble(), 4.0);
    // Delete asks and takes only the purchase line; clearing leaves the return plan.
    s.shop.answer = ui::Answer::No;
    click(&p, "btn3");
    QCOMPARE(s.shop.lastMessage(), QStringLiteral("确定要删除 矿泉水 吗？"));
    // Both plans together: the G1 purchase line that was kept after No, and the G2 return line.
    QCOMPARE(s.shop.count(QStringLiteral("ckjth")), 2);
    s.shop.answer = ui::Answer::Yes;
    click(&p, "btn3");
    QCOMPARE(s.shop.count(QStringLiteral("ckjth"), QStringLiteral("jt = 'j'")), 0);
    QVERIFY(listed(&p, "dbgrdh1", {"id"}).isEmpty());
    s.shop.clearShown();
    click(&p, "btn12"); // an empty plan asks nothing
    QVERIFY(s.shop.shown.isEmpty());
    // Switching the page changes the window title and brings the other clear button into play:
    // btn12 empties the purchase plan, btn11 the return plan.
    child<QTabWidget>(&p, "pgc1")->setCurrentIndex(1);
    QCOMPARE(p.windowTitle(), QStringLiteral("退货计划"));
    click(&p, "btn11");
    QCOMPARE(s.shop.lastMessage(), QStringLiteral("确定要清空退货计划单吗？"));
    QCOMPARE(s.shop.count(QStringLiteral("ckjth")), 0);
}

// 按条件查询: sale rows with the sales and stock conditions in parentheses.
void tst_StockAndPlans::planSearches()
{
    StockShop s;
    testing::Script sc;
    // Two rows are there to be left out: LS2 lies outside the period, and CJ1 is not a sale. Both
    // would meet a sales or stock condition by themselves, since 9 and 50 are above 2.
    s.shop.exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, sl) VALUES "
                               "('xs', 'LS1', '2026-03-10', 'G1', 5), ('xs', 'LS2', '2025-01-01', 'G1', 9), "
                               "('cj', 'CJ1', '2026-03-10', 'G2', 50), ('xs', 'LS3', '2026-03-11', 'G2', 1)"));
    PlanWindow p;
    p.show();
    sc.on[QStringLiteral("Form74")] = [&](QDialog *d) {
        const QStringList columns{"id", "sl"};
        // 或者: sales above 2 or stock below 3, within the period: LS1 (sales), LS3 (stock 2).
        child<QLineEdit>(d, "edt2")->setText(QStringLiteral("2"));
        child<QLineEdit>(d, "edt3")->setText(QStringLiteral("3"));
        click(d, "Button1");
        // Without parentheses AND binds tighter than OR, so "stock below 3" could admit a row by
        // itself. CJ1 would then slip in, because its goods G2 have a stock of 2.
        QCOMPARE(listed(d, "dbgrdh1", columns), (QStringList{"G1|5", "G2|1"}));
        // 并且: both.
        child<QComboBox>(d, "cbb1")->setCurrentIndex(1);
        click(d, "Button1");
        // G1 sells 5 but its stock counts as 4, although its W仓 row alone holds 0, and G2 sells
        // only 1. With the stock limit raised to 10, G1 meets both conditions and G2 still fails
        // on sales.
        QVERIFY(listed(d, "dbgrdh1", columns).isEmpty());
        child<QLineEdit>(d, "edt3")->setText(QStringLiteral("10"));
        click(d, "Button1");
        QCOMPARE(listed(d, "dbgrdh1", columns), QStringList{"G1|5"});
        // 按供货商查询: the stock rows of the supplier's goods.
        child<QRadioButton>(d, "rg1_2")->click();
        child<QLineEdit>(d, "edt4")->setText(QStringLiteral("供货甲"));
        click(d, "btn3");
        // This list goes by stock row and not by goods, so G1 appears with 4 and with 0
        // separately.
        QCOMPARE(listed(d, "dbgrdh3", {"id", "kc"}), (QStringList{"G1|4", "G1|0"}));
    };
    click(&p, "btn5");
    QCOMPARE(sc.opened, QStringList{QStringLiteral("Form74")});
}

QTEST_MAIN(tst_StockAndPlans)
#include "tst_stock_and_plans.moc"
