/*
 * Drives the POS query window through its real controls over the till rows that addTill writes,
 * and compares what its grids and footers then show. A test builds a Form13, enters a page, sets
 * its boxes, clicks its button and reads the grid back by object name. The expected numbers are
 * worked out by hand from the fixture's few bills, so a changed row in addTill shifts sums in
 * several tests at once. One test leaves the window out and runs the takings statement directly,
 * to check its sums and its query plan.
 */
#include "backoffice/core/logic/data_module.h"
#include "backoffice/sales/counter_sales_query_window.h"
#include "backoffice/sales/logic/counter_sales_query.h"
#include "platform/db/query.h"
#include "tests/backoffice/sales/sales_fixture.h"
#include "tests/support/ui/widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QtTest>

using namespace salestest;
using testing::child;
using testing::TestShop;

namespace
{

// The window over the till's rows, shown.
struct Form13 {
    // Declaration order matters: members are destroyed in reverse, so the window goes first, then
    // the data module, and the shop with its database last.
    TestShop shop;
    std::unique_ptr<DataModule> dm;
    std::unique_ptr<CounterSalesQueryWindow> w;
    Form13()
    {
        // The till's rows must be in place before show(), because the first show fills the cashier
        // and handler lists from them.
        addTill(shop);
        dm = std::make_unique<DataModule>(&shop.db());
        w = std::make_unique<CounterSalesQueryWindow>();
        w->show();
    }
    grid::DataGrid *grid(const char *name) { return child<grid::DataGrid>(w.get(), QLatin1String(name)); }
    template <class T> T *control(const char *name) { return child<T>(w.get(), QLatin1String(name)); }
    void click(const char *button) { control<QPushButton>(button)->click(); }
    // Switches pages as a user would, which triggers the page's entry code. Entering the page that
    // is already current changes nothing in the tab widget, so a test that needs a second entry
    // has to visit another page in between.
    void enter(const char *page)
    {
        auto *pages = control<QTabWidget>("pgc1");
        pages->setCurrentWidget(control<QWidget>(page));
    }
    QStringList items(const char *list)
    {
        QStringList out;
        auto *box = control<QComboBox>(list);
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
};

// A mouse click on a row of a grid, as the user makes it.
void clickRow(grid::DataGrid *grid, int row)
{
    // Catches the -1 that rowWith gives for a missing row. A failed QVERIFY leaves only this
    // helper, so the calling test still runs on to its next check.
    QVERIFY(row >= 0);
    QTableView *view = grid->view();
    grid->setCurrentRow(row);
    // visualRect answers in viewport coordinates, so the click has to go to the viewport and not
    // to the view itself.
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

// Each test builds its own shop, so a test may drop a table or add bills without disturbing the
// others. Slots ending in _data supply the rows for the slot of the same name.
class TestCounterSalesQuery : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // The first show fills the two lists of the bills page and its period, and runs nothing.
    void firstShow()
    {
        Form13 f;
        QCOMPARE(f.w->objectName(), QStringLiteral("Form13"));
        QCOMPARE(f.w->windowTitle(), QStringLiteral("POS查询"));
        QCOMPARE(f.w->size(), QSize(861, 550));
        QCOMPARE(f.control<QTabWidget>("pgc1")->count(), 6);
        QCOMPARE(f.control<QTabWidget>("pgc1")->currentWidget()->objectName(), QStringLiteral("ts1"));
        QCOMPARE(f.control<QTabWidget>("pgc2")->currentWidget()->objectName(), QStringLiteral("ts9"));
        // 收银C is on a bill but has no operator row, so the list, which comes from the operators,
        // lacks that name. 系统管理员 is not added by addTill; it comes with the test shop.
        QCOMPARE(f.items("cbb1"), (QStringList{"所有收银员", "系统管理员", "收银A", "收银B"}));
        QCOMPARE(f.items("cbb2"), (QStringList{"所有经办人", "默认员工", "小李"}));
        QCOMPARE(f.control<QComboBox>("cbb1")->currentIndex(), 0);
        QCOMPARE(f.control<QDateEdit>("dtp1")->date(), MonthStart);
        QCOMPARE(f.control<QTimeEdit>("dtp2")->time(), QTime(0, 0));
        QCOMPARE(f.control<QDateEdit>("dtp3")->date(), Today);
        QCOMPARE(f.control<QTimeEdit>("dtp4")->time(), QTime(23, 59, 59));
        // A grid without a rows model has never been given a result, which shows that no query ran
        // on opening.
        QVERIFY(!rowsOf(f.grid("dbgrdh1")));
        QVERIFY(f.shop.shown.isEmpty());
    }

    // Bills by cashier and handler: the first entry or an empty box means all, any other
    // text, chosen or typed, filters; suspended bills are listed.
    void bills_data()
    {
        QTest::addColumn<QString>("cashier");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QStringList>("ids");
        // XS4 is absent because it dates from 02-28, before the default period. The ids stand in
        // sorted order since the test sorts what the grid shows before comparing.
        const QStringList all{"XS1", "XS2", "XS3", "XS5"};
        QTest::newRow("first entries") << "所有收银员"
                                       << "所有经办人" << all;
        // The handler here is a single blank, which has to count as empty just like the cashier's
        // empty text.
        QTest::newRow("empty boxes") << ""
                                     << " " << all;
        QTest::newRow("cashier chosen") << "收银A"
                                        << "所有经办人" << QStringList{"XS1", "XS2"};
        // This name is not among the list's entries, so the row passes only if the box accepts
        // free text and the query filters by that text.
        QTest::newRow("cashier typed, no operator row") << "收银C"
                                                        << "" << QStringList{"XS5"};
        QTest::newRow("handler") << "所有收银员"
                                 << "小李" << QStringList{"XS3"};
        QTest::newRow("both") << "收银A"
                              << "默认员工" << QStringList{"XS1", "XS2"};
        // 收银B has one bill in the period, XS3, and its handler is 小李. The two filters must both
        // hold, so nothing is left.
        QTest::newRow("both, no bill") << "收银B"
                                       << "默认员工" << QStringList{};
    }
    void bills()
    {
        QFETCH(QString, cashier);
        QFETCH(QString, handler);
        QFETCH(QStringList, ids);
        Form13 f;
        f.control<QComboBox>("cbb1")->setCurrentText(cashier);
        f.control<QComboBox>("cbb2")->setCurrentText(handler);
        f.click("btn1");
        grid::DataGrid *bills = f.grid("dbgrdh1");
        QCOMPARE(sorted(shown(bills, "id")), ids);
        // The colon is the full-width one here, while the footers of the lines, ranking and member
        // pages use an ASCII colon and a blank. The comparison is exact, so the two forms can't be
        // swapped.
        QCOMPARE(bills->footerText("id"), QStringLiteral("单据合计：%1").arg(ids.size()));
        QVERIFY(f.shop.shown.isEmpty());
    }

    // The footer counts and sums every bill of a long list while the list holds only the
    // first rows it shows.
    void footerCoversBillsNotYetRead()
    {
        Form13 f;
        f.click("btn1");
        grid::DataGrid *bills = f.grid("dbgrdh1");
        // Takes the count after the full-width colon: "单据合计：4" gives 4.
        const int before = bills->footerText("id").section(QStringLiteral("："), 1).toInt();
        const double paid = bills->footerText("sfje").toDouble();
        // Adds 500 bills of 1.25, so the paid sum grows by 625, from 22 to 647. 1.25 is exact in
        // binary, so the sum carries no rounding error into the text comparison.
        f.shop.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                                   "INSERT INTO posxsd (id, xsrq, yfje, sfje, czy, bz) "
                                   "SELECT 'XSL' || i, '2026-03-14 09:00:00', 1.25, 1.25, '收银A', '' FROM n"));
        f.click("btn1");
        QCOMPARE(bills->footerText("id"), QStringLiteral("单据合计：%1").arg(before + 500));
        QCOMPARE(bills->footerText("sfje"), QString::number(paid + 625));
        // Reads the model's row count directly. The shown() helper fetches all rows first, so
        // calling it before this line would make the check fail.
        QVERIFY(bills->model()->rowCount() < before + 500);
    }

