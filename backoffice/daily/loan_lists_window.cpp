/*
 * Shows customer loans on three pages, by line, by customer and by goods, each with a main list
 * and a detail list below it. buildPage() makes the pages from PageNames descriptions and keeps
 * their widgets in m_page, which the other methods index by page. A search button fills a
 * LoanFilter from the page's boxes and load() runs the matching query; a click on a row then fills
 * the detail list. One customer picker is shared by all pages. The dialogs for returns and
 * conversions receive this window as their opener, so a saved conversion comes back through
 * refreshLoanLines().
 */
#include "backoffice/daily/loan_lists_window.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/daily/loan_conversion_dialog.h"
#include "backoffice/daily/loan_name_lists.h"
#include "backoffice/daily/loan_return_dialog.h"
#include "backoffice/daily/loan_window.h"
#include "backoffice/daily/logic/loan_save.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "common/id_by_name.h"
#include "common/search_text.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/grid/gridprint.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using grid::Footer;
using lists::ResultColumn;

namespace
{

db::Connection &connection()
{
    return DataModule::instance()->connection();
}

const char *const kRecordCount = "记录数：";

// The columns of the detail lists of loan lines (pages 2 and 3).
QVector<ResultColumn> loanLineColumns(bool customerFirst)
{
    // The record count belongs to the first column: the customer name when customerFirst is set
    // (goods page), otherwise the loan number (customers page).
    QVector<ResultColumn> columns;
    if (customerFirst)
        columns.append({"khmc", "客户名称", nullptr, Footer::Count, kRecordCount});
    columns.append({"jhid", "单据号", nullptr, customerFirst ? Footer::None : Footer::Count, kRecordCount});
    columns += QVector<ResultColumn>{{"rq", "借货日期"},
                                     {"spid", "商品编号"},
                                     {"spmc", "商品名称"},
                                     {"jj", "单价", "0.##"},
                                     {"sl", "数量", "0.##", Footer::Sum},
                                     {"zje", "总金额", "0.##", Footer::Sum},
                                     {"ckmc", "出货仓库"},
                                     {"ygmc", "经办人"},
                                     {"czy", "操作员"},
                                     {"bz", "备注"},
                                     {"sccs", "生产厂商"}};
    return columns;
}

} // namespace

// The object names and texts of one page.
struct LoanListsWindow::PageNames {
    // The descriptions below are filled by position, so a new field must be added at the same
    // place in all three of them.
    const char *tab;
    QString caption;
    const char *panel;
    // Order matters: buildPage() takes the last two as print and close, and on the Lines page the
    // first three as new loan, return and conversion.
    QVector<QPair<const char *, QString>> tools; // picture buttons: name, tip
    // The first two are name lists, the third is the condition query button and the fourth the
    // check box that includes cleared loans.
    const char *warehouse, *handler, *condition, *cleared;
    QString clearedText;
    const char *from, *to, *box;
    QString boxText;
    const char *pick; // nullptr: no picker in the search row
    const char *search;
    const char *list;
    QVector<ResultColumn> columns;
    // A fixed caption; the label named next shows which row the detail belongs to.
    QString detailCaption;
    const char *detailLabel, *detail;
    QVector<ResultColumn> detailColumns;
};

