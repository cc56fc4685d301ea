/*
 * Builds the purchase plan and the return plan as two tabs from the same code, each tab with its
 * own grid and button row. The actions take a Page, and from it they choose the grid, the plan
 * named to the database functions and the wording of the messages. Grids are filled through
 * loadPlan alone: on first show, on a tab change and after a line is deleted or the plan cleared.
 * The search and quantity dialogs are given this window as their PlanListOpener, so their changes
 * come back through reloadPlan.
 */
#include "backoffice/purchasing/plan_window.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/purchasing/logic/plans.h"
#include "backoffice/purchasing/logic/purchase_queries.h"
#include "backoffice/purchasing/plan_quantity_dialog.h"
#include "backoffice/purchasing/plan_search_window.h"
#include "backoffice/shared/query_grid.h"
#include "common/numbers.h"
#include "platform/db/error.h"
#include "platform/grid/gridprint.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using grid::Footer;
using purchasing::Plan;

namespace
{

// Page is a tab index and Plan is what the database functions take; this mapping ties the two
// together.
Plan planOf(PlanWindow::Page page)
{
    return page == PlanWindow::Page::Purchase ? Plan::Purchase : Plan::Return;
}

QString captionOf(PlanWindow::Page page)
{
    return page == PlanWindow::Page::Purchase ? QStringLiteral("进货计划") : QStringLiteral("退货计划");
}

} // namespace

PlanWindow::PlanWindow(Page page, QWidget *parent) : QDialog(parent), m_openOn(page)
{
    setObjectName(QStringLiteral("Form73"));
    setWindowTitle(QStringLiteral("进/退货计划"));
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    m_pages->addTab(buildPage(Page::Purchase), QStringLiteral("进货计划"));
    m_pages->addTab(buildPage(Page::Return), QStringLiteral("退货计划"));
    // Runs before currentChanged is connected. Opening on Return moves the index from 0 to 1, and
    // with the connection in place that would load the list here and then a second time in
    // showEvent.
    m_pages->setCurrentIndex(int(page));
    setWindowTitle(captionOf(page));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    setFixedSize(860, 520);
    connect(m_pages, &QTabWidget::currentChanged, this, &PlanWindow::pageChanged);
}

