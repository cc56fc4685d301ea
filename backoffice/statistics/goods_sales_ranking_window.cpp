/*
 * Ranks the goods sold in a period and shows one result as a table and as a bar chart. The
 * constructor builds the controls, the first show sets the period and fills the warehouse list,
 * and rank() turns the filter boxes into a statement that feeds both the grid and the chart. The
 * search button runs rank(), and so does entering the chart tab; print() sends whichever tab is in
 * front to the preview without querying again. Tab position 1 stands for the chart in both the tab
 * handler and print(), so the order of the tabs matters.
 */
#include "backoffice/statistics/goods_sales_ranking_window.h"
#include "backoffice/purchasing/plan_window.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "backoffice/statistics/logic/goods_sales_ranking.h"
#include "backoffice/statistics/sales_statistics_controls.h"
#include "platform/db/error.h"
#include "platform/grid/gridprint.h"
#include "platform/sys/clock.h"
#include "platform/ui/charts.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using grid::Footer;

namespace
{
// rank() recognises this entry by its position 0 in the combo box, not by its text, so it has to
// stay the first entry.
const QString AllWarehouses = QStringLiteral("所有仓库");
} // namespace

GoodsSalesRankingWindow::GoodsSalesRankingWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form28"));
    setWindowTitle(QStringLiteral("商品销售排行"));
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnl1"));
    m_from = lists::dateEdit(panel, "dtp1");
    m_to = lists::dateEdit(panel, "dtp2");
    m_warehouse = new QComboBox(panel);
    m_warehouse->setObjectName(QStringLiteral("cbb1"));
    // The box accepts typed text, and NoInsert keeps Enter from adding that text to the list.
    // Without it a mistyped name would become an entry, and rank() would then find it and filter
    // by it.
    m_warehouse->setEditable(true);
    m_warehouse->setInsertPolicy(QComboBox::NoInsert);
    m_goods = ui::form::edit(panel, "edt1");
    QPushButton *search = ui::form::button(panel, "btn1", QStringLiteral("查询"));
    QPushButton *print = ui::form::pictureButton(panel, "btn4", QStyle::SP_FileIcon, QStringLiteral("打印"));
    QPushButton *close = ui::form::pictureButton(panel, "btn3", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    QPushButton *purchasePlan =
        ui::form::pictureButton(panel, "btn2", QStyle::SP_FileDialogNewFolder, QStringLiteral("进货计划"));
    QPushButton *returnPlan = ui::form::pictureButton(panel, "btn5", QStyle::SP_ArrowBack, QStringLiteral("退货计划"));
    auto *row = new QHBoxLayout(panel);
    row->addWidget(ui::form::label(panel, nullptr, QStringLiteral("查询日期：")));
    row->addWidget(m_from);
    row->addWidget(ui::form::label(panel, nullptr, QStringLiteral("至")));
    row->addWidget(m_to);
    row->addWidget(ui::form::label(panel, nullptr, QStringLiteral("仓    库：")));
    row->addWidget(m_warehouse, 1);
    row->addWidget(ui::form::label(panel, nullptr, QStringLiteral("商品名称：")));
    row->addWidget(m_goods, 1);
    row->addWidget(search);
    for (QPushButton *b : {print, purchasePlan, returnPlan, close})
        row->addWidget(b);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    // The first string of a column is the field name in the query result; rank() draws the chart
    // from two of the same fields, spmc and zje. The margin column lrl has no footer sum because
    // percentages don't add up: 10% and 30% are not a margin of 40%.
    m_ranking = new lists::QueryGrid(this, "dbgrdh1",
                                     {{"spid", "商品编号"},
                                      {"spmc", "商品名称", nullptr, Footer::Count, "品种合计：%1"},
                                      {"ghsmc", "供货商名称"},
                                      {"sl", "销售数量", nullptr, Footer::Sum},
                                      {"zje", "销售总额", nullptr, Footer::Sum},
                                      {"lr", "利润", "0.##", Footer::Sum},
                                      {"lrl", "利润率(%)", "0.##"},
                                      {"sccs", "生产厂商"}});
    auto *tablePage = new QWidget;
    tablePage->setObjectName(QStringLiteral("ts1"));
    (new QVBoxLayout(tablePage))->addWidget(m_ranking->grid());
    m_pages->addTab(tablePage, QStringLiteral("表格显示"));
    auto *chartPage = new QWidget;
    chartPage->setObjectName(QStringLiteral("ts2"));
    m_chart = statistics::chartView(chartPage, "cht1", QString());
    (new QVBoxLayout(chartPage))->addWidget(m_chart);
    m_pages->addTab(chartPage, QStringLiteral("图例显示"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(m_pages, 1);
    setFixedSize(960, 600);

    connect(search, &QPushButton::clicked, this, &GoodsSalesRankingWindow::rank);
    // Connected after both tabs exist, so the change signal that QTabWidget sends for its first
    // tab does not start a query while the window is being built. Going back to the table runs
    // nothing, since ranking for the chart has loaded the table as well.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            rank();
    });
    connect(print, &QPushButton::clicked, this, &GoodsSalesRankingWindow::print);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(purchasePlan, &QPushButton::clicked, this,
            [this] { ui::showModal(new PlanWindow(PlanWindow::Page::Purchase, this)); });
    connect(returnPlan, &QPushButton::clicked, this,
            [this] { ui::showModal(new PlanWindow(PlanWindow::Page::Return, this)); });
}