LoanListsWindow::LoanListsWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form35"));
    setWindowTitle(QStringLiteral("客户借货管理"));
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));

    // The column names are fields of the query results. The rows must also carry "id" and "khid",
    // which have no column here but are read by selectedLine(), refreshLoanLines() and
    // showDetail().
    buildPage(Lines, {"ts1",
                      QStringLiteral("借货列表"),
                      "pnl1",
                      {{"btn6", QStringLiteral("新增借货")},
                       {"btn4", QStringLiteral("还货")},
                       {"btn1", QStringLiteral("借货转销售")},
                       {"btn7", QStringLiteral("打印")},
                       {"btn10", QStringLiteral("关闭")}},
                      "cbb1",
                      "cbb2",
                      "btn5",
                      "chk1",
                      QStringLiteral("显示已还清单据"),
                      "dtp1",
                      "dtp2",
                      "edt1",
                      QStringLiteral("客户名称："),
                      "btn13",
                      "btn14",
                      "dbgrdh2",
                      {{"khmc", "客户名称", nullptr, Footer::Count, kRecordCount},
                       {"rq", "借货日期"},
                       {"jhid", "单据号"},
                       {"spid", "商品编号"},
                       {"spmc", "商品名称"},
                       {"jj", "单价", "0.##"},
                       {"sl", "借出数量", "0.##", Footer::Sum},
                       {"zje", "总金额", "0.##", Footer::Sum},
                       {"ckmc", "出货仓库"},
                       {"ygmc", "经办人"},
                       {"czy", "操作员"},
                       {"bz", "备注"},
                       {"sccs", "生产厂商"}},
                      QStringLiteral("商品归还明细："),
                      "lbl11",
                      "dbgrdh1",
                      {{"jhid", "单据号", nullptr, Footer::Count, kRecordCount},
                       {"rq", "还货日期"},
                       {"spid", "商品编号"},
                       {"spmc", "商品名称"},
                       {"dw", "单位"},
                       {"jj", "单价", "0.##"},
                       {"hsl", "还货数量", "0.##", Footer::Sum},
                       {"zje", "总金额", "0.##", Footer::Sum},
                       {"ygmc", "经办人"},
                       {"czy", "操作员"},
                       {"bz", "备注"},
                       {"sccs", "生产厂商"}}});
    buildPage(Customers, {"ts2",
                          QStringLiteral("按客户显示"),
                          "pnl2",
                          {{"btn2", QStringLiteral("打印")}, {"btn8", QStringLiteral("关闭")}},
                          "cbb3",
                          "cbb4",
                          "btn17",
                          "chk2",
                          QStringLiteral("显示已还清客户"),
                          "dtp3",
                          "dtp4",
                          "edt2",
                          QStringLiteral("客户名称："),
                          "btn15",
                          "btn16",
                          "dbgrdh4",
                          {{"khmc", "客户名称", nullptr, Footer::Count, kRecordCount},
                           {"lxr", "联系人"},
                           {"jhsl", "借货数量", "0.##", Footer::Sum},
                           {"jhje", "借货金额", "0.##", Footer::Sum},
                           {"lwje", "往来金额", "0.##", Footer::Sum}},
                          QStringLiteral("客户借货明细："),
                          "lbl13",
                          "dbgrdh3",
                          loanLineColumns(false)});
    // The search box holds a goods name here, so its row has no customer picker; buildPage() puts
    // a separate customer box with a picker into the filter group.
    buildPage(Goods, {"ts3",
                      QStringLiteral("按商品显示"),
                      "pnl3",
                      {{"btn3", QStringLiteral("打印")}, {"btn9", QStringLiteral("关闭")}},
                      "cbb5",
                      "cbb6",
                      "btn11",
                      "chk3",
                      QStringLiteral("显示已还清商品"),
                      "dtp5",
                      "dtp6",
                      "edt3",
                      QStringLiteral("商品名称："),
                      nullptr,
                      "btn18",
                      "dbgrdh6",
                      {{"spid", "商品编号"},
                       {"spmc", "商品名称"},
                       {"dw", "单位"},
                       {"ggxh", "规格型号"},
                       {"ys", "颜色"},
                       {"jhsl", "借货数量", "0.##", Footer::Sum}},
                      QStringLiteral("商品借货明细："),
                      "lbl15",
                      "dbgrdh5",
                      loanLineColumns(true)});

    // The customer picker, over the pages beside the name box it fills.
    m_picker = new QFrame(this);
    m_picker->setObjectName(QStringLiteral("pnl4"));
    m_picker->setFrameShape(QFrame::Box);
    m_customers = new lists::QueryGrid(m_picker, "dbgrdh7", {{"id", "编号"}, {"khmc", "客户名称"}});
    auto *pickerLayout = new QVBoxLayout(m_picker);
    pickerLayout->setContentsMargins(1, 1, 1, 1);
    pickerLayout->addWidget(m_customers->grid());
    m_picker->hide();
    // The filter sees the view lose focus, which is how eventFilter() closes the picker when the
    // user goes elsewhere.
    m_customers->grid()->view()->installEventFilter(this);
    connect(m_customers->grid(), &grid::DataGrid::rowActivated, this, &LoanListsWindow::choosePickedCustomer);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_pages);
    resize(980, 620);
    // Connected only now because adding the first tab already emits currentChanged, and
    // pageChanged() uses m_picker, which is created after the pages.
    connect(m_pages, &QTabWidget::currentChanged, this, &LoanListsWindow::pageChanged);
}

