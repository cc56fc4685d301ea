#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "tests/support/testshop.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

using testing::TestShop;

// A shop with a list of 1000 rows: more than a view fetches at first.
struct ListFixture {
    TestShop shop;
    std::unique_ptr<db::Query> query;
    std::unique_ptr<db::RowsModel> model;
    ListFixture()
    {
        shop.db().execScript(
            QStringLiteral("CREATE TABLE g (id TEXT COLLATE NOCASE, mc TEXT, sl INTEGER, je REAL);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                           "INSERT INTO g SELECT printf('%04d', i), '商品' || i, (i * 389) % 1000, i * 0.25 FROM n;"));
        query = std::make_unique<db::Query>(shop.db(), QStringLiteral("SELECT id, mc, sl, je FROM g ORDER BY id"));
        query->open();
        model = std::make_unique<db::RowsModel>(query.get());
        model->setTitle(QStringLiteral("id"), QStringLiteral("编号"));
        model->setTitle(QStringLiteral("sl"), QStringLiteral("数量"));
        model->setTitle(QStringLiteral("je"), QStringLiteral("金额"));
    }
};

// A list of values of every kind a column may hold, for the title sort: numbers with negatives
// and equal values (n), whole numbers beyond a double's exact range (k), numbers and texts in one
// column (m), texts with Latin letters of both cases and Chinese (t), and NULLs.
struct KindsFixture {
    TestShop shop;
    std::unique_ptr<db::Query> query;
    std::unique_ptr<db::RowsModel> model;
    KindsFixture()
    {
        shop.db().execScript(QStringLiteral(
            "CREATE TABLE s (id INTEGER, n REAL, k INTEGER, m, t TEXT);"
            "INSERT INTO s VALUES (1, 3.5, 9007199254740993, 5, '苹果'), (2, -2, 9007199254740992, 'abc', 'Banana'),"
            "(3, NULL, -5, NULL, NULL), (4, 10, 0, -1, 'apple'), (5, 0, 7, '10', ''),"
            "(6, 3.5, NULL, 1.5, '香蕉'), (7, -2, 0, 2, 'apple');"));
        query = std::make_unique<db::Query>(shop.db(), QStringLiteral("SELECT id, n, k, m, t FROM s ORDER BY id"));
        query->open();
        model = std::make_unique<db::RowsModel>(query.get());
    }
    // The same rows in a model of another kind, values as the query gives them.
    QStandardItemModel *copy(QObject *parent) const
    {
        auto *m = new QStandardItemModel(0, query->columnCount(), parent);
        for (int r = 0; r < query->fetchedRows(); ++r) {
            QList<QStandardItem *> items;
            for (int c = 0; c < query->columnCount(); ++c) {
                auto *item = new QStandardItem;
                item->setData(query->value(r, c), Qt::EditRole);
                items << item;
            }
            m->appendRow(items);
        }
        return m;
    }
};

// The ids of the rows in the order the grid shows them.
QStringList shownIds(const grid::DataGrid &grid)
{
    QStringList ids;
    const QAbstractItemModel *shown = grid.view()->model();
    for (int r = 0; r < shown->rowCount(); ++r)
        ids << shown->index(r, 0).data(Qt::EditRole).toString();
    return ids;
}

// Sorts as a click on a column title does.
void sortBy(grid::DataGrid &grid, int column, Qt::SortOrder order)
{
    grid.view()->horizontalHeader()->setSortIndicator(column, order);
}

class TestDataGrid : public QObject
{
    Q_OBJECT
  private:
    static QStandardItemModel *amounts(QObject *parent, const QVariantList &values)
    {
        auto *m = new QStandardItemModel(0, 2, parent);
        m->setHorizontalHeaderLabels({QStringLiteral("名称"), QStringLiteral("金额")});
        for (const QVariant &v : values) {
            auto *amount = new QStandardItem;
            amount->setData(v, Qt::EditRole);
            m->appendRow({new QStandardItem(QStringLiteral("x")), amount});
        }
        return m;
    }

    // Every footer cell border sits where the column ends in the title row.
    static void checkFooterAligned(grid::DataGrid &grid)
    {
        QCoreApplication::processEvents();
        QWidget *footer = grid.findChild<QWidget *>(QStringLiteral("footer"));
        QVERIFY(footer && footer->isVisible());
        const QImage image = footer->grab().toImage();
        const QColor line = footer->palette().color(QPalette::Mid);
        QHeaderView *header = grid.view()->horizontalHeader();
        int checked = 0;
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            const int end = header->sectionViewportPosition(c) + header->sectionSize(c) - 1;
            if (end < 0 || end >= header->viewport()->width())
                continue; // scrolled out of sight
            const int x = header->viewport()->mapTo(&grid, QPoint(end, 0)).x() - footer->x();
            QCOMPARE(image.pixelColor(x, image.height() / 2).rgb(), line.rgb());
            QVERIFY(image.pixelColor(x - 3, image.height() / 2).rgb() != line.rgb());
            ++checked;
        }
        QVERIFY(checked >= 2);
    }

  private Q_SLOTS:
    void footerSumsCoverEveryRowOfTheQuery()
    {
        ListFixture f;
        QVERIFY(f.model->rowCount() < 1000); // only the first rows are fetched
        grid::DataGrid grid;
        grid.setModel(f.model.get());
        grid.setFooter(QStringLiteral("sl"), grid::Footer::Sum);
        grid.setFooter(QStringLiteral("JE"), grid::Footer::Sum);
        grid.setFooter(QStringLiteral("id"), grid::Footer::Count, QStringLiteral("合计 %1 项"));
        grid.setFooter(1, grid::Footer::Text, QStringLiteral("合计"));
        QCOMPARE(grid.footerText(QStringLiteral("sl")), QStringLiteral("499500"));
        QCOMPARE(grid.footerText(QStringLiteral("数量")), QStringLiteral("499500")); // by title
        QCOMPARE(grid.footerText(3), QStringLiteral("125125"));
        QCOMPARE(grid.footerText(0), QStringLiteral("合计 1000 项"));
        QCOMPARE(grid.footerText(1), QStringLiteral("合计"));

        // A refresh of the list refreshes the footer; empty amounts add nothing.
        f.shop.exec(QStringLiteral("INSERT INTO g VALUES ('1001', 'a', 10, 0.125), ('1002', 'b', NULL, NULL)"));
        f.model->refresh();
        QCOMPARE(grid.footerText(QStringLiteral("sl")), QStringLiteral("499510"));
        QCOMPARE(grid.footerText(QStringLiteral("je")), QStringLiteral("125125.13"));
        QCOMPARE(grid.footerText(0), QStringLiteral("合计 1002 项"));

        // Fetching further rows as the view scrolls leaves the sums as they are.
        f.model->fetchMore({});
        QCOMPARE(grid.footerText(QStringLiteral("sl")), QStringLiteral("499510"));

        f.shop.exec(QStringLiteral("DELETE FROM g"));
        f.model->refresh();
        QCOMPARE(grid.footerText(QStringLiteral("sl")), QStringLiteral("0"));
        QCOMPARE(grid.footerText(0), QStringLiteral("合计 0 项"));

        // Removing a footer.
        grid.setFooter(QStringLiteral("sl"), grid::Footer::None);
        QCOMPARE(grid.footerText(QStringLiteral("sl")), QString());
        QVERIFY(grid.hasFooter());
        grid.clearFooter();
        QVERIFY(!grid.hasFooter());
        QVERIFY(grid.findChild<QWidget *>(QStringLiteral("footer"))->isHidden());
    }

    // Texts and values worked out elsewhere need no row: a long list stays at its first rows.
    void footerOfTextsReadsNoRow()
    {
        ListFixture f;
        const int fetched = f.model->rowCount();
        grid::DataGrid grid;
        grid.setModel(f.model.get());
        grid.setFooter(QStringLiteral("id"), grid::Footer::Text, QStringLiteral("合计"));
        grid.setFooter(QStringLiteral("sl"), grid::Footer::Given, grid::applyPattern(QStringLiteral("共 %1"), "7"));
        grid.setFooter(QStringLiteral("je"), grid::Footer::Given, grid::applyPattern(QStringLiteral("金额 "), "2.5"));
        f.model->refresh();
        QCOMPARE(f.model->rowCount(), fetched);
        QCOMPARE(grid.footerTexts().mid(0, 4),
                 (QStringList{QStringLiteral("合计"), QString(), QStringLiteral("共 7"), QStringLiteral("金额 2.5")}));
    }

    void footerSumFormat_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("sum");
        QTest::newRow("no rows") << QVariantList() << "0";
        QTest::newRow("binary fractions") << QVariantList{0.1, 0.2} << "0.3";
        QTest::newRow("two places at most") << QVariantList{1.234, 1} << "2.23";
        QTest::newRow("whole number without point") << QVariantList{2.5, 2.5} << "5";
        QTest::newRow("one place kept") << QVariantList{1.5, 0.0} << "1.5";
        QTest::newRow("text and empty cells skipped")
            << QVariantList{3, QStringLiteral("abc"), QVariant(), 4.5} << "7.5";
        QTest::newRow("numbers given as text") << QVariantList{QStringLiteral("2.25"), 1} << "3.25";
    }
    void footerSumFormat()
    {
        QFETCH(QVariantList, values);
        QFETCH(QString, sum);
        grid::DataGrid grid;
        auto *m = amounts(&grid, values);
        grid.setModel(m);
        grid.setFooter(QStringLiteral("金额"), grid::Footer::Sum, QStringLiteral("合计:"));
        QCOMPARE(grid.footerText(1), QStringLiteral("合计:") + sum);
    }

