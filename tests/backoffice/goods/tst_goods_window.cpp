// The goods management window, its category tree and dialogs, and the goods export,
// driven headless through their controls.
#include "backoffice/core/logic/data_module.h"
#include "backoffice/goods/category_model.h"
#include "backoffice/goods/colour_list.h"
#include "backoffice/goods/goods_add_dialog.h"
#include "backoffice/goods/goods_modify_dialog.h"
#include "backoffice/goods/goods_window.h"
#include "backoffice/goods/new_category_dialog.h"
#include "backoffice/goods/short_code_dialog.h"
#include "backoffice/goods/unit_list.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridexport.h"
#include "platform/ui/modal.h"
#include "tests/support/testshop.h"
#include "tests/support/ui/widgets.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

using testing::TestShop;

namespace
{

using testing::child;

// The new row's id is read back as max(id), so this relies on ids that grow with each insert and
// on no other insert into lb coming in between. The short code goes in empty. The returned id
// serves as parent for the next level.
qint64 addCategory(TestShop &shop, const QString &name, const QVariant &parent)
{
    shop.exec(QStringLiteral("INSERT INTO lb (name, jm, parentid) VALUES (:n, '', :p)"),
              {{QStringLiteral("n"), name}, {QStringLiteral("p"), parent}});
    return shop.value(QStringLiteral("SELECT max(id) FROM lb")).toLongLong();
}

// Looks the root up by its name, since its id comes from the database and not from this test. Were
// the row missing, the null result would convert to 0 and the categories added under it would hang
// from no real parent.
qint64 rootCategory(TestShop &shop)
{
    return shop.value(QStringLiteral("SELECT id FROM lb WHERE name = '全部类别'")).toLongLong();
}

// The goods list of the goods window and its rows.
grid::DataGrid *goodsGrid(QWidget &w)
{
    return child<grid::DataGrid>(&w, "dbgrdh1");
}
// QVERIFY returns without a value and so can't be used in a function that returns one. A wrong
// model type therefore ends the run through qFatal instead of failing a single test.
db::RowsModel *goodsRows(QWidget &w)
{
    auto *rows = qobject_cast<db::RowsModel *>(goodsGrid(w)->model());
    if (!rows)
        qFatal("the goods list has no rows model");
    return rows;
}

// The category tree of a window or dialog, and its categories.
QTreeView *categoryTree(QWidget *w)
{
    return child<QTreeView>(w, "DBTV1");
}
goods::CategoryModel *categories(QWidget *w)
{
    auto *model = qobject_cast<goods::CategoryModel *>(categoryTree(w)->model());
    if (!model)
        qFatal("the category tree has no category model");
    return model;
}

// The model may load its rows in portions, so the rest is fetched first; otherwise rows not yet
// loaded would look filtered out. The ids are sorted as text, which makes the comparisons
// independent of the order in the list. Afterwards the fetched rows stay loaded in the window's
// model.
QStringList shownIds(QWidget &w)
{
    db::RowsModel *m = goodsRows(w);
    while (m->canFetchMore({}))
        m->fetchMore({});
    QStringList ids;
    for (int r = 0; r < m->rowCount(); ++r)
        ids << m->rawValue(r, QStringLiteral("id")).toString();
    ids.sort();
    return ids;
}

// Makes the category current without sending the view's clicked signal, which lets tests tell a
// mere selection from a click. A failed QVERIFY leaves only this helper: the test is marked as
// failed, but the caller goes on with whatever index was current before.
void selectCategory(QWidget *w, qint64 id)
{
    const QModelIndex index = categories(w)->indexOf(id);
    QVERIFY(index.isValid());
    categoryTree(w)->setCurrentIndex(index);
}

// A click on the selected category of the tree.
void clickCategory(QWidget *w, qint64 id)
{
    selectCategory(w, id);
    QTreeView *tree = categoryTree(w);
    // setCurrentIndex does not emit clicked, so the signal is sent by hand to reach the slots that
    // a mouse click would.
    emit tree->clicked(tree->currentIndex());
}

// A double click on the selected category of a dialog's pop-up tree.
void doubleClickCategory(QWidget *dialog, qint64 id)
{
    selectCategory(dialog, id);
    QTreeView *tree = categoryTree(dialog);
    emit tree->doubleClicked(tree->currentIndex());
}

// Searches just the rows loaded so far and gives -1 when the id is not among them, either because
// it is filtered out or because it has not been fetched yet.
int rowOf(QWidget &w, const QString &id)
{
    db::RowsModel *m = goodsRows(w);
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->rawValue(r, QStringLiteral("id")).toString() == id)
            return r;
    return -1;
}

