/*
 * Shows a shop's finances on four tabs: income and expenses, cash accounts, fixed assets, and
 * statements with charts. The constructor builds the pages without data; the first show sets dates
 * and loads tab 0, and the other tabs load when they are entered. Most lists work in pairs, where
 * the current row of the upper one selects what the lower one loads for the dates in its boxes.
 * Bookings are made in modal dialogs. Loading functions catch db::Error themselves and show it, so
 * an error does not leave a slot.
 */
#include "backoffice/finance/finance_window.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/finance/accounts_window.h"
#include "backoffice/finance/asset_dialogs.h"
#include "backoffice/finance/income_expense_dialog.h"
#include "backoffice/finance/logic/finance_save.h"
#include "backoffice/finance/logic/finance_statements.h"
#include "backoffice/finance/payment_dialog.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "common/numbers.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/grid/gridprint.h"
#include "platform/sys/clock.h"
#include "platform/ui/charts.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QChartView>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

// A month box: 1 to 12, shown with two digits.
class MonthBox : public QSpinBox
{
  public:
    explicit MonthBox(QWidget *parent) : QSpinBox(parent) { setRange(1, 12); }

  protected:
    // Pads the display to two digits, so 3 appears as 03 and 12 stays 12. value() still returns
    // the plain number.
    QString textFromValue(int value) const override { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }
};

QSpinBox *yearBox(QWidget *parent, const char *name)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // A QSpinBox goes from 0 to 99 by default and would cut a year such as 2024 down to 99, so the
    // range must be set before any value.
    box->setRange(1900, 9999);
    return box;
}

QSpinBox *monthBox(QWidget *parent, const char *name)
{
    // Returned as QSpinBox *, yet the two-digit display stays because textFromValue() is virtual.
    auto *box = new MonthBox(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QPushButton *picture(QWidget *parent, const char *name, QStyle::StandardPixmap pixmap, const QString &tip)
{
    return ui::form::pictureButton(parent, name, pixmap, tip);
}

QHBoxLayout *toolbar(std::initializer_list<QWidget *> buttons)
{
    auto *bar = new QHBoxLayout;
    for (QWidget *b : buttons)
        bar->addWidget(b);
    // The stretch takes up the spare width and keeps the buttons together on the left.
    bar->addStretch();
    return bar;
}

// "查询日期：" from "至" to, then the given controls.
QHBoxLayout *dateRow(QWidget *parent, QDateEdit *&from, const char *fromName, QDateEdit *&to, const char *toName,
                     std::initializer_list<QWidget *> after)
{
    auto *row = new QHBoxLayout;
    // from and to are references to the caller's pointers, so this is where members such as
    // m_from1 and m_to1 get their boxes. Nothing may read those members before the tab's dateRow()
    // call.
    from = lists::dateEdit(parent, fromName);
    to = lists::dateEdit(parent, toName);
    row->addWidget(ui::form::label(parent, nullptr, QStringLiteral("查询日期：")));
    row->addWidget(from);
    row->addWidget(ui::form::label(parent, nullptr, QStringLiteral("至")));
    row->addWidget(to);
    for (QWidget *w : after)
        row->addWidget(w);
    row->addStretch();
    return row;
}

QTreeWidget *statementTree(QWidget *parent, const char *name, const QStringList &titles)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(QLatin1String(name));
    tree->setColumnCount(titles.size());
    tree->setHeaderLabels(titles);
    // The statements are flat lists in a fixed order, so the tree shows no expanders and offers no
    // sorting.
    tree->setRootIsDecorated(false);
    tree->setSortingEnabled(false);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The first column takes the spare width, leaving the amounts at the right edge.
    tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    return tree;
}

void fillTree(QTreeWidget *tree, const QVector<finance::StatementRow> &rows, int columns)
{
    // Replaces the old content; filling a tree twice does not double its rows.
    tree->clear();
    for (const finance::StatementRow &r : rows) {
        // Two columns give text and inRange, three add overall. The balance sheet uses 2, so its
        // period-end amount is what balanceRows() puts into inRange; the business statement uses
        // 3.
        QStringList cells{r.text, r.inRange};
        if (columns > 2)
            cells << r.overall;
        auto *item = new QTreeWidgetItem(tree, cells);
        // Starts at 1: the text column keeps its left alignment and the amounts line up on the
        // right.
        for (int i = 1; i < columns; ++i)
            item->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    }
}

QChartView *chartView(QWidget *parent, const char *name)
{
    auto *view = new QChartView(parent);
    view->setObjectName(QLatin1String(name));
    view->setMinimumHeight(260);
    return view;
}

QString dayText(const QDateEdit *edit)
{
    // Uses the short date format of the application's default locale, so printed dates may look
    // different from one machine to another.
    return edit->date().toString(QLocale().dateFormat(QLocale::ShortFormat));
}

void showBars(QChartView *view, const finance::Bars &bars, const QString &title)
{
    // The figures carry colours as numbers; they are converted here one by one, in order, so
    // colour i stays with bar i.
    QVector<QColor> colours;
    for (int n : bars.colours)
        colours << ui::colourFromNumber(n);
    ui::showBars(view, bars.labels, bars.values, colours, title);
}

} // namespace

