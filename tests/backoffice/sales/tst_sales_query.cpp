/*
 * Tests the sales query at two levels: the SQL statements behind its lists, run straight against a
 * test database, and the window showing them, driven through its named controls. Tests needing
 * data start from a fresh shop holding the same documents: a retail sale, a till bill and a
 * wholesale sale in the period, and an older retail sale. That is why totals such as 160 due and
 * 68 profit recur. Window tests fill the shop before building the window, because checks straight
 * after show() already expect the month's list. Printouts and dialogs go to hooks, which must be
 * installed before the click that triggers them.
 */
#include "backoffice/core/logic/data_module.h"
#include "backoffice/sales/logic/sales_query.h"
#include "backoffice/sales/sales_condition_search.h"
#include "backoffice/sales/sales_query_window.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/gridprint.h"
#include "platform/ui/modal.h"
#include "tests/backoffice/sales/sales_fixture.h"
#include "tests/support/ui/widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace salestest;
using testing::child;
using testing::TestShop;

namespace
{

// Runs a built statement with its own bound parameters and returns one column as text, in the
// order the statement yields its rows. Comparing several columns therefore means running the
// statement once per column, and the lists line up only because the row order is stable.
QStringList run(TestShop &shop, const lists::Statement &s, const char *column)
{
    return columnValues(shop, s.sql, s.params, QLatin1String(column));
}

grid::DataGrid *gridOf(QWidget *w, const char *name)
{
    return child<grid::DataGrid>(w, QLatin1String(name));
}

// Captures the printouts instead of showing them.
struct PrintCapture {
    QVector<grid::PrintJob> jobs;
    PrintCapture()
    {
        // The hook is a single global slot and the lambda keeps a pointer to this object, so a
        // PrintCapture has to stay where it was built, as a plain local, and must exist before the
        // print button is clicked.
        grid::GridPrint::setHook([this](const grid::PrintJob &job) { jobs << job; });
    }
    // Clearing the hook ends its hold on this object; otherwise a later printout would write into
    // a destroyed jobs list.
    ~PrintCapture() { grid::GridPrint::setHook({}); }
};

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data only supplies the
// rows for the slot of the same name. No state is kept in the class, so the tests do not depend on
// their order.
class TestSalesQuery : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // The document list of a period: the discount lowers a retail document's debt, the till's
    // bill is a retail sale even without a known handler, last month stays out.
    void documentsOfThePeriod()
    {
        TestShop shop;
        addDocuments(shop);
        const lists::Statement s = sales::saleInquiry(MonthStart, Today);
        // The retail half comes first and the wholesale half after it: the till bill is dated the
        // 12th, yet stands before the wholesale document of the 11th.
        QCOMPARE(run(shop, s, "id"), (QStringList{Retail, CounterBill, Wholesale}));
        // Debt is the amount due less what was paid and less the discount. For the retail document
        // that is 100 - 80 - 20 = 0, for the wholesale one 50 - 30 = 20.
        QCOMPARE(run(shop, s, "qk"), (QStringList{"0", "0", "20"}));
        QCOMPARE(run(shop, s, "yhje"), (QStringList{"20", "0", "0"}));
        QCOMPARE(run(shop, s, "djlx"), (QStringList{"零售销售", "零售销售", "批发销售"}));
        QCOMPARE(run(shop, s, "khmc"), (QStringList{"甲客户", "普通客户", "甲客户"}));
        QCOMPARE(run(shop, s, "ckmc"), (QStringList{"主仓库", "主仓库", "二号库"}));
        QCOMPARE(run(shop, s, "ygmc"), (QStringList{"小李", "", "小李"}));
        QCOMPARE(run(shop, s, "bid"), (QStringList{"P-7", "", ""}));
        // Both ends of the period count.
        QCOMPARE(run(shop, sales::saleInquiry(QDate(2026, 3, 10), QDate(2026, 3, 11)), "id"),
                 (QStringList{Retail, Wholesale}));
    }

