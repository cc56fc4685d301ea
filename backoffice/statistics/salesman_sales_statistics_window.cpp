/*
 * Builds a dialog of two pages: documents of salesmen with the lines of the selected document, and
 * a salesman's performance with a breakdown by customer. The controls are created in the
 * constructor, while dates and name lists are filled later, for the first page by the first
 * showEvent and for the second by enterPage each time it is opened. A search collects the filter
 * from the boxes, has a function of the statistics namespace make the statement and loads it into
 * a grid. Selecting a document row leads through currentRowChanged to showLines, which fills the
 * lower grid.
 */
#include "backoffice/statistics/salesman_sales_statistics_window.h"
#include "backoffice/partners/customer_picker.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "backoffice/statistics/logic/salesman_sales_statistics.h"
#include "backoffice/statistics/statistics_controls.h"
#include "common/search_text.h"
#include "platform/db/error.h"
#include "platform/grid/gridprint.h"
#include "platform/grid/title_bands.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using grid::Footer;

namespace
{

// First and last column, both included and counted from 0, of the summary grid built in
// buildPerformancePage. Column 0, the salesman's name, has no band; 1 to 3 are sales, refunds and
// total; 4 and 5 are collected and outstanding. Moving a column there means adjusting these
// numbers. The same list serves the screen and the printout.
const QVector<grid::TitleBands::Band> SummaryBands = {{1, 3, QStringLiteral("销售商品往来金额")},
                                                      {4, 5, QStringLiteral("结账金额")}};

} // namespace

