/*
 * Runs the customer dealings dialog: a list of documents with their lines, the goods one customer
 * bought with their sales lines, and a summary of accounts. On the first two pages a search fills
 * the upper grid, and its currentRowChanged signal then fills the lower one; the third page has a
 * single grid. Loads read the date and customer boxes of their own page, and a db::Error raised by
 * one ends in a message box. The documents page also remembers its last filter in m_filter, so
 * that a deletion or a whole-sale return can repeat the same query. Rights are checked before a
 * voucher, a deletion or a return goes ahead.
 */
#include "backoffice/sales/customer_accounts_window.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/rights.h"
#include "backoffice/partners/customer_picker.h"
#include "backoffice/sales/customer_return_window.h"
#include "backoffice/sales/goods_filter_dialog.h"
#include "backoffice/sales/logic/customer_account_save.h"
#include "backoffice/sales/logic/customer_accounts.h"
#include "backoffice/sales/receipt_voucher_dialog.h"
#include "backoffice/shared/document_columns.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "common/session.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/grid/gridprint.h"
#include "platform/grid/title_bands.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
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
using sales::AccountFilter;

namespace
{

// Fixed year-month-day text for the print headers, so 5 March 2024 becomes "2024-03-05". An
// invalid date gives an empty text.
QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Passing the panel to the constructor installs the row as the panel's layout and hands it over to
// the panel, so call this once for a panel that has no layout yet. The zero margins keep nested
// panels from adding their own border to that of the page.
QHBoxLayout *panelRow(QWidget *panel)
{
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    return row;
}

} // namespace

