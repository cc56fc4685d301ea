// The four master-list windows (employees, warehouses, suppliers, customers) and their entry
// dialogs, driven headless through their controls.
#include "backoffice/core/logic/data_module.h"
#include "backoffice/partners/customer_dialog.h"
#include "backoffice/partners/customer_picker_dialog.h"
#include "backoffice/partners/customers_window.h"
#include "backoffice/partners/employee_dialog.h"
#include "backoffice/partners/employees_window.h"
#include "backoffice/partners/supplier_dialog.h"
#include "backoffice/partners/suppliers_window.h"
#include "backoffice/partners/warehouse_dialog.h"
#include "backoffice/partners/warehouses_window.h"
#include "common/numbers.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridprint.h"
#include "platform/ui/modal.h"
#include "tests/support/testshop.h"
#include "tests/support/ui/boxes.h"
#include "tests/support/ui/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>
#include <memory>

using partners::MasterList;
using testing::child;
using testing::TestShop;

namespace
{

// Takes the expected text from shop::notANumberText, so the balance tests check which field label
// the message names without repeating the whole sentence here.
QString notNumber(const QString &label)
{
    return shop::notANumberText(label);
}

// The values double as array indexes: nameField, tableOf, addRow and search() all look up by kind,
// from Employees = 0 to Customers = 3. Reordering or inserting a value means reordering those
// arrays too. The test tables carry a kind as int, hence the int(...) casts in the data rows.
enum Kind { Employees, Warehouses, Suppliers, Customers };

// Opens the list window for a kind behind the shared MasterList type, so one test body can run for
// all four. The tests build a DataModule on the shop's database first and keep it alive until the
// window is gone. A value outside the first three cases, Customers included, gives the customers
// window.
std::unique_ptr<MasterList> openList(int kind)
{
    switch (kind) {
    case Employees:
        return std::make_unique<EmployeesWindow>();
    case Warehouses:
        return std::make_unique<WarehousesWindow>();
    case Suppliers:
        return std::make_unique<SuppliersWindow>();
    default:
        return std::make_unique<CustomersWindow>();
    }
}

// Gives the name column of the kind's table, for example "khmc" for Customers (index 3). The index
// is not range-checked, so pass a Kind value.
const char *nameField(int kind)
{
    static const char *names[] = {"ygmc", "ckmc", "ghsmc", "khmc"};
    return names[kind];
}
// Gives the table behind a kind's list, in the same order as nameField; Suppliers (index 2) gives
// "ghsxx".
const char *tableOf(int kind)
{
    static const char *tables[] = {"ygxx", "ckxx", "ghsxx", "khxx"};
    return tables[kind];
}

// A row of the given kind with a name, a short code and one more text column.
qint64 addRow(TestShop &shop, int kind, const QString &name, const QString &jm, const QString &extra = {})
{
    // Indexed by kind as well; suppliers and customers both use lxr. For Employees the statement
    // becomes INSERT INTO ygxx (ygmc, jm, zw). Table and column names have to be spliced in with
    // arg() because SQL cannot bind identifiers, while the values are bound.
    static const char *extraColumn[] = {"zw", "fzr", "lxr", "lxr"};
    shop.exec(QStringLiteral("INSERT INTO %1 (%2, jm, %3) VALUES (:n, :jm, :x)")
                  .arg(tableOf(kind), nameField(kind), extraColumn[kind]),
              {{QStringLiteral("n"), name}, {QStringLiteral("jm"), jm}, {QStringLiteral("x"), extra}});
    // last_insert_rowid() reports the latest insert on the connection, so it is read before
    // anything else runs. The tests then use the result as the row's id column.
    return shop.value(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

// The four windows give their grid the same object name, which lets one helper serve them all.
grid::DataGrid *gridOf(QWidget *list)
{
    return child<grid::DataGrid>(list, QStringLiteral("dbgrdh1"));
}

// The cast gives null if the grid's model is of another type, and the helpers below use the result
// unchecked. It is looked up again on each call, so no model pointer is kept across a reload.
lists::ListModel *rowsOf(QWidget *list)
{
    return qobject_cast<lists::ListModel *>(gridOf(list)->model());
}

// Collects the names from the list's model rather than from the database, so it tells what the
// window shows after a search, not what is stored.
QStringList shownNames(QWidget *w, int kind)
{
    QStringList out;
    for (int r = 0; r < rowsOf(w)->rows(); ++r)
        out << rowsOf(w)->value(r, QLatin1String(nameField(kind))).toString();
    // Sorting takes the display order out of the comparison. An expected list with several names
    // would have to be in this same sorted order.
    out.sort();
    return out;
}

// Finds the first row whose name matches exactly, or -1 if there is none; the delete test relies
// on -1 to show that a row has left the list. The number is a position in the current listing, so
// look it up again after an action that may reload or reorder the rows.
int rowOf(QWidget *w, int kind, const QString &name)
{
    for (int r = 0; r < rowsOf(w)->rows(); ++r)
        if (rowsOf(w)->value(r, QLatin1String(nameField(kind))).toString() == name)
            return r;
    return -1;
}

// Reads the column captions from left to right. The print test compares them with the printed
// columns, and their positions explain the fixed column numbers used with index() further down.
QStringList titles(QWidget *w)
{
    QStringList out;
    for (int c = 0; c < rowsOf(w)->columnCount(); ++c)
        out << rowsOf(w)->headerData(c, Qt::Horizontal).toString();
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, and once per row where a slot of the same name ending
// in _data exists. Each test builds its own TestShop, so no rows or messages carry over. The order
// inside a test matters: shop, then DataModule, then window, so that the locals are destroyed in
// reverse and the window goes before the database it reads.
class TestMasterLists : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // Qt Test calls this before each test and each data row. The print hook outlives a single
    // test, and a leftover one would still refer to a local vector that no longer exists.
    void init() { grid::GridPrint::setHook({}); }

    // Columns are listed in display order, and other tests depend on the positions: counting from
    // 0, column 3 is the balance of suppliers and customers, and column 4 is the default flag of
    // warehouses.
    void layoutAndTitles_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("searchButton");
        QTest::newRow("employees") << int(Employees) << "Form44"
                                   << "员工设置" << QStringList{"员工姓名", "职务", "联系电话", "联系地址", "备注"}
                                   << "查找";
        QTest::newRow("warehouses") << int(Warehouses) << "Form42"
                                    << "仓库设置" << QStringList{"仓库名称", "负责人",  "联系电话", "仓库地址",
                                                                 "默认仓库", "POS仓库", "备注"}
                                    << "查找";
        QTest::newRow("suppliers") << int(Suppliers) << "Form39"
                                   << "供货商管理"
                                   << QStringList{"供货商名称", "联系人",     "联系电话", "我方应付金额",
                                                  "联系地址",   "默认供货商", "备注"}
                                   << "查询";
        QTest::newRow("customers") << int(Customers) << "Form43"
                                   << "客户管理" << QStringList{"客户名称", "联系人",   "联系电话", "我方应收金额",
                                                                "联系地址", "默认客户", "备注"}
                                   << "查找";
    }

    // Opens each window on an untouched shop and checks what its other tests rely on: the object
    // names of the buttons, search box and grid, and the column order.
    void layoutAndTitles()
    {
        QFETCH(int, kind);
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(QStringList, columns);
        QFETCH(QString, searchButton);
        TestShop shop;
        DataModule dm(&shop.db());
        auto w = openList(kind);
        QCOMPARE(w->objectName(), form);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(titles(w.get()), columns);
        // Six picture buttons without captions, then the search box and its button.
        for (const char *b : {"btn1", "btn2", "btn3", "btn4", "btn5", "btn6"}) {
            // Looked up with findChild so that QVERIFY2 can report the name of the missing button;
            // a plain QVERIFY in this loop would not say which one failed.
            auto *button = w->findChild<QPushButton *>(QLatin1String(b));
            QVERIFY2(button, b);
            QVERIFY(button->text().isEmpty());
            QVERIFY(!button->icon().isNull());
        }
        QCOMPARE(w->findChild<QPushButton *>(QStringLiteral("btn7"))->text(), searchButton);
        QVERIFY(w->findChild<QLineEdit *>(QStringLiteral("edt1")));
        auto *grid = w->findChild<grid::DataGrid *>(QStringLiteral("dbgrdh1"));
        QVERIFY(grid);
        // Whole-row selection without in-place editing: a row is changed through the dialog behind
        // btn5, not in the grid.
        QCOMPARE(grid->view()->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(grid->view()->editTriggers(), QAbstractItemView::NoEditTriggers);
        // Opening a list on a healthy database must not bring up a message.
        QVERIFY(shop.shown.isEmpty());
    }

    // Search by name, short code and the other columns each list names; Enter runs it too.
    void search_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("employee by name") << int(Employees) << "张" << false << QStringList{"张三"};
        // The stored code is "LS" and the search text "ls", so this row also checks that short
        // codes match regardless of case; "ghsy" and "khy" below do the same.
        QTest::newRow("employee by short code") << int(Employees) << "ls" << true << QStringList{"李四"};
        // The first added row holds 经理 in its extra column for each kind. Whether that text finds
        // anything therefore shows if the column is searched: not zw for employees, and not lxr
        // for suppliers, but fzr for warehouses and lxr for customers.
        QTest::newRow("employee not by job") << int(Employees) << "经理" << false << QStringList{};
        QTest::newRow("warehouse by name") << int(Warehouses) << "东" << true << QStringList{"东库"};
        QTest::newRow("warehouse by person in charge") << int(Warehouses) << "经理" << false << QStringList{"东库"};
        QTest::newRow("warehouse by short code") << int(Warehouses) << "XK" << false << QStringList{"西库"};
        QTest::newRow("supplier by name") << int(Suppliers) << "甲" << true << QStringList{"供货商甲"};
        QTest::newRow("supplier by short code") << int(Suppliers) << "ghsy" << false << QStringList{"供货商乙"};
        QTest::newRow("supplier not by contact") << int(Suppliers) << "经理" << false << QStringList{};
        // Uses the full name, because 客户 alone would also match 客户乙 and the result would no longer
        // be a single row.
        QTest::newRow("customer by name") << int(Customers) << "客户甲" << true << QStringList{"客户甲"};
        QTest::newRow("customer by contact") << int(Customers) << "经理" << false << QStringList{"客户甲"};
        QTest::newRow("customer by short code") << int(Customers) << "khy" << false << QStringList{"客户乙"};
        QTest::newRow("nothing found") << int(Customers) << "zzz" << false << QStringList{};
    }

    // Adds two rows of the kind, searches for the text by button or by Enter, compares the names
    // left in the grid, then checks that btn3 brings the whole list back.
    void search()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(bool, byEnter);
        QFETCH(QStringList, found);
        TestShop shop;
        // names and codes are indexed by kind first and by row second, so names[Warehouses][1] is
        // 西库 with the code codes[Warehouses][1], "XK".
        const QStringList names[] = {
            {"张三", "李四"}, {"东库", "西库"}, {"供货商甲", "供货商乙"}, {"客户甲", "客户乙"}};
        const QStringList codes[] = {{"ZS", "LS"}, {"DK", "XK"}, {"GHSJ", "GHSY"}, {"KHJ", "KHY"}};
        // Only the first row gets 经理, so a hit on that text can be told apart from a search that
        // returned everything.
        addRow(shop, kind, names[kind][0], codes[kind][0], QStringLiteral("经理"));
        addRow(shop, kind, names[kind][1], codes[kind][1], QStringLiteral("职员"));
        DataModule dm(&shop.db());
        auto w = openList(kind);
        // The window has to be shown first, otherwise the later isVisible() check could not tell
        // whether Enter closed it.
        w->show();
        child<QLineEdit>(w.get(), "edt1")->setText(text);
        if (byEnter)
            QTest::keyClick(child<QLineEdit>(w.get(), "edt1"), Qt::Key_Return);
        else
            child<QPushButton>(w.get(), "btn7")->click();
        QCOMPARE(shownNames(w.get(), kind), found);
        QVERIFY(w->isVisible()); // Enter does not close the window

        // Show all lists every row again.
        child<QPushButton>(w.get(), "btn3")->click();
        // Compared with a count of the whole table, because the shop may hold seed rows besides
        // the two added here. The search text is still in edt1 at this point, so showing all rows
        // must not apply it.
        QCOMPARE(rowsOf(w.get())->rows(), shop.count(QLatin1String(tableOf(kind))));
        // A search without a hit, as in the "nothing found" row, simply leaves the grid empty and
        // shows no message.
        QVERIFY(shop.shown.isEmpty());
    }

    // Suppliers differ from the other three: the title stays empty, the heading goes into the left
    // text instead, and the date has another prefix.
    void print_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("rightPrefix");
        QTest::newRow("employees") << int(Employees) << "员工信息"
                                   << ""
                                   << "报表日期:";
        QTest::newRow("warehouses") << int(Warehouses) << "仓库信息"
                                    << ""
                                    << "报表日期:";
        QTest::newRow("suppliers") << int(Suppliers) << ""
                                   << "供货商列表"
                                   << "打印日期:";
        QTest::newRow("customers") << int(Customers) << "客户信息"
                                   << ""
                                   << "报表日期:";
    }

