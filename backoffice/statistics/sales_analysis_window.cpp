/*
 * Builds a dialog of three pages that turn a period into statistics: figures in labels, day rows,
 * and month rows, the last two as a grid or a line chart. The build functions run once in the
 * constructor and keep the controls in members that the handlers read later. The first showEvent
 * sets the dates, fills the warehouse list and presses btn2 so that the window opens with today's
 * figures. A search on the day or month page builds one statement and feeds both grid and chart
 * from it, and printing follows whichever of the two is showing.
 */
#include "backoffice/statistics/sales_analysis_window.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "backoffice/statistics/logic/sales_analysis.h"
#include "backoffice/statistics/logic/stock_cost_statistics.h"
#include "backoffice/statistics/sales_statistics_controls.h"
#include "platform/db/error.h"
#include "platform/grid/gridprint.h"
#include "platform/sys/clock.h"
#include "platform/ui/charts.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/msg.h"

#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using grid::Footer;

namespace
{

// First entry of the warehouse list. The code recognises it by its position, index 0, and not by
// this text.
const QString AllWarehouses = QStringLiteral("所有仓库");
const QString DayChartTitle = QStringLiteral("每日分析 － 销售金额");
const QString MonthChartTitle = QStringLiteral("每月分析 - 销售金额");

// One line of a group box. The caption is decoded as UTF-8 for display, while label is the plain
// object name under which analyse later finds the value label.
struct Figure {
    const char *caption;
    const char *label;
};
// A titled box of figures; the order of the figures is their order from top to bottom.
struct FigureGroup {
    const char *title;
    QVector<Figure> figures;
};

// The eight groups of the composite page, each figure a caption and its value label.
const QVector<FigureGroup> &figureGroups()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The label names are the link to compositeAnalysis, which reports each text
    // under such a name; a name changed on one side only leaves its label blank without any error.
    static const QVector<FigureGroup> groups = {
        {"采购情况",
         {{"采购单数：", "lbe2"},
          {"退货单数：", "lbe4"},
          {"采购数量：", "lbe6"},
          {"采购金额：", "lbe8"},
          {"退货数量：", "lbe10"},
          {"退货金额：", "lbe12"}}},
        {"库存状况", {{"库存总量：", "lbe44"}, {"库存总价：", "lbe46"}}},
        {"销售情况",
         {{"销售单数：", "lbe14"},
          {"销售数量：", "lbe18"},
          {"销售金额：", "lbe20"},
          {"退货单数：", "lbe16"},
          {"退货数量：", "lbe22"},
          {"退货金额：", "lbe24"}}},
        {"供货商收款情况", {{"供货商收款单数：", "lbe48"}, {"供货商应收：", "lbe50"}, {"供货商实收：", "lbe52"}}},
        {"库存调拨情况", {{"调拨单数：", "lbe26"}, {"调出数量：", "lbe30"}, {"调入数量：", "lbe32"}}},
        {"客户付款情况", {{"客户付款单数：", "lbe54"}, {"客户应付：", "lbe56"}, {"客户实付：", "lbe58"}}},
        {"报溢报损情况",
         {{"报损单数：", "lbe28"},
          {"报损数量：", "lbe36"},
          {"报损金额：", "lbe38"},
          {"报溢单数：", "lbe34"},
          {"报溢数量：", "lbe40"},
          {"报溢金额：", "lbe42"}}},
        {"财务分析", {{"销售成本：", "lbe60"}, {"销售利润：", "lbe62"}, {"销售毛利率：", "lbe64"}}},
    };
    return groups;
}

// A page control whose pages are switched by a check box, without tabs.
QTabWidget *tablessPages(QWidget *parent, const char *name)
{
    auto *pages = new QTabWidget(parent);
    pages->setObjectName(QLatin1String(name));
    // With the bar hidden the page titles are never seen, which is why the callers add their pages
    // with an empty title.
    pages->tabBar()->hide();
    return pages;
}

} // namespace

