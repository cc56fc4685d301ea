/*
 * Queries counter sales on a dialog of tabbed pages: bills and their lines, goods ranking, member
 * purchases, cashier takings, cash movements and goods totals. A page's build function creates its
 * grids and its period bar, keeps the bar's editors in members and connects the search function.
 * The search function reads those editors, gets a statement from a function in sales and loads it
 * into the grid inside run(), which reports database errors. Entering a page sets its period back
 * to the current month, so a period typed earlier lasts only until the page is entered again.
 */
#include "backoffice/sales/counter_sales_query_window.h"
#include "backoffice/sales/logic/counter_sales_query.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "platform/db/error.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

using grid::Footer;
using lists::QueryGrid;

namespace
{

// The last whole second of a day, so that a period ending today takes in all of today's bills up
// to that second.
const QTime EndOfDay(23, 59, 59);

// Page indexes of pgc1 and pgc2.
enum Page { BillsPage, RankingPage, MemberPage, TakingsPage, CashPage, GoodsTotalsPage };
// The values of both enums are tab positions. They hold only while the constructor calls the build
// functions in this same order, since newPage() appends each tab behind those already there.
enum SubPage { BillListPage, BillLinesPage };

// The name a list filters by: empty (all) for its first entry or a blank box, else the text
// shown, chosen or typed.
QString filterName(const QComboBox *box)
{
    // With "所有收银员" as first entry, that text gives an empty filter, while a typed name is passed
    // on trimmed even if the list does not contain it. In a list that could not be filled,
    // itemText(0) is empty, so a typed name still filters.
    const QString text = box->currentText().trimmed();
    return text.isEmpty() || text == box->itemText(0) ? QString() : text;
}

// A page's bar: "查询时间：" a start date and time "至" an end date and time (dates only when
// the times are nullptr), then the page's lists or its search box, and 查询 (`search`).
lists::PeriodBarNames barNames(const char *fromDate, const char *fromTime, const char *toDate, const char *toTime,
                               const char *search)
{
    // The values fill the struct by position, so their order has to follow its declaration. The
    // times are set by name below, and the search box stays null unless the other overload adds
    // one.
    lists::PeriodBarNames names{nullptr,
                                QStringLiteral("查询时间："),
                                fromDate,
                                nullptr,
                                QStringLiteral("至"),
                                toDate,
                                nullptr,
                                QString(),
                                nullptr,
                                nullptr,
                                search,
                                QStringLiteral("查询")};
    names.fromTime = fromTime;
    names.toTime = toTime;
    return names;
}

// A bar whose box searches by text (Enter in the box searches as the button does).
lists::PeriodBarNames barNames(const char *fromDate, const char *fromTime, const char *toDate, const char *toTime,
                               const QString &boxText, const char *box, const char *search)
{
    lists::PeriodBarNames names = barNames(fromDate, fromTime, toDate, toTime, search);
    names.boxText = boxText;
    names.box = box;
    return names;
}

// The page comes back without a layout: pageLayout() gives it one, except for the bills page,
// whose layout the constructor makes around the inner tabs.
QWidget *newPage(QTabWidget *pages, const char *name, const QString &title)
{
    auto *page = new QWidget(pages);
    page->setObjectName(QLatin1String(name));
    pages->addTab(page, title);
    return page;
}

// One page: a row of controls above its lists (and the captions between them).
QHBoxLayout *pageLayout(QWidget *page, std::initializer_list<QWidget *> lists)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *row = new QHBoxLayout;
    layout->addLayout(row);
    // Captions get stretch 0 and keep their own height, while the lists share what is left
    // equally: on the member page two grids split the height around "详情：". The returned row is
    // still empty and is filled by addBar().
    for (QWidget *list : lists)
        layout->addWidget(list, qobject_cast<QLabel *>(list) ? 0 : 1);
    return row;
}

} // namespace

// A Period holds pointers to the editors, not values, so from() and to() give what the screen
// shows at the moment of the call.
QDateTime CounterSalesQueryWindow::Period::from() const
{
    return QDateTime(fromDate->date(), fromTime->time());
}

