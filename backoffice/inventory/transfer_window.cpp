/*
 * Runs the transfer window: one tab edits an open transfer, the other queries saved ones. The
 * number in m_number ties the first tab together, since the dialogs write lines to the database
 * under it as they are entered, and m_lines shows what is read back. save() therefore passes only
 * the head data, while leaving with lines still listed asks first and then discards them. On the
 * second tab the radio button, stacked page, grid and TransferView value share one index, and in
 * the first two views the current row decides what a second grid below shows.
 */
#include "backoffice/inventory/transfer_window.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/inventory/choice_boxes.h"
#include "backoffice/inventory/logic/transfer_save.h"
#include "backoffice/inventory/transfer_dialogs.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "common/docno.h"
#include "common/session.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using grid::Footer;

namespace
{

db::Connection &connection()
{
    return DataModule::instance()->connection();
}

} // namespace

TransferWindow::TransferWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form14"));
    setWindowTitle(QStringLiteral("库存调拨"));
    resize(820, 560);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));

    // ---- ts1: the open transfer
    auto *entry = new QWidget(m_pages);
    entry->setObjectName(QStringLiteral("ts1"));
    QLabel *title = ui::form::label(entry, "lbl6", QStringLiteral("库存调拨"));
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    m_number = ui::form::label(entry, "lbl8");
    m_out = inventory::choiceBox(entry, "cbb1");
    m_in = inventory::choiceBox(entry, "cbb2");
    m_date = lists::dateEdit(entry, "dtp1");
    // Display only: showEvent() and save() set it to today's date.
    m_date->setReadOnly(true);
    m_handler = inventory::choiceBox(entry, "cbb3");
    m_remark = ui::form::edit(entry, "edt1");
    QPushButton *addButton = ui::form::button(entry, "Button1", QStringLiteral("添加商品"));
    QPushButton *changeButton = ui::form::button(entry, "Button5", QStringLiteral("修改数量"));
    QPushButton *deleteButton = ui::form::button(entry, "Button6", QStringLiteral("删除商品"));
    QPushButton *saveButton = ui::form::button(entry, "Button2", QStringLiteral("确定"));
    QPushButton *quitButton = ui::form::button(entry, "Button3", QStringLiteral("退出"));
    m_lines = new lists::QueryGrid(
        entry, "dbgrdh1", {{"spmc", "商品名称"}, {"dw", "单位"}, {"ggxh", "规格型号"}, {"ys", "颜色"}, {"sl", "数量"}});
    auto *menu = new QMenu(m_lines->grid());
    menu->setObjectName(QStringLiteral("pm1"));
    QAction *changeAction = menu->addAction(QStringLiteral("修改数量"));
    changeAction->setObjectName(QStringLiteral("N1"));
    QAction *deleteAction = menu->addAction(QStringLiteral("删除商品"));
    deleteAction->setObjectName(QStringLiteral("mmbw1"));
    // customContextMenuRequested is emitted only under this policy. For an item view its position
    // is in viewport coordinates, hence the mapping through viewport() and not through the view,
    // which would be off by the size of its headers.
    m_lines->grid()->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_lines->grid()->view(), &QWidget::customContextMenuRequested, this, [this, menu](const QPoint &at) {
        // No menu opens over an empty grid; this lets the two menu actions go straight to their
        // slots, while the buttons below test hasRows() themselves.
        if (m_lines->hasRows())
            menu->popup(m_lines->grid()->view()->viewport()->mapToGlobal(at));
    });

    auto *head = new QGridLayout;
    head->addWidget(ui::form::label(entry, "lbl7", QStringLiteral("单号：")), 0, 0);
    head->addWidget(m_number, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("调拨日期："), entry), 0, 2);
    head->addWidget(m_date, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("调出仓库："), entry), 1, 0);
    head->addWidget(m_out, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("调入仓库："), entry), 1, 2);
    head->addWidget(m_in, 1, 3);
    auto *foot = new QGridLayout;
    foot->addWidget(new QLabel(QStringLiteral("经办人："), entry), 0, 0);
    foot->addWidget(m_handler, 0, 1);
    foot->addWidget(new QLabel(QStringLiteral("备注："), entry), 0, 2);
    foot->addWidget(m_remark, 0, 3);
    auto *entryLayout = new QVBoxLayout(entry);
    entryLayout->addWidget(title);
    entryLayout->addLayout(head);
    entryLayout->addLayout(ui::form::buttonRow({addButton, changeButton, deleteButton}, {}));
    entryLayout->addWidget(m_lines->grid(), 1);
    entryLayout->addLayout(foot);
    entryLayout->addLayout(ui::form::buttonRow({saveButton, quitButton}));
    m_pages->addTab(entry, QStringLiteral("库存调拨单"));

    // ---- ts2: the saved transfers
    auto *query = new QWidget(m_pages);
    query->setObjectName(QStringLiteral("ts2"));
    QPushButton *filterButton =
        ui::form::pictureButton(query, "btn2", QStyle::SP_FileDialogContentsView, QStringLiteral("条件搜索"));
    QPushButton *closeButton =
        ui::form::pictureButton(query, "btn1", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    m_from = lists::dateEdit(query, "dtp2");
    m_to = lists::dateEdit(query, "dtp3");
    auto *views = new QGroupBox(query);
    views->setObjectName(QStringLiteral("rg1"));
    auto *viewRow = new QHBoxLayout(views);
    const QString viewNames[] = {QStringLiteral("单据表"), QStringLiteral("汇总表"), QStringLiteral("明细表")};
    // The index i names both the button and the page it shows, so viewNames has to keep the order
    // in which the pages are added to m_viewPages.
    for (int i = 0; i < 3; ++i) {
        m_views[i] = new QRadioButton(viewNames[i], views);
        m_views[i]->setObjectName(QStringLiteral("rg1_%1").arg(i));
        viewRow->addWidget(m_views[i]);
        // Radio buttons with one parent exclude each other, so a click toggles two of them; only
        // the one switched on may set the page. The lambda reads m_viewPages when it runs, so it
        // may be connected before that widget is created.
        connect(m_views[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                m_viewPages->setCurrentIndex(i);
        });
    }
    QPushButton *searchButton = ui::form::button(query, "Button4", QStringLiteral("查询"));
    auto *bar = new QHBoxLayout;
    bar->addWidget(filterButton);
    bar->addWidget(closeButton);
    bar->addWidget(new QLabel(QStringLiteral("调拨日期："), query));
    bar->addWidget(m_from);
    bar->addWidget(new QLabel(QStringLiteral("至："), query));
    bar->addWidget(m_to);
    bar->addWidget(views);
    bar->addWidget(searchButton);
    bar->addStretch();

    m_viewPages = new QStackedWidget(query);
    m_viewPages->setObjectName(QStringLiteral("pgc2"));
    auto *documentsPage = new QWidget(m_viewPages);
    documentsPage->setObjectName(QStringLiteral("ts3"));
    // showDocumentLines() reads the id column by this key to find the document, so the key must
    // stay even if the caption changes.
    m_documents = new lists::QueryGrid(documentsPage, "dbgrdh2",
                                       {{"id", "调拨单号", nullptr, Footer::Count, "单据合计：%1"},
                                        {"dcck", "调出仓库"},
                                        {"drck", "调入仓库"},
                                        {"dbrq", "调拨日期"},
                                        {"ygmc", "经办人"},
                                        {"czy", "操作员"},
                                        {"bz", "备注"}});
    m_documentLines = new lists::QueryGrid(
        documentsPage, "dbgrdh3",
        {{"spid", "商品编号"}, {"spmc", "商品名称"}, {"sl", "数量"}, {"dw", "单位"}, {"ggxh", "规格"}, {"ys", "颜色"}});
    auto *documentsLayout = new QVBoxLayout(documentsPage);
    documentsLayout->addWidget(m_documents->grid(), 3);
    documentsLayout->addWidget(new QLabel(QStringLiteral("单据详情："), documentsPage));
    documentsLayout->addWidget(m_documentLines->grid(), 2);
    auto *summaryPage = new QWidget(m_viewPages);
    summaryPage->setObjectName(QStringLiteral("ts4"));
    m_summary = new lists::QueryGrid(summaryPage, "dbgrdh4",
                                     {{"spid", "商品编号", nullptr, Footer::Count, "品种合计：%1"},
                                      {"spmc", "商品名称"},
                                      {"sl", "调拨数量", "0.##", Footer::Sum},
                                      {"dw", "单位"},
                                      {"ggxh", "型号"},
                                      {"ys", "颜色"},
                                      {"sccs", "生产厂商"},
                                      {"bz", "备注"}});
    m_goodsTransfers = new lists::QueryGrid(summaryPage, "dbgrdh6",
                                            {{"id", "调拨单号"},
                                             {"spid", "商品编号"},
                                             {"sl", "数量"},
                                             {"dcck", "调出仓库"},
                                             {"drck", "调入仓库"},
                                             {"dbrq", "调拨日期"},
                                             {"ygmc", "经办人"},
                                             {"czy", "操作员"},
                                             {"bz", "备注"}});
    auto *summaryLayout = new QVBoxLayout(summaryPage);
    summaryLayout->addWidget(m_summary->grid(), 3);
    summaryLayout->addWidget(new QLabel(QStringLiteral("调拨信息："), summaryPage));
    summaryLayout->addWidget(m_goodsTransfers->grid(), 2);
    auto *detailPage = new QWidget(m_viewPages);
    detailPage->setObjectName(QStringLiteral("ts5"));
    m_detail = new lists::QueryGrid(detailPage, "dbgrdh5",
                                    {{"dbrq", "调拨日期"},
                                     {"dbid", "调拨单号", nullptr, Footer::Count, "单据合计：%1"},
                                     {"spid", "商品编号"},
                                     {"spmc", "商品名称"},
                                     {"sl", "调拨数量"},
                                     {"dcck", "调出仓库"},
                                     {"drck", "调入仓库"},
                                     {"ygmc", "经办人"},
                                     {"czy", "操作员"},
                                     {"bz", "备注"},
                                     {"sccs", "生产厂商"}});
    auto *detailLayout = new QVBoxLayout(detailPage);
    detailLayout->addWidget(m_detail->grid());
    // The page order 0, 1, 2 must match m_views, the grids array in runView() and the values of
    // inventory::TransferView.
    m_viewPages->addWidget(documentsPage);
    m_viewPages->addWidget(summaryPage);
    m_viewPages->addWidget(detailPage);
    auto *queryLayout = new QVBoxLayout(query);
    queryLayout->addLayout(bar);
    queryLayout->addWidget(m_viewPages, 1);
    m_pages->addTab(query, QStringLiteral("库存调拨情况"));
    // Done after the pages are added, because the toggled handler sets the index of m_viewPages at
    // once.
    m_views[0]->setChecked(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);

    connect(addButton, &QPushButton::clicked, this, &TransferWindow::addGoods);
    connect(changeButton, &QPushButton::clicked, this, [this] {
        if (m_lines->hasRows())
            changeQuantity();
    });
    connect(changeAction, &QAction::triggered, this, &TransferWindow::changeQuantity);
    connect(deleteButton, &QPushButton::clicked, this, [this] {
        if (m_lines->hasRows())
            deleteLine();
    });
    connect(deleteAction, &QAction::triggered, this, &TransferWindow::deleteLine);
    connect(saveButton, &QPushButton::clicked, this, &TransferWindow::save);
    // reject() ends in the virtual done(), so both quit buttons, Escape and the window's close
    // button pass the check in mayLeave().
    connect(quitButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // Connected only now: adding the first tab already emits currentChanged, and pageChanged()
    // uses m_viewPages and m_views, which did not exist then.
    connect(m_pages, &QTabWidget::currentChanged, this, &TransferWindow::pageChanged);
    // Runs with no filter argument. runView() does not store a filter, so this query drops
    // conditions applied earlier from Form87.
    connect(searchButton, &QPushButton::clicked, this, [this] { runView(); });
    connect(filterButton, &QPushButton::clicked, this, [this] {
        ui::showModal(
            new TransferFilterDialog([this](const inventory::TransferFilter &filter) { runView(filter); }, this));
    });
    connect(m_documents, &lists::QueryGrid::currentRowChanged, this, &TransferWindow::showDocumentLines);
    connect(m_summary, &lists::QueryGrid::currentRowChanged, this, &TransferWindow::showGoodsTransfers);
}

void TransferWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events can come more than once, for instance when a minimised window is restored. A
    // second pass would replace the number while lines are still stored under the old one, and
    // reset the chosen warehouses.
    if (m_shown)
        return;
    m_shown = true;
    m_date->setDate(sys::Clock::today());
    try {
        m_number->setText(shop::previewDocumentNumber(connection(), shop::documents::TransferOnOpen));
        fillLists();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void TransferWindow::fillLists()
{
    inventory::fillChoices(m_out, QStringLiteral("SELECT id, ckmc AS name FROM ckxx ORDER BY id"));
    inventory::fillChoices(m_in, QStringLiteral("SELECT id, ckmc AS name FROM ckxx ORDER BY id"));
    // No warehouse is chosen at first.
    m_out->setCurrentIndex(-1);
    m_in->setCurrentIndex(-1);
    inventory::fillChoices(m_handler,
                           QStringLiteral("SELECT id, ygmc AS name FROM ygxx WHERE ygmc IS NOT NULL ORDER BY id"));
}

// Takes a snapshot for one dialog: number, warehouse and operator are copied now, with warehouse
// id 0 when the choice has none. Only reloadLines refers back to the window, through `this`, so it
// must not be called after the window is gone.
TransferContext TransferWindow::context()
{
    const inventory::Choice out = inventory::choiceOf(m_out);
    return {m_number->text(), out.id.value_or(0), out.name, shop::currentOperator(), [this] { reloadLines(); }};
}

// Called by the quantity dialogs after a successful write and by deleteLine(); it reads the lines
// by the number shown, so the grid follows the database and not a local copy.
void TransferWindow::reloadLines()
{
    try {
        m_lines->load(inventory::transferLines(m_number->text()));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void TransferWindow::addGoods()
{
    // The picker lists goods of the out-warehouse, so one must be chosen first. The index is -1
    // until then, as fillLists() leaves it; the text test also refuses an entry with a blank name.
    if (m_out->currentIndex() < 0 || m_out->currentText().isEmpty()) {
        ui::information(this, QStringLiteral("请先选择调出仓库。"));
        return;
    }
    ui::showModal(new TransferGoodsPicker(context(), this));
}

void TransferWindow::changeQuantity()
{
    const int row = m_lines->currentRow();
    if (row < 0)
        return;
    // The id cell of the line goes to the dialog as its spid, which becomes the key for
    // changeTransferLine(); deleteLine() uses the same column.
    ui::showModal(
        new TransferQuantityChangeDialog(context(), m_lines->value(row, QStringLiteral("id")).toString(), this));
}

void TransferWindow::deleteLine()
{
    const int row = m_lines->currentRow();
    if (row < 0 || !ui::askYesNo(this, QStringLiteral("确定要删除所选商品吗？")))
        return;
    try {
        inventory::deleteTransferLine(connection(), m_number->text(),
                                      m_lines->value(row, QStringLiteral("id")).toString());
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    // Runs after a failed delete too, so the grid shows what the database really holds.
    reloadLines();
}

// Collects the head of the transfer and checks nothing itself; a refusal comes back from
// saveTransfer() in the result. The lines are not in the entry, because they are already stored
// under its number.
void TransferWindow::save()
{
    inventory::TransferEntry entry;
    entry.number = m_number->text();
    entry.out = inventory::choiceOf(m_out);
    entry.in = inventory::choiceOf(m_in);
    entry.handler = inventory::choiceOf(m_handler);
    entry.remark = m_remark->text();
    entry.operatorName = shop::currentOperator();
    const inventory::SaveResult result = inventory::saveTransfer(connection(), entry);
    if (!result.ok()) {
        // A refusal's check text, or the failed step's error code: the lines and number stay.
        ui::information(this, result.message);
        return;
    }
    // Emptying the grid also marks the transfer as finished: mayLeave() takes listed rows as the
    // sign of unsaved work.
    m_lines->clear();
    try {
        m_number->setText(shop::previewDocumentNumber(connection(), shop::documents::TransferAfterSave));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    m_date->setDate(sys::Clock::today());
}

// Returns true if the window may close. With no lines it does so silently; otherwise a yes
// discards the stored lines of this number, which would stay in the database if the window just
// closed.
bool TransferWindow::mayLeave()
{
    if (!m_lines->hasRows())
        return true;
    if (!ui::askYesNo(this, QStringLiteral("本次调拨尚未完成，确定退出并取消仓库调拨吗？")))
        return false;
    try {
        inventory::discardTransferLines(connection(), m_number->text());
    } catch (const db::Error &e) {
        // The error is shown but does not keep the window open; the user has already agreed to
        // leave.
        ui::error(this, e.message());
    }
    return true;
}

// QDialog routes accept(), reject() and closing through done(), so this one override guards them
// together. Returning without the base call keeps the dialog open.
void TransferWindow::done(int result)
{
    if (!mayLeave())
        return;
    QDialog::done(result);
}

void TransferWindow::pageChanged(int page)
{
    // The page is set directly as well, because setChecked() emits toggled only when the state
    // changes.
    m_viewPages->setCurrentIndex(0);
    m_views[0]->setChecked(true);
    // Index 1 is the query tab. The dates are set again at each visit, replacing a range chosen
    // before; the query itself waits for its button.
    if (page == 1) {
        m_from->setDate(lists::monthStart(sys::Clock::today()));
        m_to->setDate(sys::Clock::today());
    }
}

// Loads only the view in front: with index 1 it fills m_summary from TransferView(1), and the
// other two grids keep what they had. Choosing another radio button just changes the page, so a
// search is needed to fill it.
void TransferWindow::runView(const inventory::TransferFilter &filter)
{
    const int view = m_viewPages->currentIndex();
    lists::QueryGrid *grids[] = {m_documents, m_summary, m_detail};
    try {
        grids[view]->load(inventory::transferView(inventory::TransferView(view), m_from->date(), m_to->date(), filter));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void TransferWindow::showDocumentLines(int row)
{
    // A negative row means that no document is current, so the lines of the previous one are
    // removed.
    if (row < 0) {
        m_documentLines->clear();
        return;
    }
    try {
        m_documentLines->load(
            inventory::transferDocumentLines(m_documents->value(row, QStringLiteral("id")).toString()));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void TransferWindow::showGoodsTransfers(int row)
{
    if (row < 0) {
        m_goodsTransfers->clear();
        return;
    }
    try {
        // Only the spid is passed, not the dates or the filter of the summary above.
        m_goodsTransfers->load(inventory::transfersOfGoods(m_summary->value(row, QStringLiteral("spid")).toString()));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}
