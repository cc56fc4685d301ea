/*
 * Shows the result of a stocktaking in one warehouse on three tabs: goods counted, goods whose
 * quantity differs, and goods not counted. The constructor builds the pages, loads the first one
 * and fills the list of handlers; the other two are loaded by showPage when their tab is opened.
 * The stock correction needs a chosen handler and a confirmation before it calls correctStock.
 * Printing previews the grid of the first tab.
 */
#include "backoffice/inventory/gains_losses_window.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/shared/query_grid.h"
#include "common/errors.h"
#include "common/session.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridprint.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using grid::Footer;

namespace
{

db::Connection &connection()
{
    return DataModule::instance()->connection();
}

// Columns shared by the first two tabs. The caller names the field holding the quantity
// difference, yksl or pypk, and the titles; the other fields are the same for both. In countText,
// %1 is the place for the number of rows.
QVector<lists::ResultColumn> differenceColumns(const char *difference, const char *differenceTitle,
                                               const char *valueTitle, const char *countText)
{
    return {{"spid", "商品编号"},
            {"spmc", "商品名称", nullptr, Footer::Count, countText},
            {"kc", "库存数量", "0.##", Footer::Sum},
            {"pdsl", "盘点数量", "0.##", Footer::Sum},
            {difference, differenceTitle, "0.##", Footer::Sum},
            {"ykje", valueTitle, "0.##", Footer::Sum}};
}

} // namespace

GainsLossesWindow::GainsLossesWindow(qint64 warehouse, const QString &warehouseName,
                                     const inventory::Progress &progress, QWidget *parent)
    : QDialog(parent), m_warehouse(warehouse), m_warehouseName(warehouseName)
{
    setObjectName(QStringLiteral("Form91"));
    setWindowTitle(QStringLiteral("盘盈盘亏详情"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(860, 560);

    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("pnl1"));
    QPushButton *correct =
        ui::form::pictureButton(bar, "btn1", QStyle::SP_DialogApplyButton, QStringLiteral("修正库存"));
    QPushButton *print =
        ui::form::pictureButton(bar, "btn2", QStyle::SP_FileDialogContentsView, QStringLiteral("打印"));
    QPushButton *close = ui::form::pictureButton(bar, "btn4", QStyle::SP_DialogCloseButton, QStringLiteral("退出"));
    m_handler = new QComboBox(bar);
    m_handler->setObjectName(QStringLiteral("cbb1"));
    auto *row = new QHBoxLayout(bar);
    for (QPushButton *b : {correct, print, close})
        row->addWidget(b);
    row->addSpacing(16);
    // Captions and values run parallel to the object names below: entry i of one belongs to entry
    // i of the other. The loop's 4 must match the length of both arrays.
    const std::pair<const char *, QString> labels[] = {{"盘点仓库：", warehouseName},
                                                       {"商品总数：", QString::number(progress.goods)},
                                                       {"已盘点数：", QString::number(progress.counted)},
                                                       {"未盘点数：", QString::number(progress.open())}};
    const char *names[][2] = {{"lbl6", "lbl7"}, {"lbl8", "lbl9"}, {"lbl10", "lbl11"}, {"lbl12", "lbl13"}};
    for (int i = 0; i < 4; ++i) {
        row->addWidget(ui::form::label(bar, names[i][0], QString::fromUtf8(labels[i].first)));
        row->addWidget(ui::form::label(bar, names[i][1], labels[i].second));
    }
    row->addWidget(ui::form::label(bar, "lbl14", QStringLiteral("经办人：")));
    row->addWidget(m_handler);
    row->addStretch();

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    // The grid parameter is a reference to a member pointer, so each call also sets the member
    // that showPage and print use later. The member must not be used before its page is built.
    const auto page = [this](const char *name, const QString &title, lists::QueryGrid *&grid, const char *gridName,
                             const QVector<lists::ResultColumn> &columns) {
        auto *w = new QWidget(m_pages);
        w->setObjectName(QString::fromLatin1(name));
        grid = new lists::QueryGrid(w, gridName, columns);
        auto *box = new QVBoxLayout(w);
        box->addWidget(grid->grid());
        m_pages->addTab(w, title);
    };
    // The order of these calls fixes the tab indexes: 0 for counted, 1 for differences, 2 for not
    // counted. showPage relies on these numbers, so a tab moved or inserted here needs a change
    // there.
    page("ts1", QStringLiteral("已盘点商品列表"), m_counted, "dbgrdh1",
         differenceColumns("yksl", "盈亏数量", "盘盈金额", "商品合计:%1"));
    page("ts2", QStringLiteral("数量差异商品列表"), m_differences, "dbgrdh2",
         differenceColumns("pypk", "盈亏数量", "盈亏金额", "品种合计: %1"));
    page("ts3", QStringLiteral("未盘点商品列表"), m_notCounted, "dbgrdh3",
         {{"id", "商品编号"},
          {"spmc", "商品名称", nullptr, Footer::Count, "品种合计: %1"},
          {"kc", "库存数量", "0.##"},
          {"dw", "单位"},
          {"ggxh", "规格型号"},
          {"ys", "颜色"},
          {"sccs", "生产厂商"},
          {"bz", "备注"},
          {"ckmc", "所在仓库"}});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(m_pages, 1);

    connect(correct, &QPushButton::clicked, this, &GainsLossesWindow::correct);
    connect(print, &QPushButton::clicked, this, &GainsLossesWindow::print);
    connect(close, &QPushButton::clicked, this, &GainsLossesWindow::reject);
    connect(m_pages, &QTabWidget::currentChanged, this, &GainsLossesWindow::showPage);

    // The first tab is loaded once, here, because showPage does nothing for index 0. A failed
    // query is reported, and the window still opens with that grid unfilled.
    try {
        m_counted->load(inventory::gainsAndLosses(m_warehouse, QStringLiteral("yksl")), {QStringLiteral("row_key")});
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("查询数据失败，请重新查检。或与") + shop::supportAddress() +
                                  QStringLiteral("联系！"));
    }
    // A separate try, so that a failure above does not cost the list of handlers, nor the reverse.
    // Employees without a name are left out, since they would appear as blank entries; the id
    // travels as item data for correct.
    try {
        for (const db::Row &r : db::readAll(connection(), QStringLiteral("SELECT id, ygmc FROM ygxx "
                                                                         "WHERE ygmc IS NOT NULL ORDER BY id")))
            m_handler->addItem(r.text(QStringLiteral("ygmc")), r.integer(QStringLiteral("id")));
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("查询经办人失败，数据可能丢失或损坏。"));
    }
    // Adding the first item to an empty combo box selects it. Clearing the selection makes the
    // user name a handler, which correct tests by the index.
    m_handler->setCurrentIndex(-1);
}

