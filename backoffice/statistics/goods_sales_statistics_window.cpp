/*
 * Shows goods sales on three tabs: by document line, goods item and category (with a chart), by
 * supplier, and by customer. A search turns the filter boxes of its tab into a statement, which a
 * QueryGrid loads. On the supplier and customer tabs, moving through the upper list reloads the
 * sales lines below it. The tabs keep separate date boxes, while the four inner pages of the first
 * tab share one pair. Catch-all texts such as 全部类别 are turned into empty strings before a query is
 * built. Tab positions steer searching and printing, so the order in which tabs are added matters.
 */
#include "backoffice/statistics/goods_sales_statistics_window.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/goods/category_popup.h"
#include "backoffice/partners/customer_picker.h"
#include "backoffice/partners/supplier_picker.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "backoffice/statistics/logic/goods_sales_statistics.h"
#include "backoffice/statistics/sales_statistics_controls.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/grid/gridprint.h"
#include "platform/sys/clock.h"
#include "platform/ui/charts.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QAbstractItemView>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

using grid::Footer;

namespace
{

// These texts are both what the user sees in a filter box and the marker for "no filter". The
// search methods compare the whole box text with them, so a box must be set from these constants
// and not from a similar literal.
const QString AllCategories = QStringLiteral("全部类别");
const QString AllSuppliers = QStringLiteral("全部供货商");
const QString AllCustomers = QStringLiteral("全部客户");

// The values are compared with currentIndex() of the inner tabs, so they must follow the order of
// the addTab() calls in buildSalesPage().
enum SalesPage { DetailPage, SummaryPage, CategoryPage, ChartPage };

// The columns of the supplier's and the customer's line lists.
QVector<lists::ResultColumn> lineColumns(const char *countText)
{
    // Both line lists need these field names in their query results. The caller supplies the count
    // text, in which %1 is the place for the number. Unit price and margin have no footer, as
    // adding them over different goods would give a meaningless figure.
    return {{"djh", "单据号", nullptr, Footer::Count, countText},
            {"kdrq", "销售日期"},
            {"spid", "商品编号"},
            {"spmc", "商品名称"},
            {"dj", "单价"},
            {"sl", "数量", nullptr, Footer::Sum},
            {"zje", "总金额", nullptr, Footer::Sum},
            {"lr", "利润", "0.##", Footer::Sum},
            {"lrl", "利润率(%)", "0.##"},
            {"dw", "单位"},
            {"ggxh", "规格型号"},
            {"ys", "颜色"},
            {"ck", "仓库"},
            {"jbr", "经办人"},
            {"ywf", "客户名称"}};
}

} // namespace