    void footerFollowsChangesOfOtherModels()
    {
        grid::DataGrid grid;
        auto *m = amounts(&grid, {1.0, 2.0});
        grid.setModel(m);
        grid.setFooter(QStringLiteral("金额"), grid::Footer::Sum);
        grid.setFooter(0, grid::Footer::Count);
        QCOMPARE(grid.footerText(1), QStringLiteral("3"));
        m->item(0, 1)->setData(10.5, Qt::EditRole);
        QCOMPARE(grid.footerText(1), QStringLiteral("12.5"));
        auto *added = new QStandardItem;
        added->setData(0.25, Qt::EditRole);
        m->appendRow({new QStandardItem(QStringLiteral("y")), added});
        QCOMPARE(grid.footerText(1), QStringLiteral("12.75"));
        QCOMPARE(grid.footerText(0), QStringLiteral("3"));
        m->removeRow(0);
        QCOMPARE(grid.footerText(1), QStringLiteral("2.25"));
        QCOMPARE(grid.footerText(0), QStringLiteral("2"));
        // Another model takes the footers along.
        auto *other = amounts(&grid, {7.0});
        grid.setModel(other);
        QCOMPARE(grid.footerText(1), QStringLiteral("7"));
        m->item(0, 1)->setData(100.0, Qt::EditRole); // the old model no longer counts
        QCOMPARE(grid.footerText(1), QStringLiteral("7"));
    }