    // Checks the print job itself instead of paper: the hook collects what btn2 hands to
    // GridPrint. Of the two rows added, only 甲一 contains the search text 甲, so a job with a single
    // row proves that the printout follows the filtered grid.
    void print()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, left);
        QFETCH(QString, rightPrefix);
        TestShop shop;
        addRow(shop, kind, QStringLiteral("甲一"), QStringLiteral("JY"));
        addRow(shop, kind, QStringLiteral("乙二"), QStringLiteral("YE"));
        DataModule dm(&shop.db());
        auto w = openList(kind);
        // Print what is shown: a search narrows the printout.
        child<QLineEdit>(w.get(), "edt1")->setText(QStringLiteral("甲"));
        child<QPushButton>(w.get(), "btn7")->click();
        QVector<grid::PrintJob> jobs;
        grid::GridPrint::setHook([&](const grid::PrintJob &j) { jobs << j; });
        child<QPushButton>(w.get(), "btn2")->click();
        // Removed before the comparisons, since a failing QCOMPARE returns from the function at
        // once and would leave a hook that refers to the dead jobs vector.
        grid::GridPrint::setHook({});
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].title, title);
        QCOMPARE(jobs[0].dateText, left);
        // The prefix comes from the data row and the date from GridPrint::today(), so the expected
        // text is right on whatever day the test runs.
        QCOMPARE(jobs[0].rightText, rightPrefix + grid::GridPrint::today());
        QCOMPARE(jobs[0].pageFooter, QStringLiteral("第 &[Page] / &[Pages] 页"));
        QCOMPARE(jobs[0].columns, titles(w.get()));
        QCOMPARE(jobs[0].rows.size(), 1);
        // Cell 0 is the name, because the name is the first column of each list.
        QCOMPARE(jobs[0].rows[0][0], QStringLiteral("甲一"));
        QVERIFY(!jobs[0].landscape);
    }

    // The delete asks with OK and Cancel, naming the row; Cancel keeps it.
    void deleteAsksNamingTheRow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("question");
        QTest::addColumn<ui::Icon>("icon");
        QTest::newRow("employees") << int(Employees) << "确认删除员工“王五”吗？" << ui::Icon::Question;
        QTest::newRow("warehouses") << int(Warehouses) << "确认删除仓库“王五”吗？" << ui::Icon::Question;
        // The supplier window words its question differently and uses the Information icon, where
        // the other three use Question.
        QTest::newRow("suppliers") << int(Suppliers) << "供货商“王五”将被删除，确定删除吗？" << ui::Icon::Information;
        QTest::newRow("customers") << int(Customers) << "确认删除客户“王五”吗？" << ui::Icon::Question;
    }

    // Runs the same delete twice, first answered with Cancel and then with OK. The row is not
    // selected again in between, so a cancelled delete also has to leave the current row where it
    // was.
    void deleteAsksNamingTheRow()
    {
        QFETCH(int, kind);
        QFETCH(QString, question);
        QFETCH(ui::Icon, icon);
        TestShop shop;
        const qint64 id = addRow(shop, kind, QStringLiteral("王五"), QStringLiteral("WW"));
        DataModule dm(&shop.db());
        auto w = openList(kind);
        gridOf(w.get())->setCurrentRow(rowOf(w.get(), kind, QStringLiteral("王五")));
        const QString where = QStringLiteral("id = :id");
        const testing::Params p{{QStringLiteral("id"), id}};

        // The shop gives this answer to the message boxes that come up, so it must be set before
        // the click.
        shop.answer = ui::Answer::Cancel;
        child<QPushButton>(w.get(), "btn4")->click();
        QCOMPARE(shop.shown.size(), 1);
        QCOMPARE(shop.shown[0].text, question);
        QCOMPARE(shop.shown[0].caption, QStringLiteral("提示"));
        QCOMPARE(shop.shown[0].icon, icon);
        QCOMPARE(shop.shown[0].buttons, ui::Buttons::OkCancel);
        QCOMPARE(shop.count(QLatin1String(tableOf(kind)), where, p), 1);

        // Empties the record, so that the size check after the second click counts that click's
        // question alone.
        shop.clearShown();
        shop.answer = ui::Answer::Ok;
        child<QPushButton>(w.get(), "btn4")->click();
        QCOMPARE(shop.shown.size(), 1);
        QCOMPARE(shop.count(QLatin1String(tableOf(kind)), where, p), 0);
        // The row must disappear from the open window too, not just from the table.
        QCOMPARE(rowOf(w.get(), kind, QStringLiteral("王五")), -1);
    }

    // Rows that documents use, and the seed rows, are refused before anything is asked.
    void deleteRefusals_data()
    {
        // A row takes one of two routes: with usage set, the test adds 王五 and makes a document
        // refer to it; with seed set, it picks a row that a fresh shop already contains.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("usage"); // statement that makes the row used (:id); empty: a seed row
        QTest::addColumn<QString>("seed");
        QTest::addColumn<QString>("message");
        QTest::newRow("employee with a transfer") << int(Employees) << "INSERT INTO kcdbd (id, jbr) VALUES ('DB1', :id)"
                                                  << ""
                                                  << "该员工已发生业务，不能删除。";
        QTest::newRow("employee with a wholesale sale")
            << int(Employees) << "INSERT INTO pfxsd (id, kh, jbr) VALUES ('PF1', 11, :id)"
            << ""
            << "该员工已发生业务，不能删除。";
        // The stock quantity is 0 and the delete is still refused: what counts is that a stock row
        // exists, not how much it holds.
        QTest::newRow("warehouse with a stock row of 0")
            << int(Warehouses) << "INSERT INTO kc (spid, ck, sl) VALUES ('G', :id, 0)"
            << ""
            << "该仓库已保存有商品，不能被删除。";
        QTest::newRow("supplier with a receipt")
            << int(Suppliers) << "INSERT INTO jhd (id, ghs, jbr) VALUES ('CJ1', :id, 1)"
            << ""
            << "该供货商已发生业务，不能删除。";
        QTest::newRow("customer with a return")
            << int(Customers) << "INSERT INTO xsthd (id, kh, jbr) VALUES ('XT1', :id, 1)"
            << ""
            << "该客户已发生业务，不能删除。";
        QTest::newRow("walk-in supplier") << int(Suppliers) << ""
                                          << "普通供货商"
                                          << "“普通供货商”是系统保留的供货商，不能删除。";
        QTest::newRow("ordinary customer") << int(Customers) << ""
                                           << "普通客户"
                                           << "“普通客户”是系统保留的客户，不能删除。";
    }

    // Tries to delete a row that must stay and compares the whole table before and after. Exactly
    // one message may appear: a second one would mean that the refusal was followed or preceded by
    // the question.
    void deleteRefusals()
    {
        QFETCH(int, kind);
        QFETCH(QString, usage);
        QFETCH(QString, seed);
        QFETCH(QString, message);
        TestShop shop;
        QString name = seed;
        if (seed.isEmpty()) {
            name = QStringLiteral("王五");
            const qint64 id = addRow(shop, kind, name, QStringLiteral("WW"));
            // Binds the new row's id into the statement from the data row, which makes the
            // document point at 王五.
            shop.exec(usage, {{QStringLiteral("id"), id}});
        }
        DataModule dm(&shop.db());
        auto w = openList(kind);
        gridOf(w.get())->setCurrentRow(rowOf(w.get(), kind, name));
        // Guards the rest of the test. If the row were not listed there would be no current row,
        // and the unchanged table would prove nothing.
        QVERIFY(gridOf(w.get())->currentRow() >= 0);
        const QStringList before = shop.dump(QLatin1String(tableOf(kind)));
        child<QPushButton>(w.get(), "btn4")->click();
        QCOMPARE(shop.shown.size(), 1);
        QCOMPARE(shop.shown[0].text, message);
        QCOMPARE(shop.shown[0].caption, QStringLiteral("提示"));
        QCOMPARE(shop.shown[0].icon, ui::Icon::Information);
        QCOMPARE(shop.dump(QLatin1String(tableOf(kind))), before);
    }

    // When the usage check cannot run, the window's error text is shown and nothing deleted.
    void deleteWhenTheUsageCheckFails_data()
    {
        // The dropped table has to be one that the usage check reads but the list does not need
        // for opening. The test expects a single message in total, so an error while the window
        // opens would fail it.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("text");
        QTest::newRow("employees") << int(Employees) << "jhgl"
                                   << "Error Code: 0x440161";
        QTest::newRow("warehouses") << int(Warehouses) << "kc"
                                    << "Error Code: 0x42072";
        QTest::newRow("customers") << int(Customers) << "khfk"
                                   << "Error Code: 0x430109";
        QTest::newRow("suppliers") << int(Suppliers) << "ghsbj"
                                   << ""; // no text of its own: the engine's message
    }

    // Drops the table before the window exists, then tries the delete. A check that cannot run
    // must count as a refusal: one error, no question, and the table unchanged.
    void deleteWhenTheUsageCheckFails()
    {
        QFETCH(int, kind);
        QFETCH(QString, dropped);
        QFETCH(QString, text);
        TestShop shop;
        addRow(shop, kind, QStringLiteral("王五"), QStringLiteral("WW"));
        shop.exec(QStringLiteral("DROP TABLE ") + dropped);
        DataModule dm(&shop.db());
        auto w = openList(kind);
        gridOf(w.get())->setCurrentRow(rowOf(w.get(), kind, QStringLiteral("王五")));
        const QStringList before = shop.dump(QLatin1String(tableOf(kind)));
        child<QPushButton>(w.get(), "btn4")->click();
        QCOMPARE(shop.shown.size(), 1);
        // A kind without a text of its own shows SQLite's message, which also names the table, so
        // only its fixed part is compared.
        if (text.isEmpty())
            QVERIFY(shop.shown[0].text.contains(QStringLiteral("no such table")));
        else
            QCOMPARE(shop.shown[0].text, text);
        QCOMPARE(shop.shown[0].caption, QStringLiteral("错误"));
        QCOMPARE(shop.dump(QLatin1String(tableOf(kind))), before);
    }

    // Failed statements of the lists show the window's error text (or the engine's message)
    // and leave the window usable.
    void listFailures_data()
    {
        // The action decides when listFailures breaks the database: before the window opens,
        // before the search, or at the delete itself.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("action"); // open, search, delete
        QTest::addColumn<QString>("text");   // empty: the engine's message
        QTest::newRow("warehouses open") << int(Warehouses) << "open"
                                         << "Error Code: 0x420155";
        QTest::newRow("warehouses search") << int(Warehouses) << "search"
                                           << "Error Code: 0x420139";
        QTest::newRow("warehouses delete") << int(Warehouses) << "delete"
                                           << "Error Code: 0x42090";
        QTest::newRow("customers search") << int(Customers) << "search"
                                          << "Error Code: 0x430179";
        QTest::newRow("customers delete") << int(Customers) << "delete"
                                          << "Error Code: 0x430125";
        QTest::newRow("employees search") << int(Employees) << "search"
                                          << "";
        QTest::newRow("employees delete") << int(Employees) << "delete"
                                          << "";
        QTest::newRow("suppliers delete") << int(Suppliers) << "delete"
                                          << "";
    }

    // Breaks the database at the point under test. Renaming the table makes reads fail while its
    // rows stay countable under the name "gone"; the delete case uses a trigger, so that reading
    // still works and only the deletion fails.
    void listFailures()
    {
        QFETCH(int, kind);
        QFETCH(QString, action);
        QFETCH(QString, text);
        TestShop shop;
        addRow(shop, kind, QStringLiteral("王五"), QStringLiteral("WW"));
        DataModule dm(&shop.db());
        const QString table = QLatin1String(tableOf(kind));
        // Must come before openList, because the failure wanted here is that of the window's first
        // load.
        if (action == QLatin1String("open"))
            shop.exec(QStringLiteral("ALTER TABLE %1 RENAME TO gone").arg(table));
        // The window has to be created even when its first load fails; the open case then goes
        // straight to the message checks below.
        auto w = openList(kind);
        if (action == QLatin1String("search")) {
            // Done after the window has loaded, so the grid still holds the rows of the good load
            // when the search fails. Their number must then equal the count in the renamed table.
            shop.exec(QStringLiteral("ALTER TABLE %1 RENAME TO gone").arg(table));
            child<QLineEdit>(w.get(), "edt1")->setText(QStringLiteral("王"));
            child<QPushButton>(w.get(), "btn7")->click();
            QCOMPARE(rowsOf(w.get())->rows(), shop.count(QStringLiteral("gone"))); // the rows shown stay
        } else if (action == QLatin1String("delete")) {
            // The trigger aborts each DELETE with the text 'locked'. The usage check passes and
            // the question is asked as usual, so the error comes from the delete statement and not
            // from the check.
            shop.exec(QStringLiteral("CREATE TRIGGER boom BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'locked'); END")
                          .arg(table));
            gridOf(w.get())->setCurrentRow(rowOf(w.get(), kind, QStringLiteral("王五")));
            child<QPushButton>(w.get(), "btn4")->click(); // OK to the question
            QCOMPARE(shop.count(table, QStringLiteral("%1 = '王五'").arg(nameField(kind))), 1);
        }
        QVERIFY(!shop.shown.isEmpty());
        // Looks at the last message, because in the delete case the question is recorded before
        // the error.
        QCOMPARE(shop.shown.last().caption, QStringLiteral("错误"));
        if (text.isEmpty())
            QVERIFY(shop.shown.last().text.contains(
                action == QLatin1String("delete") ? QStringLiteral("locked") : QStringLiteral("no such table")));
        else
            QCOMPARE(shop.shown.last().text, text);
    }

    // A supplier with mrghs = 1 needs two confirmations. The first pass accepts one and cancels
    // the other, and the row must stay; the second pass accepts both, and the row goes.
    void deletingTheDefaultSupplierAsksTwice()
    {
        TestShop shop;
        shop.exec(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm, mrghs) VALUES ('供货商甲', 'GHSJ', 1)"));
        DataModule dm(&shop.db());
        SuppliersWindow w;
        gridOf(&w)->setCurrentRow(rowOf(&w, Suppliers, QStringLiteral("供货商甲")));
        int asked = 0;
        // shop.answer gives one fixed reply, so a hook is set to vary it: the first box raises
        // asked to 1 and gets Ok, the second raises it to 2 and gets Cancel. The hook also has to
        // add to shop.shown itself, or the checks below would find nothing recorded.
        ui::setMessageHook([&](QMessageBox &box, const ui::Shown &s) {
            shop.shown << s;
            testing::pressAnswer(box, s, ++asked == 1 ? ui::Answer::Ok : ui::Answer::Cancel);
        });
        child<QPushButton>(&w, "btn4")->click();
        QCOMPARE(shop.shown.size(), 2);
        QCOMPARE(shop.shown[1].text,
                 QStringLiteral("当前正在删除默认供货商，您可以通过修改重新设置默认供货商。\n\n确定删除吗？"));
        QCOMPARE(shop.count(QStringLiteral("ghsxx"), QStringLiteral("ghsmc = '供货商甲'")), 1);

        shop.clearShown();
        ui::setMessageHook([&](QMessageBox &box, const ui::Shown &s) {
            shop.shown << s;
            testing::pressAnswer(box, s, ui::Answer::Ok);
        });
        child<QPushButton>(&w, "btn4")->click();
        QCOMPARE(shop.shown.size(), 2);
        // Zero rows with mrghs = 1 shows both that the default supplier is gone and that no other
        // supplier was made the default in its place.
        QCOMPARE(shop.count(QStringLiteral("ghsxx"), QStringLiteral("mrghs = 1")), 0);
    }

    // The expected number is counted from the table after the insert, so suppliers already in the
    // shop are included along with 'a' and 'b'.
    void supplierStatusCountsTheSuppliers()
    {
        TestShop shop;
        shop.exec(QStringLiteral("INSERT INTO ghsxx (ghsmc) VALUES ('a'), ('b')"));
        DataModule dm(&shop.db());
        SuppliersWindow w;
        QCOMPARE(child<QStatusBar>(&w, "stat1")->currentMessage(),
                 QStringLiteral("准备就绪，共有%1 位供应商。").arg(shop.count(QStringLiteral("ghsxx"))));
    }

    // ---------------------------------------------------------------- entry dialogs

    void employeeAddAndModify()
    {
        // Adds an employee through btn6 and changes the same one through btn5. The modal hook gets
        // each dialog as it opens and plays the user; the test goes on after the click once the
        // hook has closed the dialog.
        TestShop shop;
        DataModule dm(&shop.db());
        EmployeesWindow w;
        QStringList captions;
        // One hook serves both dialogs and tells them apart by the number of captions collected so
        // far. A failing QVERIFY in here returns from the lambda only, so the body of the test
        // still runs on; the failure is recorded all the same.
        ui::setModalHook([&](QDialog *d) {
            auto *f = qobject_cast<EmployeeDialog *>(d);
            QVERIFY(f);
            QCOMPARE(f->objectName(), QStringLiteral("Form128"));
            captions << f->windowTitle();
            if (captions.size() == 1) { // opened by btn6: add
                QVERIFY(child<QLineEdit>(f, "edt1")->text().isEmpty());
                child<QLineEdit>(f, "edt1")->setText(QStringLiteral("王五"));
                child<QLineEdit>(f, "edt2")->setText(QStringLiteral("仓管"));
                child<QCheckBox>(f, "chk1")->setChecked(true);
            } else {
                QCOMPARE(child<QLineEdit>(f, "edt1")->text(), QStringLiteral("王五"));
                QCOMPARE(child<QLineEdit>(f, "edt2")->text(), QStringLiteral("仓管"));
                QVERIFY(child<QCheckBox>(f, "chk1")->isChecked());
                QVERIFY(!child<QCheckBox>(f, "chk2")->isChecked());
                child<QCheckBox>(f, "chk1")->setChecked(false);
                child<QLineEdit>(f, "edt3")->setText(QStringLiteral("555"));
            }
            child<QPushButton>(f, "btn1")->click();
            QVERIFY(!f->isVisible()); // closed after the save
        });
        child<QPushButton>(&w, "btn6")->click();
        QCOMPARE(shop.lastMessage(), QStringLiteral("保存成功。"));
        const int row = rowOf(&w, Employees, QStringLiteral("王五"));
        QVERIFY(row >= 0); // listed at once
        // The added row becomes the current one. The later click on btn5 depends on this, since
        // the test does not select a row itself.
        QCOMPARE(gridOf(&w)->currentRow(), row);
        // The short code was never typed: WW is derived from the name 王五 when saving. The ticked
        // chk1 is stored as cg = 1, and the two other flags stay 0.
        QCOMPARE(shop.rows(QStringLiteral("SELECT jm, zw, cg, cgs, xss FROM ygxx WHERE ygmc = '王五'"))[0],
                 (QVariantList{QStringLiteral("WW"), QStringLiteral("仓管"), 1, 0, 0}));
        child<QPushButton>(&w, "btn5")->click();
        // Checked outside the hook, so the test also fails if one of the dialogs never opened.
        QCOMPARE(captions, (QStringList{QStringLiteral("新增员工"), QStringLiteral("修改员工")}));
        QCOMPARE(shop.rows(QStringLiteral("SELECT cg, lxdh FROM ygxx WHERE ygmc = '王五'"))[0],
                 (QVariantList{0, QStringLiteral("555")}));
        // The new phone number must show in the open list at once, with the edited row still
        // current.
        QCOMPARE(rowsOf(&w)->value(gridOf(&w)->currentRow(), QStringLiteral("lxdh")).toString(), QStringLiteral("555"));
    }

    // A refused save keeps the dialog open with what was typed.
    void refusedSavesKeepTheDialogOpen_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // The name 已有 is the one the test stores beforehand, which makes it the duplicate. The
        // wording differs by dialog, so each message is spelled out.
        QTest::newRow("employee empty") << int(Employees) << ""
                                        << "员工名称不能为空，请重新填写。";
        QTest::newRow("employee taken") << int(Employees) << "已有"
                                        << "已存在相同的员工名称，请重新填写。";
        QTest::newRow("warehouse empty") << int(Warehouses) << ""
                                         << "仓库名称不能为空，请重新填写。";
        QTest::newRow("warehouse taken") << int(Warehouses) << "已有"
                                         << "已存在相同的仓库名称，请重新填写。";
        QTest::newRow("customer empty") << int(Customers) << ""
                                        << "客户名称不能为空，请重新填写。";
        QTest::newRow("customer taken") << int(Customers) << "已有"
                                        << "客户名称已存在，请重新填写。";
        QTest::newRow("supplier empty") << int(Suppliers) << ""
                                        << "请输入供货商名称。";
        QTest::newRow("supplier taken") << int(Suppliers) << "已有"
                                        << "已存在相同的供货商名称，请重新填写。";
    }

    // Tries to add a row with an empty or an already used name. The dialog must stay open with the
    // text still in edt1, and the table must not change.
    void refusedSavesKeepTheDialogOpen()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, message);
        TestShop shop;
        addRow(shop, kind, QStringLiteral("已有"), QStringLiteral("YY"));
        DataModule dm(&shop.db());
        auto w = openList(kind);
        const QStringList before = shop.dump(QLatin1String(tableOf(kind)));
        ui::setModalHook([&](QDialog *d) {
            // Works on the plain QDialog, because the class differs by kind; the four dialogs
            // share edt1 for the name and btn1 for saving.
            d->findChild<QLineEdit *>(QStringLiteral("edt1"))->setText(name);
            d->findChild<QPushButton *>(QStringLiteral("btn1"))->click();
            QVERIFY(d->isVisible());
            QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("edt1"))->text(), name);
        });
        child<QPushButton>(w.get(), "btn6")->click();
        QCOMPARE(shop.lastMessage(), message);
        QCOMPARE(shop.dump(QLatin1String(tableOf(kind))), before);
    }

    // At most one warehouse is the default and one the POS warehouse. Ticking the boxes for a new
    // one must take the flags from the old holder, while unticking a box clears the flag without
    // giving it to another row.
    void warehouseDialogMovesTheFlags()
    {
        TestShop shop;
        // Clears the flags of the rows already in the shop, so that 东库, inserted next, is the one
        // holder of both when the window opens.
        shop.exec(QStringLiteral("UPDATE ckxx SET mrck = 0, posck = 0"));
        shop.exec(QStringLiteral("INSERT INTO ckxx (ckmc, jm, mrck, posck) VALUES ('东库', 'DK', 1, 1)"));
        DataModule dm(&shop.db());
        WarehousesWindow w;
        ui::setModalHook([&](QDialog *d) {
            auto *f = qobject_cast<WarehouseDialog *>(d);
            QVERIFY(f);
            QCOMPARE(f->objectName(), QStringLiteral("Form126"));
            QCOMPARE(f->windowTitle(), QStringLiteral("新增仓库"));
            child<QLineEdit>(f, "edt1")->setText(QStringLiteral("西库"));
            child<QCheckBox>(f, "chk1")->setChecked(true);
            child<QCheckBox>(f, "chk2")->setChecked(true);
            child<QPushButton>(f, "btn1")->click();
        });
        child<QPushButton>(&w, "btn6")->click();
        QCOMPARE(shop.lastMessage(), QStringLiteral("更新成功。"));
        // The OR finds a row holding either flag. A single result, 西库, proves that both were set
        // there and both were taken from 东库.
        QCOMPARE(shop.rows(QStringLiteral("SELECT ckmc FROM ckxx WHERE mrck = 1 OR posck = 1")),
                 (QVector<QVariantList>{{QStringLiteral("西库")}}));
        // The grid shows the flags as yes / no.
        const int row = rowOf(&w, Warehouses, QStringLiteral("西库"));
        // Column 4 is the default flag, 默认仓库. Here the cell's display data is read, which is where
        // the stored 1 or 0 turns into 是 or 否.
        QCOMPARE(rowsOf(&w)->index(row, 4).data().toString(), QStringLiteral("是"));
        QCOMPARE(rowsOf(&w)->index(rowOf(&w, Warehouses, QStringLiteral("东库")), 4).data().toString(),
                 QStringLiteral("否"));

        // Modify shows the row's flags; unticking clears them on the row.
        gridOf(&w)->setCurrentRow(row);
        ui::setModalHook([&](QDialog *d) {
            auto *f = qobject_cast<WarehouseDialog *>(d);
            QCOMPARE(f->windowTitle(), QStringLiteral("修改仓库"));
            QVERIFY(child<QCheckBox>(f, "chk1")->isChecked() && child<QCheckBox>(f, "chk2")->isChecked());
            // Only the default flag is unticked. Afterwards no warehouse is the default, but 西库
            // must still hold the POS flag, so the two are saved independently.
            child<QCheckBox>(f, "chk1")->setChecked(false);
            child<QPushButton>(f, "btn1")->click();
        });
        child<QPushButton>(&w, "btn5")->click();
        QCOMPARE(shop.count(QStringLiteral("ckxx"), QStringLiteral("mrck = 1")), 0);
        QCOMPARE(shop.count(QStringLiteral("ckxx"), QStringLiteral("posck = 1 AND ckmc = '西库'")), 1);
    }

    // The trigger makes the insert fail with chk1 ticked, a save that also has to move the default
    // flag. The table must match the earlier dump exactly, so an existing default must not lose
    // its flag to a warehouse that was never stored.
    void warehouseSaveFailureShowsItsCode()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        shop.exec(
            QStringLiteral("CREATE TRIGGER boom BEFORE INSERT ON ckxx BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        const QStringList before = shop.dump(QStringLiteral("ckxx"));
        WarehousesWindow w;
        ui::setModalHook([&](QDialog *d) {
            auto *f = qobject_cast<WarehouseDialog *>(d);
            child<QLineEdit>(f, "edt1")->setText(QStringLiteral("西库"));
            child<QCheckBox>(f, "chk1")->setChecked(true);
            child<QPushButton>(f, "btn1")->click();
            // After a failed save the dialog stays open, so the entries are not lost.
            QVERIFY(f->isVisible());
        });
        child<QPushButton>(&w, "btn6")->click();
        QCOMPARE(shop.lastMessage(), QStringLiteral("Error Code: 0x126093"));
        QCOMPARE(shop.shown.last().caption, QStringLiteral("错误"));
        QCOMPARE(shop.dump(QStringLiteral("ckxx")), before);
    }

    // Unlike the employee dialog, this one stays open after saving in add mode, so a single visit
    // covers a good save, a duplicate and a bad balance. Afterwards the saved supplier is renamed
    // through the modify form.
    void supplierDialogStaysOpenAndRefreshesTheList()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        SuppliersWindow w;
        // The hook also captures the window w, because it checks the list while the dialog is
        // still open.
        ui::setModalHook([&](QDialog *d) {
            auto *f = qobject_cast<SupplierDialog *>(d);
            QVERIFY(f);
            QCOMPARE(f->objectName(), QStringLiteral("Form52"));
            QCOMPARE(f->windowTitle(), QStringLiteral("增加新的供货商"));
            // A new supplier starts with a formatted zero, "0.00". The modify form below offers
            // the stored 12.5 as "12.5", without padding it to two decimals.
            QCOMPARE(child<QLineEdit>(f, "edt5")->text(), QStringLiteral("0.00"));
            child<QLineEdit>(f, "edt1")->setText(QStringLiteral("华东公司"));
            child<QLineEdit>(f, "edt5")->setText(QStringLiteral("12.5"));
            child<QPlainTextEdit>(f, "mmo1")->setPlainText(QStringLiteral("第一行\n第二行"));
            child<QPushButton>(f, "btn1")->click();
            QVERIFY(f->isVisible());
            QCOMPARE(child<QStatusBar>(f, "stat1")->currentMessage(), QStringLiteral("供货商保存成功。"));
            QVERIFY(rowOf(&w, Suppliers, QStringLiteral("华东公司")) >= 0); // the list is refreshed at once
            // Saving again would add the same name twice: refused.
            child<QPushButton>(f, "btn1")->click();
            QCOMPARE(shop.lastMessage(), QStringLiteral("已存在相同的供货商名称，请重新填写。"));
            // A balance that is not a number is refused before anything is written.
            child<QLineEdit>(f, "edt1")->setText(QStringLiteral("华北公司"));
            child<QLineEdit>(f, "edt5")->setText(QStringLiteral("1.2.3"));
            child<QPushButton>(f, "btn1")->click();
            QCOMPARE(shop.lastMessage(), notNumber(QStringLiteral("期初应付")));
        });
        child<QPushButton>(&w, "btn6")->click();
        // HDGS is the short code derived from 华东公司. The line break in the remark is stored as
        // entered, although Enter in that box does not add one.
        QCOMPARE(shop.rows(QStringLiteral("SELECT jm, lwje, bz FROM ghsxx WHERE ghsmc = '华东公司'")),
                 (QVector<QVariantList>{{QStringLiteral("HDGS"), 12.5, QStringLiteral("第一行\n第二行")}}));
        QCOMPARE(shop.count(QStringLiteral("ghsxx"), QStringLiteral("ghsmc = '华北公司'")), 0);

        // Modify: the list's current row in the same dialog.
        gridOf(&w)->setCurrentRow(rowOf(&w, Suppliers, QStringLiteral("华东公司")));
        ui::setModalHook([&](QDialog *d) {
            auto *f = qobject_cast<SupplierDialog *>(d);
            QCOMPARE(f->windowTitle(), QStringLiteral("修改当前供货商"));
            QCOMPARE(child<QLineEdit>(f, "edt1")->text(), QStringLiteral("华东公司"));
            QCOMPARE(child<QLineEdit>(f, "edt5")->text(), QStringLiteral("12.5"));
            QCOMPARE(child<QPlainTextEdit>(f, "mmo1")->toPlainText(), QStringLiteral("第一行\n第二行"));
            child<QLineEdit>(f, "edt1")->setText(QStringLiteral("华南公司"));
            child<QPushButton>(f, "btn1")->click();
        });
        child<QPushButton>(&w, "btn5")->click();
        // Renaming 华东公司 to 华南公司 must also renew the short code, from HDGS to HNGS; otherwise a
        // search by code would follow the old name.
        QCOMPARE(shop.rows(QStringLiteral("SELECT jm FROM ghsxx WHERE ghsmc = '华南公司'")),
                 (QVector<QVariantList>{{QStringLiteral("HNGS")}}));
        // The current row must still be the edited supplier after the list is refreshed, now under
        // its new name.
        QCOMPARE(rowsOf(&w)->value(gridOf(&w)->currentRow(), QStringLiteral("ghsmc")).toString(),
                 QStringLiteral("华南公司"));
    }

    // A failed insert is reported twice: in the dialog's own status bar, checked while it is open,
    // and in a message box with the error code.
    void supplierSaveFailureShowsItsCode()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        shop.exec(
            QStringLiteral("CREATE TRIGGER boom BEFORE INSERT ON ghsxx BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        SuppliersWindow w;
        ui::setModalHook([&](QDialog *d) {
            auto *f = qobject_cast<SupplierDialog *>(d);
            child<QLineEdit>(f, "edt1")->setText(QStringLiteral("华东公司"));
            child<QCheckBox>(f, "chk1")->setChecked(true);
            child<QPushButton>(f, "btn1")->click();
            QCOMPARE(child<QStatusBar>(f, "stat1")->currentMessage(), QStringLiteral("供货商保存失败。"));
        });
        child<QPushButton>(&w, "btn6")->click();
        QCOMPARE(shop.lastMessage(), QStringLiteral("Error Code: 0x520001"));
    }

    // These are the two names that deleteRefusals treats as reserved; here the rows are opened for
    // editing instead.
    void seedNamesCannotBeEdited_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("ordinary customer") << int(Customers) << "普通客户";
        QTest::newRow("walk-in supplier") << int(Suppliers) << "普通供货商";
    }

    // On a reserved row the name box is disabled, but the rest of the form can still be saved. The
    // phone number serves as proof.
    void seedNamesCannotBeEdited()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        TestShop shop;
        DataModule dm(&shop.db());
        auto w = openList(kind);
        gridOf(w.get())->setCurrentRow(rowOf(w.get(), kind, name));
        // Starts as true, so the test fails if the dialog never opens and the hook never looks.
        bool enabled = true;
        ui::setModalHook([&](QDialog *d) {
            auto *edt1 = d->findChild<QLineEdit *>(QStringLiteral("edt1"));
            QCOMPARE(edt1->text(), name);
            enabled = edt1->isEnabled();
            // The phone number, stored in lxdh, is in edt4 of the customer dialog but in edt3 of
            // the supplier dialog.
            d->findChild<QLineEdit *>(kind == Customers ? QStringLiteral("edt4") : QStringLiteral("edt3"))
                ->setText(QStringLiteral("555"));
            d->findChild<QPushButton *>(QStringLiteral("btn1"))->click();
        });
        child<QPushButton>(w.get(), "btn5")->click();
        QVERIFY(!enabled);
        // One match on both name and phone number shows that the change was saved and that the
        // name is still the reserved one.
        QCOMPARE(shop.count(QLatin1String(tableOf(kind)),
                            QStringLiteral("%1 = :n AND lxdh = '555'").arg(nameField(kind)),
                            {{QStringLiteral("n"), name}}),
                 1);
    }

    // Opens an existing customer, has a bad balance refused, corrects it in the same dialog and
    // saves. The customer starts with mrkh = 0 and must end as the only default.
    void customerDialog()
    {
        TestShop shop;
        shop.exec(
            QStringLiteral("INSERT INTO khxx (khmc, jm, lwje, bz, mrkh) VALUES ('客户甲', 'KHJ', 8, '老客户', 0)"));
        DataModule dm(&shop.db());
        CustomersWindow w;
        gridOf(&w)->setCurrentRow(rowOf(&w, Customers, QStringLiteral("客户甲")));
        ui::setModalHook([&](QDialog *d) {
            auto *f = qobject_cast<CustomerDialog *>(d);
            QVERIFY(f);
            QCOMPARE(f->objectName(), QStringLiteral("Form127"));
            QCOMPARE(f->windowTitle(), QStringLiteral("修改客户"));
            QVERIFY(child<QLineEdit>(f, "edt1")->isEnabled());
            QCOMPARE(child<QLineEdit>(f, "edt2")->text(), QStringLiteral("8"));
            QCOMPARE(child<QPlainTextEdit>(f, "mmo1")->toPlainText(), QStringLiteral("老客户")); // the remark is kept
            child<QLineEdit>(f, "edt2")->setText(QStringLiteral("x8"));
            child<QPushButton>(f, "btn1")->click();
            // Checked before the next click, because a later message would replace this one as the
            // last. The refusal must leave the dialog open for the correction that follows.
            QCOMPARE(shop.lastMessage(), notNumber(QStringLiteral("期初应收")));
            QVERIFY(f->isVisible());
            child<QLineEdit>(f, "edt2")->setText(QStringLiteral("9.5"));
            child<QCheckBox>(f, "chk1")->setChecked(true);
            child<QPushButton>(f, "btn1")->click();
            QVERIFY(!f->isVisible());
        });
        child<QPushButton>(&w, "btn5")->click();
        QCOMPARE(shop.lastMessage(), QStringLiteral("保存成功。"));
        // The query has no name filter, so a second customer still marked as default would show up
        // as an extra row.
        QCOMPARE(shop.rows(QStringLiteral("SELECT khmc FROM khxx WHERE mrkh = 1")),
                 (QVector<QVariantList>{{QStringLiteral("客户甲")}}));
        QCOMPARE(shop.value(QStringLiteral("SELECT lwje FROM khxx WHERE khmc = '客户甲'")).toDouble(), 9.5);
        // Column 3 is the balance, 我方应收金额; the grid must show the new value without being
        // reopened.
        QCOMPARE(rowsOf(&w)->index(gridOf(&w)->currentRow(), 3).data().toString(), QStringLiteral("9.5"));
    }

    // The modify dialogs offer a stored balance as the grid shows it, in plain decimal
    // notation, and saving it back stores what was shown.
    void balanceOfferedAsShown_data()
    {
        // The stored values are written as SQL expressions so that SQLite does the arithmetic and
        // leaves real floating-point residue in the column: 0.1 + 0.2 - 0.3 gives about 5.6e-17,
        // not 0.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("stored"); // SQL expression
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("saved");
        // The same four balances run for both dialogs; only the table and the name of the balance
        // box differ, which makes eight rows.
        const struct {
            const char *name;
            int kind;
            const char *box;
        } lists[] = {{"suppliers", Suppliers, "edt5"}, {"customers", Customers, "edt2"}};
        for (const auto &l : lists) {
            const QByteArray n(l.name);
            QTest::newRow(n + ": summed from payments") << l.kind << l.box << "10.1 + 20.2"
                                                        << "30.3" << 30.3;
            QTest::newRow(n + ": float residue") << l.kind << l.box << "0.1 + 0.2 - 0.3"
                                                 << "0" << 0.0;
            // A number this large could easily appear as "1e+17"; the grid and the box must write
            // out all its digits.
            QTest::newRow(n + ": large") << l.kind << l.box << "1e17"
                                         << "100000000000000000" << 1e17;
            // In binary, -2.675 lies slightly closer to zero than written, so plain rounding of
            // the stored value would give -2.67. The expected -2.68 rounds the decimal number away
            // from zero. Saving then changes the stored value to -2.68, as the last column states.
            QTest::newRow(n + ": beyond the cent") << l.kind << l.box << "-2.675"
                                                   << "-2.68" << -2.68;
        }
    }

    // Follows one balance along its whole way: stored by SQL, shown in the grid, offered by the
    // modify dialog, and saved back without being touched. Grid and box must show the same text,
    // and the column must end up holding the number that was shown.
    void balanceOfferedAsShown()
    {
        QFETCH(int, kind);
        QFETCH(QString, box);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(double, saved);
        TestShop shop;
        const qint64 id = addRow(shop, kind, QStringLiteral("王五"), QStringLiteral("WW"));
        // The expression is spliced into the statement because a bound value would arrive as text
        // and never be calculated. The id is bound as usual.
        shop.exec(QStringLiteral("UPDATE %1 SET lwje = %2 WHERE id = :id").arg(QLatin1String(tableOf(kind)), stored),
                  {{QStringLiteral("id"), id}});
        DataModule dm(&shop.db());
        auto w = openList(kind);
        const int row = rowOf(w.get(), kind, QStringLiteral("王五"));
        gridOf(w.get())->setCurrentRow(row);
        QCOMPARE(rowsOf(w.get())->index(row, 3).data().toString(), shown);
        // Stays empty if the dialog never opens, so the comparison with shown fails in that case.
        QString offered;
        ui::setModalHook([&](QDialog *d) {
            offered = d->findChild<QLineEdit *>(box)->text();
            d->findChild<QPushButton *>(QStringLiteral("btn1"))->click();
            d->reject(); // the supplier dialog stays open after a save
        });
        child<QPushButton>(w.get(), "btn5")->click();
        QCOMPARE(offered, shown);
        // QCOMPARE allows doubles a tiny relative difference, but against 0.0 that leaves no room:
        // the residue row passes only if saving stored an exact zero.
        QCOMPARE(shop.value(QStringLiteral("SELECT lwje FROM %1 WHERE id = :id").arg(QLatin1String(tableOf(kind))),
                            {{QStringLiteral("id"), id}})
                     .toDouble(),
                 saved);
    }

    // The remark is one line of these dialogs: Enter in it moves on to the next box and adds
    // no line break; Shift+Enter goes back.
    void enterInTheRemarkMovesOn_data()
    {
        // Each name is the object name a dialog takes in a certain mode; the test maps it to the
        // class and mode that produce it.
        QTest::addColumn<QString>("form");
        QTest::newRow("Form52") << "Form52";
        QTest::newRow("Form53") << "Form53";
        QTest::newRow("Form127") << "Form127";
        QTest::newRow("Form80") << "Form80";
        QTest::newRow("Form79") << "Form79";
    }

    // Types into the remark, presses Enter, goes back and presses Shift+Enter, noting each time
    // where the focus lands. The dialogs are built directly, without a list window behind them.
    void enterInTheRemarkMovesOn()
    {
        QFETCH(QString, form);
        TestShop shop;
        DataModule dm(&shop.db());
        std::unique_ptr<QDialog> d;
        if (form == QLatin1String("Form52"))
            d = std::make_unique<SupplierDialog>(SupplierDialog::Mode::ListAdd);
        else if (form == QLatin1String("Form53"))
            d = std::make_unique<SupplierDialog>(SupplierDialog::Mode::PickerModify);
        else if (form == QLatin1String("Form127"))
            d = std::make_unique<CustomerDialog>(CustomerDialog::Mode::Add);
        else if (form == QLatin1String("Form80"))
            d = std::make_unique<CustomerPickerDialog>(CustomerPickerDialog::Mode::Add);
        else
            d = std::make_unique<CustomerPickerDialog>(CustomerPickerDialog::Mode::Modify);
        // Confirms that the class and mode chosen above really give the form named in the data
        // row, so a wrong mapping cannot pass unnoticed.
        QCOMPARE(d->objectName(), form);
        d->show();
        QApplication::setActiveWindow(d.get());
        // Keyboard focus belongs to the active window, so focusWidget() would be unreliable before
        // the dialog is active.
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        auto *remark = child<QPlainTextEdit>(d.get(), "mmo1");
        remark->setFocus();
        QTest::keyClicks(remark, QStringLiteral("old"));
        QTest::keyClick(remark, Qt::Key_Return);
        QWidget *next = QApplication::focusWidget();
        // The focus must have left the remark but stayed inside this dialog; null or a widget of
        // another window would fail.
        QVERIFY(next && next != remark && next->window() == d.get());
        QCOMPARE(remark->toPlainText(), QStringLiteral("old"));
        // Starts from the remark again, so that the backward step is measured from the same box as
        // the forward one.
        remark->setFocus();
        QTest::keyClick(remark, Qt::Key_Return, Qt::ShiftModifier);
        QWidget *previous = QApplication::focusWidget();
        // Being different from next is what proves the direction: if Shift were ignored, the focus
        // would land on the same box as before.
        QVERIFY(previous && previous != remark && previous != next && previous->window() == d.get());
        QCOMPARE(remark->toPlainText(), QStringLiteral("old"));
        QVERIFY(d->isVisible()); // nothing saved or closed
        QVERIFY(shop.shown.isEmpty());
    }

    // Modify and delete do nothing on an empty list.
    void emptyListActsOnNothing()
    {
        // With no current row, btn5 must not open a dialog, and btn4 must neither ask nor warn.
        TestShop shop;
        DataModule dm(&shop.db());
        // Removes the employees a fresh shop starts with. It has to run before the window is
        // built, because the list loads its rows on opening.
        shop.exec(QStringLiteral("DELETE FROM ygxx"));
        EmployeesWindow w;
        QCOMPARE(rowsOf(&w)->rows(), 0);
        int opened = 0;
        // Counts the dialogs without touching them. The test expects 0, so the hook is there only
        // to notice one that opens by mistake.
        ui::setModalHook([&](QDialog *) { ++opened; });
        child<QPushButton>(&w, "btn5")->click();
        child<QPushButton>(&w, "btn4")->click();
        QCOMPARE(opened, 0);
        QVERIFY(shop.shown.isEmpty());
    }
};

// Supplies main() with a QApplication, which the widgets need. The test class is declared in a
// .cpp file, so the generated .moc has to be included after it for its Q_OBJECT code to be
// compiled.
QTEST_MAIN(TestMasterLists)
#include "tst_master_lists.moc"