// Creates all three pages at once, so every control member is set before a handler can use it.
SalesAnalysisWindow::SalesAnalysisWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form29"));
    setWindowTitle(QStringLiteral("销售营业分析"));
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    // The order of these three calls fixes the page numbers: pageChanged takes 1 for the day page
    // and 2 for the month page.
    m_pages->addTab(buildComposite(), QStringLiteral("综合分析"));
    m_pages->addTab(buildDaily(), QStringLiteral("按日分析"));
    m_pages->addTab(buildMonthly(), QStringLiteral("按月分析"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    setFixedSize(900, 600);
    // Connected after the pages are added, because a tab widget already reports a change of page
    // when it gets its first one.
    connect(m_pages, &QTabWidget::currentChanged, this, &SalesAnalysisWindow::pageChanged);
}

// Lays out the filter row and the group boxes from figureGroups and returns a page without a
// parent; addTab in the constructor takes ownership of it.
QWidget *SalesAnalysisWindow::buildComposite()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("ts1"));
    QLabel *title = ui::form::label(w, "lbl2", QStringLiteral("营业分析"));
    QFont big = title->font();
    big.setPointSize(16);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    m_from = lists::dateEdit(w, "dtp1");
    m_to = lists::dateEdit(w, "dtp2");
    m_warehouse = new QComboBox(w);
    m_warehouse->setObjectName(QStringLiteral("cbb1"));
    QPushButton *analyseButton = ui::form::button(w, "btn1", QStringLiteral("统计"));
    QPushButton *todayButton = ui::form::button(w, "btn2", QStringLiteral("当日统计"));
    QPushButton *close = ui::form::pictureButton(w, "btn3", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    auto *filters = new QHBoxLayout;
    filters->addWidget(ui::form::label(w, nullptr, QStringLiteral("统计日期：")));
    filters->addWidget(m_from);
    filters->addWidget(ui::form::label(w, nullptr, QStringLiteral("至")));
    filters->addWidget(m_to);
    filters->addWidget(ui::form::label(w, nullptr, QStringLiteral("仓库：")));
    filters->addWidget(m_warehouse, 1);
    filters->addWidget(analyseButton);
    filters->addWidget(todayButton);
    filters->addWidget(close);

    auto *group = new QGroupBox(w);
    group->setObjectName(QStringLiteral("grp1"));
    m_period = ui::form::label(group, "lbl3");
    m_now = ui::form::label(group, "lbl4");
    auto *grid = new QGridLayout(group);
    grid->addWidget(m_period, 0, 0);
    grid->addWidget(m_now, 0, 1);
    // Counts the groups to place them in two columns below the row that holds the period and the
    // clock text. Group 0 goes to row 1, column 0; group 3 goes to row 1 + 3 / 2 = 2, column 3 % 2
    // = 1; the eight groups fill rows 1 to 4.
    int n = 0;
    for (const FigureGroup &g : figureGroups()) {
        auto *box = new QGroupBox(QString::fromUtf8(g.title), group);
        auto *rows = new QGridLayout(box);
        int r = 0;
        for (const Figure &f : g.figures) {
            rows->addWidget(ui::form::label(box, nullptr, QString::fromUtf8(f.caption)), r, 0);
            // The object name from the table is what makes this label reachable for analyse; no
            // member points to it.
            QLabel *value = ui::form::label(box, f.label);
            value->setMinimumWidth(90);
            rows->addWidget(value, r++, 1);
        }
        // r is now one past the last figure. Stretching that empty row keeps the figures of a
        // short group at the top when its neighbour is taller, as with the two stock figures
        // beside the six purchase figures.
        rows->setRowStretch(r, 1);
        grid->addWidget(box, 1 + n / 2, n % 2);
        ++n;
    }
    auto *layout = new QVBoxLayout(w);
    layout->addWidget(title);
    layout->addLayout(filters);
    layout->addWidget(group, 1);

    connect(analyseButton, &QPushButton::clicked, this, [this] {
        m_period->setText(QStringLiteral("统计时间：%1 至 %2")
                              .arg(statistics::dayText(m_from->date()), statistics::dayText(m_to->date())));
        this->analyse(m_from->date(), m_to->date());
    });
    connect(todayButton, &QPushButton::clicked, this, [this] {
        // The day is read at the click, so a window left open past midnight uses the new day. The
        // two date boxes are neither read nor changed.
        const QDate day = sys::Clock::today();
        // The marker %1 stands twice in the text, and a single arg call replaces both with the
        // same day.
        m_period->setText(QStringLiteral("统计时间：%1 至 %1").arg(statistics::dayText(day)));
        this->analyse(day, day);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    return w;
}

// Builds the day page with the grid and the chart on two stacked pages, of which the check box
// shows one.
QWidget *SalesAnalysisWindow::buildDaily()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("ts2"));
    m_dayFrom = lists::dateEdit(w, "dtp3");
    m_dayTo = lists::dateEdit(w, "dtp4");
    m_dayChart = ui::form::check(w, "chk1", QStringLiteral("图形显示"));
    QPushButton *show = ui::form::button(w, "btn7", QStringLiteral("统计"));
    QPushButton *print = ui::form::pictureButton(w, "btn5", QStyle::SP_FileIcon, QStringLiteral("打印"));
    QPushButton *close = ui::form::pictureButton(w, "btn6", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    auto *filters = new QHBoxLayout;
    filters->addWidget(ui::form::label(w, nullptr, QStringLiteral("统计日期：")));
    filters->addWidget(m_dayFrom);
    filters->addWidget(ui::form::label(w, nullptr, QStringLiteral("至")));
    filters->addWidget(m_dayTo);
    filters->addWidget(m_dayChart);
    filters->addWidget(show);
    filters->addStretch(1);
    filters->addWidget(print);
    filters->addWidget(close);
    m_dayPages = tablessPages(w, "pgc2");
    // The first text of each entry is the column name looked up in the rows of dailyAnalysis, so
    // it has to match that statement's column. The margin lrl has no footer sum because
    // percentages of single days do not add up to the margin of the period.
    m_days = new lists::QueryGrid(w, "dbgrdh4",
                                  {{"rq", "日期"},
                                   {"cgsl", "采购数量", nullptr, Footer::Sum},
                                   {"cgje", "采购金额", nullptr, Footer::Sum},
                                   {"xssl", "销售数量", nullptr, Footer::Sum},
                                   {"xsje", "销售金额", "0.##", Footer::Sum},
                                   {"xscb", "销售成本", "0.##", Footer::Sum},
                                   {"xslr", "销售利润", "0.##", Footer::Sum},
                                   {"lrl", "毛利率(%)", "0.##"}});
    // The grid must be added first and the chart second: the check box handler, pageChanged and
    // printDaily all take index 0 for the grid and 1 for the chart.
    m_dayPages->addTab(statistics::pageOf("ts4", m_days->grid()), QString());
    m_dayLine = statistics::chartView(w, "cht1", DayChartTitle);
    m_dayPages->addTab(statistics::pageOf("ts5", m_dayLine), QString());
    auto *layout = new QVBoxLayout(w);
    layout->addLayout(filters);
    layout->addWidget(m_dayPages, 1);
    connect(show, &QPushButton::clicked, this, &SalesAnalysisWindow::showDaily);
    connect(m_dayChart, &QCheckBox::toggled, this, [this](bool on) { m_dayPages->setCurrentIndex(on ? 1 : 0); });
    connect(print, &QPushButton::clicked, this, &SalesAnalysisWindow::printDaily);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    return w;
}

// Builds the month page on the same pattern as the day page, with two pairs of year and month
// boxes in place of the date boxes.
QWidget *SalesAnalysisWindow::buildMonthly()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("ts3"));
    m_fromYear = statistics::yearSpin(w, "se1");
    // A MonthSpin and not a plain spin box, although the member is a QSpinBox pointer: its text
    // has two digits, and showMonthly and printMonthly work with the text.
    m_fromMonth = new statistics::MonthSpin(w, "se2");
    m_toYear = statistics::yearSpin(w, "se3");
    m_toMonth = new statistics::MonthSpin(w, "se4");
    m_monthChart = ui::form::check(w, "chk2", QStringLiteral("图形显示"));
    QPushButton *show = ui::form::button(w, "btn10", QStringLiteral("统计"));
    QPushButton *print = ui::form::pictureButton(w, "btn8", QStyle::SP_FileIcon, QStringLiteral("打印"));
    QPushButton *close = ui::form::pictureButton(w, "btn9", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    auto *filters = new QHBoxLayout;
    filters->addWidget(ui::form::label(w, nullptr, QStringLiteral("统计月份：")));
    filters->addWidget(m_fromYear);
    filters->addWidget(ui::form::label(w, nullptr, QStringLiteral("年")));
    filters->addWidget(m_fromMonth);
    filters->addWidget(ui::form::label(w, nullptr, QStringLiteral("月 至")));
    filters->addWidget(m_toYear);
    filters->addWidget(ui::form::label(w, nullptr, QStringLiteral("年")));
    filters->addWidget(m_toMonth);
    filters->addWidget(ui::form::label(w, nullptr, QStringLiteral("月")));
    filters->addWidget(m_monthChart);
    filters->addWidget(show);
    filters->addStretch(1);
    filters->addWidget(print);
    filters->addWidget(close);
    m_monthPages = tablessPages(w, "pgc3");
    // Besides the margin, the stock quantity sl and stock amount zje have no footer sum: they
    // describe the stock of a month, and adding several months would count the same goods
    // repeatedly.
    m_months = new lists::QueryGrid(w, "dbgrdh5",
                                    {{"tjrq", "统计月份"},
                                     {"sl", "库存数量", "0.##"},
                                     {"zje", "库存总金额", "0.##"},
                                     {"cgsl", "采购数量", "0.##", Footer::Sum},
                                     {"cgje", "采购金额", "0.##", Footer::Sum},
                                     {"xssl", "销售数量", "0.##", Footer::Sum},
                                     {"xsje", "销售金额", "0.##", Footer::Sum},
                                     {"xscb", "销售成本", "0.##", Footer::Sum},
                                     {"xslr", "销售利润", "0.##", Footer::Sum},
                                     {"lrl", "毛利率(%)", "0.##"}});
    // As on the day page, index 0 is the grid and index 1 the chart.
    m_monthPages->addTab(statistics::pageOf("ts6", m_months->grid()), QString());
    m_monthLine = statistics::chartView(w, "cht2", QStringLiteral("每月分析 － 销售金额"));
    m_monthPages->addTab(statistics::pageOf("ts7", m_monthLine), QString());
    auto *layout = new QVBoxLayout(w);
    layout->addLayout(filters);
    layout->addWidget(m_monthPages, 1);
    connect(show, &QPushButton::clicked, this, &SalesAnalysisWindow::showMonthly);
    connect(m_monthChart, &QCheckBox::toggled, this, [this](bool on) { m_monthPages->setCurrentIndex(on ? 1 : 0); });
    connect(print, &QPushButton::clicked, this, &SalesAnalysisWindow::printMonthly);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    return w;
}

