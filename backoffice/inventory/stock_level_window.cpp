/*
 * Shows two linked lists: the goods with their stock above, and the lines of the current goods
 * item over a period below. The goods list is read once, at the first show. A move of its cursor
 * updates the name label at once and restarts the single-shot timer m_rest, whose timeout runs
 * showLines. That running timer is the shared state of the window: while it is active, the lower
 * list still belongs to an earlier item. Code that needs the lines at once goes through
 * showPendingLines, and the dialogs for the minimum stock and the plans open modally on top.
 */
#include "backoffice/inventory/stock_level_window.h"
#include "backoffice/inventory/logic/stock_views.h"
#include "backoffice/inventory/minimum_stock_dialog.h"
#include "backoffice/purchasing/plan_window.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "platform/db/error.h"
#include "platform/grid/gridprint.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

using grid::Footer;

namespace
{

// How long the cursor rests on a goods item before its lines are read.
constexpr int RestMilliseconds = 150;

} // namespace

// Builds the widgets and connects them but runs no query; the lists are first read in showEvent.
// The connection from m_goods to currentGoodsChanged must exist before that load, so that a cursor
// move made by the load also counts as pending.
StockLevelWindow::StockLevelWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form19"));
    setWindowTitle(QStringLiteral("库存报警"));
    auto *panel = new QWidget(this);
    QPushButton *close = ui::form::pictureButton(panel, "btn4", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    QPushButton *change =
        ui::form::pictureButton(panel, "btn1", QStyle::SP_FileDialogDetailedView, QStringLiteral("修改库存下限"));
    QPushButton *print = ui::form::pictureButton(panel, "btn2", QStyle::SP_FileIcon, QStringLiteral("打印"));
    QPushButton *purchasePlan =
        ui::form::pictureButton(panel, "btn3", QStyle::SP_FileDialogNewFolder, QStringLiteral("进货计划"));
    QPushButton *returnPlan = ui::form::pictureButton(panel, "btn5", QStyle::SP_ArrowBack, QStringLiteral("退货计划"));
    auto *tools = new QHBoxLayout(panel);
    tools->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {close, change, print, purchasePlan, returnPlan})
        tools->addWidget(b);
    tools->addStretch(1);

    m_goods = new lists::QueryGrid(this, "dbgrdh1",
                                   {{"id", "商品编号"},
                                    {"spmc", "商品名称", nullptr, Footer::Count, "商品合计: %1"},
                                    {"dw", "单位"},
                                    {"ggxh", "规格型号"},
                                    {"ys", "颜色"},
                                    {"kc", "当前库存", "0.##"},
                                    {"zdkc", "最低库存", "0.##"}});
    m_goodsName = ui::form::label(this, "lbl2");
    m_from = lists::dateEdit(this, "dtp1");
    m_to = lists::dateEdit(this, "dtp2");
    QPushButton *search = ui::form::button(this, "btn6", QStringLiteral("查询"));
    auto *lineBar = new QHBoxLayout;
    lineBar->addWidget(ui::form::label(this, nullptr, QStringLiteral("销售采购明细：")));
    lineBar->addWidget(m_goodsName, 1);
    lineBar->addWidget(ui::form::label(this, nullptr, QStringLiteral("查询日期：")));
    lineBar->addWidget(m_from);
    lineBar->addWidget(ui::form::label(this, nullptr, QStringLiteral("至")));
    lineBar->addWidget(m_to);
    lineBar->addWidget(search);
    m_lines = new lists::QueryGrid(this, "dbgrdh2",
                                   {{"rq", "日期"},
                                    {"djh", "单据号", nullptr, Footer::Count, "单据合计: %1"},
                                    {"sm", "说明"},
                                    {"ghskh", "供货商/客户"},
                                    {"rks", "入库数", "0.##"},
                                    {"cks", "出库数", "0.##"},
                                    {"ckmc", "仓库"},
                                    {"ygmc", "经办人"},
                                    {"czy", "操作员"}});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(m_goods->grid(), 3);
    layout->addLayout(lineBar);
    layout->addWidget(m_lines->grid(), 2);
    setFixedSize(900, 640);

    // The period ends today and starts at the monthStart of today. Neither date field is connected
    // to a query: showLines reads both each time it runs, so a changed date takes effect at the
    // next click on 查询 or the next goods item.
    m_to->setDate(sys::Clock::today());
    m_from->setDate(lists::monthStart(sys::Clock::today()));
    m_rest = new QTimer(this);
    // Single shot, so one rest of the cursor gives one timeout; a repeating timer would run the
    // lines query again every 150 ms.
    m_rest->setSingleShot(true);
    m_rest->setInterval(RestMilliseconds);
    connect(m_rest, &QTimer::timeout, this, &StockLevelWindow::showLines);
    connect(m_goods, &lists::QueryGrid::currentRowChanged, this, &StockLevelWindow::currentGoodsChanged);
    connect(search, &QPushButton::clicked, this, &StockLevelWindow::showLines);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(change, &QPushButton::clicked, this, &StockLevelWindow::changeMinimum);
    connect(print, &QPushButton::clicked, this, &StockLevelWindow::print);
    // The page numbers 0 and 1 are local to openPlans, which turns them into PlanWindow::Page.
    connect(purchasePlan, &QPushButton::clicked, this, [this] { openPlans(0); });
    connect(returnPlan, &QPushButton::clicked, this, [this] { openPlans(1); });
}

void StockLevelWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before the load, so a failed load is reported once and not tried again when the window
    // is shown another time.
    m_shown = true;
    try {
        const lists::ListStatement list = inventory::stockLevels();
        m_goods->load(list.statement, list.parkingOrder);
    } catch (const db::Error &) {
        ui::error(this, QStringLiteral("错误号: 0x190001"));
    }
    // The first goods item's lines come with the list.
    showPendingLines();
}

// Starting a timer that already runs sets it back to the full interval. With moves at 0, 100 and
// 200 ms, only the last start runs out, at 350 ms, and only that row's lines are read.
void StockLevelWindow::currentGoodsChanged()
{
    const int row = m_goods->currentRow();
    m_goodsName->setText(m_goods->value(row, QStringLiteral("spmc")).toString());
    m_rest->start();
}

// The active timer is the only record that lines are outstanding. Stopping m_rest without calling
// showLines therefore drops the read.
bool StockLevelWindow::linesPending() const
{
    return m_rest->isActive();
}

// Does nothing unless a cursor move is waiting, so callers may use it after any reload without
// causing a second query for lines already read.
void StockLevelWindow::showPendingLines()
{
    if (!m_rest->isActive())
        return;
    m_rest->stop();
    showLines();
}

// Reached from the timeout, from 查询 and from showPendingLines. It takes the goods item and both
// dates as they stand at the call.
void StockLevelWindow::showLines()
{
    // A click on 查询 may come while the timer still runs; without the stop the same query would run
    // again at the timeout.
    m_rest->stop();
    const int row = m_goods->currentRow();
    // A negative row means no current goods item, so the lower list is emptied instead of keeping
    // another item's lines.
    if (row < 0) {
        m_lines->clear();
        return;
    }
    const QString spid = m_goods->value(row, QStringLiteral("id")).toString();
    try {
        m_lines->load(inventory::stockLevelLines(spid, m_from->date(), m_to->date()));
    } catch (const db::Error &) {
        // The lines stay as they were.
    }
}

// Hands the row's id, name and present minimum to the dialog as text and reloads the goods list
// only if the dialog was accepted.
void StockLevelWindow::changeMinimum()
{
    const int row = m_goods->currentRow();
    if (row < 0)
        return;
    auto *dialog = new MinimumStockDialog(m_goods->value(row, QStringLiteral("id")).toString(),
                                          m_goods->value(row, QStringLiteral("spmc")).toString(),
                                          m_goods->value(row, QStringLiteral("zdkc")).toString(), this);
    if (ui::showModal(dialog) != QDialog::Accepted)
        return;
    try {
        // The list is read again to show the new minimum, and the row is found again by its key
        // because its position may differ after the reload.
        m_goods->refreshKeepingRow(QLatin1String(lists::RowKey));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    // If the reload moved the cursor signal, the lines are read now rather than after the rest;
    // otherwise this is a no-op.
    showPendingLines();
}

// Page 0 opens the purchase plans; any other number opens the return plans.
void StockLevelWindow::openPlans(int page)
{
    ui::showModal(new PlanWindow(page == 0 ? PlanWindow::Page::Purchase : PlanWindow::Page::Return, this));
}

void StockLevelWindow::print()
{
    grid::PrintJob job = grid::GridPrint::jobFor(m_goods->grid());
    job.title = QStringLiteral("库存报警");
    // The date is printed through rightText instead, so the job's own date text is left empty.
    job.dateText.clear();
    job.rightText = QStringLiteral("日期:") + grid::GridPrint::today();
    grid::GridPrint::preview(this, job);
}