    void footerStaysUnderItsColumns()
    {
        grid::DataGrid grid;
        auto *m = new QStandardItemModel(3, 8, &grid);
        grid.setModel(m);
        for (int c = 0; c < 8; ++c) {
            grid.view()->horizontalHeader()->resizeSection(c, 100);
            grid.setFooter(c, grid::Footer::Sum);
        }
        grid.resize(420, 240);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        checkFooterAligned(grid);
        // Scrolled sideways by part of a column.
        grid.view()->horizontalScrollBar()->setValue(150);
        checkFooterAligned(grid);
        // A column made wider, one hidden, one moved.
        grid.view()->horizontalHeader()->resizeSection(2, 137);
        grid.view()->setColumnHidden(3, true);
        grid.view()->horizontalHeader()->moveSection(5, 1);
        checkFooterAligned(grid);
        // The vertical header shown pushes the columns to the right.
        grid.view()->verticalHeader()->show();
        grid.view()->horizontalScrollBar()->setValue(0);
        checkFooterAligned(grid);
    }

    void currentRowAndActivation()
    {
        ListFixture f;
        grid::DataGrid grid;
        grid.setModel(f.model.get());
        grid.resize(500, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(grid.currentRow(), 0); // a list with rows has a current row
        QSignalSpy activated(&grid, &grid::DataGrid::rowActivated);

        grid.setCurrentRow(900); // beyond the rows fetched so far
        QCOMPARE(grid.currentRow(), 900);
        const QModelIndexList selected = grid.view()->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().row(), 900);
        QCOMPARE(grid.view()->selectionModel()->selectedIndexes().size(), 4); // the whole row
        grid.view()->setFocus();
        QTest::keyClick(grid.view(), Qt::Key_Return);
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.takeFirst().at(0).toInt(), 900);