// Does the setup that needs the clock and the database, once only. Qt sends a show event each time
// the window is shown again, and without m_shown the dates the user chose would be reset then.
void SalesAnalysisWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // Read once, so that the default dates, the time shown and the weekday all come from the same
    // moment.
    const QDateTime now = sys::Clock::now();
    m_from->setDate(lists::monthStart(now.date()));
    m_to->setDate(now.date());
    m_now->setText(QStringLiteral("当前时间：") + now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ")) +
                   statistics::chineseWeekday(now.date()));
    // A failure here is reported but does not stop the setup; the window still opens with its
    // dates set.
    try {
        lists::fillNames(m_warehouse, AllWarehouses, QStringLiteral("SELECT ckmc FROM ckxx ORDER BY id"));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    // Reached with an empty list when the names could not be read. The added entry becomes current
    // at index 0, so analyse can still run for all warehouses.
    if (m_warehouse->count() == 0)
        m_warehouse->addItem(AllWarehouses);
    // No change of page has been signalled since the handler was connected, so the defaults of the
    // page now showing are set by a direct call. For the composite page the call does nothing.
    pageChanged(m_pages->currentIndex());
    // Goes through the button so that the period text and the figures are set exactly as by a
    // user's click. The button is a local of buildComposite and is found by its name; renaming it
    // there needs the same change here.
    findChild<QPushButton *>(QStringLiteral("btn2"))->click();
}

