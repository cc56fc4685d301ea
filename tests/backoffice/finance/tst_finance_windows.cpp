// The finance window and its dialogs, headless, as a clerk works them: opened from the main
// window's button, boxes filled and lists chosen from, every message box answered by pressing
// its button; then the tables read back (accounts, cash journal, income and expense journal,
// fixed assets) and what the window shows (lists, statement trees, charts, printouts).
#include "tests/backoffice/clerk.h"
#include "tests/backoffice/purchasing/window_script.h"
#include "tests/support/testshop.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/finance/finance_window.h"
#include "platform/grid/gridprint.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

using testing::child;

namespace
{

// The shop, the data module on its connection, and the two scripts that stand in for the clerk:
// boxes answers message boxes, and windows runs the function stored under a dialog's name when it
// opens. dm is declared after shop because it is given the address of the shop's connection.
struct Finance {
    testing::TestShop shop;
    DataModule dm{&shop.db()};
    qint64 handler = shop.addEmployee(QStringLiteral("王五"));
    clerk::Boxes boxes;
    testing::Script windows;

    // One bank account with 1000 and one type for each direction: 房租 is income (1), 水电 is expense
    // (0).
    Finance()
    {
        shop.exec(QStringLiteral("INSERT INTO yhzh (kmlb, kmmc, zje, bz) VALUES ('全部银行合计 ', '工行', 1000, '')"));
        shop.exec(QStringLiteral("INSERT INTO fylx (lxmc, fyfx, bz) VALUES ('房租', 1, '门面'), ('水电', 0, '')"));
    }
    QString rows(const QString &sql) { return shop.joinedRows(sql); }
    // Looks the account up by name, as the clerk sees it, so a renamed account has to be asked for
    // by its new name.
    double balance(const QString &name)
    {
        return shop.value(QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = :n"), {{"n", name}}).toDouble();
    }
};

// Fills an income or expense dialog and presses 增加.
void book(QDialog *d, const QString &type, const QString &amount, const QString &account)
{
    // The income and the expense dialog name their controls alike, so one helper serves both: cbb1
    // type, edt1 amount, cbb2 handler, cbb3 account.
    clerk::choose(d, "cbb1", type);
    clerk::type(d, "edt1", amount);
    clerk::choose(d, "cbb2", QStringLiteral("王五"));
    clerk::choose(d, "cbb3", account);
    clerk::click(d, "btn1");
}

QStringList treeRows(QWidget *w, const char *name)
{
    auto *tree = child<QTreeWidget>(w, QLatin1String(name));
    QStringList out;
    // Reads the top level only; child items would not show. A row's cells are joined by '|', so a
    // heading without figures ends in bare separators.
    for (int r = 0; r < tree->topLevelItemCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < tree->columnCount(); ++c)
            cells << tree->topLevelItem(r)->text(c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The height of each bar of a chart, and its colour's red part: bars of a colour each stand
// in sets of their own, stacked.
QStringList bars(QWidget *w, const char *chart)
{
    // Both lists are indexed by the position of the bar on the axis and grow to the longest set
    // found.
    QVector<double> heights;
    QVector<int> reds;
    const auto series = child<QChartView>(w, QLatin1String(chart))->chart()->series();
    for (QAbstractSeries *s : series)
        if (auto *barSeries = qobject_cast<QAbstractBarSeries *>(s))
            for (QBarSet *set : barSeries->barSets())
                for (int i = 0; i < set->count(); ++i) {
                    if (heights.size() <= i) {
                        heights.resize(i + 1);
                        reds.resize(i + 1);
                    }
                    // The sets are stacked, so a bar's height is the sum over them at its
                    // position. With sets {80, 0} and {0, 30} the heights come out as 80 and 30.
                    heights[i] += set->at(i);
                    // A 0 only keeps the place of a bar that belongs to a set of another colour.
                    // Taking its colour too would let the last set overwrite the red of the bars
                    // before it.
                    if (set->at(i) != 0)
                        reds[i] = set->color().red();
                }
    QStringList out;
    for (int i = 0; i < heights.size(); ++i)
        out << QStringLiteral("%1@%2").arg(heights[i]).arg(reds[i]);
    return out;
}

} // namespace

class FinanceWindows : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void incomeAndPaymentsFromTheMainWindow();
    void refusedBookingKeepsTheDialog();
    void accountsWindow();
    void fixedAssetsTab();
    void statementsAndCharts();
};

// The handlers are nested as the windows are, and one has to be stored before the click that opens
// its dialog. Nothing in them runs until the main window's button is pressed near the end.
void FinanceWindows::incomeAndPaymentsFromTheMainWindow()
{
    Finance f;
    clerk::AtMainWindow desk;
    // Captures by reference, which is sound because f and desk outlive the click that runs it. A
    // failed check inside returns from the lambda alone, not from the test.
    f.windows.on[QStringLiteral("Form31")] = [&](QDialog *w) {
        // An income of 100 into 工行 under a type added through the types window.
        f.windows.on[QStringLiteral("Form102")] = [](QDialog *types) {
            QCOMPARE(types->windowTitle(), QStringLiteral("新增收入类型"));
            clerk::type(types, "edt1", QStringLiteral("利息"));
            clerk::click(types, "btn3");
            clerk::click(types, "btn1");
        };
        f.windows.on[QStringLiteral("Form101")] = [](QDialog *d) {
            // This entry is a command and not a type. After the types window has closed, the new
            // 利息 must be in the same list, because book() chooses it there.
            clerk::choose(d, "cbb1", QStringLiteral("新增收入类型..."));
            // A list goes on with what was typed onto it a moment before; the clerk pauses.
            QTest::qWait(QApplication::keyboardInputInterval() + 50);
            book(d, QStringLiteral("利息"), QStringLiteral("100"), QStringLiteral("工行"));
        };
        clerk::click(w, "btn2");
        // An expense of 40 out of cash.
        f.windows.on[QStringLiteral("Form100")] = [](QDialog *d) {
            book(d, QStringLiteral("水电"), QStringLiteral("40"), QStringLiteral("现金"));
        };
        clerk::click(w, "btn1");
        clerk::click(w, "btn17");
        // The list shows amounts with the sign of the journal, and the expense out of cash stands
        // beside the income into the bank.
        QCOMPARE(testing::listed(w, "dbgrdh1", {"lx", "zje", "sc"}),
                 QStringList({QStringLiteral("水电|-40|费用"), QStringLiteral("利息|100|收入")}));

        // Tab 现金银行: a pay-out of 50 from 工行, then its journal.
        child<QTabWidget>(w, QStringLiteral("pgc1"))->setCurrentIndex(1);
        f.windows.on[QStringLiteral("Form103")] = [](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("出款"));
            clerk::choose(d, "cbb1", QStringLiteral("工行"));
            clerk::choose(d, "cbb2", QStringLiteral("王五"));
            clerk::type(d, "edt1", QStringLiteral("50"));
            clerk::click(d, "btn1");
        };
        clerk::click(w, "btn5");
        // The row is picked first, as the journal that follows is that of the chosen account; the
        // caption checked below names it.
        clerk::clickRow(w, "dbgrdh3", QStringLiteral("kmmc"), QStringLiteral("工行"));
        clerk::click(w, "btn18");
        QCOMPARE(child<QLabel>(w, QStringLiteral("lbl4"))->text(), QStringLiteral("工行明细："));
        // The expense of 40 went out of cash and must be missing here: only the income of 100 and
        // the pay-out of 50 touched 工行.
        QCOMPARE(testing::listed(w, "dbgrdh4", {"dlx", "je", "jbr"}),
                 QStringList({QStringLiteral("收入收款|100|王五"), QStringLiteral("现金银行付款|-50|王五")}));
        w->reject();
    };
    // Runs everything stored above. The checks after it read the tables once the finance window
    // has been closed.
    desk.click("btn44");
    QCOMPARE(f.windows.opened.first(), QStringLiteral("Form31"));
    // A smooth run shows no message box. If one did appear, its text becomes the failure message.
    QVERIFY2(f.boxes.shown.isEmpty(), qPrintable(f.boxes.texts().join(QLatin1Char('\n'))));
    QCOMPARE(f.rows(QStringLiteral("SELECT dlx, je, jbr, kmmc FROM xjyh ORDER BY rowid")),
             QStringLiteral("收入收款|100|王五|工行 / 费用付款|-40|王五|现金 / 现金银行付款|-50|王五|工行"));
    // The clerk entered neither a date nor an operator; the windows have to supply both.
    QCOMPARE(f.rows(QStringLiteral("SELECT rq, lx, je, sc, czy FROM yyfy ORDER BY rowid")),
             QStringLiteral("2026-03-15|利息|100|收入|系统管理员 / 2026-03-15|水电|-40|费用|系统管理员"));
    // 1000 + 100 - 50 = 1050. Cash started at 0 and goes to -40, as a balance may fall below zero.
    QCOMPARE(f.balance(QStringLiteral("工行")), 1050.0);
    QCOMPARE(f.balance(QStringLiteral("现金")), -40.0);
}

// Two ways for a booking not to happen, a refusal of the input and a failure in the database. In
// both the dialog has to stay open with its entries, so the clerk can correct or repeat them.
void FinanceWindows::refusedBookingKeepsTheDialog()
{
    Finance f;
    FinanceWindow w;
    w.show();
    f.windows.on[QStringLiteral("Form101")] = [](QDialog *d) {
        // A dot gets past the typing in the box but is no amount, so the refusal comes when the
        // button is pressed.
        book(d, QStringLiteral("房租"), QStringLiteral("."), QStringLiteral("工行"));
        QVERIFY(d->isVisible());
        QCOMPARE(child<QLineEdit>(d, QStringLiteral("edt1"))->text(), QStringLiteral("."));
        d->reject();
    };
    clerk::click(&w, "btn2");
    f.windows.on[QStringLiteral("Form103")] = [&](QDialog *d) {
        clerk::choose(d, "cbb1", QStringLiteral("工行"));
        clerk::choose(d, "cbb2", QStringLiteral("王五"));
        clerk::type(d, "edt1", QStringLiteral("5"));
        // Switched on after the boxes are filled and off right after the click, so just the
        // booking meets the failure.
        f.shop.failOn(QStringLiteral("UPDATE ON yhzh"));
        clerk::click(d, "btn1");
        f.shop.stopFailing();
        QVERIFY(d->isVisible()); // the entries stay for another try
        d->reject();
    };
    clerk::click(&w, "btn6");
    // The boxes in the order they came: the refusal first, then the failed pay-in with its code.
    QCOMPARE(f.boxes.texts(),
             QStringList({QStringLiteral("请输入收入金额。"), QStringLiteral("Error Code: 0x1030001")}));
    QCOMPARE(f.shop.count(QStringLiteral("xjyh")), 0);
    QCOMPARE(f.balance(QStringLiteral("工行")), 1000.0);
}

// One account goes through its whole life in a single visit: 农行 is added, given an opening balance
// of 300, renamed to 建行 and kept when the delete is cancelled. The later steps depend on the
// earlier ones, since rows are picked by the name of the moment.
void FinanceWindows::accountsWindow()
{
    Finance f;
    FinanceWindow w;
    w.show();
    child<QTabWidget>(&w, QStringLiteral("pgc1"))->setCurrentIndex(1);
    f.windows.on[QStringLiteral("Form104")] = [&](QDialog *accounts) {
        // Form105 serves both adding and changing; the window title tells which. Its handler is
        // replaced further down, before the dialog opens for the change.
        f.windows.on[QStringLiteral("Form105")] = [](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("添加银行"));
            clerk::type(d, "edt1", QStringLiteral("农行"));
            clerk::click(d, "btn1");
        };
        clerk::click(accounts, "btn5");
        f.windows.on[QStringLiteral("Form106")] = [](QDialog *d) {
            QCOMPARE(child<QLabel>(d, QStringLiteral("lbl2"))->text(), QStringLiteral("农行"));
            clerk::type(d, "edt1", QStringLiteral("300"));
            clerk::click(d, "btn1");
        };
        // Finding 农行 here also shows that the list was read again after the account was added.
        clerk::clickRow(accounts, "dbgrdh1", QStringLiteral("kmmc"), QStringLiteral("农行"));
        clerk::click(accounts, "btn1");
        // Renaming to a name that exists is refused and the dialog stays.
        f.windows.on[QStringLiteral("Form105")] = [](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("修改"));
            // Pressed without touching the name: 农行 exists already, as this very account, and is
            // refused. The handler then types 建行 into the same dialog, which shows that it is
            // still usable.
            clerk::click(d, "btn1");
            QVERIFY(d->isVisible());
            clerk::type(d, "edt1", QStringLiteral("建行"));
            clerk::click(d, "btn1");
        };
        clerk::clickRow(accounts, "dbgrdh1", QStringLiteral("kmmc"), QStringLiteral("农行"));
        clerk::click(accounts, "btn6");
        clerk::clickRow(accounts, "dbgrdh1", QStringLiteral("kmmc"), QStringLiteral("现金"));
        // Both buttons are pressed on the cash row, and each must answer with a box of its own and
        // change nothing.
        clerk::click(accounts, "btn6");
        clerk::click(accounts, "btn7");
        // The answer is stored before the click that asks. 取消 must leave the account in place,
        // which the table below confirms.
        f.boxes.press[QStringLiteral("建行 将被删除且不可恢复，确定删除吗？")] = QStringLiteral("取消");
        clerk::clickRow(accounts, "dbgrdh1", QStringLiteral("kmmc"), QStringLiteral("建行"));
        clerk::click(accounts, "btn7");
        clerk::click(accounts, "btn9");
    };
    clerk::click(&w, "btn7");
    QCOMPARE(
        f.boxes.texts(),
        QStringList({QStringLiteral("科目名称已存在，请重新输入。"), QStringLiteral("现金科目不能被修改。"),
                     QStringLiteral("现金科目不能被删除。"), QStringLiteral("建行 将被删除且不可恢复，确定删除吗？")}));
    // 建行 has kept the 300 it was given as 农行, so the rename did not touch the balance.
    QCOMPARE(f.rows(QStringLiteral("SELECT kmlb, kmmc, zje FROM yhzh ORDER BY id")),
             QStringLiteral("现金|现金|0 / 全部银行合计 |工行|1000 / 全部银行合计 |建行|300"));
    // The finance window's list follows.
    QCOMPARE(testing::listed(&w, "dbgrdh3", {"kmmc"}).last(), QStringLiteral("建行"));
}