// Creates one page's widgets, stores those needed later in m_page[index] and wires the buttons.
// Pages must be built in PageIndex order, since pageChanged() uses the tab number as the index
// into m_page.
void LoanListsWindow::buildPage(PageIndex index, const PageNames &n)
{
    Page &p = m_page[index];
    p.tab = new QWidget(m_pages);
    p.tab->setObjectName(QLatin1String(n.tab));
    m_pages->addTab(p.tab, n.caption);

    auto *tools = new QWidget(p.tab);
    tools->setObjectName(QLatin1String(n.panel));
    auto *toolRow = new QHBoxLayout(tools);
    toolRow->setContentsMargins(0, 0, 0, 0);
    // Pictures for the buttons before print and close. With five tools, positions 0 to 2 use this
    // array, 3 is print and 4 is close; with two tools, 0 is print and 1 is close. A sixth tool
    // would need a fourth picture here.
    const int pictures[] = {QStyle::SP_FileDialogNewFolder, QStyle::SP_ArrowBack, QStyle::SP_DialogApplyButton};
    QVector<QPushButton *> buttons;
    for (int i = 0; i < n.tools.size(); ++i) {
        const bool print = i == n.tools.size() - 2, close = i == n.tools.size() - 1;
        const int picture = close ? QStyle::SP_DialogCloseButton : print ? QStyle::SP_FileIcon : pictures[i];
        buttons.append(ui::form::pictureButton(tools, n.tools.at(i).first, picture, n.tools.at(i).second));
        toolRow->addWidget(buttons.last());
    }
    toolRow->addStretch(1);

    auto *filter = new QGroupBox(QStringLiteral("条件搜索"), p.tab);
    auto *filterRow = new QHBoxLayout(filter);
    // Adds a caption and its name list to the filter row; both name lists of the page are made
    // this way.
    const auto nameList = [filter, filterRow](const QString &caption, const char *name) {
        QComboBox *box = loans::nameList(filter, name);
        box->setMinimumWidth(110);
        filterRow->addWidget(ui::form::label(filter, nullptr, caption));
        filterRow->addWidget(box);
        return box;
    };
    p.warehouse = nameList(QStringLiteral("出货仓库："), n.warehouse);
    p.handler = nameList(QStringLiteral("经办人："), n.handler);
    // m_goodsCustomer is created for this page alone, so other code may use it only for Goods or
    // compare its address.
    if (index == Goods) {
        const lists::PickerBox customer = lists::pickerBox(filter, "edt4", "btn12", QStringLiteral("选择客户"));
        m_goodsCustomer = customer.box;
        m_goodsCustomer->setMaxLength(shop::MaxSearchLength);
        filterRow->addWidget(ui::form::label(filter, nullptr, QStringLiteral("客户名称：")));
        filterRow->addWidget(customer.row);
        connect(customer.pick, &QPushButton::clicked, this, [this] { showPicker(m_goodsCustomer); });
    }
    QPushButton *condition = ui::form::button(filter, n.condition, QStringLiteral("条件查询"));
    p.cleared = ui::form::check(filter, n.cleared, n.clearedText);
    filterRow->addWidget(condition);
    filterRow->addWidget(p.cleared);
    filterRow->addStretch(1);

    auto *searchRow = new QHBoxLayout;
    lists::PeriodBarNames bar{nullptr,
                              QStringLiteral("查询时间："),
                              n.from,
                              nullptr,
                              QStringLiteral("至"),
                              n.to,
                              nullptr,
                              n.boxText,
                              n.box,
                              n.pick,
                              n.search,
                              QStringLiteral("查询")};
    const lists::PeriodBar period = lists::periodBar(p.tab, searchRow, bar);
    searchRow->addStretch(1);
    p.from = period.from;
    p.to = period.to;
    p.box = period.box;
    p.box->setMaxLength(shop::MaxSearchLength);

    p.list = new lists::QueryGrid(p.tab, n.list, n.columns);
    p.detailLabel = ui::form::label(p.tab, n.detailLabel);
    p.detail = new lists::QueryGrid(p.tab, n.detail, n.detailColumns);
    auto *detailRow = new QHBoxLayout;
    detailRow->addWidget(ui::form::label(p.tab, nullptr, n.detailCaption));
    detailRow->addWidget(p.detailLabel, 1);

    auto *layout = new QVBoxLayout(p.tab);
    layout->addWidget(tools);
    layout->addWidget(filter);
    layout->addLayout(searchRow);
    // The main list gets three parts of the spare height and the detail list two.
    layout->addWidget(p.list->grid(), 3);
    layout->addLayout(detailRow);
    layout->addWidget(p.detail->grid(), 2);

    // The handlers capture the page index by value and look the page up when they run, because the
    // local names of this function are gone by then.
    connect(period.search, &QPushButton::clicked, this, [this, index] { query(index); });
    connect(p.box, &QLineEdit::returnPressed, this, [this, index] { query(index); });
    connect(condition, &QPushButton::clicked, this, [this, index] { conditionQuery(index); });
    // On the goods page n.pick is null, and then there is no button to connect.
    if (period.pick)
        connect(period.pick, &QPushButton::clicked, this, [this, index] { showPicker(m_page[index].box); });
    // The row is not passed on: showDetail() asks the list for its current row.
    connect(p.list->grid()->view(), &QTableView::clicked, this, [this, index] { showDetail(index); });
    // print, close
    connect(buttons.at(buttons.size() - 2), &QPushButton::clicked, this, [this, index] { print(index); });
    connect(buttons.last(), &QPushButton::clicked, this, &QDialog::close);
    // These three buttons exist only on the Lines page; elsewhere the same positions hold print
    // and close.
    if (index == Lines) {
        connect(buttons.at(0), &QPushButton::clicked, this, &LoanListsWindow::newLoan);
        connect(buttons.at(1), &QPushButton::clicked, this, &LoanListsWindow::returnLine);
        connect(buttons.at(2), &QPushButton::clicked, this, &LoanListsWindow::convertLine);
    }
}

void LoanListsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The setup below runs on the first show only, so periods and choices survive hiding and
    // showing the window.
    if (m_shown)
        return;
    m_shown = true;
    m_pages->setCurrentIndex(Lines);
    const QDate today = sys::Clock::today();
    // All pages start with the current month up to today: on the 17th, from the 1st to the 17th.
    // No query runs until one is asked for.
    for (Page &p : m_page) {
        p.from->setDate(lists::monthStart(today));
        p.to->setDate(today);
    }
    // Selecting a page that is already current emits no signal, and pageChanged() leaves out the
    // Lines page, so its name lists are filled here.
    fillFilterLists(m_page[Lines]);
    m_page[Lines].box->setFocus();
}

void LoanListsWindow::fillFilterLists(Page &page)
{
    // The two lists share one try: if the warehouses cannot be read, the handlers are not filled
    // either.
    try {
        loans::fillNameList(page.warehouse, QString::fromUtf8(loans::warehouseNames()));
        loans::fillNameList(page.handler, QString::fromUtf8(loans::employeeNames()));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void LoanListsWindow::pageChanged(int index)
{
    // The picker lies over the page being left and points at a box there, so it must not stay
    // open.
    m_picker->hide();
    // The other pages read their names again each time they come up, so employees and warehouses
    // added meanwhile appear.
    if (index != Lines)
        fillFilterLists(m_page[index]);
    m_page[index].box->setFocus();
}

// The plain search uses only the period and the search text. Warehouse, handler and the check box
// for cleared loans are ignored; conditionQuery() takes them into account.
void LoanListsWindow::query(PageIndex index)
{
    const Page &p = m_page[index];
    loans::LoanFilter filter;
    filter.from = p.from->date();
    filter.to = p.to->date();
    (index == Goods ? filter.goodsName : filter.customerName) = p.box->text();
    load(index, filter);
}

// Runs the search with all filter boxes of the page. Names are turned into ids first: an empty box
// sets no condition, while a name without a match shows a message and stops before any list is
// loaded.
void LoanListsWindow::conditionQuery(PageIndex index)
{
    const Page &p = m_page[index];
    loans::LoanFilter filter;
    filter.from = p.from->date();
    filter.to = p.to->date();
    filter.includeCleared = p.cleared->isChecked();
    (index == Goods ? filter.goodsName : filter.customerName) = p.box->text();
    try {
        const QString warehouse = p.warehouse->currentText().trimmed();
        if (!warehouse.isEmpty()) {
            // The typed text must be the name of a warehouse; the id stays unset when the lookup
            // finds none.
            filter.warehouseId = shop::idByName(connection(), "ckxx", "ckmc", warehouse);
            if (!filter.warehouseId)
                return ui::information(this, QStringLiteral("仓库非法，请重新选择。"));
        }
        const QString handler = p.handler->currentText().trimmed();
        if (!handler.isEmpty()) {
            filter.handlerId = shop::idByName(connection(), "ygxx", "ygmc", handler);
            if (!filter.handlerId)
                return ui::information(this, QStringLiteral("经办人非法，请重新选择。"));
        }
        // Only the goods page has a customer box of its own; on the others the customer name comes
        // from the search text set above.
        const QString customer = index == Goods ? m_goodsCustomer->text().trimmed() : QString();
        // The remembered id counts only while the text still equals the picked name. After picking
        // "A" with id 42, the text "A" uses 42; edited to "AB", it is looked up by name.
        if (!customer.isEmpty()) {
            // The customer picked, or the one whose name was typed whole.
            filter.customerId = m_pickedId && customer == m_pickedName
                                    ? m_pickedId
                                    : shop::idByName(connection(), "khxx", "khmc", customer);
            if (!filter.customerId)
                return ui::information(this, QStringLiteral("客户非法，请重新选择。"));
        }
    } catch (const db::Error &e) {
        return ui::error(this, e.message());
    }
    // Reached only when every name given has an id.
    load(index, filter);
}

// Runs the query that belongs to the page and puts its rows into the main list; both searches end
// here.
void LoanListsWindow::load(PageIndex index, const loans::LoanFilter &filter)
{
    Page &p = m_page[index];
    try {
        p.list->load(index == Lines       ? loans::loanLines(filter)
                     : index == Customers ? loans::loansByCustomer(filter)
                                          : loans::loansByGoods(filter));
        // Set only after a successful load; refreshLoanLines() relies on it to know that there is
        // a query to repeat.
        p.loaded = true;
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Fills the lower list for the current row of the main list. The period is read from the date
// boxes at the moment of the click, so it can differ from the one the main list was loaded with.
void LoanListsWindow::showDetail(PageIndex index)
{
    Page &p = m_page[index];
    if (!p.list->hasRows())
        return;
    const int row = p.list->currentRow();
    // Reads a field of the query result by name, including fields such as "khid" that have no
    // column.
    const auto field = [&](const char *name) { return p.list->value(row, QLatin1String(name)); };
    try {
        // Returns are selected by customer and goods within the period, not by the single loan
        // line, so two loans of the same goods to one customer show the same returns.
        if (index == Lines) {
            p.detailLabel->setText(field("khmc").toString() + QStringLiteral(" - ") + field("spmc").toString());
            p.detail->load(
                loans::returnRows(field("khid").toLongLong(), field("spid").toString(), p.from->date(), p.to->date()));
        } else if (index == Customers) {
            p.detailLabel->setText(field("khmc").toString());
            p.detail->load(loans::customerLoans(field("khid").toLongLong(), p.from->date(), p.to->date()));
        } else {
            p.detailLabel->setText(field("spmc").toString());
            p.detail->load(loans::goodsLoans(field("spid").toString(), p.from->date(), p.to->date()));
        }
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Prints the main list of the page, not the detail list. The period in the heading comes from the
// date boxes as they stand now.
void LoanListsWindow::print(PageIndex index)
{
    const Page &p = m_page[index];
    grid::PrintJob job = grid::GridPrint::jobFor(p.list->grid());
    job.title.clear();
    job.dateText = QStringLiteral("日期范围:") + p.from->date().toString(QStringLiteral("yyyy-MM-dd")) +
                   QStringLiteral(" 至 ") + p.to->date().toString(QStringLiteral("yyyy-MM-dd"));
    job.rightText = QStringLiteral("报表日期:") + sys::Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
    grid::GridPrint::preview(this, job);
}

// Opens the customer picker below the given box, with the customers read anew each time. If they
// cannot be read, the picker is not opened and the previous target stays.
void LoanListsWindow::showPicker(QLineEdit *target)
{
    try {
        m_customers->load(loans::customers());
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    m_pickerTarget = target;
    // The picker is a child of the window while the box sits deep inside a page, so the box's
    // lower left corner is converted to window coordinates. A box at (300, 90) that is 24 high
    // puts the picker at (300, 114).
    const QPoint at = target->mapTo(this, QPoint(0, target->height()));
    m_picker->setGeometry(at.x(), at.y(), 260, 260);
    m_picker->show();
    // Raised so that the pages do not cover it.
    m_picker->raise();
    // The view needs the focus for eventFilter() to notice when it is lost.
    m_customers->grid()->view()->setFocus();
}

void LoanListsWindow::choosePickedCustomer(int row)
{
    if (!m_customers->hasRows() || row < 0 || !m_pickerTarget)
        return;
    const QString name = m_customers->value(row, QStringLiteral("khmc")).toString();
    m_pickerTarget->setText(name);
    // The id is kept only for the goods page's customer box, where conditionQuery() filters by id;
    // the other boxes search by the name text alone. The name is stored with it to detect later
    // edits.
    if (m_pickerTarget == m_goodsCustomer) {
        m_pickedId = m_customers->value(row, QStringLiteral("id")).toLongLong();
        m_pickedName = name;
    }
    m_picker->hide();
}

bool LoanListsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // By the time FocusOut arrives, focusWidget() is already the new one. Focus moving to another
    // widget inside the picker leaves it open; focus elsewhere, or on no widget of the
    // application, closes it.
    if (watched == m_customers->grid()->view() && event->type() == QEvent::FocusOut && m_picker->isVisible() &&
        !m_picker->isAncestorOf(QApplication::focusWidget()))
        m_picker->hide();
    // The event is passed on, so the view still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}

// Repeats the plain search of the first page with its present boxes; the condition boxes play no
// part.
void LoanListsWindow::queryLoanLines()
{
    query(Lines);
}

void LoanListsWindow::refreshLoanLines()
{
    Page &p = m_page[Lines];
    // Before the first successful load there is no query to run again.
    if (!p.loaded)
        return;
    try {
        // The current row is found again by its "id" rather than its position, which can shift
        // when lines change.
        p.list->refreshKeepingRow(QStringLiteral("id"));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Reads the selected line from the database again by its id, so a dialog starts from the present
// outstanding quantity and not from the list's older copy. Returns nullopt when the list is empty,
// the line no longer exists or the read fails; only the failure shows a message.
std::optional<loans::LoanLine> LoanListsWindow::selectedLine()
{
    const Page &p = m_page[Lines];
    if (!p.list->hasRows())
        return std::nullopt;
    try {
        const std::optional<loans::LoanLine> line =
            loans::loanLine(connection(), p.list->value(p.list->currentRow(), QStringLiteral("id")).toLongLong());
        if (line)
            return line;
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    return std::nullopt;
}

// Needs no selected line, unlike the two methods below.
void LoanListsWindow::newLoan()
{
    ui::showModal(new LoanWindow(this, this));
}

void LoanListsWindow::returnLine()
{
    // Without a line nothing opens.
    if (const std::optional<loans::LoanLine> line = selectedLine())
        ui::showModal(new LoanReturnDialog(*line, this, this));
}

void LoanListsWindow::convertLine()
{
    // The line may be passed from this local optional because the base dialog keeps its own copy
    // in m_line. The window is given twice, as the opener to refresh after saving and as the
    // parent.
    if (const std::optional<loans::LoanLine> line = selectedLine())
        ui::showModal(new LoanConversionDialog(*line, this, this));
}