// Creates both pages before anything is shown, so the handlers find every control in place.
SalesmanSalesStatisticsWindow::SalesmanSalesStatisticsWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form26"));
    setWindowTitle(QStringLiteral("业务员销售统计"));
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    // The document page must stay first: enterPage takes index 1 for the performance page.
    m_pages->addTab(buildDocumentPage(), QStringLiteral("业务员销售明细"));
    m_pages->addTab(buildPerformancePage(), QStringLiteral("业务业绩统计"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    setFixedSize(1000, 640);
    // Connected after the pages are added, so building the window does not run enterPage and its
    // query.
    connect(m_pages, &QTabWidget::currentChanged, this, &SalesmanSalesStatisticsWindow::enterPage);
}

// Builds the filter panel, the document grid and below it the grid with the lines of the selected
// document.
QWidget *SalesmanSalesStatisticsWindow::buildDocumentPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("ts1"));
    auto *panel = new QWidget(page);
    m_customer = ui::form::edit(panel, "edt1");
    // Limits what can be typed to the length the shop's searches share.
    m_customer->setMaxLength(shop::MaxSearchLength);
    m_pick = ui::form::pictureButton(panel, "btn5", QStyle::SP_FileDialogContentsView, QStringLiteral("选择客户"));
    m_warehouse = statistics::nameList(panel, "cbb1");
    m_salesman = statistics::nameList(panel, "cbb2");
    m_kind = statistics::nameList(panel, "cbb3");
    // The order of the entries is part of the logic: searchDocuments casts the index to
    // SalesmanSalesKind, so a new entry needs its matching value at the same position in that
    // enum.
    m_kind->addItems(
        {QStringLiteral("所有单据"), QStringLiteral("销售单"), QStringLiteral("退货单"), QStringLiteral("付款单")});
    m_from = lists::dateEdit(panel, "dtp1");
    m_to = lists::dateEdit(panel, "dtp2");
    m_landscape = ui::form::check(panel, "chk2", QStringLiteral("横向打印"));
    m_search = ui::form::button(panel, "btn4", QStringLiteral("查找"));
    QPushButton *print =
        ui::form::pictureButton(panel, "btn1", QStyle::SP_FileDialogDetailedView, QStringLiteral("打印单据"));
    QPushButton *close =
        ui::form::pictureButton(panel, "btn2", QStyle::SP_DialogCloseButton, QStringLiteral("返回主界面"));

    auto *fields = new QGridLayout(panel);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(new QLabel(QStringLiteral("客户名称："), panel), 0, 0);
    fields->addLayout(statistics::boxWithPicker(m_customer, m_pick), 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("仓库："), panel), 0, 2);
    fields->addWidget(m_warehouse, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("业务员："), panel), 0, 4);
    fields->addWidget(m_salesman, 0, 5);
    fields->addWidget(new QLabel(QStringLiteral("单据类型："), panel), 0, 6);
    fields->addWidget(m_kind, 0, 7);
    fields->addWidget(new QLabel(QStringLiteral("查询时间："), panel), 1, 0);
    fields->addLayout(statistics::periodRow(panel, m_from, m_to), 1, 1);
    fields->addWidget(m_landscape, 1, 3);
    fields->addWidget(m_search, 1, 5);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addWidget(close);
    fields->addLayout(buttons, 1, 7);

    // The first text of each entry names a column of the salesmanDocuments rows. Besides display,
    // showLines reads id and djsm from here by name, so both have to stay in the grid. The margin
    // mll has no footer sum, since percentages of single documents cannot be added.
    m_documents = new lists::QueryGrid(page, "dbgrdh1",
                                       {{"id", "单据号", nullptr, Footer::Count, "单据合计：%1"},
                                        {"rq", "开单日期"},
                                        {"ygmc", "业务员"},
                                        {"ckmc", "仓库名称"},
                                        {"djsm", "单据说明"},
                                        {"yfje", "应收金额", "0.##", Footer::Sum},
                                        {"sfje", "实收金额", "0.##", Footer::Sum},
                                        {"ml", "利润", "0.##", Footer::Sum},
                                        {"mll", "毛利率(%)", "0.##"},
                                        {"czy", "操作员"},
                                        {"khmc", "客户名称"},
                                        {"bz", "备注"}});
    // Filled by showLines with the kind of the selected document.
    m_kindText = ui::form::label(page, "lbl2");
    m_lines = new lists::QueryGrid(page, "dbgrdh2",
                                   {{"spid", "商品编号", nullptr, Footer::Count, "商品合计：%1"},
                                    {"spmc", "商品名称"},
                                    {"dw", "单位"},
                                    {"dj", "单价"},
                                    {"sl", "数量", "0.##", Footer::Sum},
                                    {"zje", "总金额", "0.##", Footer::Sum},
                                    {"ggxh", "规格型号"},
                                    {"ys", "颜色"}});
    auto *detail = new QHBoxLayout;
    detail->addWidget(new QLabel(QStringLiteral("单据详情："), page));
    detail->addWidget(m_kindText);
    detail->addStretch(1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(panel);
    // The factors 3 and 2 share the free height: of 500 pixels about 300 go to the documents and
    // 200 to the lines.
    layout->addWidget(m_documents->grid(), 3);
    layout->addLayout(detail);
    layout->addWidget(m_lines->grid(), 2);

    connect(m_pick, &QPushButton::clicked, this, &SalesmanSalesStatisticsWindow::pickCustomer);
    // Payments are not filtered by warehouse, so the box is greyed out for them. The choice in it
    // is kept and counts again once another kind is selected.
    connect(m_kind, &QComboBox::currentIndexChanged, this,
            [this](int kind) { m_warehouse->setEnabled(kind != int(statistics::SalesmanSalesKind::Payments)); });
    connect(m_search, &QPushButton::clicked, this, &SalesmanSalesStatisticsWindow::searchDocuments);
    connect(print, &QPushButton::clicked, this, &SalesmanSalesStatisticsWindow::printDocuments);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // The lower grid has no search of its own; it follows the current row of the document grid.
    connect(m_documents, &lists::QueryGrid::currentRowChanged, this, &SalesmanSalesStatisticsWindow::showLines);
    return page;
}