CustomerAccountsWindow::CustomerAccountsWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("销售往来业务"));
    // The tab widget has to exist before the build functions run, because each of them creates its
    // page as a child of m_pages.
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    // The order of these three calls fixes the page indexes 0, 1 and 2. tabChanged compares
    // against 1 and 2, so a page inserted or moved here needs the same change there.
    m_pages->addTab(buildDocumentsTab(), QStringLiteral("客户所有单据"));
    m_pages->addTab(buildPurchasesTab(), QStringLiteral("客户消费情况"));
    m_pages->addTab(buildBalanceTab(), QStringLiteral("客户帐务信息"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    // Connected after the pages are in: adding the first tab already makes it current and emits
    // currentChanged, which should not count as a user entering a page.
    connect(m_pages, &QTabWidget::currentChanged, this, &CustomerAccountsWindow::tabChanged);
    setFixedSize(1000, 660);
}

QWidget *CustomerAccountsWindow::buildDocumentsTab()
{
    auto *tab = new QWidget(m_pages);
    tab->setObjectName(QStringLiteral("ts1"));

    auto *buttons = new QWidget(tab);
    buttons->setObjectName(QStringLiteral("pnl1"));
    auto *voucher = ui::form::pictureButton(buttons, "btn1", QStyle::SP_DialogApplyButton, QStringLiteral("我方付款"));
    auto *view =
        ui::form::pictureButton(buttons, "btn2", QStyle::SP_FileDialogContentsView, QStringLiteral("查看单据"));
    auto *remove = ui::form::pictureButton(buttons, "btn3", QStyle::SP_TrashIcon, QStringLiteral("删除单据"));
    auto *wholeReturn = ui::form::pictureButton(buttons, "btn5", QStyle::SP_ArrowBack, QStringLiteral("整单退货"));
    m_filterButton =
        ui::form::pictureButton(buttons, "btn4", QStyle::SP_FileDialogListView, QStringLiteral("单据过滤"));
    auto *print =
        ui::form::pictureButton(buttons, "btn6", QStyle::SP_FileDialogDetailedView, QStringLiteral("打印单据"));
    auto *close = ui::form::pictureButton(buttons, "btn7", QStyle::SP_DialogCloseButton, QStringLiteral("返回主界面"));
    auto *buttonRow = panelRow(buttons);
    for (QPushButton *w : {voucher, view, remove, wholeReturn, m_filterButton, print, close})
        buttonRow->addWidget(w);
    buttonRow->addStretch(1);

    auto *period = new QWidget(tab);
    period->setObjectName(QStringLiteral("pnl2"));
    // The names are matched by position, object names mixed with captions, so their order must
    // follow the fields of lists::PeriodBarNames. The bar creates the controls; the members and
    // locals below only keep pointers to them.
    const lists::PeriodBar bar =
        lists::periodBar(period, panelRow(period),
                         {"lbl1", QStringLiteral("往来时间："), "dtp1", "lbl2", QStringLiteral("至："), "dtp2", "lbl3",
                          QStringLiteral("客户名称："), "edt1", "btn8", "btn9", QStringLiteral("查询")});
    m_from = bar.from;
    m_to = bar.to;
    m_customer = bar.box;
    QPushButton *pick = bar.pick;
    QPushButton *search = bar.search;

    auto *group = new QGroupBox(QStringLiteral("往来帐务"), tab);
    group->setObjectName(QStringLiteral("grp1"));
    m_documents = new QueryGrid(group, "dbgrdh1", lists::accountStatementColumns(lists::AccountSide::Customer));
    m_documents->grid()->setSortable(true);
    // The lists come in date order: the date title starts marked ascending.
    m_documents->grid()->markSortedBy(m_documents->columnOf(QStringLiteral("xsrq")), Qt::AscendingOrder);
    // Without this policy the view does not emit customContextMenuRequested, and showDebtMenu
    // would not be called.
    m_documents->grid()->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    m_linesTitle = ui::form::label(group, "lbl4", QStringLiteral("单据详情："));
    m_linesTitle->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    m_listTitle = ui::form::label(group, "lbl5", QString());
    m_documentLines = new QueryGrid(group, "dbgrdh2", lists::documentLineColumns());
    auto *titles = new QHBoxLayout;
    titles->addWidget(m_linesTitle);
    titles->addStretch(1);
    titles->addWidget(m_listTitle);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_documents->grid(), 3);
    groupLayout->addLayout(titles);
    groupLayout->addWidget(m_documentLines->grid(), 2);

    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(buttons);
    layout->addWidget(period);
    layout->addWidget(group, 1);

    m_filterMenu = new QMenu(this);
    m_filterMenu->setObjectName(QStringLiteral("pm1"));
    const struct {
        const char *name, *text;
        AccountFilter filter;
    } entries[] = {{"N1", "全部单据", AccountFilter::All},     {"N2", "销售单据", AccountFilter::Sales},
                   {"N3", "退货单据", AccountFilter::Returns}, {"N4", "付款单据", AccountFilter::Receipts},
                   {"N6", "欠款查询", AccountFilter::Debts},   {"N7", "优惠查询", AccountFilter::Discounts}};
    // One action per filter. The separator goes in just before the debts entry, which splits the
    // menu into four kinds of document and two special queries; moving Debts in the table moves
    // the separator with it.
    for (const auto &e : entries) {
        if (e.filter == AccountFilter::Debts)
            m_filterMenu->addSeparator()->setObjectName(QStringLiteral("N5"));
        // The table holds narrow strings, so the captions are decoded as UTF-8 here, whereas the
        // other captions are QStringLiteral.
        QAction *a = m_filterMenu->addAction(QString::fromUtf8(e.text));
        a->setObjectName(QLatin1String(e.name));
        // Copied into a local so that the lambda captures the value; the table and the loop
        // variable are gone by the time the action is triggered.
        const int filter = int(e.filter);
        connect(a, &QAction::triggered, this, [this, filter] { loadDocuments(filter); });
    }
    m_debtMenu = new QMenu(this);
    m_debtMenu->setObjectName(QStringLiteral("pm2"));
    // What a repayment from this entry should book is not settled: it carries no action.
    m_debtMenu->addAction(QStringLiteral("客户还款"))->setObjectName(QStringLiteral("mniN8"));

    connect(voucher, &QPushButton::clicked, this, &CustomerAccountsWindow::openVoucher);
    // The view button and the search button do the same: both go back to all documents, and so
    // replace a filter chosen from the menu.
    connect(view, &QPushButton::clicked, this, [this] { loadDocuments(int(AccountFilter::All)); });
    connect(search, &QPushButton::clicked, this, [this] { loadDocuments(int(AccountFilter::All)); });
    connect(remove, &QPushButton::clicked, this, &CustomerAccountsWindow::deleteDocument);
    connect(wholeReturn, &QPushButton::clicked, this, &CustomerAccountsWindow::returnWholeSale);
    connect(m_filterButton, &QPushButton::clicked, this, [this] {
        // x() and y() are relative to the button panel, while mapToGlobal expects coordinates of
        // this window. The fixed 50 adds to the drop: a button at y 0 with a height of 30 puts the
        // menu 80 pixels below the window's top. Revisit it when the space above the button row
        // changes.
        m_filterMenu->popup(
            mapToGlobal(QPoint(m_filterButton->x(), m_filterButton->y() + m_filterButton->height() + 50)));
    });
    connect(print, &QPushButton::clicked, this, &CustomerAccountsWindow::printDocuments);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(pick, &QPushButton::clicked, this,
            [this] { pickCustomer(int(CustomerPicker::Opener::CustomerAccountsDocuments)); });
    // The link between the two grids: a change of the current row in the list, whether by the user
    // or by a reload, goes to showDocument.
    connect(m_documents, &QueryGrid::currentRowChanged, this, &CustomerAccountsWindow::showDocument);
    connect(m_documents->grid()->view(), &QWidget::customContextMenuRequested, this,
            &CustomerAccountsWindow::showDebtMenu);
    return tab;
}