// The pages are built before the tab signal is connected, because the build methods assign the
// control pointers that pageChanged() uses.
GoodsSalesStatisticsWindow::GoodsSalesStatisticsWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form27"));
    setWindowTitle(QStringLiteral("商品销售统计"));
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    // The customer page must stay third: pageChanged() knows it by index 2.
    m_pages->addTab(buildSalesPage(), QStringLiteral("商品销售统计表"));
    m_pages->addTab(buildSupplierPage(), QStringLiteral("按供货商统计"));
    m_pages->addTab(buildCustomerPage(), QStringLiteral("按客户统计"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    setFixedSize(1000, 640);
    connect(m_pages, &QTabWidget::currentChanged, this, &GoodsSalesStatisticsWindow::pageChanged);
}

// Makes a category filter box with its own popup tree. The supplier and customer tabs each call it
// once, so a choice on one tab leaves the other alone.
QLineEdit *GoodsSalesStatisticsWindow::categoryBox(QWidget *parent, const char *name)
{
    QLineEdit *box = ui::form::edit(parent, name, AllCategories);
    // Typing is blocked so that the text comes from code, either the catch-all text or a chosen
    // category, and categoryOf() can take it as it stands.
    box->setReadOnly(true);
    // The category tree stands over the window while a category is chosen: a category without
    // children gives its name, a top-level one every category.
    auto *tree = new goods::CategoryPopup(this, box);
    tree->tree()->parentWidget()->setObjectName(QStringLiteral("pnl3"));
    tree->tree()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Acts on categories with children alone and puts the catch-all text in the box; for a leaf it
    // leaves the text untouched. The box is captured by pointer, and using this window as the
    // context ends the connection when the window is destroyed.
    connect(tree, &goods::CategoryPopup::chosen, this, [box](const QString &, qint64, bool leaf) {
        if (!leaf)
            box->setText(AllCategories);
    });
    return box;
}

// Builds the first tab: one set of filters and buttons above four inner pages. The search and
// print buttons work on whichever inner page is in front, through search() and printSales().
QWidget *GoodsSalesStatisticsWindow::buildSalesPage()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("ts1"));
    m_customer = ui::form::edit(w, "edt1");
    m_pickCustomer = ui::form::pickerButton(w, "btn8");
    m_warehouse = new QComboBox(w);
    m_warehouse->setObjectName(QStringLiteral("cbb1"));
    m_handler = new QComboBox(w);
    m_handler->setObjectName(QStringLiteral("cbb2"));
    m_kinds = new QComboBox(w);
    m_kinds->setObjectName(QStringLiteral("cbb3"));
    // Typed text is possible but never joins the list, so findText() in showDetail() can tell a
    // valid kind from an unknown one.
    m_kinds->setEditable(true);
    m_kinds->setInsertPolicy(QComboBox::NoInsert);
    // The position of an entry is cast to statistics::DocumentKinds in showDetail(): 所有单据 is 0,
    // 销售单 is 1 and 退货单 is 2. Reordering or inserting entries here changes what is queried unless
    // that enum changes with them.
    m_kinds->addItems({QStringLiteral("所有单据"), QStringLiteral("销售单"), QStringLiteral("退货单")});
    m_from = lists::dateEdit(w, "dtp1");
    m_to = lists::dateEdit(w, "dtp2");
    m_landscape = ui::form::check(w, "chk1", QStringLiteral("横向打印"));
    QPushButton *search = ui::form::button(w, "btn2", QStringLiteral("搜索"));
    QPushButton *print = ui::form::pictureButton(w, "btn5", QStyle::SP_FileIcon, QStringLiteral("打印"));
    QPushButton *close = ui::form::pictureButton(w, "btn1", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    auto *filters = new QGridLayout;
    filters->addWidget(ui::form::label(w, nullptr, QStringLiteral("客户名称：")), 0, 0);
    auto *customerRow = new QHBoxLayout;
    customerRow->addWidget(m_customer, 1);
    customerRow->addWidget(m_pickCustomer);
    filters->addLayout(customerRow, 0, 1);
    filters->addWidget(ui::form::label(w, nullptr, QStringLiteral("仓库名称：")), 0, 2);
    filters->addWidget(m_warehouse, 0, 3);
    filters->addWidget(ui::form::label(w, nullptr, QStringLiteral("经 办 人：")), 0, 4);
    filters->addWidget(m_handler, 0, 5);
    filters->addWidget(ui::form::label(w, nullptr, QStringLiteral("单据类型：")), 1, 0);
    filters->addWidget(m_kinds, 1, 1);
    filters->addWidget(ui::form::label(w, nullptr, QStringLiteral("查询日期：")), 1, 2);
    filters->addWidget(m_from, 1, 3);
    filters->addWidget(ui::form::label(w, nullptr, QStringLiteral("至")), 1, 4);
    filters->addWidget(m_to, 1, 5);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_landscape);
    buttons->addWidget(search);
    buttons->addStretch(1);
    buttons->addWidget(print);
    buttons->addWidget(close);

    m_salesPages = new QTabWidget(w);
    m_salesPages->setObjectName(QStringLiteral("pgc2"));
    // The margin column lrl is declared without a footer because its total can't be summed from
    // the rows; showDetail() supplies it after each load.
    m_detail = new lists::QueryGrid(w, "dbgrdh1",
                                    {{"dh", "单据号"},
                                     {"rq", "开单日期"},
                                     {"spid", "商品编号"},
                                     {"spmc", "商品名称", nullptr, Footer::Count, "共%1项记录"},
                                     {"ghsmc", "供货商名称"},
                                     {"dw", "单位"},
                                     {"dj", "销售单价"},
                                     {"sl", "销售数量", nullptr, Footer::Sum},
                                     {"zje", "总金额", "0.##", Footer::Sum},
                                     {"lr", "利润", "0.##", Footer::Sum},
                                     {"lrl", "毛利率(%)", "0.##"},
                                     {"ygmc", "经办人"},
                                     {"ckmc", "仓库名称"},
                                     {"khmc", "客户名称"},
                                     {"ggxh", "规格型号"},
                                     {"ys", "颜色"}});
    m_summary = new lists::QueryGrid(w, "dbgrdh2",
                                     {{"spid", "商品编号"},
                                      {"spmc", "商品名称", nullptr, Footer::Count, "商品合计%1项"},
                                      {"ghsmc", "供货商名称"},
                                      {"sl", "销售数量"},
                                      {"zje", "销售总额", nullptr, Footer::Sum},
                                      {"lr", "利润", nullptr, Footer::Sum},
                                      {"lrl", "毛利率(%)", "0.##"},
                                      {"sccs", "生产厂商"}});
    // showCategories() also draws the chart from this list's statement, using name for the labels
    // and zje for the bar heights.
    m_categories = new lists::QueryGrid(w, "dbgrdh3",
                                        {{"name", "类别名称"},
                                         {"sl", "销售数量", nullptr, Footer::Sum},
                                         {"zje", "销售总额", nullptr, Footer::Sum},
                                         {"lr", "利润", nullptr, Footer::Sum},
                                         {"lrl", "毛利率(%)", "0.##"}});
    m_chart = statistics::chartView(w, "cht1", QString());
    // These four calls set the indexes that the SalesPage values stand for.
    m_salesPages->addTab(statistics::pageOf("ts4", m_detail->grid()), QStringLiteral("商品销售明细表"));
    m_salesPages->addTab(statistics::pageOf("ts5", m_summary->grid()), QStringLiteral("销售商品汇总表"));
    m_salesPages->addTab(statistics::pageOf("ts6", m_categories->grid()), QStringLiteral("销售商品分类统计表"));
    m_salesPages->addTab(statistics::pageOf("ts7", m_chart), QStringLiteral("分类销售额图表显示"));

    auto *layout = new QVBoxLayout(w);
    layout->addLayout(filters);
    layout->addLayout(buttons);
    layout->addWidget(m_salesPages, 1);

    // This window opens CustomerPicker from two tabs, and the opener value tells them apart.
    // Nothing is read back from the dialog here, so a wrong opener would not be noticed at this
    // point.
    connect(m_pickCustomer, &QPushButton::clicked, this, [this] {
        auto *picker = new CustomerPicker(this);
        picker->setOpener(CustomerPicker::Opener::GoodsSalesStatistics);
        ui::showModal(picker);
    });
    connect(search, &QPushButton::clicked, this, &GoodsSalesStatisticsWindow::search);
    // Connected once the four pages are in place; QTabWidget reports a change when its first page
    // is added, and that one must not reach salesPageChanged().
    connect(m_salesPages, &QTabWidget::currentChanged, this, &GoodsSalesStatisticsWindow::salesPageChanged);
    connect(print, &QPushButton::clicked, this, &GoodsSalesStatisticsWindow::printSales);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    return w;
}