// Besides returning the tab, it stores the new grid in m_purchase or m_return. Both pages must
// therefore be built before list() is used for either.
QWidget *PlanWindow::buildPage(Page page)
{
    const bool purchase = page == Page::Purchase;
    auto *tab = new QWidget(m_pages);
    tab->setObjectName(purchase ? QStringLiteral("ts1") : QStringLiteral("ts2"));
    // add, change quantity, delete line, clear, print, close
    const char *names[2][6] = {{"btn5", "btn4", "btn3", "btn12", "btn2", "btn1"},
                               {"btn10", "btn9", "btn8", "btn11", "btn7", "btn6"}};
    // Picks the row of object names for this page; the position in the row decides the button, so
    // n[0] is btn5 on the purchase page and btn10 on the return page.
    const char *const *n = names[purchase ? 0 : 1];
    QPushButton *add = ui::form::pictureButton(tab, n[0], QStyle::SP_FileDialogNewFolder, QStringLiteral("添加"));
    QPushButton *change =
        ui::form::pictureButton(tab, n[1], QStyle::SP_FileDialogDetailedView, QStringLiteral("修改数量"));
    QPushButton *remove = ui::form::pictureButton(tab, n[2], QStyle::SP_TrashIcon, QStringLiteral("删除"));
    QPushButton *clear = ui::form::pictureButton(tab, n[3], QStyle::SP_DialogResetButton, QStringLiteral("清空"));
    QPushButton *print = ui::form::pictureButton(tab, n[4], QStyle::SP_FileIcon, QStringLiteral("打印"));
    QPushButton *close = ui::form::pictureButton(tab, n[5], QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    auto *tools = new QHBoxLayout;
    for (QPushButton *b : {add, change, remove, clear, print, close})
        tools->addWidget(b);
    tools->addStretch(1);
    // The keys id, spmc and cksl are read back by currentGoods, deleteLine and changeQuantity, so
    // renaming one here means changing it there too.
    auto *grid = new lists::QueryGrid(tab, purchase ? "dbgrdh1" : "dbgrdh2",
                                      {{"id", "商品编号", nullptr, purchase ? Footer::Text : Footer::None, "合计："},
                                       {"spmc", "商品名称"},
                                       {"dw", "单位"},
                                       {"ggxh", "规格型号"},
                                       {"ys", "颜色"},
                                       {"ghsmc", "供货商"},
                                       {"cksl", purchase ? "计划进货量" : "计划退货量", "0.##", Footer::Sum},
                                       {"kc", "当前库存", "0.##", Footer::Sum}});
    (purchase ? m_purchase : m_return) = grid;
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(tools);
    layout->addWidget(grid->grid(), 1);
    // The explicit this-> is needed for add, clear and print, because the local button pointers of
    // the same names hide the methods.
    connect(add, &QPushButton::clicked, this, [this, page] { this->add(page); });
    connect(change, &QPushButton::clicked, this, [this, page] { changeQuantity(page); });
    connect(remove, &QPushButton::clicked, this, [this, page] { deleteLine(page); });
    connect(clear, &QPushButton::clicked, this, [this, page] { this->clear(page); });
    connect(print, &QPushButton::clicked, this, [this, page] { this->print(page); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    return tab;
}

lists::QueryGrid *PlanWindow::list(Page page) const
{
    return page == Page::Purchase ? m_purchase : m_return;
}

void PlanWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the window is shown again; the flag limits the initial load
    // to the first one.
    if (!m_shown) {
        m_shown = true;
        loadPlan(m_openOn);
    }
}

void PlanWindow::pageChanged(int index)
{
    // The cast holds because the constructor adds the tabs in the order of the enum values,
    // Purchase as 0 and Return as 1.
    const Page page = Page(index);
    setWindowTitle(captionOf(page));
    loadPlan(page);
}

void PlanWindow::loadPlan(Page page)
{
    lists::QueryGrid *grid = list(page);
    // Read before the load replaces the rows. If the last of five lines (row 4) was deleted, four
    // remain and qMin(4, 3) puts the cursor on row 3. With no current row (-1) the position is
    // left to the grid.
    const int row = grid->currentRow();
    try {
        grid->load(purchasing::planLines(page == Page::Return));
        if (row >= 0 && grid->hasRows())
            grid->grid()->setCurrentRow(qMin(row, grid->rowCount() - 1));
    } catch (const db::Error &) {
        // Shown here rather than thrown on, since loadPlan runs from event handlers and slots,
        // where an exception must not escape into Qt.
        ui::information(this,
                        page == Page::Purchase ? QStringLiteral("错误号：0x73001") : QStringLiteral("错误号：0x73002"));
    }
}

QString PlanWindow::currentGoods(Page page) const
{
    const lists::QueryGrid *grid = list(page);
    return grid->value(grid->currentRow(), QStringLiteral("id")).toString();
}

// Refreshes the grid of the plan that changed, whichever tab is in front.
void PlanWindow::reloadPlan(Plan plan)
{
    loadPlan(plan == Plan::Purchase ? Page::Purchase : Page::Return);
}

void PlanWindow::add(Page page)
{
    // The first this is the opener to be told about additions, the second the Qt parent. That is
    // why no reload follows the dialog here.
    auto *search = new PlanSearchWindow(planOf(page), this, this);
    search->setWindowTitle(captionOf(page));
    ui::showModal(search);
}

void PlanWindow::changeQuantity(Page page)
{
    lists::QueryGrid *grid = list(page);
    if (!grid->hasRows())
        return;
    // Goods code and present quantity are read from the current line before the dialog opens; the
    // new quantity comes back through reloadPlan.
    const QString quantity = shop::moneyText(grid->value(grid->currentRow(), QStringLiteral("cksl")));
    ui::showModal(new PlanQuantityDialog(page == Page::Purchase ? PlanQuantityDialog::Mode::ChangePurchase
                                                                : PlanQuantityDialog::Mode::ChangeReturn,
                                         currentGoods(page), quantity, this, this));
}

void PlanWindow::deleteLine(Page page)
{
    lists::QueryGrid *grid = list(page);
    if (!grid->hasRows())
        return;
    const QString name = grid->value(grid->currentRow(), QStringLiteral("spmc")).toString();
    if (ui::message(this, ui::Icon::Information, QStringLiteral("提示"), QStringLiteral("确定要删除 %1 吗？").arg(name),
                    ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    try {
        // The line is identified by plan and goods code, not by its row number.
        purchasing::deletePlanLine(DataModule::instance()->connection(), planOf(page), currentGoods(page));
    } catch (const db::Error &) {
        ui::information(this,
                        page == Page::Purchase ? QStringLiteral("错误号：0x73003") : QStringLiteral("错误号：0x73004"));
        // Leaves without a reload, so the grid keeps showing the line that could not be deleted.
        return;
    }
    // loadPlan restores the old row number, so the line after the deleted one becomes the current
    // one.
    loadPlan(page);
}

void PlanWindow::clear(Page page)
{
    if (!list(page)->hasRows())
        return;
    const QString question = page == Page::Purchase ? QStringLiteral("确定要清空进货计划单吗？")
                                                    : QStringLiteral("确定要清空退货计划单吗？");
    if (ui::message(this, ui::Icon::Information, QStringLiteral("提示"), question, ui::Buttons::YesNo) !=
        ui::Answer::Yes)
        return;
    try {
        // Works on the whole plan, regardless of the current line. The question before it is asked
        // only when the grid has rows.
        purchasing::clearPlan(DataModule::instance()->connection(), planOf(page));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    loadPlan(page);
}

void PlanWindow::print(Page page)
{
    grid::PrintJob job = grid::GridPrint::jobFor(list(page)->grid());
    job.title = QStringLiteral("产品详情");
    // The date slot of the printout carries the name of the plan's table, because the title is the
    // same for both pages.
    job.dateText = page == Page::Purchase ? QStringLiteral("进货参考表") : QStringLiteral("退货参考表");
    job.rightText = QStringLiteral("生成时间:") + grid::GridPrint::today();
    grid::GridPrint::preview(this, job);
}