// An id that is not loaded passes -1 on to the grid, so the goods item must be in the current list
// before this is called.
void selectGoods(QWidget &w, const QString &id)
{
    goodsGrid(w)->setCurrentRow(rowOf(w, id));
}

QString statusText(QWidget &w)
{
    return child<QStatusBar>(&w, "stat1")->currentMessage();
}

// Looked up as QAbstractButton so that push buttons and tool buttons can both be found by name.
// click() does nothing on a disabled button, so a test depending on its effect then fails in its
// later checks.
void clickButton(QWidget *w, const char *name)
{
    child<QAbstractButton>(w, name)->click();
}

// Triggers the action directly, without opening the menu it sits in. A disabled action does not
// fire.
void triggerMenuItem(QWidget *w, const char *name)
{
    child<QAction>(w, name)->trigger();
}

QLineEdit *edit(QWidget *w, const char *name)
{
    return child<QLineEdit>(w, name);
}

QComboBox *list(QWidget *w, const char *name)
{
    return child<QComboBox>(w, name);
}

// A shop with a small tree: 全部类别 > 饮料 > 果汁, 全部类别 > 零食; goods in each.
struct Shop {
    // The order of these two members matters: the data module takes the address of the shop's
    // database, so the shop has to be built first. Members are destroyed in reverse, so the module
    // also goes before the database.
    TestShop shop;
    DataModule dm{&shop.db()};
    qint64 root, drinks, juice, snacks;
    Shop()
    {
        // Parents come before children, because each insert needs the id that the earlier call
        // returned.
        root = rootCategory(shop);
        drinks = addCategory(shop, QStringLiteral("饮料"), root);
        juice = addCategory(shop, QStringLiteral("果汁"), drinks);
        snacks = addCategory(shop, QStringLiteral("零食"), root);
        // The two numbers are the selling price and the cost price, in that order: 1002 with 5 and
        // 3 later shows as 进价:3元 售价:5 元. The last argument is the barcode, given here for 1001
        // alone, so 1002 can show the text for a missing one.
        shop.addGoods(QStringLiteral("1001"), QStringLiteral("矿泉水"), 2, 1, drinks, QStringLiteral("690001"));
        shop.addGoods(QStringLiteral("1002"), QStringLiteral("橙汁"), 5, 3, juice);
        shop.addGoods(QStringLiteral("1003"), QStringLiteral("薯片"), 6, 4, snacks);
        // Gives 1001 a known short code, which the search test finds and the short code dialog
        // shows as its starting value.
        shop.exec(QStringLiteral("UPDATE spxx SET jm = 'KQS' WHERE id = '1001'"));
        // The tests count on these lists: two units make the entry for a new unit the third item,
        // at index 2, and one colour puts the entry for a new colour at index 1.
        shop.exec(QStringLiteral("INSERT INTO dw (dwmc) VALUES ('瓶'), ('袋')"));
        shop.exec(QStringLiteral("INSERT INTO ys (ys) VALUES ('红')"));
    }
};

} // namespace