    // Today's bill is within the default period; with the end time at midnight it is not.
    void todaysBills()
    {
        Form13 f;
        f.click("btn1");
        grid::DataGrid *bills = f.grid("dbgrdh1");
        QVERIFY(shown(bills, "id").contains(QStringLiteral("XS1")));
        // Paid amounts of 10, 5, 7 and 0: the suspended bill XS5 is listed but has nothing paid.
        QCOMPARE(bills->footerText("sfje"), QStringLiteral("22"));
        QCOMPARE(shown(bills, "xsrq").at(rowWith(bills, "id", "XS1")), QStringLiteral("2026-03-15 10:00:00"));
        // The period now ends at 2026-03-15 00:00:00, ten hours before XS1.
        f.control<QTimeEdit>("dtp4")->setTime(QTime(0, 0));
        f.click("btn1");
        QCOMPARE(sorted(shown(bills, "id")), (QStringList{"XS2", "XS3", "XS5"}));
    }

    // The bills' lines, all or by bill number or member name.
    void billLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ids");
        // XS2 appears twice because the list has one row per line and that bill has two, one of
        // them at price 0.
        QTest::newRow("all") << "" << QStringList{"XS1", "XS2", "XS2", "XS3", "XS5"};
        QTest::newRow("member name") << "王会员" << QStringList{"XS1"};
        QTest::newRow("bill number") << "XS3" << QStringList{"XS3"};
        // A bill number narrows the period and does not replace it, so XS4 stays out even when
        // asked for by number.
        QTest::newRow("last month's bill") << "XS4" << QStringList{};
    }
    void billLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, ids);
        Form13 f;
        f.control<QTabWidget>("pgc2")->setCurrentWidget(f.control<QWidget>("ts10"));
        QCOMPARE(f.control<QDateEdit>("dtp5")->date(), MonthStart);
        QCOMPARE(f.control<QTimeEdit>("dtp8")->time(), QTime(23, 59, 59));
        f.control<QLineEdit>("edt1")->setText(text);
        f.click("Button1");
        grid::DataGrid *lines = f.grid("dbgrdh2");
        QCOMPARE(sorted(shown(lines, "id")), ids);
        QCOMPARE(lines->footerText("id"), QStringLiteral("单据合计: %1").arg(ids.size()));
        // rowWith returns the first match, so for XS2 both passes look at the same row. Bills
        // without a member must still be listed, with an empty name.
        for (int r = 0; r < ids.size(); ++r) {
            const bool member = ids[r] == QLatin1String("XS1");
            const int row = rowWith(lines, "id", ids[r]);
            QCOMPARE(shown(lines, "mc").at(row), member ? QStringLiteral("王会员") : QString());
        }
        if (text.isEmpty()) {
            // Five lines of quantity 1, with amounts 10 + 5 + 0 + 7 + 3 = 25.
            QCOMPARE(lines->footerText("sl"), QStringLiteral("5"));
            QCOMPARE(lines->footerText("zje"), QStringLiteral("25"));
            QCOMPARE(shown(lines, "dzl").at(rowWith(lines, "id", "XS3")), QStringLiteral("0.7"));
        }
    }

    // The ranking: one row per line of amount above 0, by the goods' overall sales count.
    void ranking()
    {
        Form13 f;
        f.enter("ts3");
        QCOMPARE(f.control<QDateEdit>("dtp9")->date(), MonthStart);
        f.click("Button2");
        grid::DataGrid *ranking = f.grid("dbgrdh3");
        // A precedes B because its overall count is 8 against 3. Lines of one item are not merged,
        // and the zero-priced line of XS2 is missing, which leaves two rows for each.
        QCOMPARE(shown(ranking, "spid"), (QStringList{"A", "A", "B", "B"}));
        // The profits fit (dj - jj) * sl, taken before the line's rate: XS1 and XS3 both give 10 -
        // 4 = 6, XS2 gives 5 - 2 = 3 and XS5 gives 3 - 2 = 1.
        QCOMPARE(sorted(shown(ranking, "lr")), (QStringList{"1", "3", "6", "6"}));
        // The percentage divides that profit by the amount after the rate: XS3 gives 6 / 7 =
        // 85.71, XS1 gives 6 / 10 = 60, XS2 gives 3 / 5 = 60 and XS5 gives 1 / 3 = 33.33.
        QCOMPARE(sorted(shown(ranking, "lrl")), (QStringList{"33.33", "60", "60", "85.71"}));
        QCOMPARE(ranking->footerText("spmc"), QStringLiteral("商品合计: 4"));
        QCOMPARE(ranking->footerText("sl"), QStringLiteral("4"));
        QCOMPARE(ranking->footerText("zje"), QStringLiteral("25"));
        QCOMPARE(ranking->footerText("lr"), QStringLiteral("16"));
        f.control<QLineEdit>("edt2")->setText(QStringLiteral("香蕉"));
        f.click("Button2");
        // Compared unsorted, so the order within one item counts too: the line of 5 comes before
        // the line of 3.
        QCOMPARE(shown(ranking, "zje"), (QStringList{"5", "3"}));
    }

    // Member sales of members that exist, and the lines of the one clicked.
    void memberSales_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("all") << "" << QStringList{"XS1"};
        QTest::newRow("member number") << "M001" << QStringList{"XS1"};
        QTest::newRow("member name") << "王会员" << QStringList{"XS1"};
        // The fixture does hold a sale for M404, but no member row to go with it, so the sale is
        // not listed even when asked for by number.
        QTest::newRow("deleted member") << "M404" << QStringList{};
    }
    void memberSales()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, ids);
        Form13 f;
        f.enter("ts4");
        f.control<QLineEdit>("edt3")->setText(text);
        f.click("Button3");
        grid::DataGrid *sales = f.grid("dbgrdh4");
        QCOMPARE(shown(sales, "id"), ids);
        QCOMPARE(sales->footerText("id"), QStringLiteral("消费数合计: %1").arg(ids.size()));
        // With no sale listed there is no row to click, and the part below needs one.
        if (ids.isEmpty())
            return;
        QCOMPARE(sales->footerText("je"), QStringLiteral("10"));
        // The lines grid is read only after this click, which is what loads the lines of the
        // chosen sale.
        clickRow(sales, 0);
        grid::DataGrid *lines = f.grid("dbgrdh5");
        QCOMPARE(shown(lines, "spmc"), QStringList{"苹果"});
        QCOMPARE(shown(lines, "mc"), QStringList{"王会员"});
        QCOMPARE(lines->footerText("zje"), QStringLiteral("10"));
    }

    // Takings per cashier with an operator row; the bills beneath, all, by the cashier chosen,
    // or of the cashier clicked.
    void takings()
    {
        Form13 f;
        f.enter("ts5");
        // Unlike the bills page, this list leaves out 系统管理员 and holds only the two operators that
        // addTill adds as front-counter ones.
        QCOMPARE(f.items("cbb3"), (QStringList{"所有收银员", "收银A", "收银B"}));
        QCOMPARE(f.control<QTimeEdit>("dtp20")->time(), QTime(23, 59, 59));
        f.click("Button4");
        grid::DataGrid *totals = f.grid("dbgrdh6");
        grid::DataGrid *bills = f.grid("dbgrdh7");
        QCOMPARE(sorted(shown(totals, "mc")), (QStringList{"收银A", "收银B"}));
        QCOMPARE(shown(totals, "yfzje").at(rowWith(totals, "mc", "收银A")), QStringLiteral("15"));
        QCOMPARE(shown(totals, "sfzje").at(rowWith(totals, "mc", "收银B")), QStringLiteral("7"));
        QCOMPARE(shown(totals, "id").at(rowWith(totals, "mc", "收银B")), QStringLiteral("03"));
        // 15 for 收银A (10 + 5) and 7 for 收银B. The bills below come to 25, because they include the
        // 3 of XS5, whose cashier has no operator row and so no line in the totals.
        QCOMPARE(totals->footerText("yfzje"), QStringLiteral("22"));
        QCOMPARE(sorted(shown(bills, "id")), (QStringList{"XS1", "XS2", "XS3", "XS5"}));
        QCOMPARE(bills->footerText("yfje"), QStringLiteral("25"));

        // The row is looked up by name, so the test does not depend on the order of the totals.
        clickRow(totals, rowWith(totals, "mc", "收银B"));
        QCOMPARE(shown(bills, "id"), QStringList{"XS3"});

        auto *cashier = f.control<QComboBox>("cbb3");
        cashier->setCurrentIndex(cashier->findText(QStringLiteral("收银A")));
        // The query refills both grids, so the choice in the box replaces the narrowing left by
        // the click on 收银B.
        f.click("Button4");
        QCOMPARE(shown(totals, "mc"), QStringList{"收银A"});
        QCOMPARE(sorted(shown(bills, "id")), (QStringList{"XS1", "XS2"}));
        QCOMPARE(bills->footerText("sfje"), QStringLiteral("15"));
    }

    // Cash in and cash out of the period (dates only), all or of one cashier.
    void cashMovements()
    {
        Form13 f;
        f.enter("ts6");
        QCOMPARE(f.control<QDateEdit>("dtp25")->date(), MonthStart);
        QCOMPARE(f.control<QDateEdit>("dtp26")->date(), Today);
        QCOMPARE(f.items("cbb4"), (QStringList{"所有收银员", "收银A", "收银B"}));
        f.click("btn2");
        grid::DataGrid *cash = f.grid("dbgrdh9");
        // RK0 of 02-27 falls outside the period. The comparison is unsorted, so RK1 of 03-11 has
        // to come before CK1 of 03-12.
        QCOMPARE(shown(cash, "id"), (QStringList{"RK1", "CK1"}));
        // Each voucher fills one of the two amount columns and shows 0 in the other, which lets
        // each footer sum its own column.
        QCOMPARE(shown(cash, "rk"), (QStringList{"50", "0"}));
        QCOMPARE(shown(cash, "ck"), (QStringList{"0", "20"}));
        QCOMPARE(shown(cash, "djlx"), (QStringList{"POS 入款", "POS 出款"}));
        QCOMPARE(cash->footerText("rk"), QStringLiteral("50"));
        QCOMPARE(cash->footerText("ck"), QStringLiteral("20"));
        f.control<QComboBox>("cbb4")->setCurrentText(QStringLiteral("收银B"));
        f.click("btn2");
        QCOMPARE(shown(cash, "id"), QStringList{"CK1"});
    }

    // The takings per operator: each operator whose name (in any case) is on bills of the
    // period gets the sums of those bills, two operators of one name both get them, names no
    // operator has and bills outside the period count nowhere; the narrowed form keeps one name.
    // The bills are read from the cashier index, with no sort of the period's bills.
    void takingsPerOperatorFromTheCashierIndex_data()
    {
        QTest::addColumn<QString>("cashier");
        QTest::addColumn<QStringList>("expected");
        // Anna's bills add up to 10 + 20 = 30 due and 9 + 18 = 27 paid, and both spellings of the
        // operator get them. Bob has no bill and gets no row, not a row of zeros.
        QTest::newRow("all") << QString() << QStringList{"01 Anna 30 27", "02 ANNA 30 27", "04 Dora 5 5"};
        QTest::newRow("one name") << QStringLiteral("dora") << QStringList{"04 Dora 5 5"};
        QTest::newRow("name of no operator") << QStringLiteral("Carl") << QStringList{};
    }
    void takingsPerOperatorFromTheCashierIndex()
    {
        QFETCH(QString, cashier);
        QFETCH(QStringList, expected);
        TestShop shop;
        // Clears the operators the test shop comes with, so that only the four below can appear in
        // the result.
        shop.exec(QStringLiteral("DELETE FROM czy"));
        shop.exec(QStringLiteral("INSERT INTO czy (id, mc) VALUES ('01', 'Anna'), ('02', 'ANNA'), ('03', 'Bob'), "
                                 "('04', 'Dora')"));
        // XS3 lies one second before the period starts and would add 100 to Anna if the lower
        // bound slipped. XS4 belongs to Carl, who is not an operator.
        shop.exec(QStringLiteral(
            "INSERT INTO posxsd (id, xsrq, yfje, sfje, czy) VALUES "
            "('XS1', '2026-03-01 09:00:00', 10, 9, 'anna'), ('XS2', '2026-03-02 18:00:00', 20, 18, 'Anna'), "
            "('XS3', '2026-02-28 23:59:59', 100, 100, 'Anna'), ('XS4', '2026-03-02 10:00:00', 7, 7, 'Carl'), "
            "('XS5', '2026-03-01 12:00:00', 5, 5, 'Dora')"));
        const lists::Statement s = sales::cashierTakings(QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
                                                         QDateTime(QDate(2026, 3, 2), QTime(23, 59, 59)), cashier);
        db::Query q(shop.db(), s.sql);
        for (const auto &p : s.params)
            q.bind(p.first, p.second);
        q.open();
        QStringList got;
        while (q.next())
            got << QStringLiteral("%1 %2 %3 %4")
                       .arg(q.text("id"), q.text("mc"), QString::number(q.number("yfzje")),
                            QString::number(q.number("sfzje")));
        // Each text begins with the operator's id, so sorting the texts orders them by id whatever
        // order the statement gives.
        got.sort();
        QCOMPARE(got, expected);

        QStringList plan;
        // SQLite puts the readable description of a plan step in the fourth column, hence index 3.
        for (const QVariantList &row : shop.rows(QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql, s.params))
            plan << row.value(3).toString();
        QVERIFY2(plan.join(QLatin1Char('|')).contains(QLatin1String("idx_posxsd_czy")), qPrintable(plan.join('|')));
        // SQLite reports a temporary B-tree when it has to sort or group rows that no index
        // delivers in order. Rewriting the statement can bring this step back while the sums stay
        // correct.
        QVERIFY2(!plan.join(QLatin1Char('|')).contains(QLatin1String("TEMP B-TREE")), qPrintable(plan.join('|')));
    }

    // The goods totals fill themselves when the page is entered.
    void goodsTotals()
    {
        Form13 f;
        // A line of a goods item that is gone is left out.
        f.shop.exec(QStringLiteral("INSERT INTO posxssp (xsid, spid, dj, sl, dzl, zhje, zje, czy) VALUES "
                                   "('XS1', 'GONE', 4, 1, 1, 4, 4, '收银A')"));
        // Entering the page runs its query at once, so the extra line has to be inserted before
        // this.
        f.enter("ts7");
        grid::DataGrid *totals = f.grid("dbgrdh8");
        QCOMPARE(sorted(shown(totals, "spid")), (QStringList{"A", "B"}));
        QCOMPARE(shown(totals, "slhj").at(rowWith(totals, "spid", "A")), QStringLiteral("2"));
        // 10 from XS1 and 7 from XS3. The 100 of XS4 is missing, so these totals are bound to the
        // period as well.
        QCOMPARE(shown(totals, "zjehj").at(rowWith(totals, "spid", "A")), QStringLiteral("17"));
        // The zero-priced line counts here, unlike in the ranking: XS2 gives 2 pieces and XS5
        // gives 1.
        QCOMPARE(shown(totals, "slhj").at(rowWith(totals, "spid", "B")), QStringLiteral("3"));
        // 17 for A and 8 for B. The line of the missing item would have made it 29.
        QCOMPARE(totals->footerText("zjehj"), QStringLiteral("25"));
        f.control<QLineEdit>("edt4")->setText(QStringLiteral("苹果"));
        f.click("Button5");
        QCOMPARE(shown(totals, "spid"), QStringList{"A"});
    }

    // Entering a page sets its dates again, ending at 23:59:59; the start time stays.
    void pageEntrySetsDates()
    {
        Form13 f;
        f.enter("ts3");
        f.control<QDateEdit>("dtp9")->setDate(QDate(2026, 1, 1));
        f.control<QTimeEdit>("dtp10")->setTime(QTime(8, 0));
        f.control<QDateEdit>("dtp11")->setDate(QDate(2026, 1, 31));
        f.control<QTimeEdit>("dtp12")->setTime(QTime(12, 0));
        // Leaving for another page and coming back is what makes the second entry happen.
        f.enter("ts4");
        f.enter("ts3");
        QCOMPARE(f.control<QDateEdit>("dtp9")->date(), MonthStart);
        QCOMPARE(f.control<QTimeEdit>("dtp10")->time(), QTime(8, 0));
        QCOMPARE(f.control<QDateEdit>("dtp11")->date(), Today);
        QCOMPARE(f.control<QTimeEdit>("dtp12")->time(), QTime(23, 59, 59));
    }

    // A failing query shows the engine's message; the list keeps what it showed.
    void failureKeepsTheList()
    {
        Form13 f;
        f.enter("ts6");
        // Fills the list first, so that there is something to keep when the second click fails.
        f.click("btn2");
        f.shop.exec(QStringLiteral("DROP TABLE crk"));
        f.click("btn2");
        QCOMPARE(f.shop.shown.size(), 1);
        QCOMPARE(f.shop.shown[0].caption, QStringLiteral("错误"));
        // The engine's text names the missing table, which shows that its own message reaches the
        // user.
        QVERIFY2(f.shop.shown[0].text.contains(QLatin1String("crk")), qPrintable(f.shop.shown[0].text));
        QCOMPARE(shown(f.grid("dbgrdh9"), "id"), (QStringList{"RK1", "CK1"}));
    }

    // Every page's query reads only.
    void writesNothing()
    {
        Form13 f;
        // Taken after the window is shown, so the comparison covers the queries and page entries
        // below but not the first show.
        const QStringList before = dumpSalesTables(f.shop);
        f.click("btn1");
        f.control<QTabWidget>("pgc2")->setCurrentWidget(f.control<QWidget>("ts10"));
        f.click("Button1");
        for (const char *page : {"ts3", "ts4", "ts5", "ts6", "ts7"})
            f.enter(page);
        // All five are clicked while ts7 is the current page. A programmatic click needs an
        // enabled button, not a visible one.
        for (const char *button : {"Button2", "Button3", "Button4", "btn2", "Button5"})
            f.click(button);
        // A failed query would have left the tables unchanged as well, so the absence of messages
        // is needed to show that the queries really ran.
        QVERIFY(f.shop.shown.isEmpty());
        QCOMPARE(dumpSalesTables(f.shop), before);
    }
};

// Supplies main() with an application object, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestCounterSalesQuery)
#include "tst_counter_sales_query.moc"