    // The search box: a number counts within the period only, a customer's name finds the
    // customer's documents of every date.
    void documentSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("number in the period") << Retail << QStringList{Retail};
        QTest::newRow("wholesale number") << Wholesale << QStringList{Wholesale};
        // A number typed exactly still finds nothing when its document lies before the period,
        // while the next row finds the same document through its customer.
        QTest::newRow("number before the period") << OldRetail << QStringList{};
        QTest::newRow("customer, every date") << "甲客户" << QStringList{OldRetail, Retail, Wholesale};
        QTest::newRow("ordinary customer") << "普通客户" << QStringList{CounterBill};
        QTest::newRow("unknown") << "乙客户" << QStringList{};
        // If the percent sign reached LIKE unescaped, it would match every document instead of
        // none.
        QTest::newRow("pattern characters are plain") << "%" << QStringList{};
    }
    void documentSearch()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, ids);
        TestShop shop;
        addDocuments(shop);
        // Both sides are sorted because this test fixes only which documents are found, not their
        // order.
        QCOMPARE(sorted(run(shop, sales::documentSearch(MonthStart, Today, text), "id")), sorted(ids));
    }

    // The condition search: each filter that is set narrows both halves; the retail debt is
    // net of the discount as in the plain list.
    void filteredDocuments_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("no filter") << ""
                                   << ""
                                   << "" << QStringList{Retail, CounterBill, Wholesale};
        QTest::newRow("customer") << "甲客户"
                                  << ""
                                  << "" << QStringList{Retail, Wholesale};
        QTest::newRow("second warehouse") << ""
                                          << "二号库"
                                          << "" << QStringList{Wholesale};
        QTest::newRow("operator") << ""
                                  << ""
                                  << "张三" << QStringList{Retail};
        QTest::newRow("wholesale operator") << ""
                                            << ""
                                            << "李四" << QStringList{Wholesale};
        // The three filters combine with AND. Here each one fits the till bill; in the row after
        // this, customer and warehouse fit the retail document but the operator belongs to the
        // wholesale one, so nothing is left.
        QTest::newRow("all three") << "普通客户"
                                   << "主仓库"
                                   << "收银员" << QStringList{CounterBill};
        QTest::newRow("all three, one off") << "甲客户"
                                            << "主仓库"
                                            << "李四" << QStringList{};
    }
    void filteredDocuments()
    {
        QFETCH(QString, customer);
        QFETCH(QString, warehouse);
        QFETCH(QString, operatorName);
        QFETCH(QStringList, ids);
        TestShop shop;
        addDocuments(shop);
        // Empty strings stand for filters that are not set, which is why the first data row gets
        // the same three documents as the plain period list.
        const lists::Statement s = sales::filteredDocuments({MonthStart, Today, customer, warehouse, operatorName});
        QCOMPARE(run(shop, s, "id"), ids);
        // The comparison above has already proved that the rows come in the order of ids, so the
        // position of the number in ids is also the row of its debt. Rows without the retail
        // document skip this check, as indexOf would give -1.
        if (ids.contains(Retail))
            QCOMPARE(run(shop, s, "qk").at(ids.indexOf(Retail)), QStringLiteral("0"));
    }

    // A document's lines: wholesale ones by "PF" in the number, the rest from the retail lines.
    void documentLines_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("goods");
        QTest::addColumn<QStringList>("amounts");
        QTest::newRow("retail") << Retail << QStringList{"A", "B"} << QStringList{"60", "40"};
        // The wholesale document holds a line given away at price 0. It has to be listed like the
        // others, and the profit tests below rely on it as their special case.
        QTest::newRow("wholesale") << Wholesale << QStringList{"A", "B"} << QStringList{"0", "50"};
        QTest::newRow("till bill") << CounterBill << QStringList{"A"} << QStringList{"10"};
    }
    void documentLines()
    {
        QFETCH(QString, number);
        QFETCH(QStringList, goods);
        QFETCH(QStringList, amounts);
        TestShop shop;
        addDocuments(shop);
        const lists::Statement s = sales::documentLines(number);
        QCOMPARE(run(shop, s, "spid"), goods);
        QCOMPARE(run(shop, s, "zje"), amounts);
        // One check serves the three data rows because each of these documents begins with goods
        // item A.
        QCOMPARE(run(shop, s, "spmc").first(), QStringLiteral("苹果"));
    }

    // Profit against the goods' purchase price; a line of amount 0 has its rate against 1.
    void lineProfit()
    {
        TestShop shop;
        addDocuments(shop);
        const lists::Statement s = sales::saleLines(MonthStart, Today);
        QCOMPARE(run(shop, s, "xsid"), (QStringList{Retail, Retail, CounterBill, Wholesale, Wholesale}));
        // Profit is the line amount less quantity times purchase price, 4 for A and 15 for B. Six
        // A sold for 60 leave 60 - 24 = 36, and the free A on the wholesale document leaves 0 - 4
        // = -4.
        QCOMPARE(run(shop, s, "lr"), (QStringList{"36", "10", "6", "-4", "20"}));
        // The rate is profit in percent of the amount: 36 / 60 gives 60 and 10 / 40 gives 25. The
        // free line would divide by 0, so its -4 is set against 1 and shows -400.
        QCOMPARE(run(shop, s, "lrl"), (QStringList{"60", "25", "60", "-400", "40"}));
        QCOMPARE(run(shop, s, "ckmc"), (QStringList{"主仓库", "主仓库", "主仓库", "二号库", "二号库"}));
        QCOMPARE(run(shop, s, "bid"), (QStringList{"P-7", "P-7", "", "", ""}));
    }

    // These rows fix the rate shown in the footer, which is worked out from two totals in text
    // form and not from the rates of the lines.
    void profitRate_data()
    {
        QTest::addColumn<QString>("profit");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("rate");
        QTest::newRow("plain") << "68"
                               << "160"
                               << "42.5";
        QTest::newRow("two decimals") << "1"
                                      << "3"
                                      << "33.33";
        // 1 / 800 is exactly 0.125 percent, a true tie at the third decimal, and goes down to the
        // even digit 2. The next row has 0.375 and goes up to 0.38. Rounding halves away from zero
        // would give 0.13 here.
        QTest::newRow("half to even, down") << "1"
                                            << "800"
                                            << "0.12";
        QTest::newRow("half to even, up") << "3"
                                          << "800"
                                          << "0.38";
        QTest::newRow("negative half") << "-1"
                                       << "800"
                                       << "-0.12";
        QTest::newRow("loss") << "-4"
                              << "1"
                              << "-400";
        // A total amount of 0 gives the rate 0, unlike a single line, where the divisor becomes 1
        // and the same loss shows as -400.
        QTest::newRow("no amount") << "-4"
                                   << "0"
                                   << "0";
        // The sums over an empty list arrive as empty text and must give 0 rather than fail to
        // parse.
        QTest::newRow("empty list") << ""
                                    << ""
                                    << "0";
    }
    void profitRate()
    {
        QFETCH(QString, profit);
        QFETCH(QString, amount);
        QFETCH(QString, rate);
        QCOMPARE(sales::profitRateText(profit, amount), rate);
    }

    // Opening lists the documents of the month with their footers and the first one's lines;
    // nothing is written.
    void opensWithTheMonthsDocuments()
    {
        TestShop shop;
        addDocuments(shop);
        // Taken before the window exists, so that the comparison at the end also covers anything
        // that building or showing it might write.
        const QStringList before = dumpSalesTables(shop);
        // Locals are destroyed in reverse order: the window goes first, then the data module, then
        // the shop whose database the module was given. Keep the three declarations in this order.
        DataModule dm(&shop.db());
        SalesQueryWindow w;
        QCOMPARE(w.objectName(), QStringLiteral("Form11"));
        QCOMPARE(w.windowTitle(), QStringLiteral("销售查询"));
        w.show();
        QCOMPARE(child<QDateEdit>(&w, "dtp1")->date(), MonthStart);
        QCOMPARE(child<QDateEdit>(&w, "dtp2")->date(), Today);
        QVERIFY(child<QRadioButton>(&w, "rg1_0")->isChecked());
        QCOMPARE(child<QTabWidget>(&w, "pgc1")->currentWidget()->objectName(), QStringLiteral("ts1"));
        // The pages are switched by the radio buttons, so the tab bar is hidden. The check means
        // something only after show(), since before it no child widget counts as visible.
        QVERIFY(!child<QTabWidget>(&w, "pgc1")->tabBar()->isVisible());
        grid::DataGrid *documents = gridOf(&w, "dbgrdh1");
        QVERIFY(documents->isSortable());
        QCOMPARE(shown(documents, "id"), (QStringList{Retail, CounterBill, Wholesale}));
        QCOMPARE(shown(documents, "qk"), (QStringList{"0", "0", "20"}));
        QCOMPARE(shown(documents, "djlx").at(1), QStringLiteral("零售销售"));
        QCOMPARE(documents->footerText("id"), QStringLiteral("共计: 3 单"));
        // The footers sum the three documents shown: 100 + 10 + 50 = 160 due and 80 + 10 + 30 =
        // 120 paid. With the discount of 20 that leaves the debt of 20 two lines below.
        QCOMPARE(documents->footerText("yfje"), QStringLiteral("160"));
        QCOMPARE(documents->footerText("sfje"), QStringLiteral("120"));
        QCOMPARE(documents->footerText("qk"), QStringLiteral("20"));
        QCOMPARE(documents->footerText("yhje"), QStringLiteral("20"));
        // No row has been clicked yet: the first document becomes current by itself and fills the
        // number, the date and the lines below it.
        QCOMPARE(child<QLineEdit>(&w, "lbe2")->text(), Retail);
        QCOMPARE(child<QLineEdit>(&w, "lbe4")->text(), QStringLiteral("2026-03-10"));
        grid::DataGrid *lines = gridOf(&w, "dbgrdh2");
        QCOMPARE(shown(lines, "spid"), (QStringList{"A", "B"}));
        QCOMPARE(lines->footerText("spid"), QStringLiteral("共计: 2 笔"));
        QCOMPARE(lines->footerText("sl"), QStringLiteral("8"));
        QCOMPARE(lines->footerText("zje"), QStringLiteral("100"));

        // Moving to the wholesale document shows its lines.
        documents->setCurrentRow(rowWith(documents, "id", Wholesale));
        QCOMPARE(child<QLineEdit>(&w, "lbe2")->text(), Wholesale);
        QCOMPARE(child<QLineEdit>(&w, "lbe4")->text(), QStringLiteral("2026-03-11"));
        QCOMPARE(shown(lines, "dj"), (QStringList{"0", "25"}));
        // shop.shown collects the message boxes, so an empty list means that neither loading nor
        // moving between documents reported an error.
        QVERIFY(shop.shown.isEmpty());
        QCOMPARE(dumpSalesTables(shop), before);
    }

    // The search box: a customer's documents of every date; an empty list clears the lines.
    void searchBox()
    {
        TestShop shop;
        addDocuments(shop);
        DataModule dm(&shop.db());
        SalesQueryWindow w;
        w.show();
        child<QLineEdit>(&w, "edt1")->setText(QStringLiteral("甲客户"));
        child<QPushButton>(&w, "btn1")->click();
        // The date fields still hold the current month, yet the older retail document appears,
        // because a customer's name is searched without regard to the period.
        QCOMPARE(sorted(shown(gridOf(&w, "dbgrdh1"), "id")), sorted({OldRetail, Retail, Wholesale}));
        child<QLineEdit>(&w, "edt1")->setText(QStringLiteral("无此客户"));
        child<QPushButton>(&w, "btn1")->click();
        QCOMPARE(shown(gridOf(&w, "dbgrdh1"), "id"), QStringList());
        QCOMPARE(gridOf(&w, "dbgrdh1")->footerText("id"), QStringLiteral("共计: 0 单"));
        // With no current document the number field and the lines must be emptied, or they would
        // go on showing the document of the previous search.
        QCOMPARE(child<QLineEdit>(&w, "lbe2")->text(), QString());
        QCOMPARE(shown(gridOf(&w, "dbgrdh2"), "spid"), QStringList());
    }

    // 明细表: the lines with profit and the profit rate of the totals; text in the search box
    // runs nothing; a period without sales shows the rate 0.
    void lineList()
    {
        TestShop shop;
        addDocuments(shop);
        DataModule dm(&shop.db());
        SalesQueryWindow w;
        w.show();
        child<QRadioButton>(&w, "rg1_1")->click();
        QCOMPARE(child<QTabWidget>(&w, "pgc1")->currentWidget()->objectName(), QStringLiteral("ts2"));
        grid::DataGrid *lines = gridOf(&w, "dbgrdh3");
        QCOMPARE(shown(lines, "lr"), (QStringList{"36", "10", "6", "-4", "20"}));
        QCOMPARE(shown(lines, "lrl"), (QStringList{"60", "25", "60", "-400", "40"}));
        QCOMPARE(lines->footerText("xsid"), QStringLiteral("共计: 5 笔"));
        QCOMPARE(lines->footerText("sl"), QStringLiteral("12"));
        QCOMPARE(lines->footerText("zje"), QStringLiteral("160"));
        QCOMPARE(lines->footerText("lr"), QStringLiteral("68"));
        // The footer rate comes from the totals, 68 / 160 = 42.5 percent. Adding or averaging the
        // rates of the lines would let the -400 of the free line distort it.
        QCOMPARE(lines->footerText("lrl"), QStringLiteral("42.5"));

        // The start date moves to the 11th together with the text. Had the click run the list, the
        // two retail lines of the 10th would be gone; five rows afterwards prove that nothing was
        // read.
        child<QLineEdit>(&w, "edt1")->setText(QStringLiteral("甲客户"));
        child<QDateEdit>(&w, "dtp1")->setDate(QDate(2026, 3, 11));
        child<QPushButton>(&w, "btn1")->click();
        QCOMPARE(shown(lines, "xsid").size(), 5);

        child<QLineEdit>(&w, "edt1")->clear();
        // The latest line in the fixture is the till bill's of the 12th, so a period starting on
        // the 13th is empty.
        child<QDateEdit>(&w, "dtp1")->setDate(QDate(2026, 3, 13));
        child<QPushButton>(&w, "btn1")->click();
        QCOMPARE(shown(lines, "xsid"), QStringList());
        QCOMPARE(lines->footerText("lrl"), QStringLiteral("0"));

        // Only the zero-amount wholesale line: its own rate against 1, the footer 0.
        shop.exec(QStringLiteral("DELETE FROM pfxssp WHERE spid = 'B'"));
        child<QDateEdit>(&w, "dtp1")->setDate(QDate(2026, 3, 11));
        child<QDateEdit>(&w, "dtp2")->setDate(QDate(2026, 3, 11));
        child<QPushButton>(&w, "btn1")->click();
        // The same loss of 4 on an amount of 0 appears in two ways: -400 on the line, where the
        // divisor becomes 1, and 0 in the footer, where a total of 0 has no rate.
        QCOMPARE(shown(lines, "lrl"), QStringList{"-400"});
        QCOMPARE(lines->footerText("lrl"), QStringLiteral("0"));
        QVERIFY(shop.shown.isEmpty());
    }

    // The footer of a long list is worked out beside it: the list stays read only as far as the
    // grid shows it, while the footer counts and sums every line.
    void longListStaysPartlyReadBesideItsFooter()
    {
        TestShop shop;
        addDocuments(shop);
        // A recursive query adds 3000 lines of quantity 1 and amount 1 to the retail document in
        // one statement. With the fixture's 5 lines and quantity 12 the footer must show 3005
        // lines and 3012 pieces.
        shop.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                 "INSERT INTO lsxssp (xsid, spid, dj, sl, zje) SELECT :x, 'A', 1, 1, 1 FROM n"),
                  {{"x", Retail}});
        DataModule dm(&shop.db());
        SalesQueryWindow w;
        w.show();
        child<QRadioButton>(&w, "rg1_1")->click();
        grid::DataGrid *lines = gridOf(&w, "dbgrdh3");
        QCOMPARE(lines->footerText("xsid"), QStringLiteral("共计: 3005 笔"));
        QCOMPARE(lines->footerText("sl"), QStringLiteral("3012"));
        // The model is reached through the grid's view because only it can tell how many rows have
        // been fetched so far.
        auto *rows = qobject_cast<db::RowsModel *>(lines->view()->model());
        QVERIFY(rows);
        // Had the footer been summed by walking through the list, every row would have been
        // fetched by now and canFetchMore would be false.
        QVERIFY2(rows->query()->fetchedRows() < 3005, qPrintable(QString::number(rows->query()->fetchedRows())));
        QVERIFY(rows->canFetchMore(QModelIndex()));
    }

    // A failing line list names the engine's fault in an error box; the list stays.
    void lineListFailure()
    {
        TestShop shop;
        addDocuments(shop);
        DataModule dm(&shop.db());
        SalesQueryWindow w;
        w.show();
        // The line list has to be loaded once while the table still exists, so that there are rows
        // which the failed refresh could lose.
        child<QRadioButton>(&w, "rg1_1")->click();
        shop.exec(QStringLiteral("DROP TABLE pfxssp"));
        child<QPushButton>(&w, "btn1")->click();
        QCOMPARE(shop.shown.size(), 1);
        QCOMPARE(shop.shown[0].caption, QStringLiteral("错误"));
        QVERIFY2(shop.shown[0].text.contains(QLatin1String("pfxssp")), qPrintable(shop.shown[0].text));
        // The five rows read before the table was dropped are still shown, so a failed refresh
        // must not clear the grid or put a half-built list in its place.
        QCOMPARE(shown(gridOf(&w, "dbgrdh3"), "xsid").size(), 5);
    }

    // The list printout: its title by the page shown, the period and the day of printing.
    void printList_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("rows");
        QTest::newRow("documents") << "rg1_0"
                                   << "商品销售单" << 3;
        QTest::newRow("lines") << "rg1_1"
                               << "商品销售明细单" << 5;
    }
    void printList()
    {
        QFETCH(QString, mode);
        QFETCH(QString, title);
        QFETCH(int, rows);
        TestShop shop;
        addDocuments(shop);
        DataModule dm(&shop.db());
        SalesQueryWindow w;
        w.show();
        // For the documents row this clicks the button that is already checked, which leaves the
        // document page in place.
        child<QRadioButton>(&w, mode)->click();
        PrintCapture print;
        child<QPushButton>(&w, "btn3")->click();
        QCOMPARE(print.jobs.size(), 1);
        const grid::PrintJob &job = print.jobs[0];
        QCOMPARE(job.title, title);
        QCOMPARE(job.dateText, QStringLiteral("往来时间:2026-03-01 至 2026-03-15"));
        QCOMPARE(job.rightText, QStringLiteral("报表时间:2026-03-15"));
        QCOMPARE(job.pageFooter, QStringLiteral("第 &[Page] / &[Pages] 页"));
        // The printout takes its rows from the page being shown: 3 documents or 5 lines, the same
        // counts as in the grids.
        QCOMPARE(job.rows.size(), rows);
    }

    // The document printout: company short name + kind + "单", the day of printing, the
    // number, the company's telephone and address; without goods number and colour.
    void printDocument()
    {
        TestShop shop;
        addDocuments(shop);
        // The title and the left page footer are built from this company record, so it is filled
        // before the window is created.
        shop.exec(QStringLiteral("UPDATE gsxx SET gsjc = '澄岚商店', lxdh = '0571-1234', lxdz = '西湖路1号'"));
        DataModule dm(&shop.db());
        SalesQueryWindow w;
        w.show();
        grid::DataGrid *documents = gridOf(&w, "dbgrdh1");
        documents->setCurrentRow(rowWith(documents, "id", Wholesale));
        PrintCapture print;
        child<QPushButton>(&w, "btn5")->click();
        QCOMPARE(print.jobs.size(), 1);
        const grid::PrintJob &job = print.jobs[0];
        QCOMPARE(job.title, QStringLiteral("澄岚商店批发销售单"));
        // The label speaks of the document's date, but the value is the day of printing, the 15th;
        // the wholesale document itself is dated the 11th.
        QCOMPARE(job.dateText, QStringLiteral("单据日期：2026-03-15"));
        QCOMPARE(job.rightText, QStringLiteral("单号:") + Wholesale);
        QCOMPARE(job.pageFooter, QString());
        QCOMPARE(job.pageFooterRight, QStringLiteral("第 &[Page] / &[Pages] 页"));
        QCOMPARE(job.pageFooterLeft, QStringLiteral("联系电话：0571-1234\r\n联系地址：西湖路1号"));
        QCOMPARE(job.columns, (QStringList{"商品名称", "单位", "单价", "数量", "总金额", "规格型号"}));
        QCOMPARE(job.rows.size(), 2);
        // The footer has one entry per printed column, with empty text where nothing is summed.
        // Quantity is 1 + 2 = 3 and amount 0 + 50 = 50.
        QCOMPARE(job.footer, (QStringList{"", "", "", "3", "50", ""}));
        // The lines list shows every column again.
        QTableView *view = gridOf(&w, "dbgrdh2")->view();
        // Goods number and colour are left out of the paper only. A column left hidden after
        // printing would also be missing from the list on screen.
        for (int c = 0; c < view->model()->columnCount(); ++c)
            QVERIFY(!view->isColumnHidden(c));

        // Nothing to print without documents.
        child<QLineEdit>(&w, "edt1")->setText(QStringLiteral("无此单"));
        child<QPushButton>(&w, "btn1")->click();
        // The empty search has left no current document, so this click must add no second job; the
        // count stays at the 1 from above.
        child<QPushButton>(&w, "btn5")->click();
        QCOMPARE(print.jobs.size(), 1);
    }

    // The condition search: its lists and dates, the customer from the picker, and the
    // filtered documents shown in the sales query, which stays on the document page.
    void conditionSearch()
    {
        TestShop shop;
        addDocuments(shop);
        const QStringList before = dumpSalesTables(shop);
        DataModule dm(&shop.db());
        SalesQueryWindow w;
        w.show();
        // Starts from the line page on purpose: the first search in the dialog has to bring the
        // window back to the document page, which is checked below.
        child<QRadioButton>(&w, "rg1_1")->click();
        QStringList steps;
        // The hook receives each modal dialog, and the picker opens while the condition dialog is
        // still being handled, so this function is entered again from within itself. The object
        // name tells the two apart. A failing QCOMPARE in here leaves only the lambda, not the
        // test function.
        ui::setModalHook([&](QDialog *d) {
            if (d->objectName() == QLatin1String("Form76")) {
                auto *picker = child<grid::DataGrid>(d, "dbgrdh1");
                auto *rows = picker->model();
                // Picks the customer by the name in column 1, so the test does not depend on the
                // order of the picker's rows.
                for (int r = 0; r < rows->rowCount(); ++r)
                    if (rows->index(r, 1).data().toString() == QStringLiteral("甲客户"))
                        picker->setCurrentRow(r);
                child<QPushButton>(d, "Button3")->click();
                return;
            }
            QCOMPARE(d->objectName(), QStringLiteral("Form84"));
            QCOMPARE(d->windowTitle(), QStringLiteral("条件搜索"));
            QCOMPARE(child<QDateEdit>(d, "dtp1")->date(), MonthStart);
            QCOMPARE(child<QDateEdit>(d, "dtp2")->date(), Today);
            auto *warehouses = child<QComboBox>(d, "cbb1");
            auto *operators = child<QComboBox>(d, "cbb2");
            // The fixture's two warehouses plus the entry for all of them at index 0, which means
            // no filter.
            QCOMPARE(warehouses->count(), 3);
            QCOMPARE(warehouses->itemText(0), QStringLiteral("所有仓库"));
            QCOMPARE(warehouses->currentIndex(), 0);
            QCOMPARE(operators->itemText(0), QStringLiteral("所有操作员"));
            QCOMPARE(operators->itemText(1), QStringLiteral("系统管理员"));

            child<QPushButton>(d, "btn1")->click();
            // The result is read from the window behind the dialog while the dialog is still open.
            // Each search adds one joined entry to steps, so a missing or extra search shows up in
            // the comparison at the end.
            steps << shown(gridOf(&w, "dbgrdh1"), "id").join(',');
            QCOMPARE(shown(gridOf(&w, "dbgrdh1"), "qk"), (QStringList{"0", "0", "20"}));
            QCOMPARE(child<QTabWidget>(&w, "pgc1")->currentWidget()->objectName(), QStringLiteral("ts1"));
            QVERIFY(child<QRadioButton>(&w, "rg1_0")->isChecked());

            warehouses->setCurrentIndex(warehouses->findText(QStringLiteral("二号库")));
            child<QPushButton>(d, "btn1")->click();
            steps << shown(gridOf(&w, "dbgrdh1"), "id").join(',');
            QCOMPARE(child<QLineEdit>(&w, "lbe2")->text(), Wholesale);

            // The warehouse has to go back to "all" before the customer is tried. With the second
            // warehouse still chosen, the customer's retail document in the main one would be
            // filtered out.
            warehouses->setCurrentIndex(0);
            // Opens the customer picker, which the first branch of this hook answers before
            // click() returns, so the name can be checked on the next line.
            child<QPushButton>(d, "btn8")->click();
            QCOMPARE(child<QLineEdit>(d, "edt1")->text(), QStringLiteral("甲客户"));
            child<QPushButton>(d, "btn1")->click();
            steps << shown(gridOf(&w, "dbgrdh1"), "id").join(',');
            QVERIFY(d->isVisible()); // stays open
            child<QPushButton>(d, "btn2")->click();
            QVERIFY(!d->isVisible());
        });
        child<QPushButton>(&w, "btn4")->click();
        // Compared outside the hook, so the test also fails if the dialog never opened or its
        // checks broke off early.
        QCOMPARE(steps, (QStringList{QStringList{Retail, CounterBill, Wholesale}.join(','), Wholesale,
                                     QStringList{Retail, Wholesale}.join(',')}));
        QVERIFY(shop.shown.isEmpty());
        QCOMPARE(dumpSalesTables(shop), before);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included at the end, after the class.
QTEST_MAIN(TestSalesQuery)
#include "tst_sales_query.moc"