// Qt calls this each time the window is shown, but the setup runs once, so a window that is hidden
// and shown again keeps the dates and warehouse the user had set.
void GoodsSalesRankingWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before the query below: if filling the warehouse list fails, the error is reported once
    // and not repeated at each later show.
    m_shown = true;
    const QDate today = sys::Clock::today();
    m_from->setDate(lists::monthStart(today));
    m_to->setDate(today);
    try {
        // The dates are already in place here, so a database error costs the warehouse names but
        // leaves the period usable.
        lists::fillNames(m_warehouse, AllWarehouses, QStringLiteral("SELECT ckmc FROM ckxx ORDER BY id"));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void GoodsSalesRankingWindow::rank()
{
    // A warehouse text that is none of the list's entries ranks every warehouse and every goods
    // item.
    QString warehouse;
    QString goods;
    // With the catch-all text and two warehouses in the list, the first entry gives 0 and an empty
    // warehouse, the second warehouse gives 2 and passes its name, and unknown text gives -1 and
    // leaves both filters empty.
    const int entry = m_warehouse->findText(m_warehouse->currentText(), Qt::MatchExactly);
    if (entry >= 0) {
        warehouse = entry > 0 ? m_warehouse->currentText() : QString();
        goods = m_goods->text();
    }
    try {
        // One statement serves the grid and the chart, so the two tabs can't end up with different
        // filters after a successful run.
        const lists::Statement st = statistics::salesRanking(m_from->date(), m_to->date(), warehouse, goods);
        m_ranking->load(st);
        const statistics::ChartPoints points =
            statistics::chartPoints(st, QStringLiteral("spmc"), QStringLiteral("zje"));
        ui::showBars(m_chart, points.labels, points.values,
                     QStringLiteral("%1 至 %2 总销售额")
                         .arg(statistics::dayText(m_from->date()), statistics::dayText(m_to->date())));
    } catch (const db::Error &) {
        // The exception has to stop here because rank() runs as a slot, and Qt does not support
        // exceptions passing through its signal delivery.
        ui::error(this, QStringLiteral("Error Code: 0x280001"));
    }
}

void GoodsSalesRankingWindow::print()
{
    const bool chart = m_pages->currentIndex() == 1;
    // The chart has no grid to take columns and rows from, so its job starts empty and receives
    // just the three texts below; the chart view itself goes to previewChart().
    grid::PrintJob job = chart ? grid::PrintJob{} : grid::GridPrint::jobFor(m_ranking->grid());
    job.title = QStringLiteral("商品销售利润排行表");
    job.dateText =
        QStringLiteral("日期范围:%1 至 %2").arg(statistics::dayText(m_from->date()), statistics::dayText(m_to->date()));
    job.rightText = QStringLiteral("报表日期:") + grid::GridPrint::today();
    if (chart)
        grid::GridPrint::previewChart(this, m_chart, job);
    else
        grid::GridPrint::preview(this, job);
}