FinanceWindow::FinanceWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form31"));
    setWindowTitle(QStringLiteral("财务综合管理"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pgc1"));
    // The order of these calls fixes the tab indexes that tabChanged() tests: 1 for accounts, 2
    // for assets, 3 for statements. Insert a tab in between and those numbers must change too.
    m_tabs->addTab(buildIncomeTab(), QStringLiteral("费用及收入"));
    m_tabs->addTab(buildAccountsTab(), QStringLiteral("现金银行"));
    m_tabs->addTab(buildAssetsTab(), QStringLiteral("固定资产"));
    m_tabs->addTab(buildStatementsTab(), QStringLiteral("财务报表"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    setFixedSize(820, 600);
    // Connected after the tabs are added, because adding the first one already changes the current
    // index.
    connect(m_tabs, &QTabWidget::currentChanged, this, &FinanceWindow::tabChanged);
}

QWidget *FinanceWindow::buildIncomeTab()
{
    auto *tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("ts1"));
    auto *expense = picture(tab, "btn1", QStyle::SP_ArrowDown, QStringLiteral("增加费用"));
    auto *income = picture(tab, "btn2", QStyle::SP_ArrowUp, QStringLiteral("增加收入"));
    auto *print = picture(tab, "btn3", QStyle::SP_FileDialogContentsView, QStringLiteral("打印"));
    auto *close = picture(tab, "btn4", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    auto *query = ui::form::button(tab, "btn17", QStringLiteral("查询"));
    // loadTypeDetail() reads lx and sc back from the current row, so the names must match the
    // fields of the summary statement. The lx column has a fixed text in its footer, as the
    // caption for the sum beside it.
    m_types = new lists::QueryGrid(tab, "dbgrdh1",
                                   {{"lx", "类型名称", nullptr, grid::Footer::Text, "合计："},
                                    {"zje", "总金额", "0.##", grid::Footer::Sum},
                                    {"sc", "费用/收入"},
                                    {"bz", "附加说明"}});
    m_typeRows = new lists::QueryGrid(tab, "dbgrdh2",
                                      {{"rq", "日期"},
                                       {"je", "金额", "0.##", grid::Footer::Sum},
                                       {"jbr", "经办人"},
                                       {"czy", "操作员"},
                                       {"bz", "备注"}});
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(toolbar({expense, income, print, close}));
    layout->addLayout(dateRow(tab, m_from1, "dtp1", m_to1, "dtp2", {query}));
    layout->addWidget(m_types->grid());
    layout->addWidget(ui::form::label(tab, nullptr, QStringLiteral("项目明细：")));
    layout->addWidget(m_typeRows->grid());

    // The number becomes a finance::Direction in openIncomeExpense(): 0 for an expense, 1 for
    // income.
    connect(expense, &QPushButton::clicked, this, [this] { openIncomeExpense(0); });
    connect(income, &QPushButton::clicked, this, [this] { openIncomeExpense(1); });
    // The lambda captures this, so the date boxes are read at the click and the printout carries
    // the dates shown then.
    connect(print, &QPushButton::clicked, this,
            [this] { printGrid(m_types, QStringLiteral("财务管理"), m_from1, m_to1, QStringLiteral("报表时间:")); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(query, &QPushButton::clicked, this, &FinanceWindow::loadTypeSummary);
    // Selecting another type loads its entries below. The 查询 button reloads just the summary.
    connect(m_types, &lists::QueryGrid::currentRowChanged, this, &FinanceWindow::loadTypeDetail);
    return tab;
}

QWidget *FinanceWindow::buildAccountsTab()
{
    auto *tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("ts2"));
    auto *payOut = picture(tab, "btn5", QStyle::SP_ArrowLeft, QStringLiteral("出款"));
    auto *payIn = picture(tab, "btn6", QStyle::SP_ArrowRight, QStringLiteral("入款"));
    auto *accounts = picture(tab, "btn7", QStyle::SP_DirIcon, QStringLiteral("现金银行期初建帐"));
    auto *print = picture(tab, "btn8", QStyle::SP_FileDialogContentsView, QStringLiteral("打印"));
    auto *close = picture(tab, "btn9", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    auto *query = ui::form::button(tab, "btn18", QStringLiteral("查询"));
    auto *printRows = ui::form::button(tab, "btn19", QStringLiteral("打印明细"));
    // Must exist before dateRow() below: the pointer is copied into that call's list, so a later
    // assignment would not reach the layout.
    m_landscape = ui::form::check(tab, "chk1", QStringLiteral("横向打印"));
    m_accounts = new lists::QueryGrid(
        tab, "dbgrdh3", {{"kmmc", "科目名称"}, {"zje", "累计余额", "0.##", grid::Footer::Sum}, {"bz", "附加说明"}});
    m_journalTitle = ui::form::label(tab, "lbl4", QStringLiteral("明细："));
    m_journal = new lists::QueryGrid(tab, "dbgrdh4",
                                     {{"rq", "日期"},
                                      {"did", "单据号"},
                                      {"dlx", "单据类型"},
                                      {"je", "金额", "0.##", grid::Footer::Sum},
                                      {"jbr", "经办人"},
                                      {"gkmc", "供货商/客户"},
                                      {"bz", "备注"}});
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(toolbar({payOut, payIn, accounts, print, close}));
    // The stretch factors 1 and 2 give the journal twice the share of the accounts list when the
    // height is divided.
    layout->addWidget(m_accounts->grid(), 1);
    layout->addLayout(dateRow(tab, m_from3, "dtp3", m_to3, "dtp4", {query, printRows, m_landscape}));
    layout->addWidget(m_journalTitle);
    layout->addWidget(m_journal->grid(), 2);

    // 0 is money going out, 1 money coming in; openPayment() casts the number to
    // finance::PaymentMode.
    connect(payOut, &QPushButton::clicked, this, [this] { openPayment(0); });
    connect(payIn, &QPushButton::clicked, this, [this] { openPayment(1); });
    connect(accounts, &QPushButton::clicked, this, &FinanceWindow::openAccounts);
    connect(print, &QPushButton::clicked, this, [this] {
        printGrid(m_accounts, QStringLiteral("现金及存款"), m_from3, m_to3, QStringLiteral("报表日期:"));
    });
    // The paper direction is read at the click. The accounts list above has no such choice and
    // uses the default of printGrid().
    connect(printRows, &QPushButton::clicked, this, [this] {
        printGrid(m_journal, QStringLiteral("现金银行明细"), m_from3, m_to3, QStringLiteral("报表日期:"),
                  m_landscape->isChecked());
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The query button and a change of row share one slot, since both need the same thing: the
    // journal of the current account for the dates in the boxes.
    connect(query, &QPushButton::clicked, this, &FinanceWindow::loadAccountJournal);
    connect(m_accounts, &lists::QueryGrid::currentRowChanged, this, &FinanceWindow::loadAccountJournal);
    return tab;
}

QWidget *FinanceWindow::buildAssetsTab()
{
    auto *tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("ts3"));
    auto *increase = picture(tab, "btn10", QStyle::SP_ArrowUp, QStringLiteral("增加资产"));
    auto *decrease = picture(tab, "btn11", QStyle::SP_ArrowDown, QStringLiteral("减少资产"));
    auto *opening = picture(tab, "btn20", QStyle::SP_DialogApplyButton, QStringLiteral("固定资产期初建账"));
    auto *print = picture(tab, "btn12", QStyle::SP_FileDialogContentsView, QStringLiteral("打印"));
    auto *close = picture(tab, "btn21", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    auto *query = ui::form::button(tab, "btn15", QStringLiteral("查询"));
    // Both labels start as bare captions; loadAssets() rewrites them whole, with amount and unit.
    m_assetTotal = ui::form::label(tab, "lbl7", QStringLiteral("固定资产总额："));
    m_assetOpening = ui::form::label(tab, "lbl8", QStringLiteral("期初金额："));
    m_assets = new lists::QueryGrid(tab, "dbgrdh5",
                                    {{"rq", "发生日期"},
                                     {"lx", "类型"},
                                     {"je", "金额", "0.##", grid::Footer::Sum},
                                     {"jbr", "经办人"},
                                     {"bz", "附加说明"}});
    auto *totals = new QHBoxLayout;
    totals->addWidget(m_assetTotal);
    totals->addWidget(m_assetOpening);
    totals->addStretch();
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(toolbar({increase, decrease, opening, print, close}));
    layout->addLayout(totals);
    layout->addLayout(dateRow(tab, m_from5, "dtp5", m_to5, "dtp6", {query}));
    layout->addWidget(m_assets->grid());

    // 0 increases and 1 decreases the assets; openAssetChange() casts the number to
    // finance::AssetChange.
    connect(increase, &QPushButton::clicked, this, [this] { openAssetChange(0); });
    connect(decrease, &QPushButton::clicked, this, [this] { openAssetChange(1); });
    connect(opening, &QPushButton::clicked, this, &FinanceWindow::openAssetOpening);
    connect(print, &QPushButton::clicked, this,
            [this] { printGrid(m_assets, QStringLiteral("资产明细表"), m_from5, m_to5, QStringLiteral("报表日期:")); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(query, &QPushButton::clicked, this, &FinanceWindow::loadAssets);
    return tab;
}

QWidget *FinanceWindow::buildStatementsTab()
{
    auto *tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("ts4"));
    auto *print = picture(tab, "btn13", QStyle::SP_FileDialogContentsView, QStringLiteral("打印"));
    auto *close = picture(tab, "btn14", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    m_pages = new QTabWidget(tab);
    m_pages->setObjectName(QStringLiteral("pgc2"));
    // As with the main tabs, the order matters: statementPageChanged() and printStatementPage() go
    // by index, and the balance title is made from the text of page 2.
    m_pages->addTab(buildPartnersPage(), QStringLiteral("应收应付表"));
    m_pages->addTab(buildBusinessPage(), QStringLiteral("经营情况表"));
    m_pages->addTab(buildBalancePage(), QStringLiteral("资产负债表"));
    m_pages->addTab(buildChartsPage(), QStringLiteral("财务图表"));
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(toolbar({print, close}));
    layout->addWidget(m_pages);
    connect(print, &QPushButton::clicked, this, &FinanceWindow::printStatementPage);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Connected once the pages are in, so building them does not start a statement before the
    // dates are set.
    connect(m_pages, &QTabWidget::currentChanged, this, &FinanceWindow::statementPageChanged);
    return tab;
}

QWidget *FinanceWindow::buildPartnersPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("ts5"));
    auto *query = ui::form::button(page, "btn16", QStringLiteral("查询"));
    // dwlx and wldw together identify the partner for loadPartnerDocuments(), as the kind of
    // partner is passed along with the name.
    m_partners = new lists::QueryGrid(page, "dbgrdh6",
                                      {{"wldw", "往来单位"},
                                       {"dwlx", "单位类型"},
                                       {"ysje", "我方应收金额", "0.##", grid::Footer::Sum},
                                       {"yfje", "我方应付金额", "0.##", grid::Footer::Sum}});
    m_partner = ui::form::label(page, "lbl12");
    m_documents = new lists::QueryGrid(page, "dbgrdh7",
                                       {{"rq", "日期"},
                                        {"id", "单号"},
                                        {"zy", "内容摘要"},
                                        {"yfje", "应付金额", "0.##", grid::Footer::Sum},
                                        {"sfje", "实付金额", "0.##", grid::Footer::Sum},
                                        {"czy", "操作员"},
                                        {"jbr", "经办人"},
                                        {"bz", "备注"}});
    auto *caption = new QHBoxLayout;
    caption->addWidget(ui::form::label(page, nullptr, QStringLiteral("应收应付明细：")));
    caption->addWidget(m_partner);
    caption->addStretch();
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(ui::form::label(page, nullptr, QStringLiteral("应收应付汇总表")));
    layout->addWidget(m_partners->grid(), 1);
    layout->addLayout(caption);
    layout->addLayout(dateRow(page, m_from7, "dtp7", m_to7, "dtp8", {query}));
    layout->addWidget(m_documents->grid(), 1);
    connect(query, &QPushButton::clicked, this, &FinanceWindow::loadPartnerDocuments);
    // The name above the documents follows the selection. With no current row it keeps its text,
    // and loadPartnerDocuments() returns without touching the list.
    connect(m_partners, &lists::QueryGrid::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            m_partner->setText(m_partners->value(row, QStringLiteral("wldw")).toString());
        loadPartnerDocuments();
    });
    return page;
}

QWidget *FinanceWindow::buildBusinessPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("ts6"));
    auto *query = ui::form::button(page, "btn23", QStringLiteral("查询"));
    m_business = statementTree(page, "cxTreeList2",
                               {QStringLiteral("科目名称"), QStringLiteral("发生金额"), QStringLiteral("累计金额")});
    m_detailTitle = ui::form::label(page, "lbl21");
    m_detail = new lists::QueryGrid(page, "dbgrdh8",
                                    {{"rq", "日期"},
                                     {"sm", "说明"},
                                     {"je", "金额", "0.##", grid::Footer::Sum},
                                     {"ygmc", "经办人"},
                                     {"bz", "备注"}});
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(ui::form::label(page, nullptr, QStringLiteral("经营情况表")));
    layout->addLayout(dateRow(page, m_from9, "dtp9", m_to9, "dtp10", {query}));
    layout->addWidget(m_business, 1);
    layout->addWidget(m_detailTitle);
    layout->addWidget(m_detail->grid(), 1);
    // Shares balanceQuery() with the balance page; that function rebuilds whichever page is
    // current, so here it gives the business statement.
    connect(query, &QPushButton::clicked, this, &FinanceWindow::balanceQuery);
    // The signal also carries the clicked column; the slot takes just the item, so a click in any
    // column shows the same detail.
    connect(m_business, &QTreeWidget::itemClicked, this, &FinanceWindow::showBusinessDetail);
    return page;
}

QWidget *FinanceWindow::buildBalancePage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("ts7"));
    m_balanceTitle = ui::form::label(page, "lbl15");
    QFont bold = m_balanceTitle->font();
    bold.setBold(true);
    m_balanceTitle->setFont(bold);
    m_balanceTitle->setStyleSheet(QStringLiteral("color: red"));
    // Year and month start at the low end of their ranges and get the current month in
    // prepareFirstShow().
    m_year = yearBox(page, "se1");
    m_month = monthBox(page, "se2");
    auto *query = ui::form::button(page, "btn22", QStringLiteral("查询"));
    m_balance = statementTree(page, "cxTreeList1", {QStringLiteral("科目名称"), QStringLiteral("期末金额")});
    auto *row = new QHBoxLayout;
    row->addWidget(ui::form::label(page, nullptr, QStringLiteral("查询日期：")));
    row->addWidget(m_year);
    row->addWidget(ui::form::label(page, nullptr, QStringLiteral("年")));
    row->addWidget(m_month);
    row->addWidget(ui::form::label(page, nullptr, QStringLiteral("月")));
    row->addWidget(query);
    row->addStretch();
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_balanceTitle, 0, Qt::AlignHCenter);
    layout->addLayout(row);
    layout->addWidget(m_balance);
    connect(query, &QPushButton::clicked, this, &FinanceWindow::balanceQuery);
    return page;
}

QWidget *FinanceWindow::buildChartsPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("ts8"));
    m_chartItems = new QTreeWidget(page);
    m_chartItems->setObjectName(QStringLiteral("tv1"));
    m_chartItems->setHeaderHidden(true);
    m_chartItems->setMaximumWidth(140);
    // These texts double as keys: chartChosen() and showMonthlyChart() compare against them, so a
    // change here has to be made there as well.
    for (const char *item : {"收入类", "支出类", "按月利润", "按月费用"})
        new QTreeWidgetItem(m_chartItems, {QString::fromUtf8(item)});
    m_chartPages = new QTabWidget(page);
    m_chartPages->setObjectName(QStringLiteral("pgc3"));
    // Without its bar the user cannot switch pages by hand; chartChosen() does it, which keeps the
    // visible page in step with the chosen item. The tab texts below are therefore not seen.
    m_chartPages->tabBar()->hide();
    auto *first = new QWidget(page);
    first->setObjectName(QStringLiteral("ts9"));
    m_chart1 = chartView(first, "cht1");
    (new QVBoxLayout(first))->addWidget(m_chart1);
    auto *second = new QWidget(page);
    second->setObjectName(QStringLiteral("ts10"));
    m_chart2 = chartView(second, "cht2");
    // The month range belongs to the second page because the charts on the first take no dates.
    m_fromYear = yearBox(second, "se3");
    m_fromMonth = monthBox(second, "se4");
    m_toYear = yearBox(second, "se5");
    m_toMonth = monthBox(second, "se6");
    auto *count = ui::form::button(second, "btn24", QStringLiteral("统计"));
    auto *row = new QHBoxLayout;
    row->addWidget(ui::form::label(second, nullptr, QStringLiteral("统计月份：")));
    row->addWidget(m_fromYear);
    row->addWidget(ui::form::label(second, nullptr, QStringLiteral("年")));
    row->addWidget(m_fromMonth);
    row->addWidget(ui::form::label(second, nullptr, QStringLiteral("月 至")));
    row->addWidget(m_toYear);
    row->addWidget(ui::form::label(second, nullptr, QStringLiteral("年")));
    row->addWidget(m_toMonth);
    row->addWidget(ui::form::label(second, nullptr, QStringLiteral("月")));
    row->addWidget(count);
    row->addStretch();
    auto *secondLayout = new QVBoxLayout(second);
    secondLayout->addLayout(row);
    secondLayout->addWidget(m_chart2);
    m_chartPages->addTab(first, QStringLiteral("ts9"));
    m_chartPages->addTab(second, QStringLiteral("ts10"));
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(m_chartItems);
    layout->addWidget(m_chartPages, 1);
    connect(m_chartItems, &QTreeWidget::itemClicked, this, &FinanceWindow::chartChosen);
    // Redraws with the months now in the boxes; the kind of chart is the one remembered in
    // m_monthlyKind.
    connect(count, &QPushButton::clicked, this, &FinanceWindow::showMonthlyChart);
    return page;
}

void FinanceWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can receive several show events. The flag limits the preparation to the first, so
    // later ones do not overwrite dates the user has set.
    if (!m_shown) {
        m_shown = true;
        prepareFirstShow();
    }
}

void FinanceWindow::prepareFirstShow()
{
    const QDate today = sys::Clock::today();
    const QDate first = lists::monthStart(today);
    m_tabs->setCurrentIndex(0);
    // Dates for tab 0 and the business statement. Neither is set again in tabChanged(), so the
    // user's choice there survives a change of tab.
    m_from1->setDate(first);
    m_from9->setDate(first);
    m_to1->setDate(today);
    m_to9->setDate(today);
    // On 17 May 2024 this gives "2024年05月 资产负债表", the same form that balanceQuery() builds from
    // the boxes.
    m_balanceTitle->setText(today.toString(QStringLiteral("yyyy年MM月")) + QLatin1Char(' ') + m_pages->tabText(2));
    // Needed before the balance page is opened, since entering it computes the sheet from these
    // boxes at once.
    m_year->setValue(today.year());
    m_month->setValue(today.month());
    // Called by hand because tab 0 has no branch in tabChanged().
    loadTypeSummary();
}

void FinanceWindow::showQueryError(const QString &message)
{
    ui::error(this, message);
}

void FinanceWindow::tabChanged(int index)
{
    // Entering tab 1, 2 or 3 sets its dates back to the current month up to today and reads its
    // list again, so figures booked elsewhere in the window show up. Index 0 falls through and
    // keeps its content.
    const QDate today = sys::Clock::today();
    if (index == 1) {
        // Dates come before the load: when the new list changes the current row,
        // loadAccountJournal() reads these boxes.
        m_from3->setDate(lists::monthStart(today));
        m_to3->setDate(today);
        loadAccounts();
    } else if (index == 2) {
        m_from5->setDate(lists::monthStart(today));
        m_to5->setDate(today);
        loadAssets();
    } else if (index == 3) {
        m_from7->setDate(lists::monthStart(today));
        m_to7->setDate(today);
        // Entering the statements starts at the partner page. Moving there calls
        // statementPageChanged(0), which has nothing to do for that index, so the partners are
        // loaded explicitly below.
        if (m_pages->currentIndex() != 0)
            m_pages->setCurrentIndex(0);
        loadPartners();
    }
}