QDateTime CounterSalesQueryWindow::Period::to() const
{
    return QDateTime(toDate->date(), toTime->time());
}

// On 17 March this gives 1 March to 17 March 23:59:59. The start time is left alone, so one typed
// by the user stays in force. The editors are used unchecked, so the page's build function must
// have run before. The method can be const because only the widgets change, not the pointers.
void CounterSalesQueryWindow::Period::setToThisMonth() const
{
    const QDate today = sys::Clock::today();
    fromDate->setDate(lists::monthStart(today));
    toDate->setDate(today);
    toTime->setTime(EndOfDay);
}

CounterSalesQueryWindow::CounterSalesQueryWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(QStringLiteral("POS查询"));

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    auto *billsPage = newPage(m_pages, "ts1", QStringLiteral("POS流水帐"));
    m_billPages = new QTabWidget(billsPage);
    m_billPages->setObjectName(QStringLiteral("pgc2"));
    auto *billsLayout = new QVBoxLayout(billsPage);
    billsLayout->setContentsMargins(2, 2, 2, 2);
    billsLayout->addWidget(m_billPages);
    // The first two build functions add their tabs to m_billPages, so that widget has to exist by
    // now; the others add theirs to m_pages.
    buildBillsPage();
    buildBillLinesPage();
    buildRankingPage();
    buildMemberPage();
    buildTakingsPage();
    buildCashPage();
    buildGoodsTotalsPage();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_pages);
    setFixedSize(861, 550);

    // Connected only after all pages are built: adding the first tab to a QTabWidget already
    // changes its current index, and the handlers would then use editors and lists that do not
    // exist yet.
    connect(m_pages, &QTabWidget::currentChanged, this, &CounterSalesQueryWindow::pageEntered);
    connect(m_billPages, &QTabWidget::currentChanged, this, &CounterSalesQueryWindow::subPageEntered);
}

lists::PeriodBar CounterSalesQueryWindow::addBar(QWidget *page, QHBoxLayout *row, const lists::PeriodBarNames &names,
                                                 Search search)
{
    const lists::PeriodBar bar = lists::periodBar(page, row, names);
    connect(bar.search, &QPushButton::clicked, this, search);
    // A bar without a text box ends in a stretch, so that its controls stay together instead of
    // spreading over the row.
    if (bar.box)
        connect(bar.box, &QLineEdit::returnPressed, this, search);
    else
        row->addStretch(1);
    return bar;
}

QComboBox *CounterSalesQueryWindow::addNameList(QWidget *page, QHBoxLayout *row, const QString &caption,
                                                const char *name)
{
    auto *box = new QComboBox(page);
    box->setObjectName(QLatin1String(name));
    // Editable, so that a name missing from the list can be typed. NoInsert keeps typed names out
    // of the list, whose first entry filterName() takes to mean all.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(120);
    row->addWidget(new QLabel(caption, page));
    row->addWidget(box);
    return box;
}

void CounterSalesQueryWindow::buildBillsPage()
{
    QWidget *page = newPage(m_billPages, "ts9", QStringLiteral("单据流水表"));
    // Each entry pairs a field of the statement from sales::counterBills() with its caption; where
    // given, a number format and a footer follow, here the count of the bills and the sum of their
    // amounts. A field renamed in the statement has to be renamed here too.
    m_bills = new QueryGrid(page, "dbgrdh1",
                            {{"xsrq", "销售日期"},
                             {"id", "销售单号", nullptr, Footer::Count, "单据合计："},
                             {"sfje", "总金额", "0.##", Footer::Sum},
                             {"czy", "收银员"},
                             {"jbr", "经办人"}});
    QHBoxLayout *row = pageLayout(page, {m_bills->grid()});
    lists::PeriodBarNames names = barNames("dtp1", "dtp2", "dtp3", "dtp4", "btn1");
    // Handed over as a callback so that the two lists stand between the period and 查询. It also
    // sets the members that prepareFirstShow() fills and searchBills() reads.
    names.extras = [this](QWidget *parent, QHBoxLayout *bar) {
        m_billCashier = addNameList(parent, bar, QStringLiteral("收银员："), "cbb1");
        m_billHandler = addNameList(parent, bar, QStringLiteral("经办人："), "cbb2");
    };
    const lists::PeriodBar bar = addBar(page, row, names, &CounterSalesQueryWindow::searchBills);
    m_billsPeriod = {bar.from, bar.fromTime, bar.to, bar.toTime};
}