void FinanceWindows::fixedAssetsTab()
{
    Finance f;
    FinanceWindow w;
    w.show();
    child<QTabWidget>(&w, QStringLiteral("pgc1"))->setCurrentIndex(2);
    f.windows.on[QStringLiteral("Form108")] = [](QDialog *d) {
        clerk::type(d, "edt1", QStringLiteral("10000"));
        clerk::click(d, "btn1");
    };
    clerk::click(&w, "btn20");
    // Stores the handler and presses the button that opens the dialog. The inner lambda copies the
    // amount because it stays in the script after this call has returned, when the parameter no
    // longer exists.
    auto change = [&](const char *button, const QString &amount) {
        f.windows.on[QStringLiteral("Form107")] = [amount](QDialog *d) {
            clerk::type(d, "edt1", amount);
            clerk::choose(d, "cbb1", QStringLiteral("王五"));
            clerk::click(d, "btn1");
        };
        clerk::click(&w, button);
    };
    change("btn10", QStringLiteral("500"));
    change("btn11", QStringLiteral("200"));
    // The second press comes after two changes, so the opening is refused with a box and the
    // figures below still show 10000.
    clerk::click(&w, "btn20"); // refused now
    QCOMPARE(f.boxes.texts(), QStringList({QStringLiteral("固定资产已存在增减记录，不能进行期初建账。")}));
    // 10000 + 500 - 200 = 10300; the opening amount beside it does not move with the changes.
    QCOMPARE(child<QLabel>(&w, QStringLiteral("lbl7"))->text(), QStringLiteral("固定资产总额：10300元"));
    QCOMPARE(child<QLabel>(&w, QStringLiteral("lbl8"))->text(), QStringLiteral("期初金额：10000元"));
    QCOMPARE(testing::listed(&w, "dbgrdh5", {"lx", "je", "jbr"}),
             QStringList({QStringLiteral("期初资产|10000|"), QStringLiteral("资产增加|500|王五"),
                          QStringLiteral("资产减少|-200|王五")}));
}