// Builds the performance page: one salesman's totals on top and the customers behind them below,
// both filled by the same search.
QWidget *SalesmanSalesStatisticsWindow::buildPerformancePage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("ts2"));
    auto *panel = new QWidget(page);
    m_performanceFrom = lists::dateEdit(panel, "dtp3");
    m_performanceTo = lists::dateEdit(panel, "dtp4");
    m_performanceSalesman = statistics::nameList(panel, "cbb6");
    m_performanceSearch = ui::form::button(panel, "btn8", QStringLiteral("查找"));
    m_performanceLandscape = ui::form::check(panel, "chk1", QStringLiteral("横向打印"));
    // Tells the user, in red, that wholesale is left out of these figures, which explains a
    // difference from the document page.
    QLabel *note = ui::form::label(panel, nullptr, QStringLiteral("注：批发不参与业绩统计"));
    note->setStyleSheet(QStringLiteral("color: red;"));
    QPushButton *print =
        ui::form::pictureButton(panel, "btn3", QStyle::SP_FileDialogDetailedView, QStringLiteral("打印单据"));
    QPushButton *close =
        ui::form::pictureButton(panel, "btn6", QStyle::SP_DialogCloseButton, QStringLiteral("返回主界面"));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("查询时间："), panel));
    row->addWidget(m_performanceFrom);
    row->addWidget(new QLabel(QStringLiteral("至"), panel));
    row->addWidget(m_performanceTo);
    row->addWidget(new QLabel(QStringLiteral("业务员："), panel));
    row->addWidget(m_performanceSalesman);
    row->addWidget(m_performanceSearch);
    row->addWidget(m_performanceLandscape);
    row->addWidget(note);
    row->addStretch(1);
    row->addWidget(print);
    row->addWidget(close);

    // The footer of the name column is a fixed text that labels the sums beside it.
    m_summary = new lists::QueryGrid(page, "dbgrdh3",
                                     {{"ygmc", "业务员名称", nullptr, Footer::Text, "单据汇总"},
                                      {"xsje", "销售金额", "0.##", Footer::Sum},
                                      {"tkje", "退款金额", "0.##", Footer::Sum},
                                      {"hjje", "合计金额", "0.##", Footer::Sum},
                                      {"yhsje", "已回收金额", "0.##", Footer::Sum},
                                      {"whsje", "未回收金额", "0.##", Footer::Sum}});
    // Needs the finished summary grid, since the bands span its columns. It is a separate widget
    // and has to be placed directly above the grid.
    auto *bands = new grid::TitleBands(m_summary->grid(), SummaryBands, page);
    m_customers = new lists::QueryGrid(page, "dbgrdh4",
                                       {{"khmc", "客户名称"},
                                        {"xsje", "销售合计金额", "0.##", Footer::Sum},
                                        {"yhsje", "已回收金额", "0.##", Footer::Sum},
                                        {"whsje", "未回收金额", "0.##", Footer::Sum},
                                        {"bz", "备注"}});
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(panel);
    layout->addSpacing(4);
    layout->addWidget(bands);
    // Without spacing the bands touch the grid and look like a part of its header. This applies to
    // the whole layout, so the gap under the filter panel is added separately above.
    layout->setSpacing(0);
    layout->addWidget(m_summary->grid(), 1);
    layout->addWidget(new QLabel(QStringLiteral("业务明细："), page));
    layout->addWidget(m_customers->grid(), 2);

    connect(m_performanceSearch, &QPushButton::clicked, this, &SalesmanSalesStatisticsWindow::searchPerformance);
    connect(print, &QPushButton::clicked, this, &SalesmanSalesStatisticsWindow::printPerformance);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    return page;
}

// Leaves the filters alone when the window is shown again; only the first show fills them.
void SalesmanSalesStatisticsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        prepareFirstShow();
    }
}

// Prepares the document page only; the performance page gets its dates and names in enterPage.
void SalesmanSalesStatisticsWindow::prepareFirstShow()
{
    statistics::startAtThisMonth(m_from, m_to);
    // Both lists share one try block, so if the warehouse names cannot be read the salesmen are
    // not asked for either. Nothing is reported, and the window opens all the same.
    try {
        lists::fillNames(m_warehouse, QStringLiteral("所有仓库"), QStringLiteral("SELECT ckmc FROM ckxx"));
        lists::fillNames(m_salesman, QStringLiteral("所有员工"), QStringLiteral("SELECT ygmc FROM ygxx"));
    } catch (const db::Error &) {
        // The lists stay as they are; the search then finds with what they hold.
    }
}