void CounterSalesQueryWindow::buildBillLinesPage()
{
    QWidget *page = newPage(m_billPages, "ts10", QStringLiteral("商品明细表"));
    m_billLines = new QueryGrid(page, "dbgrdh2",
                                {{"xsrq", "销售日期"},
                                 {"id", "单据号", nullptr, Footer::Count, "单据合计: "},
                                 {"hy", "会员编号"},
                                 {"mc", "会员名称"},
                                 {"spid", "商品编号"},
                                 {"spmc", "商品名称"},
                                 {"dj", "单价", "0.##"},
                                 {"dzl", "打折率", "0.##"},
                                 {"sl", "数量", "0.##", Footer::Sum},
                                 {"zje", "总金额", "0.##", Footer::Sum},
                                 {"dw", "单位"},
                                 {"ggxh", "规格型号"},
                                 {"ys", "颜色"}});
    QHBoxLayout *row = pageLayout(page, {m_billLines->grid()});
    const lists::PeriodBar bar =
        addBar(page, row,
               barNames("dtp5", "dtp6", "dtp7", "dtp8", QStringLiteral("按单据号或会员名称查询："), "edt1", "Button1"),
               &CounterSalesQueryWindow::searchBillLines);
    m_billLinesPeriod = {bar.from, bar.fromTime, bar.to, bar.toTime};
    m_billLineSearch = bar.box;
}

void CounterSalesQueryWindow::buildRankingPage()
{
    QWidget *page = newPage(m_pages, "ts3", QStringLiteral("POS销售排行"));
    m_ranking = new QueryGrid(page, "dbgrdh3",
                              {{"spid", "商品编号"},
                               {"spmc", "商品名称", nullptr, Footer::Count, "商品合计: "},
                               {"xspl", "总销售次数"},
                               {"dj", "单价", "0.##"},
                               {"sl", "数量", "0.##", Footer::Sum},
                               {"zje", "总金额", "0.##", Footer::Sum},
                               {"lr", "利润", "0.##", Footer::Sum},
                               {"lrl", "利润率(%)", "0.##"}});
    QHBoxLayout *row = pageLayout(page, {m_ranking->grid()});
    const lists::PeriodBar bar =
        addBar(page, row, barNames("dtp9", "dtp10", "dtp11", "dtp12", QStringLiteral("商品名称："), "edt2", "Button2"),
               &CounterSalesQueryWindow::searchRanking);
    m_rankingPeriod = {bar.from, bar.fromTime, bar.to, bar.toTime};
    m_rankingGoods = bar.box;
}

