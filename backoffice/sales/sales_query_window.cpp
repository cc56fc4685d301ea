/*
 * Runs a dialog that lists the sales of a date range either as whole documents or as single lines,
 * and prints either list. The constructor only builds widgets and connections; the first show sets
 * the dates and starts the first query. A click on a mode, the search button and Return in the
 * text box all end in search(), which reads the mode and the boxes and loads one of two grids. A
 * change of row in the document grid calls showDocument(), which fills the lines beneath. A
 * statement that comes in through showDocuments() bypasses search() and goes straight into the
 * document grid.
 */
#include "backoffice/sales/sales_query_window.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/sales/logic/sales_query.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "platform/db/error.h"
#include "platform/grid/gridprint.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using grid::Footer;
using lists::QueryGrid;

// The pages are built after m_pages because each one is created as its child and added to it as a
// tab. No query runs here, since the date range is first set in prepareFirstShow().
SalesQueryWindow::SalesQueryWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("销售查询"));
    QWidget *topPanel = buildTopPanel();

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    m_pages->tabBar()->hide(); // rg1 switches the pages
    buildDocumentPage();
    buildLinePage();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(topPanel);
    layout->addWidget(m_pages, 1);
    setFixedSize(1000, 640);
}

// Lays out the three buttons, then lets periodBar() add the dates, the mode box and the search
// controls to the same row. The widgets that call returns become members, so the connections at
// the end have to come after it.
QWidget *SalesQueryWindow::buildTopPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnl1"));
    m_conditionButton =
        ui::form::pictureButton(panel, "btn4", QStyle::SP_FileDialogContentsView, QStringLiteral("条件搜索"));
    m_printButton = ui::form::pictureButton(panel, "btn3", QStyle::SP_FileDialogDetailedView, QStringLiteral("打印"));
    m_closeButton = ui::form::pictureButton(panel, "btn2", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));

    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : {m_conditionButton, m_printButton, m_closeButton})
        row->addWidget(w);
    row->addSpacing(8);
    // Must exist before periodBar() is called, because the extras callback adds its radio buttons
    // to this group.
    m_mode = new QButtonGroup(this);
    lists::PeriodBarNames names{nullptr,
                                QStringLiteral("查询日期从："),
                                "dtp1",
                                nullptr,
                                QStringLiteral("至"),
                                "dtp2",
                                nullptr,
                                QStringLiteral("按客户或单据号查询："),
                                "edt1",
                                nullptr,
                                "btn1",
                                QStringLiteral("查询")};
    names.searchAfterDates = true;
    names.extras = [this](QWidget *parent, QHBoxLayout *bar) {
        auto *modes = new QGroupBox(parent);
        modes->setObjectName(QStringLiteral("rg1"));
        auto *modeRow = new QHBoxLayout(modes);
        modeRow->setContentsMargins(6, 2, 6, 2);
        const QString titles[] = {QStringLiteral("单据表"), QStringLiteral("明细表")};
        // The mode value serves as index into titles, as suffix of the object name and as id in
        // the group: Documents (0) gives 单据表, rg1_0 and id 0, Lines (1) gives 明细表, rg1_1 and id 1.
        // That is why checkedId() can be compared with a Mode directly, and why a new mode needs
        // its title at its own index.
        for (int mode : {Documents, Lines}) {
            auto *radio = new QRadioButton(titles[mode], modes);
            radio->setObjectName(QStringLiteral("rg1_%1").arg(mode));
            m_mode->addButton(radio, mode);
            modeRow->addWidget(radio);
        }
        bar->addWidget(modes);
    };
    const lists::PeriodBar bar = lists::periodBar(panel, row, names);
    m_from = bar.from;
    m_to = bar.to;
    m_searchButton = bar.search;
    m_searchText = bar.box;

    connect(m_conditionButton, &QPushButton::clicked, this, &SalesQueryWindow::openConditionSearch);
    connect(m_printButton, &QPushButton::clicked, this, &SalesQueryWindow::printList);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_searchButton, &QPushButton::clicked, this, &SalesQueryWindow::search);
    connect(m_searchText, &QLineEdit::returnPressed, this, &SalesQueryWindow::search);
    // idClicked comes from a click, not from setChecked(), so code that checks a button itself
    // also has to switch the page and load the list.
    connect(m_mode, &QButtonGroup::idClicked, this, &SalesQueryWindow::selectMode);
    return panel;
}