QWidget *CustomerAccountsWindow::buildPurchasesTab()
{
    auto *tab = new QWidget(m_pages);
    tab->setObjectName(QStringLiteral("ts2"));
    auto *panel = new QWidget(tab);
    panel->setObjectName(QStringLiteral("pnl3"));
    auto *filter = ui::form::pictureButton(panel, "btn11", QStyle::SP_FileDialogListView, QStringLiteral("商品过滤"));
    auto *print = ui::form::pictureButton(panel, "btn12", QStyle::SP_FileDialogDetailedView, QStringLiteral("打印"));
    auto *close = ui::form::pictureButton(panel, "btn10", QStyle::SP_DialogCloseButton, QStringLiteral("返回主界面"));
    auto *row = panelRow(panel);
    for (QWidget *w : {filter, print, close})
        row->addWidget(w);
    // The bar goes into the row that already holds the buttons, so this page has its buttons and
    // its period in one line, unlike the documents page with its two panels.
    const lists::PeriodBar bar =
        lists::periodBar(panel, row,
                         {"lbl6", QStringLiteral("日期从："), "dtp3", "lbl7", QStringLiteral("至："), "dtp4", "lbl8",
                          QStringLiteral("客户名称："), "edt2", "btn13", "Button1", QStringLiteral("查找")});
    m_purchasesFrom = bar.from;
    m_purchasesTo = bar.to;
    m_purchasesCustomer = bar.box;
    QPushButton *pick = bar.pick;
    QPushButton *find = bar.search;

    m_consumption = new QueryGrid(tab, "dbgrdh3",
                                  {{"spid", "商品编号"},
                                   {"spmc", "商品名称"},
                                   {"dw", "单位"},
                                   {"sl", "销售量"},
                                   {"zje", "销售总金额", "0.##"},
                                   {"kc", "库存量"},
                                   {"ggxh", "规格型号"},
                                   {"ys", "颜色"},
                                   {"sccs", "生产厂商"},
                                   {"bz", "备注"}});
    m_goodsLines = new QueryGrid(tab, "dbgrdh4",
                                 {{"khmc", "客户名称"},
                                  {"id", "单号"},
                                  {"xsrq", "开单日期"},
                                  {"dw", "单位"},
                                  {"dj", "单价", "0.##"},
                                  {"sl", "数量"},
                                  {"zje", "总金额", "0.##"},
                                  {"ggxh", "规格型号"},
                                  {"ys", "颜色"}});
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(panel);
    layout->addWidget(m_consumption->grid(), 3);
    layout->addWidget(ui::form::label(tab, "lbl9", QStringLiteral("商品销售明细：")));
    layout->addWidget(m_goodsLines->grid(), 2);

    connect(filter, &QPushButton::clicked, this, &CustomerAccountsWindow::openGoodsFilter);
    connect(print, &QPushButton::clicked, this, &CustomerAccountsWindow::printPurchases);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(pick, &QPushButton::clicked, this,
            [this] { pickCustomer(int(CustomerPicker::Opener::CustomerAccountsPurchases)); });
    connect(find, &QPushButton::clicked, this, &CustomerAccountsWindow::searchPurchases);
    // Selecting a goods row drives the lower grid, in the same way as showDocument does on the
    // first page.
    connect(m_consumption, &QueryGrid::currentRowChanged, this, &CustomerAccountsWindow::showGoodsLines);
    return tab;
}