// ---- tab 0

void FinanceWindow::loadTypeSummary()
{
    try {
        // The statement is built from both date boxes on each call, so a query needs no other
        // state.
        m_types->load(finance::typeSummary(m_from1->date(), m_to1->date()));
    } catch (const db::Error &e) {
        showQueryError(e.message());
    }
}

void FinanceWindow::loadTypeDetail()
{
    const int row = m_types->currentRow();
    // With no type selected the old entries would belong to nothing on screen, so they are
    // cleared.
    if (row < 0) {
        m_typeRows->clear();
        return;
    }
    try {
        // The name and the expense or income mark both go into the statement, with the same dates
        // as the summary, so the entries match the selected line.
        m_typeRows->load(finance::typeDetail(m_from1->date(), m_to1->date(),
                                             m_types->value(row, QStringLiteral("lx")).toString(),
                                             m_types->value(row, QStringLiteral("sc")).toString()));
    } catch (const db::Error &e) {
        showQueryError(e.message());
    }
}

void FinanceWindow::openIncomeExpense(int direction)
{
    ui::showModal(new IncomeExpenseDialog(finance::Direction(direction), this));
}

// ---- tab 1

void FinanceWindow::loadAccounts()
{
    try {
        m_accounts->load(finance::accountList());
    } catch (const db::Error &e) {
        showQueryError(e.message());
    }
}