// Builds the document grid and, beneath it, the number, date and goods lines of its current row.
// Other methods read these columns by field name (id and xsrq in showDocument(), id and djlx in
// printDocument()), so a renamed field has to be changed there too.
void SalesQueryWindow::buildDocumentPage()
{
    m_documentPage = new QWidget(m_pages);
    m_documentPage->setObjectName(QStringLiteral("ts1"));
    // The count footer puts the number of rows in place of %1, so 12 documents read "共计: 12 单".
    m_documents = new QueryGrid(m_documentPage, "dbgrdh1",
                                {{"id", "单号", nullptr, Footer::Count, "共计: %1 单"},
                                 {"xsrq", "开单日期"},
                                 {"khmc", "客户名称"},
                                 {"ckmc", "仓库名称"},
                                 {"yfje", "应收金额", "0.##", Footer::Sum},
                                 {"sfje", "实收金额", "0.##", Footer::Sum},
                                 {"qk", "欠款金额", "0.##", Footer::Sum},
                                 {"yhje", "优惠金额", "0.##", Footer::Sum},
                                 {"djlx", "单据类型"},
                                 {"bid", "原始单号"},
                                 {"ygmc", "经办人"},
                                 {"czy", "操作员"},
                                 {"bz", "备注"}});
    m_documents->grid()->setSortable(true);
    m_documentLines = new QueryGrid(m_documentPage, "dbgrdh2",
                                    {{"spid", "商品编号", nullptr, Footer::Count, "共计: %1 笔"},
                                     {"spmc", "商品名称"},
                                     {"dw", "单位"},
                                     {"dj", "单价", "0.##"},
                                     {"sl", "数量", "0.##", Footer::Sum},
                                     {"zje", "总金额", "0.##", Footer::Sum},
                                     {"ggxh", "规格型号"},
                                     {"ys", "颜色"}});
    m_documentNumber = ui::form::edit(m_documentPage, "lbe2");
    m_documentDate = ui::form::edit(m_documentPage, "lbe4");
    // Both boxes mirror the current row and are written by showDocument() alone, so typing in them
    // is blocked.
    for (QLineEdit *e : {m_documentNumber, m_documentDate})
        e->setReadOnly(true);
    m_printDocumentButton = ui::form::button(m_documentPage, "btn5", QStringLiteral("打印商品明细表"));

    auto *current = new QHBoxLayout;
    current->addWidget(new QLabel(QStringLiteral("单号："), m_documentPage));
    current->addWidget(m_documentNumber);
    current->addWidget(new QLabel(QStringLiteral("日期："), m_documentPage));
    current->addWidget(m_documentDate);
    current->addStretch(1);
    current->addWidget(m_printDocumentButton);
    auto *page = new QVBoxLayout(m_documentPage);
    page->setContentsMargins(0, 0, 0, 0);
    // The stretch factors 3 and 2 share out the spare height: of 500 pixels, about 300 go to the
    // documents and 200 to their lines.
    page->addWidget(m_documents->grid(), 3);
    page->addLayout(current);
    page->addWidget(m_documentLines->grid(), 2);
    m_pages->addTab(m_documentPage, QStringLiteral("单据表"));

    // Connected before any load, so that no change of row is missed, not even one from the first
    // query.
    connect(m_documents, &QueryGrid::currentRowChanged, this, &SalesQueryWindow::showDocument);
    connect(m_printDocumentButton, &QPushButton::clicked, this, &SalesQueryWindow::printDocument);
}