// Each test builds its own Shop before its GoodsWindow, so the window opens on a filled database
// and no goods carry over between tests. Message boxes are answered from s.shop.answer and
// recorded in s.shop.shown. Dialogs are driven by the function given to ui::setModalHook, which
// works their controls while they are open; results are carried out through locals captured by
// reference and checked after the dialog has closed.
class TestGoodsWindow : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void opensWithAllGoodsAndTheTree()
    {
        Shop s;
        GoodsWindow w;
        QCOMPARE(w.objectName(), QStringLiteral("Form38"));
        QCOMPARE(shownIds(w), (QStringList{"1001", "1002", "1003"}));
        // One top-level row means that the other categories hang below 全部类别 and not beside it.
        QCOMPARE(categories(&w)->rowCount(), 1);
        QCOMPARE(goodsRows(w)->headerData(0, Qt::Horizontal).toString(), QStringLiteral("商品编号"));
        // The trailing blank belongs to the expected header text, as the comparison is exact.
        QCOMPARE(goodsRows(w)->headerData(5, Qt::Horizontal).toString(), QStringLiteral("颜色 "));
        QCOMPARE(categoryTree(&w)->dragDropMode(), QAbstractItemView::NoDragDrop);
        QVERIFY(s.shop.shown.isEmpty());
    }

    // The one search box has to match code, barcode, short code and name. Typing kqs must find the
    // stored KQS, so case does not count, and 汁 must match at the end of 橙汁. In an SQL LIKE
    // pattern the underscore stands for any one character, so an unescaped 1_0 would match the 100
    // in all three codes; the empty result shows that it is taken literally.
    void searchAndStatusCount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("code") << "1003" << QStringList{"1003"};
        QTest::newRow("barcode") << "6900" << QStringList{"1001"};
        QTest::newRow("short code") << "kqs" << QStringList{"1001"};
        QTest::newRow("name") << "汁" << QStringList{"1002"};
        QTest::newRow("nothing") << "不存在" << QStringList{};
        QTest::newRow("whole name") << "矿泉水" << QStringList{"1001"};
        QTest::newRow("code shared by all") << "100" << QStringList{"1001", "1002", "1003"};
        QTest::newRow("underscore is no wildcard") << "1_0" << QStringList{};
    }
    void searchAndStatusCount()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        Shop s;
        GoodsWindow w;
        QLineEdit *search = edit(&w, "Edit1");
        search->setText(typed);
        QCOMPARE(shownIds(w), found);
        // The count is polled with QTRY_COMPARE, as the status text may arrive after the list
        // itself has been filtered; the list is compared at once.
        QTRY_COMPARE(statusText(w), QStringLiteral("共有商品 %1 种").arg(found.size()));
        // Emptying the box lists everything again.
        search->clear();
        QCOMPARE(shownIds(w).size(), 3);
    }

    // Separates what Enter does from what typing does. Setting the text already filters the list,
    // so three blanks leave it empty before the key is pressed, and Enter must leave it that way.
    void enterInTheSearchBox()
    {
        Shop s;
        GoodsWindow w;
        QLineEdit *search = edit(&w, "Edit1");
        search->setText(QStringLiteral("薯"));
        QCOMPARE(shownIds(w), QStringList{"1003"});
        search->setText(QStringLiteral("   "));
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(shownIds(w), QStringList{}); // blanks only: Enter does nothing
        // With signals blocked, clearing the box does not start the search that a text change
        // would. The list is still empty at this point, so the three rows seen afterwards can only
        // come from Enter.
        search->blockSignals(true);
        search->clear();
        search->blockSignals(false);
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(shownIds(w).size(), 3);
    }

    // A click lists the goods of the category and of those below it. 果汁 gives 1002 alone, 饮料 gives
    // its own 1001 plus 1002 from 果汁, and the root gives all three.
    void categoryClickFollowsTheChosenCategory()
    {
        Shop s;
        GoodsWindow w;
        clickCategory(&w, s.juice);
        QCOMPARE(shownIds(w), QStringList{"1002"});
        clickCategory(&w, s.drinks); // a category with sub-categories
        QCOMPARE(shownIds(w), (QStringList{"1001", "1002"}));
        clickCategory(&w, s.root);
        QCOMPARE(shownIds(w), (QStringList{"1001", "1002", "1003"}));
    }

    void summaryOfTheClickedGoods()
    {
        Shop s;
        GoodsWindow w;
        selectGoods(w, QStringLiteral("1002"));
        QTableView *view = goodsGrid(w)->view();
        // Selecting the row is not enough: the summary is tested through the view's clicked
        // signal, which a programmatic selection does not send. The same click must leave the id
        // in the data module, as checked below.
        emit view->clicked(view->currentIndex());
        QCOMPARE(statusText(w), QStringLiteral("橙汁 /个 商品条码：暂无  进价:3元 售价:5 元"));
        QCOMPARE(s.dm.currentGoodsId, QStringLiteral("1002"));
    }

    // Goes through the three outcomes in one window, so each step builds on the one before: 1001
    // survives the cancelled question, is then deleted, and leaves 1002 and 1003 for the stock
    // check.
    void deleteGoods()
    {
        Shop s;
        // Four pieces in an added warehouse are what must block the deletion of 1003 later on.
        s.shop.setStock(QStringLiteral("1003"), s.shop.addWarehouse(QStringLiteral("二号库")), 4);
        GoodsWindow w;
        // Cancelled: nothing happens.
        selectGoods(w, QStringLiteral("1001"));
        s.shop.answer = ui::Answer::Cancel;
        clickButton(&w, "SpeedButton3");
        QCOMPARE(s.shop.lastMessage(), QStringLiteral("“矿泉水”将被删除且不可恢复，确定删除吗？"));
        QCOMPARE(s.shop.count(QStringLiteral("spxx")), 3);
        // Confirmed: gone, the list moves to a neighbour.
        s.shop.answer = ui::Answer::Ok;
        // 1001 is still the current row after the cancelled attempt, so it is not selected again.
        clickButton(&w, "SpeedButton3");
        QCOMPARE(s.shop.count(QStringLiteral("spxx"), QStringLiteral("id = '1001'")), 0);
        QCOMPARE(shownIds(w), (QStringList{"1002", "1003"}));
        // The deleted item was the current one; the grid must still have a current row, or the
        // next command would have no goods item to work on.
        QVERIFY(goodsGrid(w)->currentRow() >= 0);
        // Stock left: refused.
        selectGoods(w, QStringLiteral("1003"));
        // The answer is still Ok from the step before, so the item survives because of its stock
        // and not because a question was declined. This step also goes through the menu entry
        // instead of the button.
        triggerMenuItem(&w, "mniN9");
        QCOMPARE(s.shop.lastMessage(), QStringLiteral("“薯片”还有库存，不能删除。"));
        QCOMPARE(s.shop.count(QStringLiteral("spxx"), QStringLiteral("id = '1003'")), 1);
    }

    // The root has sub-categories too, yet it must give its own message, so the root check has to
    // win over the check for sub-categories. 零食 holds goods but no sub-categories, and the third
    // case has a sub-category but no goods, so each refusal is tested by itself.
    void deleteCategory_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("message");
        QTest::newRow("root") << "root"
                              << "不能删除根目录。";
        QTest::newRow("with goods") << "snacks"
                                    << "该类别已有商品不能删除。";
        QTest::newRow("with sub-categories") << "sub"
                                             << "该类别有子类，不能删除。";
        QTest::newRow("empty, confirmed") << "empty"
                                          << "确定删除“空”类吗？";
    }
    void deleteCategory()
    {
        QFETCH(QString, which);
        QFETCH(QString, message);
        Shop s;
        const qint64 sub = addCategory(s.shop, QStringLiteral("上级"), s.root);
        addCategory(s.shop, QStringLiteral("下级"), sub);
        const qint64 empty = addCategory(s.shop, QStringLiteral("空"), s.root);
        // Counted after the three extra categories are in, so that a difference can only come from
        // the deletion under test.
        const int before = s.shop.count(QStringLiteral("lb"));
        GoodsWindow w;
        const qint64 id = which == QLatin1String("root")     ? s.root
                          : which == QLatin1String("snacks") ? s.snacks
                          : which == QLatin1String("sub")    ? sub
                                                             : empty;
        selectCategory(&w, id);
        // Ok is set for the refusals as well: a category that survives was refused by the rule,
        // not by a declined question.
        s.shop.answer = ui::Answer::Ok;
        triggerMenuItem(&w, "mniN3");
        // Exactly one message means that a refusal comes without a confirmation question before
        // it, and that a successful deletion reports nothing afterwards.
        QCOMPARE(s.shop.shown.size(), 1);
        QCOMPARE(s.shop.lastMessage(), message);
        const bool deleted = which == QLatin1String("empty");
        QCOMPARE(s.shop.count(QStringLiteral("lb")), deleted ? before - 1 : before);
        // The tree must agree with the table: a deleted category no longer has an index, while a
        // refused one keeps it.
        QCOMPARE(categories(&w)->indexOf(id).isValid(), !deleted);
    }

    // The first click on btn1 meets an empty name and must leave the dialog open, so that the name
    // can be typed and btn1 clicked again in the same run of the hook. The warning is still the
    // last message at the end, so the successful save shows none.
    void newCategoryUnderTheSelectedOne()
    {
        Shop s;
        GoodsWindow w;
        selectCategory(&w, s.snacks);
        QString header;
        ui::setModalHook([&](QDialog *d) {
            QVERIFY(qobject_cast<NewCategoryDialog *>(d));
            QCOMPARE(d->objectName(), QStringLiteral("Form99"));
            header = child<QLabel>(d, "lbl2")->text();
            clickButton(d, "btn1"); // empty name
            edit(d, "edt1")->setText(QStringLiteral("膨化食品"));
            clickButton(d, "btn1");
        });
        triggerMenuItem(&w, "mniN1");
        QCOMPARE(header, QStringLiteral("当前类别从属于－零食"));
        QCOMPARE(s.shop.lastMessage(), QStringLiteral("类别名称不能为空，请重新输入。"));
        const auto row = s.shop.rows(QStringLiteral("SELECT id, parentid, jm FROM lb WHERE name = '膨化食品'"));
        QCOMPARE(row.size(), 1);
        QCOMPARE(row[0][1].toLongLong(), s.snacks);
        // The short code is made from the pinyin initials of the name: 膨化食品 gives P, H, S, P.
        QCOMPARE(row[0][2].toString(), QStringLiteral("PHSP"));
        // Looks the new row up in the window's own tree, which must have taken it in without being
        // reopened, and under 零食 rather than at the top.
        const QModelIndex added = categories(&w)->indexOf(row[0][0].toLongLong());
        QVERIFY(added.isValid());
        QCOMPARE(categories(&w)->idOf(added.parent()), s.snacks);
    }

    // Without a click on the tree, the new category goes under the current one, the first
    // category, never to the top as a second "all goods" category.
    void newCategoryWithoutAClick_data()
    {
        QTest::addColumn<bool>("fromAddDialog");
        QTest::newRow("goods window") << false;
        QTest::newRow("add dialog") << true;
    }
    void newCategoryWithoutAClick()
    {
        QFETCH(bool, fromAddDialog);
        Shop s;
        GoodsWindow w;
        QString header;
        // The same hook serves both dialogs. From the add dialog it is entered a second time:
        // mniN1 opens the category dialog while the first call is still running, and the type of
        // the dialog picks the branch. The add dialog is rejected only after the inner one has
        // done its work.
        ui::setModalHook([&](QDialog *d) {
            if (qobject_cast<GoodsAddDialog *>(d)) {
                clickButton(d, "btn1"); // the tree pops up; nothing clicked in it
                triggerMenuItem(d, "mniN1");
                d->reject();
            } else if (qobject_cast<NewCategoryDialog *>(d)) {
                header = child<QLabel>(d, "lbl2")->text();
                edit(d, "edt1")->setText(QStringLiteral("日用品"));
                clickButton(d, "btn1");
            }
        });
        if (fromAddDialog)
            clickButton(&w, "SpeedButton1");
        else
            triggerMenuItem(&w, "mniN1");
        QCOMPARE(header, QStringLiteral("当前类别从属于－全部类别"));
        QCOMPARE(s.shop.value(QStringLiteral("SELECT parentid FROM lb WHERE name = '日用品'")).toLongLong(), s.root);
        // A category saved without a parent would show up as a second top-level row.
        QCOMPARE(categories(&w)->rowCount(), 1);
    }

    // Writes through the model the way the tree's editor would. The rename must store the name
    // together with a fresh short code, XC for 小吃. An empty name makes setData return false, and
    // the earlier name has to remain.
    void renameCategoryInPlace()
    {
        Shop s;
        GoodsWindow w;
        goods::CategoryModel *tree = categories(&w);
        const QModelIndex index = tree->indexOf(s.snacks);
        QVERIFY(tree->setData(index, QStringLiteral("小吃")));
        QCOMPARE(s.shop
                     .value(QStringLiteral("SELECT name || '/' || jm FROM lb WHERE id = :id"),
                            {{QStringLiteral("id"), s.snacks}})
                     .toString(),
                 QStringLiteral("小吃/XC"));
        QVERIFY(!tree->setData(index, QString()));
        QCOMPARE(s.shop.lastMessage(), QStringLiteral("类别名称不能为空，请重新输入。"));
        QCOMPARE(index.data().toString(), QStringLiteral("小吃"));
    }

    void addDialogPicksCategoryProposesCodeAndSaves()
    {
        Shop s;
        GoodsWindow w;
        QStringList saved;
        QString proposed;
        ui::setModalHook([&](QDialog *d) {
            QVERIFY(qobject_cast<GoodsAddDialog *>(d));
            QCOMPARE(d->objectName(), QStringLiteral("Form25"));
            // This preset is left untouched, and it is the 1.0 expected in zdkc once the item is
            // saved.
            QCOMPARE(edit(d, "edt6")->text(), QStringLiteral("1"));
            QComboBox *units = list(d, "cbb1");
            QCOMPARE(units->count(), 3); // 瓶, 袋, 新增单位...
            QCOMPARE(units->itemText(2), QStringLiteral("新增单位..."));
            QCOMPARE(list(d, "cbb2")->itemText(1), QStringLiteral("新增颜色..."));
            clickButton(d, "btn1");
            QFrame *treePanel = child<QFrame>(d, "pnl1");
            QVERIFY(treePanel->isVisible());
            // Double-clicking a category with sub-categories does nothing.
            doubleClickCategory(d, s.drinks);
            QVERIFY(edit(d, "edt1")->text().isEmpty());
            doubleClickCategory(d, s.snacks);
            QCOMPARE(edit(d, "edt1")->text(), QStringLiteral("零食"));
            QVERIFY(!treePanel->isVisible());
            // Read once the category has been chosen. With 1001 to 1003 in the shop, the next free
            // code, 1004, is expected.
            proposed = edit(d, "edt2")->text();
            edit(d, "edt3")->setText(QStringLiteral("虾条"));
            // Index 1 is 袋; index 2 would be the entry for a new unit.
            units->setCurrentIndex(1);
            edit(d, "edt8")->setText(QStringLiteral("3.5"));
            clickButton(d, "btn2");
            // The second save must be refused, as 1004 now exists. The list of saved goods
            // therefore has to hold one line, not two, and the refusal is the last message.
            clickButton(d, "btn2"); // the same code again
            auto *savedList = child<QTreeWidget>(d, "lv1");
            for (int i = 0; i < savedList->topLevelItemCount(); ++i)
                saved << savedList->topLevelItem(i)->text(0) + QLatin1Char('|') + savedList->topLevelItem(i)->text(1) +
                             QLatin1Char('|') + savedList->topLevelItem(i)->text(2);
            clickButton(d, "btn3");
        });
        clickButton(&w, "SpeedButton1");
        QCOMPARE(proposed, QStringLiteral("1004"));
        QCOMPARE(saved, QStringList{QStringLiteral("1004|虾条|已添加")});
        QCOMPARE(s.shop.lastMessage(), QStringLiteral("指定的商品编号已存在，请重新输入。"));
        const auto row = s.shop.rows(QStringLiteral("SELECT lbid, dw, sj, jj, zdkc, jm FROM spxx WHERE id = '1004'"));
        QCOMPARE(row.size(), 1);
        QCOMPARE(row[0][0].toLongLong(), s.snacks);
        QCOMPARE(row[0][1].toString(), QStringLiteral("袋"));
        QCOMPARE(row[0][2].toDouble(), 3.5);
        // No cost price was typed, so it is stored as 0. The 3.5 and the 1 above and below come
        // from edt8 and from the preset in edt6.
        QCOMPARE(row[0][3].toDouble(), 0.0);
        QCOMPARE(row[0][4].toDouble(), 1.0);
        QCOMPARE(row[0][5].toString(), QStringLiteral("XT"));
        QVERIFY(shownIds(w).contains(QStringLiteral("1004")));
    }

    void addDialogSavesWhenEnterReachesTheSaveButton()
    {
        Shop s;
        GoodsWindow w;
        ui::setModalHook([&](QDialog *d) {
            QVERIFY(qobject_cast<GoodsAddDialog *>(d));
            // QApplication::focusWidget() gives null while no window of the program is active, so
            // the dialog has to be active before the path of the focus can be checked.
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));
            // The category is typed as text instead of being picked in the tree, so saving has to
            // find the id from the name; the last check compares it with that of 零食. The unit 包 is
            // not in the list and is typed freely.
            edit(d, "edt1")->setText(QStringLiteral("零食"));
            edit(d, "edt2")->setText(QStringLiteral("2001"));
            edit(d, "edt3")->setText(QStringLiteral("饼干"));
            list(d, "cbb1")->setEditText(QStringLiteral("包"));
            QLineEdit *maker = edit(d, "edt9");
            QLineEdit *remark = edit(d, "edt10");
            maker->setFocus();
            QTest::keyClick(maker, Qt::Key_Return); // to the remark: no save yet
            QCOMPARE(QApplication::focusWidget(), remark);
            QCOMPARE(s.shop.count(QStringLiteral("spxx"), QStringLiteral("id = '2001'")), 0);
            QTest::keyClick(remark, Qt::Key_Return); // onto "保存": saves
            QCOMPARE(child<QTreeWidget>(d, "lv1")->topLevelItemCount(), 1);
            // Closing by reject must not undo the save: the row is looked up in the database
            // afterwards.
            d->reject();
        });
        clickButton(&w, "SpeedButton1");
        QCOMPARE(s.shop.value(QStringLiteral("SELECT lbid FROM spxx WHERE id = '2001'")).toLongLong(), s.snacks);
    }

    // The add dialog opens the unit and colour lists with caller tag 1, the modify dialog
    // with tag 2.
    void unitAndColourLists_data()
    {
        QTest::addColumn<bool>("modify");
        QTest::newRow("add dialog") << false;
        QTest::newRow("modify dialog") << true;
    }
    void unitAndColourLists()
    {
        QFETCH(bool, modify);
        Shop s;
        GoodsWindow w;
        selectGoods(w, QStringLiteral("1001"));
        // Starting at -1 makes a list that never opened show up as a wrong tag, since the expected
        // values are 1 and 2.
        int unitTag = -1, colourTag = -1;
        QString unit, colour;
        ui::setModalHook([&](QDialog *d) {
            if (qobject_cast<goods::GoodsEntryDialog *>(d)) {
                QComboBox *units = list(d, "cbb1");
                const int lastUnit = units->count() - 1;
                units->setCurrentIndex(lastUnit);
                // Choosing the last entry by code does not send activated, which Qt keeps for the
                // user's own choice, so it is sent by hand. The unit list opens and closes within
                // this call, so the box can be read on the next line.
                emit units->activated(lastUnit);
                unit = units->currentText();
                QComboBox *colours = list(d, "cbb2");
                // A colour is typed first so that the empty box at the end means something: it
                // must have been cleared, as leaving the colour list by btn4 returns nothing.
                colours->setEditText(QStringLiteral("红"));
                const int lastColour = colours->count() - 1;
                colours->setCurrentIndex(lastColour);
                emit colours->activated(lastColour);
                colour = colours->currentText();
                d->reject();
            } else if (auto *f = qobject_cast<UnitList *>(d)) {
                unitTag = int(f->opener());
                // Row 1 is the second unit, 袋, the value expected in the box of the calling
                // dialog.
                child<grid::DataGrid>(d, "dbgrdh1")->setCurrentRow(1);
                clickButton(d, "btn3"); // 确定: the chosen unit goes back
            } else if (auto *f = qobject_cast<ColourList *>(d)) {
                colourTag = int(f->opener());
                clickButton(d, "btn4"); // 退出: nothing goes back
            }
        });
        clickButton(&w, modify ? "SpeedButton2" : "SpeedButton1");
        QCOMPARE(unitTag, modify ? 2 : 1);
        QCOMPARE(colourTag, modify ? 2 : 1);
        QCOMPARE(unit, QStringLiteral("袋"));
        QCOMPARE(colour, QString()); // cleared before the colour list opened
    }

    void modifyDialog()
    {
        Shop s;
        GoodsWindow w;
        selectGoods(w, QStringLiteral("1002"));
        QString shownCategory;
        ui::setModalHook([&](QDialog *d) {
            QVERIFY(qobject_cast<GoodsModifyDialog *>(d));
            QCOMPARE(d->objectName(), QStringLiteral("Form50"));
            QLineEdit *category = edit(d, "edt1");
            shownCategory = category->text();
            // The code identifies the goods item, so it is shown but can't be edited here; the
            // checks after saving still find the row under 1002.
            QVERIFY(!edit(d, "edt2")->isEnabled());
            QCOMPARE(edit(d, "edt2")->text(), QStringLiteral("1002"));
            QCOMPARE(list(d, "cbb1")->currentText(), QStringLiteral("个"));
            QCOMPARE(edit(d, "edt8")->text(), QStringLiteral("5"));
            // A category name that is not in the tree must stop the save. The dialog stays open,
            // which lets the hook go on to pick a real category and save in the same run.
            category->setText(QStringLiteral("不存在的类别"));
            clickButton(d, "btn2"); // refused, the dialog stays
            QVERIFY(d->isVisible());
            clickButton(d, "btn1");
            doubleClickCategory(d, s.snacks);
            QCOMPARE(category->text(), QStringLiteral("零食"));
            edit(d, "edt3")->setText(QStringLiteral("鲜橙汁"));
            edit(d, "edt8")->setText(QStringLiteral("5.5"));
            clickButton(d, "btn2");
        });
        clickButton(&w, "SpeedButton2");
        QCOMPARE(shownCategory, QStringLiteral("果汁"));
        // The first message is taken, since the refusal comes before the later, successful save.
        QCOMPARE(s.shop.shown.first().text, QStringLiteral("商品类别“不存在的类别”不存在，请重新选择。"));
        const auto row = s.shop.rows(QStringLiteral("SELECT lbid, spmc, jm, sj FROM spxx WHERE id = '1002'"))[0];
        QCOMPARE(row[0].toLongLong(), s.snacks);
        QCOMPARE(row[1].toString(), QStringLiteral("鲜橙汁"));
        // The short code follows the new name: 鲜橙汁 gives XCZ.
        QCOMPARE(row[2].toString(), QStringLiteral("XCZ"));
        QCOMPARE(row[3].toDouble(), 5.5);
        // The list shows the new values on the same goods item.
        const int r = goodsGrid(w)->currentRow();
        QCOMPARE(goodsRows(w)->rawValue(r, QStringLiteral("spmc")).toString(), QStringLiteral("鲜橙汁"));
    }

    // An empty code is refused with a message and the dialog stays open. The second click stores
    // SHUI and shows no message, so the warning is still the last one after the dialog has closed.
    void shortCodeDialog()
    {
        Shop s;
        GoodsWindow w;
        selectGoods(w, QStringLiteral("1001"));
        ui::setModalHook([&](QDialog *d) {
            QVERIFY(qobject_cast<ShortCodeDialog *>(d));
            QCOMPARE(d->objectName(), QStringLiteral("Form132"));
            QLineEdit *code = edit(d, "edt1");
            QCOMPARE(code->text(), QStringLiteral("KQS"));
            code->clear();
            clickButton(d, "btn1");
            QVERIFY(d->isVisible());
            code->setText(QStringLiteral("SHUI"));
            clickButton(d, "btn1");
        });
        triggerMenuItem(&w, "mniN7");
        QCOMPARE(s.shop.lastMessage(), QStringLiteral("请输入商品简码以便提供快捷查询。"));
        QCOMPARE(s.shop.value(QStringLiteral("SELECT jm FROM spxx WHERE id = '1001'")).toString(),
                 QStringLiteral("SHUI"));
    }

    // A name typed without an ending gets the one of the chosen filter, so goods becomes
    // goods.csv, while list.HTML is kept as typed, capitals included. In CSV the name 可乐,"大" is
    // put in quotes and its inner quotes are doubled, which makes three at the end: two for the
    // inner one and one that closes the field. An xlsx file is a ZIP archive, hence the letters
    // PK.
    void exportFormats_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("expected"); // a piece of the file's text
        QTest::newRow("csv quotes") << "goods"
                                    << "CSV文件 (*.csv)"
                                    << "goods.csv"
                                    << "\"可乐,\"\"大\"\"\"";
        QTest::newRow("web page escapes") << "goods"
                                          << "Html 文件 (*.htm *.html)"
                                          << "goods.htm"
                                          << "&lt;b&gt;";
        QTest::newRow("typed html kept") << "list.HTML"
                                         << "Html 文件 (*.htm *.html)"
                                         << "list.HTML"
                                         << "&amp;";
        QTest::newRow("rtf") << "goods"
                             << "rtf 文件 (*.rtf)"
                             << "goods.rtf"
                             << "{\\rtf1";
        QTest::newRow("text") << "goods.txt"
                              << "txt 文件 (*.txt)"
                              << "goods.txt"
                              << "商品编号\t商品名称";
        QTest::newRow("spreadsheet") << "goods"
                                     << "Excel 表格文件 (*.xlsx *.xls)"
                                     << "goods.xlsx"
                                     << "PK";
    }
    void exportFormats()
    {
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(QString, written);
        QFETCH(QString, expected);
        Shop s;
        // These two names carry the characters that need care: a comma and quotes for CSV, angle
        // brackets and an ampersand for the web page.
        s.shop.addGoods(QStringLiteral("2001"), QStringLiteral("可乐,\"大\""));
        s.shop.addGoods(QStringLiteral("2002"), QStringLiteral("<b>粗体</b> & 细"));
        GoodsWindow w;
        const QString path = QDir(s.shop.dir()).filePath(typed);
        // Takes the place of the file dialog: it returns the path and reports the chosen filter
        // through the pointer, which decides the format.
        grid::GridExport::setPathHook([&](const QString &filters, QString *selected) {
            if (!filters.contains(filter))
                qWarning("filter %s not offered", qPrintable(filter));
            *selected = filter;
            return path;
        });
        clickButton(&w, "SpeedButton5");
        // The hook is set on the class, not on the window, and this one refers to locals of the
        // test, so it is removed before they go out of scope.
        grid::GridExport::setPathHook({});
        const QString file = QDir(s.shop.dir()).filePath(written);
        QCOMPARE(s.shop.lastMessage(), QStringLiteral("文件保存到：") + file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        QVERIFY2(data.contains(expected.toUtf8()), data.left(400).constData());
        // The contents of a spreadsheet are compressed inside the archive, so the codes can't be
        // looked for in its raw bytes. The other formats must contain all five goods.
        if (!written.endsWith(QLatin1String(".xlsx"))) {
            for (const char *id : {"1001", "1002", "1003", "2001", "2002"})
                QVERIFY(data.contains(id));
        }
    }

    void exportAsksBeforeOverwriting()
    {
        Shop s;
        GoodsWindow w;
        const QString path = QDir(s.shop.dir()).filePath(QStringLiteral("goods.csv"));
        {
            // The inner block closes the file, so that its text is on disk before the export looks
            // at the path.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        grid::GridExport::setPathHook([&](const QString &, QString *selected) {
            *selected = QStringLiteral("CSV文件 (*.csv)");
            return path;
        });
        // Cancel comes first, as the old contents can only be checked while nothing has been
        // written. The question is the last message here, so no success is reported after it.
        s.shop.answer = ui::Answer::Cancel;
        clickButton(&w, "SpeedButton5");
        QCOMPARE(s.shop.lastMessage(), QStringLiteral("文件已经存在确定覆盖吗？"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old"));
        // Closed before the second export, so the test no longer holds the file while it is
        // replaced and can open it again through the same object.
        f.close();
        s.shop.answer = ui::Answer::Ok;
        clickButton(&w, "SpeedButton5");
        QCOMPARE(s.shop.lastMessage(), QStringLiteral("文件保存到：") + path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("1003"));
        grid::GridExport::setPathHook({});
    }

    void exportCancelled()
    {
        Shop s;
        GoodsWindow w;
        // An empty path stands for a cancelled file dialog. The export must then end quietly,
        // without a success message or an error.
        grid::GridExport::setPathHook([](const QString &, QString *) { return QString(); });
        clickButton(&w, "SpeedButton5");
        grid::GridExport::setPathHook({});
        QVERIFY(s.shop.shown.isEmpty());
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestGoodsWindow)
#include "tst_goods_window.moc"