void SalesmanSalesStatisticsWindow::enterPage(int page)
{
    // Going back to the document page changes nothing there, so its filter and rows survive a look
    // at the other page.
    if (page != 1)
        return;
    // Every entry into the page starts again from this month and the first salesman.
    statistics::startAtThisMonth(m_performanceFrom, m_performanceTo);
    try {
        // The names are read again at each entry, so a salesman added in the meantime appears.
        // Unlike the list on the first page, no entry for all salesmen is passed, because the
        // performance is worked out for one name.
        statistics::fillNamesOnly(m_performanceSalesman, QStringLiteral("SELECT ygmc FROM ygxx"));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Opens the customer list for the name box. Nothing is read back here; the picker is told which
// window it serves, and that has to happen before it is shown.
void SalesmanSalesStatisticsWindow::pickCustomer()
{
    auto *picker = new CustomerPicker(this);
    picker->setOpener(CustomerPicker::Opener::SalesmanStatistics);
    ui::showModal(picker);
}

// Gathers all the boxes into one filter and loads the matching documents.
void SalesmanSalesStatisticsWindow::searchDocuments()
{
    // The index of the kind box is the enum value; see the order of its entries in
    // buildDocumentPage.
    const auto kind = static_cast<statistics::SalesmanSalesKind>(m_kind->currentIndex());
    const statistics::SalesmanSalesFilter filter{
        m_from->date(), m_to->date(), m_customer->text(),
        // Greyed out for payments: a warehouse chosen before stays ignored.
        kind == statistics::SalesmanSalesKind::Payments ? QString() : lists::chosenName(m_warehouse),
        lists::chosenName(m_salesman), kind};
    try {
        m_documents->load(statistics::salesmanDocuments(filter));
    } catch (const db::Error &) {
        // Empties the grid so that documents of an earlier search do not stand under the new
        // filter as if they were its result.
        m_documents->clear();
        ui::information(this, QStringLiteral("Error Code: 0x260001"));
    }
}

// Runs whenever the current document changes. The text djsm of the row decides both the kind shown
// and which statement fetches the lines, and id picks the document.
void SalesmanSalesStatisticsWindow::showLines(int row)
{
    // A negative row means that no document is current, so there is nothing to look up.
    if (row < 0)
        return;
    const QString djsm = m_documents->value(row, QStringLiteral("djsm")).toString();
    m_kindText->setText(statistics::salesmanDocumentKindText(djsm));
    const lists::Statement lines =
        statistics::salesmanDocumentLines(djsm, m_documents->value(row, QStringLiteral("id")).toString());
    // An empty statement says that this kind of document has no lines to show. The grid is
    // cleared, or the lines of the document selected before would seem to belong to this one.
    if (lines.sql.isEmpty()) {
        m_lines->clear();
        return;
    }
    try {
        m_lines->load(lines);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void SalesmanSalesStatisticsWindow::searchPerformance()
{
    // Name and dates are read once, so both grids answer the same question. With no names in the
    // list the text is empty and is passed on as such.
    const QString salesman = m_performanceSalesman->currentText();
    const QDate from = m_performanceFrom->date();
    const QDate to = m_performanceTo->date();
    // Each grid has its own try block: if the summary fails, the customers are still loaded. A
    // failed load is reported for its own grid, so two messages can follow one click.
    try {
        m_summary->load(statistics::salesmanPerformance(salesman, from, to));
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("Error Code: 0x260002"));
    }
    try {
        m_customers->load(statistics::salesmanCustomerPerformance(salesman, from, to));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Prints the document grid alone, without the lines of the selected document. The grid has no
// title bands, so the shared preview helper is enough.
void SalesmanSalesStatisticsWindow::printDocuments()
{
    statistics::previewGrid(this, m_documents->grid(), QStringLiteral("销售明细"),
                            QStringLiteral("日期:") + statistics::periodText(m_from->date(), m_to->date()),
                            QStringLiteral("报表日期:"), m_landscape->isChecked());
}

// Puts the job together by hand, because the bands have to be added to it before the preview. Only
// the summary grid is printed, not the customers below it.
void SalesmanSalesStatisticsWindow::printPerformance()
{
    grid::PrintJob job = grid::GridPrint::jobFor(m_summary->grid());
    // The bands are a widget of their own beside the grid, so they are copied into the job from
    // the list the screen uses; columns 1 to 3 and 4 to 5 then carry the same titles on paper.
    for (const grid::TitleBands::Band &band : SummaryBands)
        job.bands << grid::PrintBand{band.first, band.last, band.title};
    job.title = QStringLiteral("业绩统计");
    job.dateText = QStringLiteral("日期:") + statistics::periodText(m_performanceFrom->date(), m_performanceTo->date());
    job.rightText = QStringLiteral("报表日期:") + grid::GridPrint::today();
    // The check box of this page decides the orientation; the document page has its own.
    job.landscape = m_performanceLandscape->isChecked();
    grid::GridPrint::preview(this, job);
}