void FinanceWindow::loadAccountJournal()
{
    const int row = m_accounts->currentRow();
    // Happens when the list is empty or nothing is selected; the journal and its title stay as
    // they are.
    if (row < 0)
        return;
    const QString name = m_accounts->value(row, QStringLiteral("kmmc")).toString();
    try {
        m_journal->load(finance::accountJournal(m_from3->date(), m_to3->date(), name));
        // Set after the load has succeeded, so the title does not announce an account whose
        // entries could not be read.
        m_journalTitle->setText(name + QStringLiteral("明细："));
    } catch (const db::Error &e) {
        showQueryError(e.message());
    }
}

void FinanceWindow::openPayment(int mode)
{
    ui::showModal(new PaymentDialog(finance::PaymentMode(mode), this));
    // Runs whether the payment was saved or cancelled. It treats the current tab as newly entered:
    // on tab 1 the dates return to the current month and the balances are read again.
    tabChanged(m_tabs->currentIndex());
}

void FinanceWindow::openAccounts()
{
    ui::showModal(new AccountsWindow(this));
    // Reloaded without looking at the result: the accounts window closes by reject() even after
    // accounts were added, renamed or deleted in it.
    loadAccounts();
}

// ---- tab 2

void FinanceWindow::loadAssets()
{
    try {
        // The two totals take no dates and so cover more than the list below, which is limited to
        // the range in the boxes. If reading them throws, neither the labels nor the list change.
        const finance::AssetTotals totals = finance::assetTotals(DataModule::instance()->connection());
        m_assetTotal->setText(QStringLiteral("固定资产总额：") + shop::moneyText(totals.total) + QStringLiteral("元"));
        m_assetOpening->setText(QStringLiteral("期初金额：") + shop::moneyText(totals.opening) + QStringLiteral("元"));
        m_assets->load(finance::assetJournal(m_from5->date(), m_to5->date()));
    } catch (const db::Error &e) {
        showQueryError(e.message());
    }
}