// Builds the supplier tab as a pair of lists: the upper one has a row per supplier, the lower one
// the sales lines of the row that is current above.
QWidget *GoodsSalesStatisticsWindow::buildSupplierPage()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("ts2"));
    m_supplierFrom = lists::dateEdit(w, "dtp3");
    m_supplierTo = lists::dateEdit(w, "dtp4");
    m_supplierCategory = categoryBox(w, "edt2");
    m_supplier = ui::form::edit(w, "edt3", AllSuppliers);
    QPushButton *pick = ui::form::pickerButton(w, "btn7");
    QPushButton *search = ui::form::button(w, "btn10", QStringLiteral("搜索"));
    QPushButton *print = ui::form::pictureButton(w, "btn4", QStyle::SP_FileIcon, QStringLiteral("打印"));
    QPushButton *close = ui::form::pictureButton(w, "btn3", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    auto *filters = new QHBoxLayout;
    filters->addWidget(ui::form::label(w, nullptr, QStringLiteral("查询日期：")));
    filters->addWidget(m_supplierFrom);
    filters->addWidget(ui::form::label(w, nullptr, QStringLiteral("至")));
    filters->addWidget(m_supplierTo);
    filters->addWidget(ui::form::label(w, nullptr, QStringLiteral("商品类别：")));
    filters->addWidget(m_supplierCategory, 1);
    filters->addWidget(ui::form::label(w, nullptr, QStringLiteral("供货商：")));
    filters->addWidget(m_supplier, 1);
    filters->addWidget(pick);
    filters->addWidget(search);
    filters->addWidget(print);
    filters->addWidget(close);
    // Quantities, amounts and profit are summed in the footer; the completion rate and the margin
    // are percentages and stay without a total.
    m_suppliers = new lists::QueryGrid(w, "dbgrdh4",
                                       {{"ghs", "供货商名称", nullptr, Footer::Count, "供货商合计: %1"},
                                        {"jhsl", "进货数量", nullptr, Footer::Sum},
                                        {"jhje", "进货金额", nullptr, Footer::Sum},
                                        {"xssl", "销售数量", nullptr, Footer::Sum},
                                        {"xsje", "销售金额", nullptr, Footer::Sum},
                                        {"wcl", "销售完成比率(%)", "0.##"},
                                        {"lr", "销售利润", "0.##", Footer::Sum},
                                        {"lrl", "毛利率(%)", "0.##"}});
    m_supplierLines = new lists::QueryGrid(w, "dbgrdh5", lineColumns("记录数: %1"));
    auto *layout = new QVBoxLayout(w);
    layout->addLayout(filters);
    layout->addWidget(m_suppliers->grid(), 1);
    layout->addWidget(ui::form::label(w, nullptr, QStringLiteral("供货商商品销售明细：")));
    layout->addWidget(m_supplierLines->grid(), 1);
    connect(pick, &QPushButton::clicked, this, [this] {
        auto *picker = new SupplierPicker(this);
        picker->setOpener(SupplierPicker::Opener::GoodsSalesBySupplier);
        ui::showModal(picker);
    });
    connect(search, &QPushButton::clicked, this, &GoodsSalesStatisticsWindow::searchSuppliers);
    // Moving to another supplier reloads the lower list. The slot takes nothing from the signal
    // and asks the grid for its current row, which lets searchSuppliers() call it directly too.
    connect(m_suppliers, &lists::QueryGrid::currentRowChanged, this, &GoodsSalesStatisticsWindow::showSupplierLines);
    // Prints the upper list. The landscape box belongs to the first tab, so this one passes false
    // and prints upright.
    connect(print, &QPushButton::clicked, this, [this] {
        printList(m_suppliers, QStringLiteral("供货商销售统计表"), m_supplierFrom, m_supplierTo, false);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    return w;
}

// Builds the customer tab on the same pattern as the supplier tab, with its own dates, category
// box and pair of lists.
QWidget *GoodsSalesStatisticsWindow::buildCustomerPage()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("ts3"));
    m_customerFrom = lists::dateEdit(w, "dtp5");
    m_customerTo = lists::dateEdit(w, "dtp6");
    m_customerCategory = categoryBox(w, "edt4");
    m_customerName = ui::form::edit(w, "edt5", AllCustomers);
    QPushButton *pick = ui::form::pickerButton(w, "btn12");
    QPushButton *search = ui::form::button(w, "btn13", QStringLiteral("搜索"));
    QPushButton *print = ui::form::pictureButton(w, "btn11", QStyle::SP_FileIcon, QStringLiteral("打印"));
    QPushButton *close = ui::form::pictureButton(w, "btn9", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    auto *filters = new QHBoxLayout;
    filters->addWidget(ui::form::label(w, nullptr, QStringLiteral("查询日期：")));
    filters->addWidget(m_customerFrom);
    filters->addWidget(ui::form::label(w, nullptr, QStringLiteral("至")));
    filters->addWidget(m_customerTo);
    filters->addWidget(ui::form::label(w, nullptr, QStringLiteral("商品类别：")));
    filters->addWidget(m_customerCategory, 1);
    filters->addWidget(ui::form::label(w, nullptr, QStringLiteral("客户名称：")));
    filters->addWidget(m_customerName, 1);
    filters->addWidget(pick);
    filters->addWidget(search);
    filters->addWidget(print);
    filters->addWidget(close);
    m_customers = new lists::QueryGrid(w, "dbgrdh6",
                                       {{"ywf", "客户名称", nullptr, Footer::Count, "客户合计：%1"},
                                        {"sl", "销售数量", nullptr, Footer::Sum},
                                        {"zje", "销售金额", nullptr, Footer::Sum},
                                        {"lr", "销售利润", "0.##", Footer::Sum},
                                        {"lrl", "毛利率(%)", "0.##"}});
    m_customerLines = new lists::QueryGrid(w, "dbgrdh7", lineColumns("单据合计：%1"));
    auto *layout = new QVBoxLayout(w);
    layout->addLayout(filters);
    layout->addWidget(m_customers->grid(), 1);
    layout->addWidget(ui::form::label(w, nullptr, QStringLiteral("客户销售商品明细：")));
    layout->addWidget(m_customerLines->grid(), 1);
    connect(pick, &QPushButton::clicked, this, [this] {
        auto *picker = new CustomerPicker(this);
        picker->setOpener(CustomerPicker::Opener::GoodsSalesByCustomer);
        ui::showModal(picker);
    });
    connect(search, &QPushButton::clicked, this, &GoodsSalesStatisticsWindow::searchCustomers);
    // The lower list follows the current customer in the same way as on the supplier tab;
    // searchCustomers() calls the same method after a search.
    connect(m_customers, &lists::QueryGrid::currentRowChanged, this, &GoodsSalesStatisticsWindow::showCustomerLines);
    connect(print, &QPushButton::clicked, this,
            [this] { printList(m_customers, QStringLiteral("客户销售统计表"), m_customerFrom, m_customerTo, false); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    return w;
}

// Sets up all three tabs on the first show alone. Later shows keep the filters, apart from the
// customer period, which pageChanged() resets.
void GoodsSalesStatisticsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set ahead of the queries so that a failed fill is not tried again, with another error box,
    // each time the window is shown.
    m_shown = true;
    const QDate today = sys::Clock::today();
    // On a first show on 17 May, the three periods all run from 1 May to 17 May.
    m_from->setDate(lists::monthStart(today));
    m_supplierFrom->setDate(lists::monthStart(today));
    m_to->setDate(today);
    m_supplierTo->setDate(today);
    m_customerFrom->setDate(lists::monthStart(today));
    m_customerTo->setDate(today);
    try {
        // Both lists are filled in one try block, so if the warehouses fail the handlers are not
        // queried either. The first tab then lacks names to choose from, but its dates are set.
        lists::fillNames(m_warehouse, QStringLiteral("所有仓库"), QStringLiteral("SELECT ckmc FROM ckxx ORDER BY id"));
        lists::fillNames(m_handler, QStringLiteral("所有员工"), QStringLiteral("SELECT ygmc FROM ygxx ORDER BY id"));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Called when the outer tab changes. The supplier and first tabs keep their dates; on the customer
// tab, dates the user had entered are overwritten, but the lists are not searched again until the
// button is pressed.
void GoodsSalesStatisticsWindow::pageChanged(int index)
{
    // The customer page's period starts at this month every time it is entered.
    if (index == 2) {
        const QDate today = sys::Clock::today();
        m_customerFrom->setDate(lists::monthStart(today));
        m_customerTo->setDate(today);
    }
}

// Called when the inner page changes. The casts give the pointers one common type, without which
// the braced list in the loop could not be deduced. Going from the detail to the summary passes 1,
// so the five controls are disabled; their contents stay and apply again on return.
void GoodsSalesStatisticsWindow::salesPageChanged(int index)
{
    // The customer, warehouse, handler and kind filters apply to the detail alone.
    for (QWidget *filter :
         {static_cast<QWidget *>(m_customer), static_cast<QWidget *>(m_pickCustomer),
          static_cast<QWidget *>(m_warehouse), static_cast<QWidget *>(m_handler), static_cast<QWidget *>(m_kinds)})
        filter->setEnabled(index == DetailPage);
    // The chart page queries as soon as it is entered, while the other three wait for the search
    // button.
    if (index == ChartPage)
        search();
}

// Runs the query of the inner page in front, leaving the results on the other pages as they were.
void GoodsSalesStatisticsWindow::search()
{
    switch (m_salesPages->currentIndex()) {
    case DetailPage:
        showDetail();
        break;
    case SummaryPage:
        showSummary();
        break;
    // The category page and the chart page share this branch because showCategories() fills both
    // from one statement.
    default:
        showCategories();
        break;
    }
}

// Lists the document lines that match all the filters of the first tab, then works out the margin
// for the footer with a second query. The list is emptied on failure, so rows of an earlier search
// don't stay under the new filters.
void GoodsSalesStatisticsWindow::showDetail()
{
    statistics::DetailFilter filter{m_from->date(), m_to->date()};
    // A kind typed that is none of the list's three lists nothing.
    const int kind = m_kinds->findText(m_kinds->currentText(), Qt::MatchExactly);
    // Must come before the cast below: -1 matches none of the three entries and may not reach the
    // query as a document kind.
    if (kind < 0) {
        m_detail->clear();
        ui::error(this, QStringLiteral("Error Code: 0x270001"));
        return;
    }
    filter.kinds = statistics::DocumentKinds(kind);
    try {
        filter.customer = m_customer->text();
        // The warehouse and handler go through chosenName(), unlike the customer, whose text is
        // passed as typed. The calls sit inside the try block along with the queries.
        filter.warehouse = lists::chosenName(m_warehouse);
        filter.handler = lists::chosenName(m_handler);
        const lists::Statement st = statistics::salesDetail(filter);
        // The same statement is the base of the sums below, so the footer margin covers the same
        // filters as the rows.
        m_detail->load(st);
        // The footer margin from the sums as numbers.
        const lists::Statement sums = lists::footerOf(st, {QStringLiteral("lr"), QStringLiteral("zje")});
        // The sums have their own SQL and parameters, run on the reader connection. The parameters
        // have to be bound before open(), which executes the query.
        db::Query q(DataModule::instance()->readerConnection(), sums.sql);
        for (const auto &p : sums.params)
            q.bind(p.first, p.second);
        q.open();
        // The total margin must come from the sums, not from the row margins. Profit 10 on sales
        // of 100 and profit 90 on sales of 300 hand over 100 and 400, a margin of 25%, while the
        // mean of the two row margins would be 20%. A null sum reads as 0, so the amount passed
        // can be 0.
        m_detail->grid()->setFooter(QStringLiteral("lrl"), Footer::Given,
                                    statistics::detailMargin(q.value(0, QStringLiteral("lr")).toDouble(),
                                                             q.value(0, QStringLiteral("zje")).toDouble()));
    } catch (const db::Error &) {
        // The failure may come from the second query, when the rows are already loaded. Clearing
        // the grid then avoids showing new rows beside the margin of an earlier search.
        m_detail->clear();
        ui::error(this, QStringLiteral("Error Code: 0x270001"));
    }
}

// Takes just the period, in line with the filters that salesPageChanged() disables on this page.
// As in showDetail(), a failure empties the list.
void GoodsSalesStatisticsWindow::showSummary()
{
    try {
        m_summary->load(statistics::salesSummary(m_from->date(), m_to->date()));
    } catch (const db::Error &) {
        m_summary->clear();
        ui::error(this, QStringLiteral("Error Code: 0x270002"));
    }
}

// Fills the category list and the chart together, so switching between these two pages shows the
// same period once the chart has been entered.
void GoodsSalesStatisticsWindow::showCategories()
{
    const QString title = QStringLiteral("分类销售图 %1 至 %2")
                              .arg(statistics::dayText(m_from->date()), statistics::dayText(m_to->date()));
    // Empties the chart under the new title first. If the query then fails, the user sees no bars
    // instead of old bars for another period.
    ui::showBars(m_chart, {}, {}, title);
    try {
        const lists::Statement st = statistics::salesByCategory(m_from->date(), m_to->date());
        // The chart is drawn after the list has loaded; an error while loading skips it and leaves
        // the chart empty.
        m_categories->load(st);
        const statistics::ChartPoints points =
            statistics::chartPoints(st, QStringLiteral("name"), QStringLiteral("zje"));
        ui::showBars(m_chart, points.labels, points.values, title);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Turns the text of a category box into a query filter: 全部类别 becomes an empty string, another text
// is returned as it is. An empty box gives the same result as the catch-all text.
QString GoodsSalesStatisticsWindow::categoryOf(const QLineEdit *box) const
{
    return box->text() == AllCategories ? QString() : box->text();
}

void GoodsSalesStatisticsWindow::searchSuppliers()
{
    // The supplier box can be edited, so it may be empty; that counts as all suppliers just as the
    // catch-all text does.
    const QString supplier = m_supplier->text() == AllSuppliers ? QString() : m_supplier->text();
    try {
        m_suppliers->load(statistics::salesBySupplier(m_supplierFrom->date(), m_supplierTo->date(),
                                                      categoryOf(m_supplierCategory), supplier));
        // Called directly so that the lower list is renewed even when the current row number is
        // the same before and after the load, for instance row 0 with a different supplier.
        showSupplierLines();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Loads the sales lines of the current supplier. It catches its own errors, since it also runs as
// a slot, where an exception must not escape into Qt.
void GoodsSalesStatisticsWindow::showSupplierLines()
{
    const int row = m_suppliers->currentRow();
    // With no current row, as after a search without results, the row is negative and value() is
    // not called; the lines are then queried with an empty supplier name.
    const QString supplier = row >= 0 ? m_suppliers->value(row, QStringLiteral("ghs")).toString() : QString();
    try {
        m_supplierLines->load(statistics::supplierLines(supplier));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void GoodsSalesStatisticsWindow::searchCustomers()
{
    // Puts the catch-all texts back into empty boxes, so that the user can see which filter was
    // applied. The result would be the same without it, because an empty text already means no
    // filter.
    if (m_customerCategory->text().isEmpty())
        m_customerCategory->setText(AllCategories);
    if (m_customerName->text().isEmpty())
        m_customerName->setText(AllCustomers);
    const QString customer = m_customerName->text() == AllCustomers ? QString() : m_customerName->text();
    try {
        m_customers->load(statistics::salesByCustomer(m_customerFrom->date(), m_customerTo->date(),
                                                      categoryOf(m_customerCategory), customer));
        // Renews the lower list for the customer now current, as searchSuppliers() does; an error
        // in it is reported there and does not reach the handler below.
        showCustomerLines();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Loads the lines of the current customer, limited by the period and category boxes that
// searchCustomers() reads. The customer name comes from the row and not from the name box, which
// may hold the catch-all text.
void GoodsSalesStatisticsWindow::showCustomerLines()
{
    const int row = m_customers->currentRow();
    // A negative row means that the upper list has no current customer, and the query then gets an
    // empty name.
    const QString customer = row >= 0 ? m_customers->value(row, QStringLiteral("ywf")).toString() : QString();
    try {
        m_customerLines->load(statistics::customerLines(m_customerFrom->date(), m_customerTo->date(), customer,
                                                        categoryOf(m_customerCategory)));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Previews a list as it stands in its grid, without running the query again. The date boxes are
// passed in because each outer tab has its own pair, and they are only read.
void GoodsSalesStatisticsWindow::printList(lists::QueryGrid *list, const QString &title, const QDateEdit *from,
                                           const QDateEdit *to, bool landscape)
{
    // jobFor() creates the job from the grid, so it comes first; the title, texts and orientation
    // are then set on top of it.
    grid::PrintJob job = grid::GridPrint::jobFor(list->grid());
    job.title = title;
    job.dateText =
        QStringLiteral("日期范围:%1 至 %2").arg(statistics::dayText(from->date()), statistics::dayText(to->date()));
    job.rightText = QStringLiteral("报表日期:") + grid::GridPrint::today();
    job.landscape = landscape;
    grid::GridPrint::preview(this, job);
}

// Prints the inner page in front. Unlike search(), it must keep the category list and the chart
// apart, since one is printed from a grid and the other from a chart view.
void GoodsSalesStatisticsWindow::printSales()
{
    const bool landscape = m_landscape->isChecked();
    switch (m_salesPages->currentIndex()) {
    case DetailPage:
        printList(m_detail, QStringLiteral("商品销售统计表"), m_from, m_to, landscape);
        break;
    case SummaryPage:
        printList(m_summary, QStringLiteral("商品销售汇总表"), m_from, m_to, landscape);
        break;
    case CategoryPage:
        printList(m_categories, QStringLiteral("销售商品分类统计表"), m_from, m_to, landscape);
        break;
    // The braces keep job local to this branch. Without them, a case label added below would jump
    // past its initialisation, which C++ does not allow.
    default: {
        // There is no grid behind the chart, so the job starts empty and the texts that
        // printList() would set are filled in here.
        grid::PrintJob job;
        job.title = QStringLiteral("分类销售额图表");
        job.dateText = QStringLiteral("日期范围:%1 至 %2")
                           .arg(statistics::dayText(m_from->date()), statistics::dayText(m_to->date()));
        job.rightText = QStringLiteral("报表日期:") + grid::GridPrint::today();
        job.landscape = landscape;
        grid::GridPrint::previewChart(this, m_chart, job);
        break;
    }
    }
}