void CounterSalesQueryWindow::buildMemberPage()
{
    QWidget *page = newPage(m_pages, "ts4", QStringLiteral("会员消费统计"));
    m_memberSales = new QueryGrid(page, "dbgrdh4",
                                  {{"id", "销售单号", nullptr, Footer::Count, "消费数合计: "},
                                   {"xsrq", "销售日期"},
                                   {"je", "消费金额", "0.##", Footer::Sum},
                                   {"czy", "操作员"},
                                   {"mc", "会员名称"},
                                   {"hy", "会员编号"},
                                   {"bz", "备注"}});
    m_memberSaleLines = new QueryGrid(page, "dbgrdh5",
                                      {{"spid", "商品编号"},
                                       {"spmc", "商品名称"},
                                       {"dj", "单价", "0.##"},
                                       {"sl", "数量", "0.##", Footer::Sum},
                                       {"zje", "总金额", "0.##", Footer::Sum},
                                       {"dzl", "打折率", "0.##"},
                                       {"hy", "会员编号"},
                                       {"mc", "会员名称"}});
    QHBoxLayout *row = pageLayout(
        page, {m_memberSales->grid(), new QLabel(QStringLiteral("详情："), page), m_memberSaleLines->grid()});
    const lists::PeriodBar bar = addBar(
        page, row, barNames("dtp13", "dtp14", "dtp15", "dtp16", QStringLiteral("会员名称或编号："), "edt3", "Button3"),
        &CounterSalesQueryWindow::searchMemberSales);
    m_memberPeriod = {bar.from, bar.fromTime, bar.to, bar.toTime};
    m_memberSearch = bar.box;
    // The lower grid is loaded by a mouse click on a sale; the slot ignores the index the signal
    // carries and asks the grid for its current row.
    connect(m_memberSales->grid()->view(), &QTableView::clicked, this, &CounterSalesQueryWindow::showMemberSaleLines);
}

void CounterSalesQueryWindow::buildTakingsPage()
{
    QWidget *page = newPage(m_pages, "ts5", QStringLiteral("收银员收银统计"));
    m_takings = new QueryGrid(page, "dbgrdh6",
                              {{"id", "收银员编号"},
                               {"mc", "收银员名称"},
                               {"yfzje", "应收金额", "0.##", Footer::Sum},
                               {"sfzje", "实收金额", "0.##", Footer::Sum}});
    // The lower grid has two sources: searchTakings() loads the bills for the whole search, and a
    // click on a cashier above narrows them to that cashier.
    m_cashierBills = new QueryGrid(page, "dbgrdh7",
                                   {{"id", "销售单号"},
                                    {"xsrq", "销售日期"},
                                    {"yfje", "应收金额", "0.##", Footer::Sum},
                                    {"sfje", "实收金额", "0.##", Footer::Sum}});
    QHBoxLayout *row =
        pageLayout(page, {m_takings->grid(), new QLabel(QStringLiteral("收银明细"), page), m_cashierBills->grid()});
    lists::PeriodBarNames names = barNames("dtp17", "dtp18", "dtp19", "dtp20", "Button4");
    names.extras = [this](QWidget *parent, QHBoxLayout *bar) {
        m_takingsCashier = addNameList(parent, bar, QStringLiteral("收银员："), "cbb3");
    };
    const lists::PeriodBar bar = addBar(page, row, names, &CounterSalesQueryWindow::searchTakings);
    m_takingsPeriod = {bar.from, bar.fromTime, bar.to, bar.toTime};
    connect(m_takings->grid()->view(), &QTableView::clicked, this, &CounterSalesQueryWindow::showCashierBills);
}

void CounterSalesQueryWindow::buildCashPage()
{
    QWidget *page = newPage(m_pages, "ts6", QStringLiteral("收银员出入款管理"));
    m_cashMovements = new QueryGrid(page, "dbgrdh9",
                                    {{"id", "单号"},
                                     {"rq", "开单日期"},
                                     {"rk", "入款金额", "0.##", Footer::Sum},
                                     {"ck", "出款金额", "0.##", Footer::Sum},
                                     {"djlx", "单据类型"},
                                     {"syy", "收银员"},
                                     {"czy", "操作员"}});
    QHBoxLayout *row = pageLayout(page, {m_cashMovements->grid()});
    // Cash movements are queried by whole days. The null time names give a bar without time
    // editors, which is why this page keeps two date members and no Period.
    lists::PeriodBarNames names = barNames("dtp25", nullptr, "dtp26", nullptr, "btn2");
    names.extras = [this](QWidget *parent, QHBoxLayout *bar) {
        m_cashCashier = addNameList(parent, bar, QStringLiteral("收银员："), "cbb4");
    };
    const lists::PeriodBar bar = addBar(page, row, names, &CounterSalesQueryWindow::searchCashMovements);
    m_cashFrom = bar.from;
    m_cashTo = bar.to;
}