QWidget *CustomerAccountsWindow::buildBalanceTab()
{
    auto *tab = new QWidget(m_pages);
    tab->setObjectName(QStringLiteral("ts4"));
    auto *panel = new QWidget(tab);
    panel->setObjectName(QStringLiteral("pnl5"));
    auto *print = ui::form::pictureButton(panel, "btn20", QStyle::SP_FileDialogDetailedView, QStringLiteral("打印"));
    auto *close = ui::form::pictureButton(panel, "btn18", QStyle::SP_DialogCloseButton, QStringLiteral("返回主界面"));
    auto *row = panelRow(panel);
    for (QWidget *w : {print, close})
        row->addWidget(w);
    const lists::PeriodBar bar =
        lists::periodBar(panel, row,
                         {"lbl12", QStringLiteral("日期从："), "dtp7", "lbl13", QStringLiteral("至："), "dtp8", "lbl14",
                          QStringLiteral("客户名称："), "edt4", "btn21", "Button3", QStringLiteral("查找")});
    m_balanceFrom = bar.from;
    m_balanceTo = bar.to;
    m_balanceCustomer = bar.box;
    QPushButton *pick = bar.pick;
    QPushButton *find = bar.search;

    m_balances = new QueryGrid(tab, "dbgrdh5",
                               {{"khmc", "客户名称", nullptr, Footer::Count, "客户数: %1"},
                                {"spxs", "商品销售额", "0.##", Footer::Sum},
                                {"sth", "商品退货额", "0.##", Footer::Sum},
                                {"hj", "合计金额", "0.##", Footer::Sum},
                                {"ysje", "应收金额", "0.##", Footer::Sum},
                                {"ssje", "实收金额", "0.##", Footer::Sum},
                                {"wsje", "未收金额", "0.##", Footer::Sum}});
    // The bands address columns by index, counted from 0: 1 to 3 cover spxs, sth and hj, and 4 to
    // 6 cover ysje, ssje and wsje. Column 0, the customer name, has no band. Adding or moving a
    // column above means adjusting these ranges.
    m_balanceBands = new grid::TitleBands(
        m_balances->grid(), {{1, 3, QStringLiteral("客户消费商品情况")}, {4, 6, QStringLiteral("客户帐务情况")}}, tab);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(panel);
    layout->addWidget(m_balanceBands);
    // No gap between the rows, so that the bands sit directly on the titles of the grid they
    // belong to.
    layout->setSpacing(0);
    layout->addWidget(m_balances->grid(), 1);

    connect(print, &QPushButton::clicked, this, &CustomerAccountsWindow::printBalances);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(pick, &QPushButton::clicked, this,
            [this] { pickCustomer(int(CustomerPicker::Opener::CustomerAccountsBalance)); });
    connect(find, &QPushButton::clicked, this, &CustomerAccountsWindow::searchBalances);
    return tab;
}

// Sets the period of the documents page on the first show only. Show events also come later, for
// instance when a minimized window is restored, and without m_shown they would overwrite the
// period the user has chosen. No list is loaded here; that waits for a button or a filter.
void CustomerAccountsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    m_listTitle->clear();
    const QDate today = sys::Clock::today();
    m_from->setDate(lists::monthStart(today));
    m_to->setDate(today);
    m_from->setFocus();
}

// Entering page 1 or 2 sets its period to the current month up to today each time, so a period
// typed earlier does not survive a change of page. On 15 May the boxes get 1 May and 15 May. Page
// 0 is left alone, as showEvent has set it.
void CustomerAccountsWindow::tabChanged(int index)
{
    const QDate today = sys::Clock::today();
    if (index == 1) {
        m_purchasesFrom->setDate(lists::monthStart(today));
        m_purchasesTo->setDate(today);
    } else if (index == 2) {
        m_balanceFrom->setDate(lists::monthStart(today));
        m_balanceTo->setDate(today);
    }
}

