/*
 * Shows the stock cost per month as a table or as a bar chart, both from the same statement and
 * the same filters. The filters are read anew at each load, and changing one loads nothing by
 * itself. Search loads the page in front, and turning to the chart page loads the chart as well,
 * while turning back to the table leaves its rows as they were. Printing follows the page in front
 * too.
 */
#include "backoffice/statistics/stock_cost_statistics_window.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "backoffice/statistics/logic/stock_cost_statistics.h"
#include "backoffice/statistics/sales_statistics_controls.h"
#include "platform/db/error.h"
#include "platform/grid/gridprint.h"
#include "platform/sys/clock.h"
#include "platform/ui/charts.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/msg.h"

#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using grid::Footer;

namespace
{
const QString AllWarehouses = QStringLiteral("所有仓库");
const QString ChartTitle = QStringLiteral("库存成本统计");
} // namespace

StockCostStatisticsWindow::StockCostStatisticsWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form23"));
    setWindowTitle(QStringLiteral("库存成本统计"));
    auto *tools = new QGroupBox(this);
    tools->setObjectName(QStringLiteral("grp1"));
    QPushButton *print = ui::form::pictureButton(tools, "btn3", QStyle::SP_FileIcon, QStringLiteral("打印"));
    QPushButton *close = ui::form::pictureButton(tools, "btn2", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    auto *toolRow = new QHBoxLayout(tools);
    toolRow->addWidget(print);
    toolRow->addWidget(close);
    toolRow->addStretch(1);

    auto *filters = new QGroupBox(this);
    filters->setObjectName(QStringLiteral("grp2"));
    m_fromYear = statistics::yearSpin(filters, "se1");
    m_fromMonth = new statistics::MonthSpin(filters, "se2");
    m_toYear = statistics::yearSpin(filters, "se3");
    m_toMonth = new statistics::MonthSpin(filters, "se4");
    m_warehouse = new QComboBox(filters);
    m_warehouse->setObjectName(QStringLiteral("cbbckk"));
    QPushButton *search = ui::form::button(filters, "btn1", QStringLiteral("搜索"));
    auto *row = new QHBoxLayout(filters);
    row->addWidget(ui::form::label(filters, nullptr, QStringLiteral("统计日期：")));
    row->addWidget(m_fromYear);
    row->addWidget(ui::form::label(filters, nullptr, QStringLiteral("年")));
    row->addWidget(m_fromMonth);
    row->addWidget(ui::form::label(filters, nullptr, QStringLiteral("月 至")));
    row->addWidget(m_toYear);
    row->addWidget(ui::form::label(filters, nullptr, QStringLiteral("年")));
    row->addWidget(m_toMonth);
    row->addWidget(ui::form::label(filters, nullptr, QStringLiteral("月")));
    row->addSpacing(12);
    row->addWidget(ui::form::label(filters, nullptr, QStringLiteral("仓库名称：")));
    row->addWidget(m_warehouse, 1);
    row->addWidget(search);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    // The first text of each entry is the result column it shows. The chart reads rq and zje from
    // the same statement, so renaming either there means changing it here and in showChart().
    // Stock quantity, stock cost and profit have no footer sum.
    m_table = new lists::QueryGrid(this, "dbgrdh1",
                                   {{"rq", "结算月份", nullptr, Footer::Count, "单据合计：%1"},
                                    {"ckmc", "仓库名称"},
                                    {"sl", "库存数量", "0.##"},
                                    {"zje", "库存总成本", "0.##"},
                                    {"cgsl", "进货数量", nullptr, Footer::Sum},
                                    {"cgje", "进货总金额", "0.##", Footer::Sum},
                                    {"xssl", "销售数量", nullptr, Footer::Sum},
                                    {"xsje", "销售总金额", "0.##", Footer::Sum},
                                    {"xslr", "销售利润", "0.##"}});
    // Made without a parent, as addTab() hands the page to the tab widget. The order of the two
    // addTab() calls fixes the indexes: 0 is the table and 1 the chart, which search(), print()
    // and the page change handler rely on.
    auto *tablePage = new QWidget;
    tablePage->setObjectName(QStringLiteral("ts1"));
    auto *tableLayout = new QVBoxLayout(tablePage);
    tableLayout->addWidget(m_table->grid());
    m_pages->addTab(tablePage, QStringLiteral("表格显示"));
    auto *chartPage = new QWidget;
    chartPage->setObjectName(QStringLiteral("ts2"));
    m_chart = statistics::chartView(chartPage, "cht1", ChartTitle);
    auto *chartLayout = new QVBoxLayout(chartPage);
    chartLayout->addWidget(m_chart);
    m_pages->addTab(chartPage, QStringLiteral("图表显示"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tools);
    layout->addWidget(filters);
    layout->addWidget(m_pages, 1);
    setFixedSize(900, 560);

    // From the same month of last year to the current month.
    const QDate today = sys::Clock::now().date();
    // Opened in March 2026, the window starts with 2025-03 to 2026-03.
    m_toYear->setValue(today.year());
    m_fromYear->setValue(today.year() - 1);
    m_fromMonth->setValue(today.month());
    m_toMonth->setValue(today.month());
    // A failed read of the names doesn't keep the window from opening: the error is reported and
    // the period can still be chosen.
    try {
        lists::fillNames(m_warehouse, AllWarehouses, QStringLiteral("SELECT ckmc FROM ckxx ORDER BY id"));
    } catch (const db::Error &) {
        // The failure may come before or after the filler has added the "all" entry; the count
        // check keeps it from standing there twice.
        if (m_warehouse->count() == 0)
            m_warehouse->addItem(AllWarehouses);
        ui::error(this, QStringLiteral("Error Code: 0x230001"));
    }

    connect(search, &QPushButton::clicked, this, &StockCostStatisticsWindow::search);
    // Each turn to the chart page runs the query again, so the chart matches the filters of that
    // moment even if they were changed while the table was in front.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            showChart();
    });
    connect(print, &QPushButton::clicked, this, &StockCostStatisticsWindow::print);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