void SalesAnalysisWindow::analyse(const QDate &from, const QDate &to)
{
    // Figures of a single warehouse are not worked out: the figures shown stay as they were.
    if (m_warehouse->currentIndex() > 0)
        return;
    try {
        // compositeAnalysis hands back each figure as a label name and a finished text, so it
        // needs to know nothing of the widgets.
        statistics::compositeAnalysis(DataModule::instance()->connection(), from, to,
                                      [this](const char *label, const QString &text) {
                                          // The search covers nested children, which is how it
                                          // reaches labels inside the group boxes. A name without
                                          // a label is skipped.
                                          if (auto *value = findChild<QLabel *>(QLatin1String(label)))
                                              value->setText(text);
                                      });
    } catch (const db::Error &) {
        ui::error(this, QStringLiteral("Error Code: 0x290001"));
    }
}

void SalesAnalysisWindow::pageChanged(int index)
{
    // Each change of page sets the daily period to this month and the months to the same month
    // of last year up to this one.
    const QDate today = sys::Clock::today();
    if (index == 1) {
        // Brings the stacked page in line with the check box, so the tick decides what is seen on
        // entering.
        m_dayPages->setCurrentIndex(m_dayChart->isChecked() ? 1 : 0);
        m_dayFrom->setDate(lists::monthStart(today));
        m_dayTo->setDate(today);
    } else if (index == 2) {
        m_toYear->setValue(today.year());
        // In May 2024 the boxes run from 2023-05 to 2024-05. Both ends count, which makes thirteen
        // months and lets the current month be compared with the same month a year before.
        m_fromYear->setValue(today.year() - 1);
        m_toMonth->setValue(today.month());
        m_fromMonth->setValue(today.month());
        m_monthPages->setCurrentIndex(m_monthChart->isChecked() ? 1 : 0);
    }
}