// The opener tells the picker which page asked for a customer. It travels as an int and is cast
// back here, so callers must pass a value of CustomerPicker::Opener.
void CustomerAccountsWindow::pickCustomer(int opener)
{
    auto *picker = new CustomerPicker(this);
    picker->setOpener(CustomerPicker::Opener(opener));
    ui::showModal(picker);
}

// Checks one position of the "xsgl" rights for the current operator and tells the user when it is
// refused. A database failure also counts as a refusal, after its own message, so callers simply
// return on false and show nothing more.
bool CustomerAccountsWindow::allowedTo(int position, const QString &caption)
{
    try {
        if (rights::allowed(DataModule::instance()->connection(), shop::operatorId(),
                            {{QStringLiteral("xsgl"), position}}))
            return true;
        ui::information(this, rights::refusalText(caption));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    return false;
}

// ---- documents

void CustomerAccountsWindow::loadDocuments(int filter)
{
    // Kept before the query runs, so that documentsChanged and the reloads after a deletion or a
    // failed return repeat the filter chosen last.
    m_filter = filter;
    // Cleared ahead of the load: the old lines belong to a document that may not be in the new
    // list, and clearing afterwards could wipe lines which a row change during the load has just
    // brought in.
    m_documentLines->clear();
    const auto f = AccountFilter(filter);
    m_listTitle->setText(sales::filterText(f));
    try {
        m_documents->load(sales::customerDocuments(f, m_from->date(), m_to->date(), m_customer->text().trimmed()));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Receives wholeSaleReturned from the return window and repeats the list with the filter in force,
// instead of falling back to all documents.
void CustomerAccountsWindow::documentsChanged()
{
    loadDocuments(m_filter);
}

// Brings the lines of the row that became current. A negative row or a list without rows means
// there is no document, so both the remembered number and the lines are emptied.
void CustomerAccountsWindow::showDocument(int row)
{
    if (row < 0 || !m_documents->hasRows()) {
        m_currentDocument.clear();
        m_documentLines->clear();
        return;
    }
    m_currentDocument = m_documents->value(row, QStringLiteral("id")).toString();
    const QString title = sales::documentLinesTitle(m_currentDocument);
    // The title also decides whether there is anything to load: an empty one marks a number
    // without lines, and the query is skipped.
    if (title.isEmpty()) {
        m_documentLines->clear(); // a receipt has no lines; the title stays
        return;
    }
    m_linesTitle->setText(title);
    try {
        m_documentLines->load(sales::customerDocumentLines(m_currentDocument));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// The menu opens only when the current row has a positive qk: 12.5 opens it, while 0 or -3 does
// not. A value that is not a number converts to 0 and so opens nothing either.
void CustomerAccountsWindow::showDebtMenu(const QPoint &pos)
{
    const int row = m_documents->currentRow();
    if (!m_documents->hasRows() || row < 0 || m_documents->value(row, QStringLiteral("qk")).toDouble() <= 0)
        return;
    // For a scroll area such as this view the signal's position is in viewport coordinates, so it
    // is mapped from the viewport and not from the view, whose header would shift the menu.
    m_debtMenu->popup(m_documents->grid()->view()->viewport()->mapToGlobal(pos));
}

// Opens a receipt voucher for the customer named in the box. The right is checked first, then the
// name, then that the name is on file, and each failed step ends with its own message.
void CustomerAccountsWindow::openVoucher()
{
    if (!allowedTo(3, QStringLiteral("我方付款")))
        return;
    const QString name = m_customer->text().trimmed();
    if (name.isEmpty()) {
        ui::information(this, QStringLiteral("请先选择客户再进行收款。"));
        return;
    }
    // Stays -1 when no row matches, which the check after the query takes as an unknown customer.
    qint64 id = -1;
    try {
        // The box holds free text, so the name has to be turned into an id. It must match khmc
        // exactly after trimming; if several customers share the name, the lowest id is taken,
        // which keeps the choice the same from one call to the next.
        const db::Rows rows = db::readAll(DataModule::instance()->connection(),
                                          QStringLiteral("SELECT id FROM khxx WHERE khmc = :khmc ORDER BY id LIMIT 1"),
                                          {{QStringLiteral("khmc"), name}});
        if (!rows.isEmpty())
            id = rows.first().integer(QStringLiteral("id"));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    if (id < 0) {
        ui::information(this, QStringLiteral("所选客户为未指定客户，不能进行收款。"));
        return;
    }
    auto *voucher = new ReceiptVoucherDialog(id, name, this);
    ui::showModal(voucher);
}

void CustomerAccountsWindow::deleteDocument()
{
    if (!m_documents->hasRows() || m_documents->currentRow() < 0)
        return;
    if (!allowedTo(3, QStringLiteral("删除单据")))
        return;
    const QString number = m_documents->value(m_documents->currentRow(), QStringLiteral("id")).toString();
    // An empty question means that this number is not offered for deletion, and the function ends
    // without a message. Otherwise nothing is deleted until the user answers yes.
    const QString question = sales::deletionQuestion(number);
    if (question.isEmpty() || !ui::askYesNo(this, question))
        return;
    const shop::SaveResult r =
        sales::deleteCustomerDocument(DataModule::instance()->connection(), number, shop::currentOperator());
    // A failure keeps the list and its current row as they are, except for Refused, which reloads.
    // The message may be empty, and then no box appears.
    if (!r.ok()) {
        if (!r.message.isEmpty())
            ui::information(this, r.message);
        // Deleted meanwhile by another window: the list shows what is there now.
        if (r.status == shop::SaveResult::Status::Refused)
            loadDocuments(m_filter);
        return;
    }
    // The list again, with its sums; the row that followed the deleted one becomes current.
    const int row = m_documents->currentRow();
    // The row index is taken before this call, because the reload replaces the rows and may move
    // the current one.
    loadDocuments(m_filter);
    // The index is capped at the new last row. With five rows, deleting index 2 leaves 2, now the
    // next document; deleting index 4 leaves four rows and gives min(4, 3) = 3. An emptied list
    // gets no current row.
    if (m_documents->hasRows())
        m_documents->grid()->setCurrentRow(qMin(row, m_documents->rowCount() - 1));
}

// Hands the current sale to a return window with all its lines. Rights position 2 is needed here,
// while deletion and the voucher ask for position 3.
void CustomerAccountsWindow::returnWholeSale()
{
    if (!m_documents->hasRows() || m_documents->currentRow() < 0)
        return;
    if (!allowedTo(2, QStringLiteral("整单退货")))
        return;
    const QString number = m_documents->value(m_documents->currentRow(), QStringLiteral("id")).toString();
    // The kind of document is read from the letters in its number: only one containing PF, XS or
    // LS goes on, and any other gets the message. A new kind of sale number must be added here
    // before it can be returned.
    if (!number.contains(QLatin1String("PF")) && !number.contains(QLatin1String("XS")) &&
        !number.contains(QLatin1String("LS"))) {
        ui::information(this, QStringLiteral("只能对零售或批发销售付款单进行退货处理。"));
        return;
    }
    auto *w = new CustomerReturnWindow(this);
    // The window must accept the sale before it is shown. If it does not, it is deleted at once,
    // since it would otherwise stay as a hidden child of this window.
    if (!w->setWholeSale(number)) {
        delete w;
        // The sale may be gone meanwhile (returned or deleted by another window).
        loadDocuments(m_filter);
        return;
    }
    // Connected before the window opens, so that a return booked while it is open reaches the
    // list.
    connect(w, &CustomerReturnWindow::wholeSaleReturned, this, &CustomerAccountsWindow::documentsChanged);
    ui::showModal(w);
}

// Prints the list as the grid holds it, without a new query. The period in the heading is read
// from the date boxes at the moment of printing. This is the one report of the three set to
// landscape.
void CustomerAccountsWindow::printDocuments()
{
    grid::PrintJob job = grid::GridPrint::jobFor(m_documents->grid());
    job.title = QStringLiteral("销售往来业务");
    job.dateText =
        QStringLiteral("往来时间:") + dayText(m_from->date()) + QStringLiteral(" 至 ") + dayText(m_to->date());
    job.rightText = QStringLiteral("报表时间:") + grid::GridPrint::today();
    job.landscape = true;
    grid::GridPrint::preview(this, job);
}

// ---- purchases of one customer

QDate CustomerAccountsWindow::purchasesFrom() const
{
    return m_purchasesFrom->date();
}

QDate CustomerAccountsWindow::purchasesTo() const
{
    return m_purchasesTo->date();
}

QString CustomerAccountsWindow::purchasesCustomer() const
{
    return m_purchasesCustomer->text().trimmed();
}

// Loads the goods bought by the customer in the page's period; goodsName is passed on to the query
// as a further condition. The result tells the caller whether the load worked, and on false the
// error has already been shown.
bool CustomerAccountsWindow::loadConsumption(const QString &goodsName)
{
    try {
        // Empties the lower grid first, for the same reason as in loadDocuments: a row change
        // during the load may fill it again.
        m_goodsLines->clear();
        m_consumption->load(sales::customerConsumption(purchasesCustomer(), purchasesFrom(), purchasesTo(), goodsName));
        return true;
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return false;
    }
}

// This page is about a single customer, so an empty box stops the search with a message before any
// query runs. openGoodsFilter makes the same check.
void CustomerAccountsWindow::searchPurchases()
{
    if (purchasesCustomer().isEmpty()) {
        ui::information(this, QStringLiteral("请选择正确的客户名称。"));
        return;
    }
    loadConsumption();
}

void CustomerAccountsWindow::showGoodsLines(int row)
{
    if (row < 0 || !m_consumption->hasRows())
        return;
    // The sign selects which lines are fetched: sl = 3 passes true to goodsLinesByName, and sl =
    // -2 passes false. At 0 there is no side to choose, so no query is run.
    const double quantity = m_consumption->value(row, QStringLiteral("sl")).toDouble();
    if (quantity == 0)
        return;
    try {
        m_goodsLines->load(
            sales::goodsLinesByName(m_consumption->value(row, QStringLiteral("spmc")).toString(), quantity > 0));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void CustomerAccountsWindow::openGoodsFilter()
{
    if (purchasesCustomer().isEmpty()) {
        ui::information(this, QStringLiteral("请先选择客户。"));
        return;
    }
    // The window is passed twice, in two separate roles, so keep both arguments even though they
    // look redundant.
    ui::showModal(new GoodsFilterDialog(this, this));
}

void CustomerAccountsWindow::printPurchases()
{
    grid::PrintJob job = grid::GridPrint::jobFor(m_consumption->grid());
    job.title = purchasesCustomer() + QStringLiteral("消费表");
    job.dateText =
        QStringLiteral("往来时间:") + dayText(purchasesFrom()) + QStringLiteral(" 至 ") + dayText(purchasesTo());
    job.rightText = QStringLiteral("报表时间:") + grid::GridPrint::today();
    grid::GridPrint::preview(this, job);
}

// ---- account summary

void CustomerAccountsWindow::searchBalances()
{
    // Unlike searchPurchases, this runs without asking for a customer: an empty box is handed to
    // the query as it is. A failure shows a fixed error number in place of the database's own
    // text.
    try {
        m_balances->load(
            sales::accountSummary(m_balanceFrom->date(), m_balanceTo->date(), m_balanceCustomer->text().trimmed()));
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("错误号: 0x100001"));
    }
}

// Works like the other two reports: the rows come from the grid, the period from this page's date
// boxes, and the report date from GridPrint::today.
void CustomerAccountsWindow::printBalances()
{
    grid::PrintJob job = grid::GridPrint::jobFor(m_balances->grid());
    job.title = QStringLiteral("客户帐务信息");
    job.dateText = QStringLiteral("日期范围:") + dayText(m_balanceFrom->date()) + QStringLiteral(" 至 ") +
                   dayText(m_balanceTo->date());
    job.rightText = QStringLiteral("报表日期:") + grid::GridPrint::today();
    grid::GridPrint::preview(this, job);
}