void FinanceWindow::openAssetChange(int change)
{
    // A cancelled dialog booked nothing, so the reload, with its totals, is left out.
    if (ui::showModal(new AssetChangeDialog(finance::AssetChange(change), this)) == QDialog::Accepted)
        loadAssets();
}

void FinanceWindow::openAssetOpening()
{
    try {
        // EXISTS gives 1 as soon as one increase or decrease is booked, whatever its date, and 0
        // otherwise. An opening amount must come before such changes, so 1 ends here with a
        // message instead of the dialog.
        if (db::scalar(DataModule::instance()->connection(),
                       QStringLiteral("SELECT EXISTS (SELECT 1 FROM zcmx WHERE lx = '资产增加' OR lx = '资产减少')"))
                .toLongLong() != 0) {
            ui::information(this, finance::openingAfterChangesText());
            return;
        }
    } catch (const db::Error &e) {
        // If the check itself fails, the dialog stays closed, since it is then unknown whether
        // changes exist.
        showQueryError(e.message());
        return;
    }
    if (ui::showModal(new AssetOpeningDialog(this)) == QDialog::Accepted)
        loadAssets();
}

// ---- tab 3

void FinanceWindow::statementPageChanged(int index)
{
    // The business statement and the balance sheet are computed anew on entering their pages. The
    // chart page gets just a title until an item is clicked, and page 0 is left to tabChanged().
    if (index == 1)
        buildBusinessStatement();
    else if (index == 2)
        buildBalanceSheet();
    else if (index == 3)
        m_chart1->chart()->setTitle(QStringLiteral("销售费用统计图"));
}

