/*
 * Builds a window of four tabs on the dealings with suppliers: a document list with the lines of
 * the current document, and three reports by period and supplier. On the first tab showDocuments()
 * runs the query and remembers its filter and supplier; after a payment, deletion or return the
 * list is read again, mostly through refreshDocuments(), which relies on those remembered values.
 * Paying, deleting and returning ask allowedTo() before they open a window or touch data. The
 * report tabs share addReportPage() for their layout and keep the controls it returns in members.
 * Supplier names are checked through supplierExists(), which also sets the current supplier in the
 * shared data module.
 */
#include "backoffice/purchasing/supplier_accounts_window.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/rights.h"
#include "backoffice/partners/supplier_picker.h"
#include "backoffice/purchasing/logic/returned_receipt.h"
#include "backoffice/purchasing/logic/supplier_account_save.h"
#include "backoffice/purchasing/payment_voucher.h"
#include "backoffice/purchasing/purchase_return_window.h"
#include "backoffice/purchasing/supplier_goods_filter.h"
#include "backoffice/shared/document_columns.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "common/errors.h"
#include "common/numbers.h"
#include "common/session.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/grid/gridexport.h"
#include "platform/grid/gridprint.h"
#include "platform/grid/title_bands.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QAction>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using grid::Footer;
using lists::QueryGrid;
using purchasing::DocumentFilter;

namespace
{

// What each filter of the document list shows: the description in lbl5, the print title and
// the error code, for every supplier and for one supplier.
struct FilterTexts {
    // The key by which textsOf() finds the entry; each value should stand in one entry, since the
    // first match wins.
    DocumentFilter filter;
    // The object name of the menu action, not a text for the user.
    const char *action;
    const char *caption;
    // In this pair and the two below, the first text is used when no supplier is given and the
    // second when the list is limited to one.
    const char *every, *one;
    const char *printEvery, *printOne;
    const char *codeEvery, *codeOne;
};

// The order here is the order of the filter menu. The first entry is also what textsOf() falls
// back to, and the Debts entry is where the menu puts its separator. A new filter value needs an
// entry here, or it has no menu item and shows the texts of the first one.
const FilterTexts Filters[] = {
    {DocumentFilter::All, "N1", "全部单据", "当前查询全部单据", "当前查询指定供货商全部单据", "全部单据",
     "指定供货商全部单据", "0x04979", "0x04821"},
    {DocumentFilter::Receipts, "N2", "进货单据", "当前查询采购单据", "当前查询采购单据", "采购单据", "采购单据",
     "0x04974", "0x049744"},
    {DocumentFilter::Returns, "N3", "退货单据", "当前查询退货单据", "当前查询指定供货商退货单据", "退货单据",
     "指定供货商退货单据", "0x04975", "0x049755"},
    {DocumentFilter::Payments, "N4", "付款单据", "当前查询付款金额", "当前查询指定供货商付款金额", "付款单据",
     "指定供货商付款单据", "0x04976", "0x049766"},
    {DocumentFilter::Debts, "N6", "欠款查询", "当前查询欠款金额", "当前查询指定供货商欠款金额", "欠款单据",
     "指定供货商欠款单据", "0x049777", "0x049777"},
    {DocumentFilter::Discounts, "N7", "优惠查询", "当前查询优惠金额", "当前查询指定供货商优惠金额", "优惠单据",
     "指定供货商优惠单据", "0x04978", "0x049788"},
};

// Searches the table from the top. The reference points into the static table, so it stays valid
// after the call.
const FilterTexts &textsOf(DocumentFilter filter)
{
    for (const FilterTexts &t : Filters)
        if (t.filter == filter)
            return t;
    return Filters[0];
}

// The tables hold narrow string literals; they are read as UTF-8, so the Chinese texts have to
// reach the program in that encoding.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Year first, with month and day in two digits, so a day in March reads 03 and not 3. Used for the
// printed periods and for the period given to the goods filter.
QString dayText(const QDateEdit *edit)
{
    return edit->date().toString(QStringLiteral("yyyy-MM-dd"));
}

// The period bar of a page: its caption, the period, the supplier's name with the picture
// button of the supplier picker, and the search button.
lists::PeriodBarNames supplierBar(const QString &periodText, const char *from, const char *to, const char *supplier,
                                  const char *pick, const char *search, const QString &searchText)
{
    // The values go in by position, so a change to the order of fields in PeriodBarNames has to be
    // followed here. The names for supplier, pick and search are neighbours of one type: swapping
    // them would still compile and give the controls wrong object names.
    lists::PeriodBarNames names{
        nullptr,  periodText, from,   nullptr,   QStringLiteral("至："), to, nullptr, QStringLiteral("供货商名称："),
        supplier, pick,       search, searchText};
    names.pickPicture = QStyle::SP_FileDialogContentsView;
    names.pickTip = QStringLiteral("选择供货商");
    return names;
}

} // namespace