void CounterSalesQueryWindow::buildGoodsTotalsPage()
{
    QWidget *page = newPage(m_pages, "ts7", QStringLiteral("POS商品销售统计"));
    m_goodsTotals = new QueryGrid(page, "dbgrdh8",
                                  {{"spid", "商品编号"},
                                   {"spmc", "商品名称"},
                                   {"slhj", "数量", "0.##", Footer::Sum},
                                   {"zjehj", "金额", "0.##", Footer::Sum}});
    QHBoxLayout *row = pageLayout(page, {m_goodsTotals->grid()});
    const lists::PeriodBar bar =
        addBar(page, row, barNames("dtp21", "dtp22", "dtp23", "dtp24", QStringLiteral("商品名称："), "edt4", "Button5"),
               &CounterSalesQueryWindow::searchGoodsTotals);
    m_goodsTotalsPeriod = {bar.from, bar.fromTime, bar.to, bar.toTime};
    m_goodsTotalsName = bar.box;
}

void CounterSalesQueryWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show prepares the window; when it is hidden and shown again, the page,
    // periods and results are still as the user left them.
    if (!m_shown) {
        m_shown = true;
        prepareFirstShow();
    }
}

void CounterSalesQueryWindow::prepareFirstShow()
{
    m_pages->setCurrentIndex(BillsPage);
    m_billPages->setCurrentIndex(BillListPage);
    // The first tab has been current since the constructor, so the calls above change nothing,
    // emit no currentChanged and do not reach pageEntered(). The period therefore has to be set
    // here.
    m_billsPeriod.setToThisMonth();
    try {
        // These two lists are read once per window. If the first read throws, the second is
        // skipped and a single message appears. No bills are loaded yet; that waits for 查询.
        lists::fillNames(m_billCashier, QStringLiteral("所有收银员"), QStringLiteral("SELECT mc FROM czy ORDER BY id"));
        lists::fillNames(m_billHandler, QStringLiteral("所有经办人"),
                         QStringLiteral("SELECT ygmc FROM ygxx WHERE ygmc IS NOT NULL ORDER BY id"));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Runs at each change of the outer tab. Most pages only get their period reset here and keep the
// rows of their last search until the user searches again.
void CounterSalesQueryWindow::pageEntered(int index)
{
    switch (index) {
    // Of the two inner pages only the one in front is reset; the bill lines get their turn in
    // subPageEntered() when the user switches to them.
    case BillsPage:
        (m_billPages->currentIndex() == BillLinesPage ? m_billLinesPeriod : m_billsPeriod).setToThisMonth();
        break;
    case RankingPage:
        m_rankingPeriod.setToThisMonth();
        break;
    case MemberPage:
        m_memberPeriod.setToThisMonth();
        break;
    // Both pages offer only the cashiers with pos = 1, whereas the bill list offers every row of
    // czy. The names are read again at each entry, so a cashier added while the window is open
    // turns up the next time the page is entered.
    case TakingsPage:
    case CashPage: {
        if (index == TakingsPage) {
            m_takingsPeriod.setToThisMonth();
        } else {
            const QDate today = sys::Clock::today();
            m_cashFrom->setDate(lists::monthStart(today));
            m_cashTo->setDate(today);
        }
        QComboBox *cashiers = index == TakingsPage ? m_takingsCashier : m_cashCashier;
        try {
            lists::fillNames(cashiers, QStringLiteral("所有收银员"),
                             QStringLiteral("SELECT mc FROM czy WHERE pos = 1 ORDER BY id"));
        } catch (const db::Error &e) {
            ui::error(this, e.message());
        }
        break;
    }
    case GoodsTotalsPage:
        // The period comes first because the search reads it back from the editors.
        m_goodsTotalsPeriod.setToThisMonth();
        searchGoodsTotals(); // this page fills itself
        break;
    }
}

void CounterSalesQueryWindow::subPageEntered(int index)
{
    // Going back to the bill list does not reset its period, so the dates of its last search are
    // still there after a look at the lines.
    if (index == BillLinesPage)
        m_billLinesPeriod.setToThisMonth();
}

// Turns a db::Error into a message, so that it does not leave a slot and pass into Qt's event
// loop; other exceptions go through. The function passed in is finished before run() returns,
// which is why the callers' lambdas can capture by reference. When it loads two grids and the
// first load throws, the second is not tried.
template <class Load> void CounterSalesQueryWindow::run(Load load)
{
    try {
        load();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void CounterSalesQueryWindow::searchBills()
{
    run([&] {
        m_bills->load(sales::counterBills(m_billsPeriod.from(), m_billsPeriod.to(), filterName(m_billCashier),
                                          filterName(m_billHandler)));
    });
}

void CounterSalesQueryWindow::searchBillLines()
{
    run([&] {
        m_billLines->load(sales::counterBillLines(m_billLinesPeriod.from(), m_billLinesPeriod.to(),
                                                  m_billLineSearch->text().trimmed()));
    });
}

void CounterSalesQueryWindow::searchRanking()
{
    run([&] {
        m_ranking->load(
            sales::counterRanking(m_rankingPeriod.from(), m_rankingPeriod.to(), m_rankingGoods->text().trimmed()));
    });
}

void CounterSalesQueryWindow::searchMemberSales()
{
    run([&] {
        m_memberSales->load(
            sales::memberSales(m_memberPeriod.from(), m_memberPeriod.to(), m_memberSearch->text().trimmed()));
    });
}

void CounterSalesQueryWindow::showMemberSaleLines()
{
    // The row is negative when none is current, as in an empty grid, and nothing is loaded then.
    // The bill number is looked up by field name, so the columns can be reordered freely, but "id"
    // has to remain among the fields.
    const int row = m_memberSales->currentRow();
    if (row < 0)
        return;
    run([&] {
        m_memberSaleLines->load(sales::memberSaleLines(m_memberSales->value(row, QStringLiteral("id")).toString()));
    });
}

void CounterSalesQueryWindow::searchTakings()
{
    // Read once, so that both grids are filtered by the same cashier. With all cashiers chosen,
    // the upper grid gives the totals and the lower one the bills of all of them.
    const QString cashier = filterName(m_takingsCashier);
    run([&] {
        m_takings->load(sales::cashierTakings(m_takingsPeriod.from(), m_takingsPeriod.to(), cashier));
        m_cashierBills->load(sales::cashierBills(m_takingsPeriod.from(), m_takingsPeriod.to(), cashier));
    });
}

void CounterSalesQueryWindow::showCashierBills()
{
    const int row = m_takings->currentRow();
    if (row < 0)
        return;
    // This is the statement of searchTakings() with the clicked row's name in place of the list's
    // choice: after a search over cashiers A and B, a click on A leaves only A's bills below. The
    // cashier is passed by name (mc), not by number, just as the list passes it. The period is the
    // one in the editors at the time of the click.
    run([&] {
        m_cashierBills->load(sales::cashierBills(m_takingsPeriod.from(), m_takingsPeriod.to(),
                                                 m_takings->value(row, QStringLiteral("mc")).toString()));
    });
}

void CounterSalesQueryWindow::searchCashMovements()
{
    run([&] {
        m_cashMovements->load(sales::cashMovements(m_cashFrom->date(), m_cashTo->date(), filterName(m_cashCashier)));
    });
}

void CounterSalesQueryWindow::searchGoodsTotals()
{
    // Besides the button and Enter, pageEntered() calls this too. The name box is not cleared on
    // entry, so a name left in it also limits the list that appears when the page is opened again.
    run([&] {
        m_goodsTotals->load(sales::counterGoodsTotals(m_goodsTotalsPeriod.from(), m_goodsTotalsPeriod.to(),
                                                      m_goodsTotalsName->text().trimmed()));
    });
}