GainsLossesWindow::~GainsLossesWindow() = default;

// Runs the query again on each switch to the second or third tab, so these pages show the data as
// it is at that moment.
void GainsLossesWindow::showPage(int index)
{
    if (index == 1) {
        try {
            m_differences->load(inventory::gainsAndLosses(m_warehouse, QStringLiteral("pypk")),
                                {QStringLiteral("row_key")});
        } catch (const db::Error &) {
            ui::information(this, QStringLiteral("差异数据查询失败，请检查数据库是否完整。"));
        }
    } else if (index == 2) {
        try {
            // Narrowed by warehouse alone; the other two members of the filter stay unset.
            m_notCounted->load(inventory::notCountedList({m_warehouse, std::nullopt, {}}), {QStringLiteral("row_key")});
        } catch (const db::Error &) {
            ui::information(this, QStringLiteral("未盘点数据查询失败，请检查数据库是否完整。"));
        }
    }
}

// Brings the stock into line with the counts, after two checks that each leave without touching
// the database.
void GainsLossesWindow::correct()
{
    if (m_handler->currentIndex() < 0) {
        ui::information(this, QStringLiteral("请选择经办人。"));
        return;
    }
    // Any answer but OK ends here, so dismissing the question changes nothing.
    if (ui::message(this, ui::Icon::Information, QStringLiteral("提示"), QStringLiteral("确认修正库存吗？"),
                    ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    // The correction is recorded with two people: the handler chosen in the list, by id, and the
    // operator of the session. The selected index was checked above, so the item data belongs to a
    // real entry.
    const shop::SaveResult corrected =
        inventory::correctStock(connection(), {m_warehouse, m_warehouseName, m_handler->currentData().toLongLong(),
                                               shop::currentOperator(), sys::Clock::today()});
    // On failure the result's own message is shown and the success message is skipped.
    if (!corrected.ok()) {
        ui::information(this, corrected.message);
        return;
    }
    ui::information(this, QStringLiteral("盘点库存修正完毕。"));
}

void GainsLossesWindow::print()
{
    // Takes the first tab's grid whichever tab is open, which matches the fixed report title.
    grid::PrintJob job = grid::GridPrint::jobFor(m_counted->grid());
    job.title = QStringLiteral("盘盈盘亏报告");
    job.dateText = QStringLiteral("仓库名称:") + m_warehouseName;
    // The date follows the default locale's short format, unlike the fixed formats used for
    // queries.
    job.rightText = QStringLiteral("日期:") + QLocale().toString(sys::Clock::today(), QLocale::ShortFormat);
    grid::GridPrint::preview(this, job);
}