QString StockCostStatisticsWindow::fromMonth() const
{
    // Takes the text the spin boxes display, not their numbers, so a change to how MonthSpin shows
    // a month also changes the filter and the printed period.
    return statistics::monthText(m_fromYear->text(), m_fromMonth->text());
}

QString StockCostStatisticsWindow::toMonth() const
{
    return statistics::monthText(m_toYear->text(), m_toMonth->text());
}

QString StockCostStatisticsWindow::chosenWarehouse() const
{
    return lists::chosenName(m_warehouse);
}

// Only the page in front is loaded, so one search costs one query.
void StockCostStatisticsWindow::search()
{
    if (m_pages->currentIndex() == 1)
        showChart();
    else
        showTable();
}

void StockCostStatisticsWindow::showTable()
{
    try {
        m_table->load(statistics::stockCost(fromMonth(), toMonth(), chosenWarehouse()));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void StockCostStatisticsWindow::showChart()
{
    try {
        // The points are complete before the chart is touched: if the query fails, the bars and
        // title drawn before stay.
        const statistics::ChartPoints points =
            statistics::chartPoints(statistics::stockCost(fromMonth(), toMonth(), chosenWarehouse()),
                                    QStringLiteral("rq"), QStringLiteral("zje"));
        // The title carries the list's text as shown, for example "库存成本统计 - 所有仓库" when no single
        // warehouse is chosen.
        ui::showBars(m_chart, points.labels, points.values,
                     ChartTitle + QStringLiteral(" - ") + m_warehouse->currentText());
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void StockCostStatisticsWindow::print()
{
    // A chart has no grid to take columns and rows from, so its job starts empty; the title,
    // period and report date below are then set alike for both.
    grid::PrintJob job = m_pages->currentIndex() == 1 ? grid::PrintJob{} : grid::GridPrint::jobFor(m_table->grid());
    job.title = QStringLiteral("库存成本统计");
    // November 2025 to November 2026 gives "统计时间:2025-11 至 2026-11".
    job.dateText = QStringLiteral("统计时间:%1-%2 至 %3-%4")
                       .arg(m_fromYear->text(), m_fromMonth->text(), m_toYear->text(), m_toMonth->text());
    job.rightText = QStringLiteral("报表时间:") + grid::GridPrint::today();
    if (m_pages->currentIndex() == 1)
        grid::GridPrint::previewChart(this, m_chart, job);
    else
        grid::GridPrint::preview(this, job);
}