void FinanceWindow::loadPartners()
{
    try {
        // The list of partners takes no dates; the range in the boxes applies to the documents of
        // the selected one.
        m_partners->load(finance::partnerList());
    } catch (const db::Error &e) {
        showQueryError(e.message());
    }
}

void FinanceWindow::loadPartnerDocuments()
{
    const int row = m_partners->currentRow();
    // Without a current partner there is nothing to ask for, and the documents shown so far
    // remain.
    if (row < 0)
        return;
    try {
        m_documents->load(finance::partnerDocuments(m_partners->value(row, QStringLiteral("dwlx")).toString(),
                                                    m_partners->value(row, QStringLiteral("wldw")).toString(),
                                                    m_from7->date(), m_to7->date()));
    } catch (const db::Error &e) {
        showQueryError(e.message());
    }
}

void FinanceWindow::balanceQuery()
{
    // Year 2024 and month 3 give "2024年03月 资产负债表": arg() pads the month to two places with zeros.
    // The page name comes from the tab text, so both stay equal.
    m_balanceTitle->setText(
        QStringLiteral("%1年%2月 ").arg(m_year->value()).arg(m_month->value(), 2, 10, QLatin1Char('0')) +
        m_pages->tabText(2));
    // Going through the page handler lets one slot serve two query buttons; the current index
    // picks the statement to rebuild.
    statementPageChanged(m_pages->currentIndex());
}

void FinanceWindow::buildBusinessStatement()
{
    try {
        // The figures are computed before fillTree() is entered, so if the database fails, the
        // tree is not cleared and keeps its previous rows.
        fillTree(m_business,
                 finance::businessRows(
                     finance::businessFigures(DataModule::instance()->connection(), m_from9->date(), m_to9->date())),
                 3);
    } catch (const db::Error &e) {
        showQueryError(e.message());
    }
}

void FinanceWindow::showBusinessDetail(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString text = item->text(0);
    const std::optional<lists::Statement> detail = finance::businessDetail(text, m_from9->date(), m_to9->date());
    // Some lines of the statement have no entries behind them. For these businessDetail() returns
    // nothing, and the last detail with its title stays on screen.
    if (!detail)
        return;
    m_detailTitle->setText(text + QStringLiteral("明细："));
    try {
        m_detail->load(*detail);
    } catch (const db::Error &e) {
        showQueryError(e.message());
    }
}

void FinanceWindow::buildBalanceSheet()
{
    try {
        // Two columns here, the text and the amount for the chosen year and month; as above, the
        // rows are fetched before the tree is emptied.
        fillTree(m_balance,
                 finance::balanceRows(DataModule::instance()->connection(), m_year->value(), m_month->value()), 2);
    } catch (const db::Error &e) {
        showQueryError(e.message());
    }
}