// The object names of a report page's controls.
struct ReportNames {
    // The build functions fill this by position, and the button numbers do not follow that order.
    // In the supplies page btn13 is the picker, Button1 the search, btn11 the goods filter, btn12
    // the print button and btn10 the close button.
    const char *page, *from, *to, *supplier, *pick, *search;
    const char *filter; // the goods filter's button; none on the account summary
    const char *print, *close, *grid;
};

SupplierAccountsWindow::SupplierAccountsWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("采购往来业务"));
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    // The order of these calls fixes the tab indexes: documents 0, supplies 1, goods sales 2,
    // account summary 3. pageChanged() switches on these numbers, so moving a call means changing
    // the cases there.
    buildDocumentPage();
    buildSuppliesPage();
    buildGoodsSalesPage();
    buildSummaryPage();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    setFixedSize(1000, 640);
    // Connected after the tabs are added, because adding the first tab to an empty QTabWidget
    // already emits currentChanged.
    connect(m_pages, &QTabWidget::currentChanged, this, &SupplierAccountsWindow::pageChanged);
}

void SupplierAccountsWindow::buildDocumentPage()
{
    auto *page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("ts1"));
    QPushButton *pay = ui::form::pictureButton(page, "btn1", QStyle::SP_DialogApplyButton, QStringLiteral("我方付款"));
    QPushButton *all = ui::form::pictureButton(page, "btn2", QStyle::SP_FileDialogListView, QStringLiteral("查看单据"));
    QPushButton *remove = ui::form::pictureButton(page, "btn3", QStyle::SP_TrashIcon, QStringLiteral("删除单据"));
    QPushButton *giveBack = ui::form::pictureButton(page, "btn5", QStyle::SP_ArrowBack, QStringLiteral("整单退货"));
    // Kept in a member, unlike the other buttons, because the filter menu is placed by its
    // position when it opens.
    m_filterButton =
        ui::form::pictureButton(page, "btn4", QStyle::SP_FileDialogDetailedView, QStringLiteral("单据过滤"));
    QPushButton *print = ui::form::pictureButton(page, "btn6", QStyle::SP_FileIcon, QStringLiteral("打印单据"));
    QPushButton *exportLines =
        ui::form::pictureButton(page, "btn19", QStyle::SP_DialogSaveButton, QStringLiteral("导出选定单号单据详情"));
    QPushButton *close =
        ui::form::pictureButton(page, "btn7", QStyle::SP_DialogCloseButton, QStringLiteral("返回主界面"));

    auto *tools = new QHBoxLayout;
    for (QPushButton *b : {pay, all, remove, giveBack, m_filterButton, print, exportLines, close})
        tools->addWidget(b);
    tools->addSpacing(8);
    // The period bar puts its controls into the same row, so they follow the buttons added above.
    const lists::PeriodBar bar = lists::periodBar(
        page, tools,
        supplierBar(QStringLiteral("往来时间："), "dtp1", "dtp2", "edt1", "btn8", "btn9", QStringLiteral("查询")));
    m_from = bar.from;
    m_to = bar.to;
    m_supplier = bar.box;
    QPushButton *pick = bar.pick;
    QPushButton *search = bar.search;

    auto *group = new QGroupBox(QStringLiteral("往来帐务"), page);
    m_documents = new QueryGrid(group, "dbgrdh1", lists::accountStatementColumns(lists::AccountSide::Supplier));
    // Sorting by a click on a title is switched on before the date column is marked as the sorted
    // one.
    m_documents->grid()->setSortable(true);
    // The lists come in date order: the date title starts marked ascending.
    m_documents->grid()->markSortedBy(m_documents->columnOf(QStringLiteral("rq")), Qt::AscendingOrder);
    m_lines = new QueryGrid(group, "dbgrdh2", lists::documentLineColumns());
    m_filterText = ui::form::label(group, "lbl5", QString());
    auto *linesTitle = new QHBoxLayout;
    linesTitle->addWidget(new QLabel(QStringLiteral("单据详情："), group));
    linesTitle->addWidget(m_filterText, 1);
    auto *inGroup = new QVBoxLayout(group);
    // Spare height is shared 3 to 2 between the documents and their lines.
    inGroup->addWidget(m_documents->grid(), 3);
    inGroup->addLayout(linesTitle);
    inGroup->addWidget(m_lines->grid(), 2);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(tools);
    layout->addWidget(group, 1);
    m_pages->addTab(page, QStringLiteral("供货商单据"));

    m_filters = new QMenu(this);
    m_filters->setObjectName(QStringLiteral("pm1"));
    for (const FilterTexts &t : Filters) {
        if (t.filter == DocumentFilter::Debts)
            m_filters->addSeparator();
        QAction *action = m_filters->addAction(u(t.caption));
        action->setObjectName(QLatin1String(t.action));
        // Copied and captured by value, so each action carries its own filter into
        // showDocuments().
        const DocumentFilter filter = t.filter;
        connect(action, &QAction::triggered, this, [this, filter] { showDocuments(filter); });
    }
    m_debtMenu = new QMenu(this);
    m_debtMenu->setObjectName(QStringLiteral("pm2"));
    QAction *payDebt = m_debtMenu->addAction(QStringLiteral("我方还款"));
    payDebt->setObjectName(QStringLiteral("mniN8"));
    connect(payDebt, &QAction::triggered, this, &SupplierAccountsWindow::payDebtOfCurrentReceipt);

    QTableView *view = m_documents->grid()->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu depends on the current row, not on the point clicked. The debt is rounded before
    // the comparison, so a tiny remainder of floating-point arithmetic that rounds to zero does
    // not count as owed. For a scroll area such as a table view the point comes in viewport
    // coordinates, hence the mapping through the viewport.
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &at) {
        const int row = m_documents->currentRow();
        if (row < 0 || shop::roundMoney(m_documents->value(row, QStringLiteral("qk")).toDouble()) <= 0)
            return;
        m_debtMenu->popup(view->viewport()->mapToGlobal(at));
    });
    // The lower list hangs on this signal alone; the other methods do not load the lines
    // themselves.
    connect(m_documents, &QueryGrid::currentRowChanged, this, &SupplierAccountsWindow::showLines);
    connect(pay, &QPushButton::clicked, this, &SupplierAccountsWindow::payInAdvance);
    // This button and the search button do the same: both go back to the unfiltered kind of
    // document, while period and supplier still apply.
    connect(all, &QPushButton::clicked, this, [this] { showDocuments(DocumentFilter::All); });
    connect(search, &QPushButton::clicked, this, [this] { showDocuments(DocumentFilter::All); });
    connect(remove, &QPushButton::clicked, this, &SupplierAccountsWindow::deleteCurrentDocument);
    connect(giveBack, &QPushButton::clicked, this, &SupplierAccountsWindow::returnCurrentReceipt);
    // The point (0, height) is the lower left corner of the button, so the menu opens directly
    // below it.
    connect(m_filterButton, &QPushButton::clicked, this,
            [this] { m_filters->popup(m_filterButton->mapToGlobal(QPoint(0, m_filterButton->height()))); });
    connect(print, &QPushButton::clicked, this, &SupplierAccountsWindow::printDocuments);
    connect(exportLines, &QPushButton::clicked, this, &SupplierAccountsWindow::exportLines);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // The opener travels as an int and is turned back into the enum in pickSupplier().
    connect(pick, &QPushButton::clicked, this,
            [this] { pickSupplier(int(SupplierPicker::Opener::SupplierAccountsDocuments)); });
}