        grid.setCurrentRow(0);
        const QRect cell = grid.view()->visualRect(grid.view()->model()->index(2, 1));
        QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(activated.size(), 0); // one click selects only
        QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.takeFirst().at(0).toInt(), 2);
        QCOMPARE(grid.currentRow(), 2);

        grid.setCurrentRow(5000); // no such row: stays
        QCOMPARE(grid.currentRow(), 2);
        grid.setCurrentRow(-1);
        QCOMPARE(grid.currentRow(), -1);
        QTest::keyClick(grid.view(), Qt::Key_Return); // no row: nothing activated
        QCOMPARE(activated.size(), 0);

        // After a refresh the first row is current again; an empty list has none.
        grid.setCurrentRow(7);
        f.model->refresh();
        QCOMPARE(grid.currentRow(), 0);
        f.shop.exec(QStringLiteral("DELETE FROM g WHERE id > '0002'"));
        f.model->refresh();
        QCOMPARE(grid.currentRow(), 0);
        f.shop.exec(QStringLiteral("DELETE FROM g"));
        f.model->refresh();
        QCOMPARE(grid.currentRow(), -1);
        f.shop.exec(QStringLiteral("INSERT INTO g VALUES ('0001', '商品1', 1, 1), ('0002', '商品2', 2, 2)"));
        f.model->refresh();

        // Read-only: typing does not edit.
        grid.setCurrentRow(1);
        QTest::keyClicks(grid.view(), QStringLiteral("zz"));
        QTest::keyClick(grid.view(), Qt::Key_F2);
        QCOMPARE(f.model->data(f.model->index(1, 1)).toString(), QStringLiteral("商品2"));
    }

    // Values sort by kind: numbers as numbers (whole numbers exactly), then texts by code unit
    // with letter case counted, then NULLs; rows of equal values keep the list's order both
    // ways. A list of a query and a model of another kind holding the same values agree.
    void sortOrderOfEveryKind_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("numbers up") << "n" << true << QStringList{"2", "7", "5", "1", "6", "4", "3"};
        QTest::newRow("numbers down") << "n" << false << QStringList{"3", "4", "1", "6", "5", "2", "7"};
        QTest::newRow("large whole numbers up") << "k" << true << QStringList{"3", "4", "7", "5", "2", "1", "6"};
        QTest::newRow("large whole numbers down") << "k" << false << QStringList{"6", "1", "2", "5", "4", "7", "3"};
        QTest::newRow("numbers and texts up") << "m" << true << QStringList{"4", "6", "7", "1", "5", "2", "3"};
        QTest::newRow("numbers and texts down") << "m" << false << QStringList{"3", "2", "5", "1", "7", "6", "4"};
        QTest::newRow("texts up") << "t" << true << QStringList{"5", "2", "4", "7", "1", "6", "3"};
        QTest::newRow("texts down") << "t" << false << QStringList{"3", "6", "1", "4", "7", "2", "5"};
        QTest::newRow("ids down") << "id" << false << QStringList{"7", "6", "5", "4", "3", "2", "1"};
    }
    void sortOrderOfEveryKind()
    {
        QFETCH(QString, column);
        QFETCH(bool, ascending);
        QFETCH(QStringList, ids);
        KindsFixture f;
        const int c = f.model->columnOf(column);
        const Qt::SortOrder order = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
        grid::DataGrid grid;
        grid.setSortable(true);
        grid.setModel(f.model.get());
        sortBy(grid, c, order);
        QCOMPARE(shownIds(grid), ids);

        grid::DataGrid other;
        other.setSortable(true);
        other.setModel(f.copy(&other));
        sortBy(other, c, order);
        QCOMPARE(shownIds(other), ids);
    }

    // A sorted list stays sorted over all its rows when it is run again or replaced, and its
    // current row is then the first shown; a list marked as coming sorted is shown as it comes.
    void sortedListStaysSortedThroughRefreshes()
    {
        ListFixture f;
        grid::DataGrid grid;
        grid.setModel(f.model.get());
        grid.setSortable(true);
        const int sl = f.model->columnOf(QStringLiteral("sl"));
        sortBy(grid, sl, Qt::AscendingOrder);
        QCOMPARE(grid.view()->model()->index(0, sl).data(Qt::EditRole).toInt(), 0);

        // New rows far down the query's order come first after the refresh.
        f.shop.exec(QStringLiteral("INSERT INTO g VALUES ('2000', '新', -5, 1), ('2001', '新', -3, 1)"));
        f.shop.exec(QStringLiteral("DELETE FROM g WHERE id = '1000'")); // sl 0
        f.model->refresh();
        QAbstractItemModel *shown = grid.view()->model();
        QCOMPARE(shown->rowCount(), 1001);
        QCOMPARE(shownIds(grid).mid(0, 4), (QStringList{"2000", "2001", "0509", "0018"})); // sl -5, -3, 1, 2
        QCOMPARE(grid.view()->currentIndex().row(), 0);
        QCOMPARE(f.model->rawValue(grid.currentRow(), QStringLiteral("id")).toString(), QStringLiteral("2000"));

        // The other way round, then a new list of the same columns: sorted the same way.
        sortBy(grid, sl, Qt::DescendingOrder);
        QCOMPARE(shownIds(grid).last(), QStringLiteral("2000"));
        db::Query again(f.shop.db(), QStringLiteral("SELECT id, mc, sl, je FROM g WHERE sl < 10 ORDER BY id"));
        again.open();
        db::RowsModel other(&again);
        grid.setModel(&other);
        QCOMPARE(grid.view()->model()->rowCount(), 11);
        QCOMPARE(shownIds(grid).mid(0, 2), (QStringList{"0581", "0072"})); // sl 9 and 8
        QCOMPARE(grid.view()->model()->index(0, sl).data(Qt::EditRole).toInt(), 9);

        // Marked as coming in an order: the query's rows as they come, fetched as they are shown.
        f.model->refresh();
        grid.setModel(f.model.get());
        grid.markSortedBy(0, Qt::AscendingOrder);
        QCOMPARE(grid.view()->horizontalHeader()->sortIndicatorSection(), 0);
        QCOMPARE(grid.view()->model()->index(0, 0).data().toString(), QStringLiteral("0001"));
        f.model->refresh();
        QVERIFY(grid.view()->model()->rowCount() < 1001);
    }

    // The current row stays the same row of the list, wherever a sort puts it.
    void currentRowKeptThroughSort()
    {
        ListFixture f;
        grid::DataGrid grid;
        grid.setModel(f.model.get());
        grid.setSortable(true);
        grid.setCurrentRow(500); // fetched on the way
        QCOMPARE(f.model->rawValue(500, QStringLiteral("id")).toString(), QStringLiteral("0501"));
        const int sl = f.model->columnOf(QStringLiteral("sl"));
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            sortBy(grid, sl, order);
            QCOMPARE(grid.currentRow(), 500);
            const QModelIndex current = grid.view()->currentIndex();
            QCOMPARE(current.sibling(current.row(), 0).data().toString(), QStringLiteral("0501"));
            QVERIFY(grid.view()->selectionModel()->isRowSelected(current.row(), {}));
        }
    }

    // Over a model whose rows change one by one, the sorted order takes new, changed and removed
    // rows in their places, and the current row follows its row.
    void sortedRowsFollowChangesOfOtherModels()
    {
        grid::DataGrid grid;
        QStandardItemModel *m = amounts(&grid, {5, 1, 3});
        for (int r = 0; r < m->rowCount(); ++r)
            m->item(r, 0)->setText(QString::number(r));
        grid.setModel(m);
        grid.setSortable(true);
        sortBy(grid, 1, Qt::AscendingOrder);
        auto names = [&] {
            QStringList shown;
            for (int r = 0; r < grid.view()->model()->rowCount(); ++r)
                shown << grid.view()->model()->index(r, 0).data().toString();
            return shown;
        };
        QCOMPARE(names(), (QStringList{"1", "2", "0"}));
        grid.setCurrentRow(2); // amount 3
        auto *added = new QStandardItem;
        added->setData(2, Qt::EditRole);
        m->insertRow(0, {new QStandardItem(QStringLiteral("new")), added});
        QCOMPARE(names(), (QStringList{"1", "new", "2", "0"}));
        QCOMPARE(grid.currentRow(), 3);
        m->item(1, 1)->setData(9, Qt::EditRole); // "0" from 5 to 9
        QCOMPARE(names(), (QStringList{"1", "new", "2", "0"}));
        m->item(3, 1)->setData(0, Qt::EditRole); // "2" from 3 to 0
        QCOMPARE(names(), (QStringList{"2", "1", "new", "0"}));
        QCOMPARE(grid.view()->currentIndex().row(), 0);
        m->removeRows(1, 2); // "0" and "1"
        QCOMPARE(names(), (QStringList{"2", "new"}));
        QCOMPARE(grid.currentRow(), 1);
    }

    void sortingCoversEveryRowAndKeepsModelRows()
    {
        ListFixture f;
        grid::DataGrid grid;
        grid.setModel(f.model.get());
        grid.setFooter(QStringLiteral("sl"), grid::Footer::Sum);
        grid.setSortable(true);
        grid.resize(500, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QHeaderView *header = grid.view()->horizontalHeader();
        const int sl = f.model->columnOf(QStringLiteral("sl"));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(sl) + 10, header->height() / 2));
        QCOMPARE(header->sortIndicatorSection(), sl);
        const bool ascending = header->sortIndicatorOrder() == Qt::AscendingOrder;
        QAbstractItemModel *shown = grid.view()->model();
        QCOMPARE(shown->rowCount(), 1000);
        // The extreme value lies far beyond the first rows fetched: sl 0 is the last row (id 1000).
        const int firstValue = shown->index(0, sl).data(Qt::EditRole).toInt();
        QCOMPARE(firstValue, ascending ? 0 : 999);
        QCOMPARE(shown->index(1, sl).data(Qt::EditRole).toInt(), ascending ? 1 : 998); // as numbers

        // Rows given and reported are model rows.
        grid.setCurrentRow(999);
        QCOMPARE(grid.currentRow(), 999);
        QCOMPARE(f.model->rawValue(999, QStringLiteral("id")).toString(), QStringLiteral("1000"));
        if (ascending)
            QCOMPARE(grid.view()->currentIndex().row(), 0);
        QSignalSpy activated(&grid, &grid::DataGrid::rowActivated);
        grid.view()->setFocus();
        QTest::keyClick(grid.view(), Qt::Key_Return);
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.first().at(0).toInt(), 999);
        QCOMPARE(grid.footerText(QStringLiteral("sl")), QStringLiteral("499500"));

        // The other way round with a second click.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(sl) + 10, header->height() / 2));
        QCOMPARE(shown->index(0, sl).data(Qt::EditRole).toInt(), ascending ? 999 : 0);

        grid.setSortable(false);
        QCOMPARE(grid.view()->model(), f.model.get());
        QCOMPARE(grid.view()->model()->index(0, 0).data().toString(), QStringLiteral("0001"));
    }
};

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