void FinanceWindow::chartChosen()
{
    // A click also makes the item current, so the signal's argument is not needed.
    QTreeWidgetItem *item = m_chartItems->currentItem();
    if (!item)
        return;
    const QString kind = item->text(0);
    db::Connection &c = DataModule::instance()->connection();
    try {
        if (kind == QStringLiteral("收入类")) {
            // Income and expenses share the first chart, one replacing the other.
            m_chartPages->setCurrentIndex(0);
            showBars(m_chart1, finance::incomeBars(c), QStringLiteral("收入图例"));
        } else if (kind == QStringLiteral("支出类")) {
            m_chartPages->setCurrentIndex(0);
            showBars(m_chart1, finance::expenseBars(c), QStringLiteral("支出图例"));
        } else {
            // Reached for the two monthly kinds. The range starts over at January of this year: on
            // 17 May 2024 it runs from 2024/01 to 2024/05.
            const QDate today = sys::Clock::today();
            // Remembered because the 统计 button calls showMonthlyChart() later without saying which
            // kind is meant.
            m_monthlyKind = kind;
            m_chartPages->setCurrentIndex(1);
            m_fromYear->setValue(today.year());
            m_fromMonth->setValue(1);
            m_toYear->setValue(today.year());
            m_toMonth->setValue(today.month());
            // The spin boxes are not connected to anything, so setting the four values draws
            // nothing; this one call does.
            showMonthlyChart();
        }
    } catch (const db::Error &e) {
        showQueryError(e.message());
    }
}

void FinanceWindow::showMonthlyChart()
{
    // Both ends of the range become keys through the same function, so they have the same form in
    // the statement.
    const QString from = finance::monthKey(m_fromYear->value(), m_fromMonth->value());
    const QString to = finance::monthKey(m_toYear->value(), m_toMonth->value());
    db::Connection &c = DataModule::instance()->connection();
    try {
        // An m_monthlyKind matching neither text leaves the chart as it is.
        if (m_monthlyKind == QStringLiteral("按月利润"))
            showBars(m_chart2, finance::monthlyProfit(c, from, to), QStringLiteral("按月统计利润图例"));
        else if (m_monthlyKind == QStringLiteral("按月费用"))
            showBars(m_chart2, finance::monthlyExpenses(c, from, to), QStringLiteral("按月统计费用图例"));
    } catch (const db::Error &e) {
        showQueryError(e.message());
    }
}

void FinanceWindow::printGrid(lists::QueryGrid *list, const QString &title, QDateEdit *from, QDateEdit *to,
                              const QString &rightCaption, bool landscape)
{
    // The job comes from the grid, so rows and columns need no handling here; the lines below add
    // the heading, the dates and the paper direction.
    grid::PrintJob job = grid::GridPrint::jobFor(list->grid());
    job.title = title;
    job.dateText = QStringLiteral("日期范围:") + dayText(from) + QStringLiteral(" 至 ") + dayText(to);
    job.rightText = rightCaption + grid::GridPrint::today();
    job.landscape = landscape;
    grid::GridPrint::preview(this, job);
}

void FinanceWindow::printStatementPage()
{
    const int page = m_pages->currentIndex();
    const QString title = m_pages->tabText(page);
    // The partner page has a real grid and can use printGrid(). The chart page prints a picture,
    // and the two trees have to be turned into a table first.
    if (page == 0) {
        printGrid(m_partners, title, m_from7, m_to7, QStringLiteral("报表日期:"));
        return;
    }
    if (page == 3) {
        grid::PrintJob job;
        job.title = title;
        job.rightText = QStringLiteral("报表日期:") + grid::GridPrint::today();
        job.landscape = true;
        // The chart on the visible inner page is the one printed, always in landscape.
        grid::GridPrint::previewChart(this, m_chartPages->currentIndex() == 0 ? m_chart1 : m_chart2, job);
        return;
    }
    // With 0 and 3 already handled, just 1 and 2 remain of the four pages.
    QTreeWidget *tree = page == 1 ? m_business : m_balance;
    grid::PrintJob job;
    job.title = title;
    // The business statement covers a range of days. The balance sheet stands for one month, so
    // its title, such as "2024年05月 资产负债表", serves as the date text.
    if (page == 1)
        job.dateText = QStringLiteral("日期范围:") + dayText(m_from9) + QStringLiteral(" 至 ") + dayText(m_to9);
    else
        job.dateText = m_balanceTitle->text();
    job.rightText = QStringLiteral("报表日期:") + grid::GridPrint::today();
    // Columns are taken from the tree's header, three for the business statement and two for the
    // balance sheet. The alignments repeat those of fillTree(): text left, amounts right.
    for (int i = 0; i < tree->columnCount(); ++i) {
        job.columns << tree->headerItem()->text(i);
        job.alignments << (i == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
    }
    // Going through the top level is enough, because fillTree() adds no child items. Each row gets
    // as many cells as there are columns, in the same order.
    for (int r = 0; r < tree->topLevelItemCount(); ++r) {
        QStringList cells;
        for (int i = 0; i < tree->columnCount(); ++i)
            cells << tree->topLevelItem(r)->text(i);
        job.rows << cells;
    }
    grid::GridPrint::preview(this, job);
}