// Loads the grid and the chart together, whichever is showing, so ticking the check box later only
// switches pages and needs no new query.
void SalesAnalysisWindow::showDaily()
{
    const lists::Statement st = statistics::dailyAnalysis(m_dayFrom->date(), m_dayTo->date());
    try {
        // The statement is run twice, here for the rows and again in chartPoints for the line. If
        // this load throws, the chart keeps the line it had.
        m_days->load(st);
        const statistics::ChartPoints points =
            statistics::chartPoints(st, QStringLiteral("rq"), QStringLiteral("xsje"));
        // Each point is one day: its date rq as the label and its sales amount xsje as the height.
        ui::showLine(m_dayLine, points.labels, points.values, DayChartTitle);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void SalesAnalysisWindow::showMonthly()
{
    // Takes the texts of the boxes, not their numbers: "2024" and "05" become "2024-05", a form in
    // which text order is month order.
    const lists::Statement st =
        statistics::monthlyAnalysis(statistics::monthText(m_fromYear->text(), m_fromMonth->text()),
                                    statistics::monthText(m_toYear->text(), m_toMonth->text()));
    try {
        m_months->load(st);
        const statistics::ChartPoints points =
            statistics::chartPoints(st, QStringLiteral("tjrq"), QStringLiteral("xsje"));
        ui::showLine(m_monthLine, points.labels, points.values, MonthChartTitle);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Prints what the user sees. The stacked page in front decides between grid and chart, and the
// titles are the same for both.
void SalesAnalysisWindow::printDaily()
{
    const bool chart = m_dayPages->currentIndex() == 1;
    // A chart has no columns to describe, so its job starts empty and carries only the header
    // texts; for the grid the job is made from the grid itself.
    grid::PrintJob job = chart ? grid::PrintJob{} : grid::GridPrint::jobFor(m_days->grid());
    job.title = QStringLiteral("按日销售营业分析");
    job.dateText = QStringLiteral("统计时间:%1 至 %2")
                       .arg(statistics::dayText(m_dayFrom->date()), statistics::dayText(m_dayTo->date()));
    job.rightText = QStringLiteral("报表时间:") + grid::GridPrint::today();
    job.landscape = true;
    if (chart)
        grid::GridPrint::previewChart(this, m_dayLine, job);
    else
        grid::GridPrint::preview(this, job);
}

// Follows printDaily, with the month grid and chart and with months in the header.
void SalesAnalysisWindow::printMonthly()
{
    const bool chart = m_monthPages->currentIndex() == 1;
    grid::PrintJob job = chart ? grid::PrintJob{} : grid::GridPrint::jobFor(m_months->grid());
    job.title = QStringLiteral("按月销售营业分析");
    // All four texts go into one arg call, which fills the markers by number: 2023, 05, 2024 and
    // 05 give "2023-05 至 2024-05".
    job.dateText = QStringLiteral("日期范围:%1-%2 至 %3-%4")
                       .arg(m_fromYear->text(), m_fromMonth->text(), m_toYear->text(), m_toMonth->text());
    job.rightText = QStringLiteral("报表日期:") + grid::GridPrint::today();
    job.landscape = true;
    if (chart)
        grid::GridPrint::previewChart(this, m_monthLine, job);
    else
        grid::GridPrint::preview(this, job);
}