// Lays out one report tab and connects what the reports have in common: search, supplier picker
// and close. The goods filter and print buttons are created but left unconnected, so the caller
// has to wire them. The result is a set of pointers to controls owned by the page; the caller
// copies those it needs into members.
SupplierAccountsWindow::ReportPage
SupplierAccountsWindow::addReportPage(const ReportNames &names, const QString &caption,
                                      std::initializer_list<lists::ResultColumn> columns, int pickerOpener,
                                      void (SupplierAccountsWindow::*search)())
{
    auto *page = new QWidget(m_pages);
    page->setObjectName(QLatin1String(names.page));
    auto *row = new QHBoxLayout;
    const lists::PeriodBar bar =
        lists::periodBar(page, row,
                         supplierBar(QStringLiteral("查询时间："), names.from, names.to, names.supplier, names.pick,
                                     names.search, QStringLiteral("查找")));
    ReportPage r{bar.from, bar.to, bar.box, nullptr, nullptr};
    QPushButton *pick = bar.pick;
    QPushButton *find = bar.search;
    // Without a name there is no filter button and r.filter stays null, as on the account summary;
    // a caller may connect it only if it passed a name.
    if (names.filter) {
        r.filter =
            ui::form::pictureButton(page, names.filter, QStyle::SP_FileDialogContentsView, QStringLiteral("商品查询"));
        row->addWidget(r.filter);
    }
    r.print = ui::form::pictureButton(page, names.print, QStyle::SP_FileIcon, QStringLiteral("打印"));
    QPushButton *close =
        ui::form::pictureButton(page, names.close, QStyle::SP_DialogCloseButton, QStringLiteral("返回主界面"));
    row->addWidget(r.print);
    row->addWidget(close);
    // The column list is a temporary of the caller that ends with the call, so it has to be handed
    // to the grid here and not kept.
    r.grid = new QueryGrid(page, names.grid, columns);
    auto *layout = new QVBoxLayout(page);
    // The tool row becomes layout item 0 and the grid item 1. buildSummaryPage() counts on these
    // places when it inserts its title bands.
    layout->addLayout(row);
    layout->addWidget(r.grid->grid(), 1);
    m_pages->addTab(page, caption);
    connect(find, &QPushButton::clicked, this, search);
    connect(pick, &QPushButton::clicked, this, [this, pickerOpener] { pickSupplier(pickerOpener); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    return r;
}

// Prints the rows now in the grid without running the query again. The period line is put together
// from the label and the two date boxes as they stand at printing time.
void SupplierAccountsWindow::printReport(QueryGrid *report, const QString &title, const QString &periodLabel,
                                         const QDateEdit *from, const QDateEdit *to, bool landscape)
{
    grid::PrintJob job = grid::GridPrint::jobFor(report->grid());
    job.title = title;
    job.dateText = periodLabel + dayText(from) + QStringLiteral(" 至 ") + dayText(to);
    job.rightText = QStringLiteral("报表时间:") + grid::GridPrint::today();
    job.landscape = landscape;
    grid::GridPrint::preview(this, job);
}

void SupplierAccountsWindow::buildSuppliesPage()
{
    const ReportPage r =
        addReportPage({"ts2", "dtp3", "dtp4", "edt2", "btn13", "Button1", "btn11", "btn12", "btn10", "dbgrdh3"},
                      QStringLiteral("供货商供货情况表"),
                      {{"id", "商品编号", nullptr, Footer::Count, "合计 %1 项"},
                       {"spmc", "商品名称"},
                       {"dw", "单位"},
                       {"ghl", "采购量", "0.##", Footer::Sum},
                       {"kc", "库存量", "0.##", Footer::Sum},
                       {"ggxh", "规格型号"},
                       {"ys", "颜色"},
                       {"sccs", "生产厂商"},
                       {"bz", "备注"}},
                      int(SupplierPicker::Opener::SupplierAccountsSupplies), &SupplierAccountsWindow::listSupplies);
    // The ReportPage is local, so its pointers are copied into the members that listSupplies(),
    // filterSupplies() and pageChanged() use.
    m_suppliesFrom = r.from;
    m_suppliesTo = r.to;
    m_suppliesSupplier = r.supplier;
    m_supplies = r.grid;
    // False selects the supplies report in openGoodsFilter(); the goods sales page passes true.
    connect(r.filter, &QPushButton::clicked, this, [this] { openGoodsFilter(false); });
    connect(r.print, &QPushButton::clicked, this, [this] {
        printReport(m_supplies, QStringLiteral("供货情况表"), QStringLiteral("查询时间:"), m_suppliesFrom, m_suppliesTo,
                    false);
    });
}

// Quantity, amount and profit have sums in the footer, while mln has none: percentages of separate
// goods do not add up to a meaningful total.
void SupplierAccountsWindow::buildGoodsSalesPage()
{
    // Its 打印 (btn16) has no action: this report does not print.
    const ReportPage r =
        addReportPage({"ts3", "dtp5", "dtp6", "edt3", "btn17", "Button2", "btn15", "btn16", "btn14", "dbgrdh4"},
                      QStringLiteral("供货商商品销售情况表"),
                      {{"id", "商品编号", nullptr, Footer::Text, "合计："},
                       {"spmc", "商品名称"},
                       {"dw", "单位"},
                       {"sl", "销售数量", "0.##", Footer::Sum},
                       {"zje", "销售总金额", "0.##", Footer::Sum},
                       {"lr", "利润", "0.##", Footer::Sum},
                       {"mln", "毛利率(%)", "0.##"},
                       {"kc", "库存量", "0.##"},
                       {"ggxh", "规格型号"},
                       {"ys", "颜色"},
                       {"sccs", "生产厂商"},
                       {"bz", "备注"}},
                      int(SupplierPicker::Opener::SupplierAccountsGoodsSales), &SupplierAccountsWindow::listGoodsSales);
    m_salesFrom = r.from;
    m_salesTo = r.to;
    m_salesSupplier = r.supplier;
    m_goodsSales = r.grid;
    connect(r.filter, &QPushButton::clicked, this, [this] { openGoodsFilter(true); });
}

// The band ranges count columns from 0 and include both ends: 1 to 3 covers spxs, spth and hj, 4
// to 7 covers yfje, yfje2, sfje and wfje, and ghsmc at 0 has no band. Adding or moving a column
// means changing these numbers as well.
void SupplierAccountsWindow::buildSummaryPage()
{
    const ReportPage r =
        addReportPage({"ts4", "dtp7", "dtp8", "edt4", "btn21", "Button3", nullptr, "btn20", "btn18", "dbgrdh5"},
                      QStringLiteral("供货商帐务"),
                      {{"ghsmc", "供货商名称", nullptr, Footer::Count, "供货商数: %1"},
                       {"spxs", "商品销售额", "0.##", Footer::Sum},
                       {"spth", "商品退货额", "0.##", Footer::Sum},
                       {"hj", "合计金额", "0.##", Footer::Sum},
                       {"yfje", "商品进货额", "0.##", Footer::Sum},
                       {"yfje2", "我方应付", "0.##", Footer::Sum},
                       {"sfje", "我方实付", "0.##", Footer::Sum},
                       {"wfje", "未付金额", "0.##", Footer::Sum}},
                      int(SupplierPicker::Opener::SupplierAccountsBalance), &SupplierAccountsWindow::listSummary);
    m_summaryFrom = r.from;
    m_summaryTo = r.to;
    m_summarySupplier = r.supplier;
    m_summary = r.grid;
    // The two-level titles: a band over the sales columns and one over the account columns.
    auto *bands = new grid::TitleBands(
        m_summary->grid(), {{1, 3, QStringLiteral("供货商商品销售情况")}, {4, 7, QStringLiteral("供货商帐务情况")}},
        m_summary->grid()->parentWidget());
    // Index 1 lies between the tool row and the grid, which moves down to index 2. The spacing
    // goes to 0 so that the bands touch the titles they belong to.
    if (auto *layout = qobject_cast<QVBoxLayout *>(m_summary->grid()->parentWidget()->layout())) {
        layout->setSpacing(0);
        layout->insertWidget(1, bands);
    }
    connect(r.print, &QPushButton::clicked, this, [this] {
        printReport(m_summary, QStringLiteral("供货商帐务"), QStringLiteral("往来时间:"), m_summaryFrom, m_summaryTo,
                    true);
    });
}

void SupplierAccountsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The first show sets the period from the start of the month to today. Later shows keep the
    // dates and the tab the user left. No list is loaded here; that waits for a button or a menu
    // item.
    if (!m_shown) {
        m_shown = true;
        const QDate today = sys::Clock::today();
        m_from->setDate(lists::monthStart(today));
        m_to->setDate(today);
        m_filterText->clear();
        m_pages->setCurrentIndex(0);
    }
}

// Sets the default period each time one of the report tabs is entered, so dates typed there last
// until the user leaves the tab and comes back. The document tab, index 0, falls to the default
// case and keeps its dates. The reports themselves are not reloaded.
void SupplierAccountsWindow::pageChanged(int page)
{
    const QDate today = sys::Clock::today();
    switch (page) {
    case 1:
        // The supplies report starts 90 days back, while the other two reports start at the
        // beginning of the month.
        m_suppliesFrom->setDate(today.addDays(-90));
        m_suppliesTo->setDate(today);
        break;
    case 2:
        m_salesFrom->setDate(lists::monthStart(today));
        m_salesTo->setDate(today);
        break;
    case 3:
        m_summaryFrom->setDate(lists::monthStart(today));
        m_summaryTo->setDate(today);
        break;
    default:
        break;
    }
}

// Looks a supplier up by name and returns the id, or nothing if there is none. It does more than
// its name says: a hit also becomes the current supplier of the data module, while a miss leaves
// the earlier one in place. A db::Error passes through to the caller.
std::optional<qint64> SupplierAccountsWindow::supplierExists(const QString &name)
{
    // Should several rows share the name, the lowest id wins: with ids 12 and 7 the result is 7.
    // The name is bound as a parameter, so a quote in it is just part of the name.
    const db::Rows rows = db::readAll(DataModule::instance()->connection(),
                                      QStringLiteral("SELECT id FROM ghsxx WHERE ghsmc = :ghsmc ORDER BY id LIMIT 1"),
                                      {{QStringLiteral("ghsmc"), name}});
    if (rows.isEmpty())
        return std::nullopt;
    const qint64 id = rows.first().integer(QStringLiteral("id"));
    DataModule::instance()->currentSupplierId = id;
    return id;
}

// Works in two steps with separate error handling. The supplier is checked first, and a wrong name
// or a failed lookup returns with the list, its captions and the remembered query unchanged. Then
// the captions are set and the list is loaded.
void SupplierAccountsWindow::showDocuments(DocumentFilter filter)
{
    const FilterTexts &texts = textsOf(filter);
    std::optional<qint64> supplier;
    const QString name = m_supplier->text();
    try {
        // An empty box means every supplier: the lookup is skipped and supplier stays without a
        // value, which also selects the first text of each pair.
        if (!name.isEmpty()) {
            supplier = supplierExists(name);
            if (!supplier) {
                ui::information(this, QStringLiteral("供货商名称非法。"));
                return;
            }
        }
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    m_filterText->setText(u(supplier ? texts.one : texts.every));
    m_printTitle = u(supplier ? texts.printOne : texts.printEvery);
    try {
        m_documents->load(purchasing::supplierDocuments(filter, m_from->date(), m_to->date(), supplier));
        // Remembered after load() has succeeded, so refreshDocuments() repeats a query that worked
        // once.
        m_filter = filter;
        m_listedSupplier = supplier;
        m_listed = true;
    } catch (const db::Error &) {
        // After a failed query the list is emptied and m_listed goes back to false, which makes
        // refreshDocuments() do nothing until a query succeeds again.
        m_documents->clear();
        m_listed = false;
        const QString code = QStringLiteral("错误号: ") + u(supplier ? texts.codeOne : texts.codeEvery);
        // For the unfiltered list the message is the bare error code; the other filters add the
        // support text to it.
        if (filter == DocumentFilter::All)
            ui::information(this, code);
        else
            ui::information(this,
                            shop::withSupport(code, "\n\r\n\r", QStringLiteral("查询失败,请重试或将错误号发送至: ")));
    }
}

// Repeats the last successful query after something was changed. Filter and supplier are the
// remembered ones, so a name typed into the box since then has no effect; the period is read from
// the date boxes again.
void SupplierAccountsWindow::refreshDocuments()
{
    if (!m_listed)
        return;
    try {
        // The row has to be read before load() replaces the rows. If the last of 10 documents, row
        // 9, is deleted, 9 rows remain and qMin(9, 8) selects row 8. An empty list or a missing
        // current row leaves the selection alone.
        const int row = m_documents->currentRow();
        m_documents->load(purchasing::supplierDocuments(m_filter, m_from->date(), m_to->date(), m_listedSupplier));
        // Back to the same place, or the last row when the list got shorter.
        if (m_documents->hasRows() && row >= 0)
            m_documents->grid()->setCurrentRow(qMin(row, m_documents->rowCount() - 1));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Follows the current row of the document list. A negative row means there is none, and the lines
// of the earlier document must not stay on screen.
void SupplierAccountsWindow::showLines(int row)
{
    if (row < 0) {
        m_lines->clear();
        return;
    }
    const QString number = m_documents->value(row, QStringLiteral("id")).toString();
    // The kind of a document is read from the letters in its number. Numbers with CJ or CT have
    // lines to show; a number with GF has its list cleared, even if it held one of the other marks
    // too, and so has a number without a known mark.
    if (number.contains(QLatin1String("GF")) ||
        (!number.contains(QLatin1String("CJ")) && !number.contains(QLatin1String("CT")))) {
        m_lines->clear();
        return;
    }
    try {
        m_lines->load(purchasing::documentLines(number));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Asks whether the operator holds the given item of the cggl rights. False covers both a refusal
// and a failed check, and in both cases the message has already been shown, so callers simply
// return. Paying and deleting use item 3, returning a receipt item 2.
bool SupplierAccountsWindow::allowedTo(int item, const QString &caption)
{
    try {
        if (rights::allowed(DataModule::instance()->connection(), shop::operatorId(), {{QStringLiteral("cggl"), item}}))
            return true;
        ui::information(this, rights::refusalText(caption));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    return false;
}

void SupplierAccountsWindow::payInAdvance()
{
    if (!allowedTo(3, QStringLiteral("我方付款")))
        return;
    // A payment in advance belongs to no document, so the supplier comes from the box and not from
    // the current row.
    openPayment(m_supplier->text(), false);
}

void SupplierAccountsWindow::payDebtOfCurrentReceipt()
{
    const int row = m_documents->currentRow();
    // The menu opens for a row with a debt whatever its kind; here the number must also contain
    // CJ, so other documents end without a message. The checks come before the rights question,
    // which is then asked only when there is something to pay.
    if (row < 0 || shop::roundMoney(m_documents->value(row, QStringLiteral("qk")).toDouble()) <= 0 ||
        !m_documents->value(row, QStringLiteral("id")).toString().contains(QLatin1String("CJ")))
        return;
    if (!allowedTo(3, QStringLiteral("我方还款")))
        return;
    openPayment(m_documents->value(row, QStringLiteral("ghsmc")).toString(), true);
}

// Common path of both payments. With debt set, the current row of the document list must be the
// receipt to pay, as payDebtOfCurrentReceipt() makes sure before calling; without it the row is
// not read.
void SupplierAccountsWindow::openPayment(const QString &name, bool debt)
{
    std::optional<qint64> supplier;
    try {
        supplier = supplierExists(name);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    if (!supplier) {
        ui::information(this, QStringLiteral("请选择正确的供货商名称。"));
        return;
    }
    // This name can pass the lookup as an existing supplier, yet it is refused here, since a
    // payment has to go to one definite supplier.
    if (name == QStringLiteral("普通供货商")) {
        ui::information(this, QStringLiteral("请选择唯一供货商。"));
        return;
    }
    // Both stay empty for a payment in advance; for a debt they carry the receipt number and the
    // amount owed as text with its unit.
    QString receipt, owed;
    if (debt) {
        const int row = m_documents->currentRow();
        receipt = m_documents->value(row, QStringLiteral("id")).toString();
        owed = shop::moneyText(m_documents->value(row, QStringLiteral("qk")).toDouble()) + QStringLiteral("元");
    }
    auto *voucher = new PaymentVoucher(debt ? PaymentVoucher::Mode::DebtPayment : PaymentVoucher::Mode::Prepayment,
                                       *supplier, name, receipt, owed, this);
    // A voucher that is closed without being accepted leaves the list as it is.
    if (ui::showModal(voucher) != QDialog::Accepted)
        return;
    // After paying a debt the same list is read again, so the user stays at the receipt. After a
    // payment in advance the view changes to the payments; the name came from the supplier box, so
    // that list is limited to the same supplier.
    if (debt)
        refreshDocuments();
    else
        showDocuments(DocumentFilter::Payments);
}

// The order is row, right, kind of document, confirmation, deletion. The user is thus asked to
// confirm only what can be carried out.
void SupplierAccountsWindow::deleteCurrentDocument()
{
    const int row = m_documents->currentRow();
    if (row < 0)
        return;
    if (!allowedTo(3, QStringLiteral("删除单据")))
        return;
    const QString number = m_documents->value(row, QStringLiteral("id")).toString();
    // The marks are tested in the order CJ, CT, GF, and each later test excludes the earlier ones,
    // so at most one flag is set. The choice of the delete function below depends on this. A
    // number with none of the marks is left alone without a message.
    const bool receipt = number.contains(QLatin1String("CJ"));
    const bool ret = !receipt && number.contains(QLatin1String("CT"));
    const bool payment = !receipt && !ret && number.contains(QLatin1String("GF"));
    if (!receipt && !ret && !payment)
        return;
    // The deletion cannot be undone, so any answer but yes stops here.
    if (ui::message(this, ui::Icon::Information, QStringLiteral("提示"),
                    QStringLiteral("此删除操作数据不可恢复，确定删除吗？"), ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    db::Connection &c = DataModule::instance()->connection();
    const QString operatorName = shop::currentOperator();
    // Receipts and returns are deleted under the operator's name; deleting a payment takes the
    // number alone.
    const shop::SaveResult deleted = receipt ? purchasing::deleteReceipt(c, number, operatorName)
                                     : ret   ? purchasing::deleteReturn(c, number, operatorName)
                                             : purchasing::deletePayment(c, number);
    // Failures come back as a result with a message for the user. Those other than Refused leave
    // the list as it was.
    if (!deleted.ok()) {
        ui::information(this, deleted.message);
        // Deleted meanwhile by another window: the list shows what is there now.
        if (deleted.status == shop::SaveResult::Status::Refused)
            refreshDocuments();
        return;
    }
    refreshDocuments();
}

// Returns a whole receipt through the return window. The right is checked before the kind of
// document, so an operator without it gets the refusal even on a payment row.
void SupplierAccountsWindow::returnCurrentReceipt()
{
    const int row = m_documents->currentRow();
    if (row < 0)
        return;
    if (!allowedTo(2, QStringLiteral("整单退货")))
        return;
    if (!m_documents->value(row, QStringLiteral("id")).toString().contains(QLatin1String("CJ"))) {
        ui::information(this, QStringLiteral("只能对“采购付款”类型的单据进行退货处理。"));
        return;
    }
    // The return window gets the receipt as it is stored now.
    std::optional<purchasing::ReturnedReceipt> receipt;
    try {
        receipt = purchasing::readReturnedReceipt(DataModule::instance()->connection(),
                                                  m_documents->value(row, QStringLiteral("id")).toString());
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    // No value means the receipt could not be found any more although the list still shows it, so
    // the list is read again and no window opens.
    if (!receipt) {
        refreshDocuments();
        return;
    }
    auto *returns = new PurchaseReturnWindow(this);
    // The receipt has to be handed over before showModal(), which does not return until the window
    // is closed.
    returns->returnReceipt(PurchaseReturnWindow::Mode::AccountsReceipt, *receipt);
    ui::showModal(returns);
    // Runs whatever the outcome of the window, since its result is not looked at here.
    refreshDocuments();
}

void SupplierAccountsWindow::printDocuments()
{
    if (!m_documents->hasRows()) {
        ui::information(this, QStringLiteral("当前没有可打印的数据."));
        return;
    }
    grid::PrintJob job = grid::GridPrint::jobFor(m_documents->grid());
    job.title = QStringLiteral("往来业务单");
    // m_printTitle is empty until showDocuments() has set it. With the payments of every supplier
    // listed, the title reads 往来业务单（付款单据）.
    if (!m_printTitle.isEmpty())
        job.title += QStringLiteral("（") + m_printTitle + QStringLiteral("）");
    job.dateText = QStringLiteral("往来时间:") + dayText(m_from) + QStringLiteral(" 至 ") + dayText(m_to);
    job.rightText = QStringLiteral("报表时间:") + grid::GridPrint::today();
    job.landscape = true;
    grid::GridPrint::preview(this, job);
}

// Exports the lower list, the lines of the current document, and not the documents above it. For a
// payment that list is empty, so the user gets the message instead of a file dialog.
void SupplierAccountsWindow::exportLines()
{
    if (!m_lines->hasRows()) {
        ui::information(this, QStringLiteral("没有可导出的单据详情数据。"));
        return;
    }
    const std::optional<grid::GridExport::Target> target = grid::GridExport::askTarget(this);
    // No target means there is nowhere to write, so the method ends without a message.
    if (!target)
        return;
    try {
        // The message with the path follows save() in the same block, so it is skipped when saving
        // throws.
        grid::GridExport::save(m_lines->grid()->model(), target->path, target->format);
        ui::information(this, QStringLiteral("文件保存到：") + target->path);
    } catch (const grid::ExportError &e) {
        ui::error(this, e.message());
    }
}

// The supplier text goes to the query as typed, without a lookup by supplierExists();
// openGoodsFilter() does make that check.
void SupplierAccountsWindow::listSupplies()
{
    try {
        m_supplies->load(
            purchasing::supplies(m_suppliesFrom->date(), m_suppliesTo->date(), m_suppliesSupplier->text()));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Receives the goods name from the filter window and loads the report again, with the period and
// supplier now in the boxes. The result replaces the full list in the same grid; listSupplies()
// brings that back.
void SupplierAccountsWindow::filterSupplies(const QString &goodsName)
{
    try {
        m_supplies->load(
            purchasing::supplies(m_suppliesFrom->date(), m_suppliesTo->date(), m_suppliesSupplier->text(), goodsName));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void SupplierAccountsWindow::listGoodsSales()
{
    try {
        m_goodsSales->load(purchasing::goodsSales(m_salesFrom->date(), m_salesTo->date(), m_salesSupplier->text()));
    } catch (const db::Error &) {
        // The code shown tells whether the query ran without a supplier (0x040001) or with one
        // (0x040002); the database message itself is dropped.
        ui::information(this, m_salesSupplier->text().isEmpty() ? QStringLiteral("错误号: 0x040001")
                                                                : QStringLiteral("错误号: 0x040002"));
    }
}

// The counterpart of filterSupplies() for the goods sales. On failure it shows the database
// message, not the codes of listGoodsSales().
void SupplierAccountsWindow::filterGoodsSales(const QString &goodsName)
{
    try {
        m_goodsSales->load(
            purchasing::goodsSales(m_salesFrom->date(), m_salesTo->date(), m_salesSupplier->text(), goodsName));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Like the other reports, it passes the supplier box on as it is, empty or not.
void SupplierAccountsWindow::listSummary()
{
    try {
        m_summary->load(
            purchasing::accountSummary(m_summaryFrom->date(), m_summaryTo->date(), m_summarySupplier->text()));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Serves two reports; the flag selects the supplier box, the dates, the opener and the slot, and
// these four have to belong to the same report. The goods filter works within one supplier, so an
// empty or unknown name ends here with a message.
void SupplierAccountsWindow::openGoodsFilter(bool salesReport)
{
    QLineEdit *box = salesReport ? m_salesSupplier : m_suppliesSupplier;
    if (box->text().isEmpty()) {
        ui::information(this, QStringLiteral("请输入或选择供货商。"));
        return;
    }
    try {
        // Besides checking the name, this makes the supplier the current one in the data module
        // before the filter window is created.
        if (!supplierExists(box->text())) {
            ui::information(this, salesReport ? QStringLiteral("供货商名称不合法，请重新输入或选择。")
                                              : QStringLiteral("不是合法的供货商名称，请重新输入或选择。"));
            return;
        }
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    const QDateEdit *from = salesReport ? m_salesFrom : m_suppliesFrom;
    const QDateEdit *to = salesReport ? m_salesTo : m_suppliesTo;
    auto *filter = new SupplierGoodsFilter(salesReport ? SupplierGoodsFilter::Opener::GoodsSales
                                                       : SupplierGoodsFilter::Opener::Supplies,
                                           dayText(from) + QStringLiteral(" 至 ") + dayText(to), box->text(), this);
    // Connected before showModal(), since the signal can arrive while the window is open. Both
    // slots take the goods name, so the flag can choose between them in one call.
    connect(filter, &SupplierGoodsFilter::filterGoods, this,
            salesReport ? &SupplierAccountsWindow::filterGoodsSales : &SupplierAccountsWindow::filterSupplies);
    ui::showModal(filter);
}

// The opener tells the picker which of the four tabs asked and has to be set before the picker is
// shown. Nothing is read back from the picker here.
void SupplierAccountsWindow::pickSupplier(int opener)
{
    auto *picker = new SupplierPicker(this);
    picker->setOpener(SupplierPicker::Opener(opener));
    ui::showModal(picker);
}