// The documents are written straight into the tables, without going through the sales logic. That
// is why no cost was booked and the statement shows 0 for it, although the goods have cost prices.
void FinanceWindows::statementsAndCharts()
{
    Finance f;
    f.shop.addGoods(QStringLiteral("G1"), QStringLiteral("矿泉水"));
    f.shop.addGoods(QStringLiteral("G2"), QStringLiteral("面包"));
    f.shop.setStock(QStringLiteral("G1"), f.shop.defaultWarehouse(), 10, 2);
    f.shop.setStock(QStringLiteral("G2"), f.shop.defaultWarehouse(), 5, 4);
    f.shop.exec(
        QStringLiteral("INSERT INTO lsxsd (id, xsrq, yfje, sfje, jbr) VALUES ('LS1', '2026-03-10', 100, 100, :h)"),
        {{"h", f.handler}});
    f.shop.exec(
        QStringLiteral("INSERT INTO xsthd (id, xsrq, yfje, sfje, jbr) VALUES ('XT1', '2026-03-11', -20, -20, :h)"),
        {{"h", f.handler}});
    f.shop.exec(QStringLiteral("INSERT INTO yyfy (rq, lx, je, jbr, sc) VALUES ('2026-03-12', '房租', 30, :h, '收入'), "
                               "('2026-03-13', '水电', -50, :h, '费用')"),
                {{"h", f.handler}});
    FinanceWindow w;
    w.show();
    child<QTabWidget>(&w, QStringLiteral("pgc1"))->setCurrentIndex(3);
    auto *pages = child<QTabWidget>(&w, QStringLiteral("pgc2"));
    pages->setCurrentIndex(1);
    // Sales are 100 - 20 = 80 and the profit 80 + 30 - 0 - 50 = 60. Both columns agree because the
    // rows all lie within the range the window starts with.
    QCOMPARE(treeRows(&w, "cxTreeList2"),
             QStringList({QStringLiteral("[收入类]||"), QStringLiteral("   销售收入|80|80"),
                          QStringLiteral("   其它收入|30|30"), QStringLiteral("[支出类]||"),
                          QStringLiteral("   销售成本|0|0"), QStringLiteral("   其它费用|50|50"),
                          QStringLiteral("   利润|60|60")}));
    auto *tree = child<QTreeWidget>(&w, QStringLiteral("cxTreeList2"));
    // The click goes to the viewport, the widget in which the tree draws its rows and takes the
    // mouse. Row 5 is 其它费用, and its journal rows have to appear in the list beside it.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(5)).center());
    QCOMPARE(child<QLabel>(&w, QStringLiteral("lbl21"))->text(), QStringLiteral("   其它费用明细："));
    QCOMPARE(testing::listed(&w, "dbgrdh8", {"sm", "je", "ygmc"}), QStringList({QStringLiteral("水电|-50|王五")}));

    pages->setCurrentIndex(2);
    QCOMPARE(child<QLabel>(&w, QStringLiteral("lbl15"))->text(), QStringLiteral("2026年03月 资产负债表"));
    // The first rows are enough here: stock of 10 × 2 + 5 × 4 = 40, and no fixed assets.
    QCOMPARE(treeRows(&w, "cxTreeList1").mid(0, 3),
             QStringList({QStringLiteral("[资产类]|"), QStringLiteral("   库存商品总值|40"),
                          QStringLiteral("   固定资产总值|0")}));
    // The statement page prints as a table under its caption.
    QVector<grid::PrintJob> printed;
    // The hook hands over the print job, so its contents can be checked. It is taken off right
    // after the click, as it refers to the local list printed.
    grid::GridPrint::setHook([&](const grid::PrintJob &job) { printed << job; });
    clerk::click(&w, "btn13");
    grid::GridPrint::setHook({});
    QCOMPARE(printed.size(), 1);
    QCOMPARE(printed.first().title, QStringLiteral("资产负债表"));
    QCOMPARE(printed.first().columns, QStringList({QStringLiteral("科目名称"), QStringLiteral("期末金额")}));
    // Row 0 is the heading of the assets, so the first figure stands in row 1. The indent is
    // printed as shown.
    QCOMPARE(printed.first().rows.at(1), QStringList({QStringLiteral("   库存商品总值"), QStringLiteral("40")}));

    pages->setCurrentIndex(3);
    auto *items = child<QTreeWidget>(&w, QStringLiteral("tv1"));
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualItemRect(items->topLevelItem(0)).center());
    QCOMPARE(child<QChartView>(&w, QStringLiteral("cht1"))->chart()->title(), QStringLiteral("收入图例"));
    // The income chart shows sales less returns, 80, and the other income, 30, told apart by
    // colour.
    QCOMPARE(bars(&w, "cht1"), QStringList({QStringLiteral("80@255"), QStringLiteral("30@150")}));
    // Item 3 leads to the expenses by month, drawn in a second chart with month boxes of its own.
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualItemRect(items->topLevelItem(3)).center());
    // The month box shows two digits, like the month keys.
    QCOMPARE(child<QSpinBox>(&w, QStringLiteral("se4"))->text(), QStringLiteral("01"));
    QCOMPARE(child<QChartView>(&w, QStringLiteral("cht2"))->chart()->title(), QStringLiteral("按月统计费用图例"));
    QCOMPARE(bars(&w, "cht2"), QStringList({QStringLiteral("-50@255")}));
}

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(FinanceWindows)
#include "tst_finance_windows.moc"