// Builds the page with one row per sold line. showLineProfitRate() finds lr, zje and lrl by these
// names and reads the Sum footers of the first two, so neither the names nor those footers can
// change here alone.
void SalesQueryWindow::buildLinePage()
{
    m_linePage = new QWidget(m_pages);
    m_linePage->setObjectName(QStringLiteral("ts2"));
    // The footer of lrl is Text, not Sum, because percentages do not add up: lines at 10 and 50
    // would show 60, which is nobody's rate. Its text is put in after a load.
    m_lines = new QueryGrid(m_linePage, "dbgrdh3",
                            {{"xsrq", "销售日期"},
                             {"xsid", "单号", nullptr, Footer::Count, "共计: %1 笔"},
                             {"spid", "商品编号"},
                             {"spmc", "商品名称"},
                             {"dj", "单价", "0.##"},
                             {"sl", "数量", "0.##", Footer::Sum},
                             {"zje", "总金额", "0.##", Footer::Sum},
                             {"lr", "利润", "0.##", Footer::Sum},
                             {"lrl", "利润率(%)", "0.##", Footer::Text},
                             {"dw", "单位"},
                             {"ggxh", "规格型号"},
                             {"ys", "颜色"},
                             {"ckmc", "仓库"},
                             {"ygmc", "经办人"},
                             {"khmc", "客户名称"},
                             {"sccs", "生产厂商"},
                             {"bid", "原始单号"}});
    auto *page = new QVBoxLayout(m_linePage);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_lines->grid());
    m_pages->addTab(m_linePage, QStringLiteral("明细表"));
}

// A dialog gets this event again when it is hidden and reopened. The flag keeps the preparation to
// the first time, so the dates, mode and results the user left are still there later. It is set
// before the call so that a nested show event cannot start the preparation twice.
void SalesQueryWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        prepareFirstShow();
    }
}

// The dates are set before selectMode(), because the search it starts reads them from the boxes.
void SalesQueryWindow::prepareFirstShow()
{
    const QDate today = sys::Clock::today();
    m_from->setDate(lists::monthStart(today));
    m_to->setDate(today);
    // Checking the button emits no idClicked, hence the explicit selectMode() below. The button
    // comes first because search() takes the mode from the group and not from an argument.
    m_mode->button(Documents)->setChecked(true);
    selectMode(Documents); // opens with the documents of the current month
    m_documents->grid()->view()->setFocus();
}

// Expects the button of this mode to be checked already, which a click has done by the time
// idClicked arrives. The page is switched before the search, so it changes even if the query fails
// or search() returns early.
void SalesQueryWindow::selectMode(int mode)
{
    m_pages->setCurrentWidget(mode == Lines ? m_linePage : m_documentPage);
    search();
}

// Picks one of three statements: the lines of the range, the documents of the range, or the
// documents of the range that go with the text. The text is not trimmed, so a single blank already
// counts as text and leads to documentSearch(). A db::Error ends in a message box and does not
// reach the caller.
void SalesQueryWindow::search()
{
    const QString text = m_searchText->text();
    const QDate from = m_from->date();
    const QDate to = m_to->date();
    try {
        if (m_mode->checkedId() == Lines) {
            // Lines have no search by text: the list stays as it is.
            if (!text.isEmpty())
                return;
            m_lines->load(sales::saleLines(from, to));
            // Has to follow the load, because it works from the footers of the rows just loaded.
            showLineProfitRate();
        } else if (text.isEmpty()) {
            m_documents->load(sales::saleInquiry(from, to));
        } else {
            m_documents->load(sales::documentSearch(from, to, text));
        }
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Derives one rate for the whole list from the footers of profit (lr) and amount (zje), so large
// sales weigh more than small ones; an average of the row rates would not do that.
void SalesQueryWindow::showLineProfitRate()
{
    grid::DataGrid *lines = m_lines->grid();
    lines->setFooter(
        QStringLiteral("lrl"), Footer::Text,
        sales::profitRateText(lines->footerText(QStringLiteral("lr")), lines->footerText(QStringLiteral("zje"))));
}

// Serves callers that bring their own statement. Since setChecked() emits no idClicked, search()
// does not run and cannot replace the result. Button and page are set so that printList() and the
// view both refer to the document grid. Nothing is caught here: a db::Error from the load goes on
// to the caller.
void SalesQueryWindow::showDocuments(const lists::Statement &statement)
{
    m_pages->setCurrentWidget(m_documentPage);
    m_mode->button(Documents)->setChecked(true);
    m_documents->load(statement);
}

// Follows the current row of the document grid; a negative row means that there is none, and then
// the boxes and lines are emptied so that they do not go on showing an earlier document.
void SalesQueryWindow::showDocument(int row)
{
    if (row < 0) {
        // No document: nothing to show beneath.
        m_documentNumber->clear();
        m_documentDate->clear();
        m_documentLines->clear();
        return;
    }
    const QString number = m_documents->value(row, QStringLiteral("id")).toString();
    m_documentNumber->setText(number);
    m_documentDate->setText(m_documents->value(row, QStringLiteral("xsrq")).toString());
    try {
        m_documentLines->load(sales::documentLines(number));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Prints the grid that belongs to the checked mode. jobFor() comes first because it creates the
// job whose headings are then filled in.
void SalesQueryWindow::printList()
{
    const bool lines = m_mode->checkedId() == Lines;
    grid::PrintJob job = grid::GridPrint::jobFor(lines ? m_lines->grid() : m_documents->grid());
    job.title = lines ? QStringLiteral("商品销售明细单") : QStringLiteral("商品销售单");
    job.dateText = QStringLiteral("往来时间:") + m_from->date().toString(QStringLiteral("yyyy-MM-dd")) +
                   QStringLiteral(" 至 ") + m_to->date().toString(QStringLiteral("yyyy-MM-dd"));
    job.rightText = QStringLiteral("报表时间:") + grid::GridPrint::today();
    job.landscape = true;
    grid::GridPrint::preview(this, job);
}

// Prints the lines of the current document. Without rows or a current row it does nothing, as the
// title and the number are read from that row.
void SalesQueryWindow::printDocument()
{
    const int row = m_documents->currentRow();
    if (!m_documents->hasRows() || row < 0)
        return;
    // The printout leaves out the goods number and the colour.
    QTableView *view = m_documentLines->grid()->view();
    // The columns are hidden only while jobFor() reads the grid and are back before the preview
    // opens, so the job has to be made between the two loops. They are looked up by field name, so
    // the column order can change without touching this.
    const int hidden[] = {m_documentLines->columnOf(QStringLiteral("spid")),
                          m_documentLines->columnOf(QStringLiteral("ys"))};
    for (int column : hidden)
        view->setColumnHidden(column, true);
    grid::PrintJob job = grid::GridPrint::jobFor(m_documentLines->grid());
    for (int column : hidden)
        view->setColumnHidden(column, false);

    const DataModule *data = DataModule::instance();
    // The document kind completes the title: with 零售 in djlx it ends in 零售单.
    job.title = data->companyName + m_documents->value(row, QStringLiteral("djlx")).toString() + QStringLiteral("单");
    job.dateText = QStringLiteral("单据日期：") + grid::GridPrint::today();
    job.rightText = QStringLiteral("单号:") + m_documents->value(row, QStringLiteral("id")).toString();
    job.pageFooter.clear();
    job.pageFooterRight = QStringLiteral("第 &[Page] / &[Pages] 页");
    job.pageFooterLeft =
        QStringLiteral("联系电话：") + data->companyPhone + QStringLiteral("\r\n联系地址：") + data->companyAddress;
    grid::GridPrint::preview(this, job);
}

// Passes this window in two roles, as a widget and as the SalesDocumentList whose showDocuments()
// accepts a statement.
void SalesQueryWindow::openConditionSearch()
{
    ui::showModal(new SalesConditionSearch(this, this));
}
