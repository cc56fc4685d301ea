/*
 * Shows the stock movements of one goods item in a period, with its stock in each warehouse and
 * its sales totals. Callers come in through openFor, which loads the last 30 days before the
 * window is shown; the first show event then fills the warehouse list and the stock grid. After
 * that, the search button and the entries of the filter menu all lead to query, which reads the
 * pickers and replaces the lines. The table FilterItems ties each document kind to its menu text,
 * window title and error text.
 */
#include "backoffice/inventory/goods_ledger_window.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "common/numbers.h"
#include "platform/db/error.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using grid::Footer;
using inventory::LedgerKind;

namespace
{

// The items of the menu pm1, in its order, with the caption after a query and the error text.
struct FilterItem {
    // Object name of the menu action.
    const char *name;
    const char *text;
    LedgerKind kind;
    // Becomes the window title after a successful query, and from there also part of the message
    // for an empty result.
    const char *caption;
    const char *errorText;
};
// The menu is built in this order. The entry for all documents must stay last, because itemOf
// falls back on the last one.
const FilterItem FilterItems[] = {
    {"N1", "进货入库单", LedgerKind::Receipts, "商品明细表 - 进货入库单", "错误号：0x8901"},
    {"N2", "退货出库单", LedgerKind::PurchaseReturns, "商品明细表 - 退货出库单", "错误号：0x8902"},
    {"N3", "销售出库单", LedgerKind::Sales, "商品明细表 - 销售出库单", "错误号：0x8903"},
    {"N5", "退货入库单", LedgerKind::CustomerReturns, "商品明细表 - 退货入库单", "错误号：0x8904"},
    {"N4", "库存调拨单", LedgerKind::Transfers, "商品明细表 - 库存调拨单", "错误号：0x8904"},
    {"N6", "商品报损单", LedgerKind::Losses, "商品明细表 - 库存报损单", "错误号：0x8905"},
    {"N7", "商品报溢单", LedgerKind::Overflows, "商品明细表 - 库存报溢单", "错误号：0x8906"},
    {"N8", "商品拆分单", LedgerKind::Splits, "商品明细表 - 商品拆分单", "错误号：0x8907"},
    {"N9", "商品捆绑单", LedgerKind::Bundles, "商品明细表 - 商品捆绑单", "错误号：0x8908"},
    {"N10", "全部单据", LedgerKind::All, "商品明细表 - 所有单据", "错误号：0x8901"},
};

// Finds the entry by kind, not by position, so the table need not follow the order of the enum. A
// kind without an entry gets the last one.
const FilterItem &itemOf(LedgerKind kind)
{
    for (const FilterItem &item : FilterItems)
        if (item.kind == kind)
            return item;
    return FilterItems[std::size(FilterItems) - 1];
}

// A fixed format, so the dates in messages do not depend on the locale.
QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// The period the ledger opens on: the last 30 days.
QDate monthAgo()
{
    return sys::Clock::today().addDays(-30);
}

// These labels start empty and are filled by showTotals; the minimum width keeps room for the
// amounts until then.
QLabel *valueLabel(QWidget *parent, const char *name)
{
    QLabel *label = ui::form::label(parent, name);
    label->setMinimumWidth(80);
    return label;
}

} // namespace

GoodsLedgerWindow::GoodsLedgerWindow(const QString &spid, const QString &spmc, QWidget *parent)
    : QDialog(parent), m_spid(spid), m_spmc(spmc)
{
    setObjectName(QStringLiteral("Form89"));
    setWindowTitle(QStringLiteral("商品明细表"));
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnl1"));
    // The labels are created first and placed further down, where findChild looks them up by
    // object name. A name changed here must be changed in those lists too, or findChild returns
    // null.
    ui::form::label(panel, "lbl1", QStringLiteral("商品名称：") + spmc);
    ui::form::label(panel, "lbl9", QStringLiteral("商品编号："));
    ui::form::label(panel, "lbl10", spid);
    ui::form::label(panel, "lbl2", QStringLiteral("零售销售总额："));
    m_retailAmount = valueLabel(panel, "lbl3");
    ui::form::label(panel, "lbl4", QStringLiteral("零售销售利润："));
    m_retailProfit = valueLabel(panel, "lbl5");
    ui::form::label(panel, "lbl11", QStringLiteral("批发销售总额："));
    m_wholesaleAmount = valueLabel(panel, "lbl12");
    ui::form::label(panel, "lbl13", QStringLiteral("批发销售利润："));
    m_wholesaleProfit = valueLabel(panel, "lbl14");
    m_from = lists::dateEdit(panel, "dtp1");
    m_to = lists::dateEdit(panel, "dtp2");
    m_warehouse = new QComboBox(panel);
    m_warehouse->setObjectName(QStringLiteral("cbb1"));
    QPushButton *search = ui::form::button(panel, "btn1", QStringLiteral("查询"));
    QPushButton *filter =
        ui::form::pictureButton(panel, "btn4", QStyle::SP_FileDialogDetailedView, QStringLiteral("单据过滤"));
    QPushButton *close =
        ui::form::pictureButton(panel, "btn7", QStyle::SP_DialogCloseButton, QStringLiteral("返回主界面"));
    m_filter = new QMenu(this);
    m_filter->setObjectName(QStringLiteral("pm1"));
    for (const FilterItem &item : FilterItems) {
        QAction *action = m_filter->addAction(QString::fromUtf8(item.text));
        action->setObjectName(QLatin1String(item.name));
        // The kind is copied so that each action's lambda holds its own value after the loop has
        // ended.
        const LedgerKind kind = item.kind;
        connect(action, &QAction::triggered, this, [this, kind] { query(kind); });
    }

    auto *top = new QGridLayout(panel);
    auto *names = new QHBoxLayout;
    for (const char *name : {"lbl1", "lbl9", "lbl10"})
        names->addWidget(panel->findChild<QLabel *>(QLatin1String(name)));
    names->addStretch(1);
    names->addWidget(filter);
    names->addWidget(close);
    top->addLayout(names, 0, 0, 1, 8);
    // Captions and values alternate in the list, so each amount lands in the column to the right
    // of its caption.
    int column = 0;
    for (const char *name : {"lbl2", "lbl3", "lbl4", "lbl5", "lbl11", "lbl12", "lbl13", "lbl14"})
        top->addWidget(panel->findChild<QLabel *>(QLatin1String(name)), 1, column++);
    auto *filters = new QHBoxLayout;
    filters->addWidget(ui::form::label(panel, nullptr, QStringLiteral("查询日期：")));
    filters->addWidget(m_from);
    filters->addWidget(ui::form::label(panel, nullptr, QStringLiteral("至：")));
    filters->addWidget(m_to);
    filters->addWidget(ui::form::label(panel, nullptr, QStringLiteral("仓库：")));
    filters->addWidget(m_warehouse);
    filters->addWidget(search);
    filters->addStretch(1);
    top->addLayout(filters, 2, 0, 1, 8);

    m_lines = new lists::QueryGrid(this, "dbgrdh1",
                                   {{"rq", "日期"},
                                    {"djh", "单据号", nullptr, Footer::Count, "单据合计: %1"},
                                    {"sm", "说明"},
                                    {"GhsKh", "供货商/客户"},
                                    {"rks", "入库数", "0.##", Footer::Sum},
                                    {"cks", "出库数", "0.##", Footer::Sum},
                                    {"dj", "单价", "0.##"},
                                    {"zje", "总金额", "0.##"},
                                    {"ckmc", "仓库"},
                                    {"jbr", "经办人"},
                                    {"czy", "操作员"}});
    m_stock = new lists::QueryGrid(this, "dbgrdh2",
                                   {{"spid", "商品编号"},
                                    {"spmc", "商品名称"},
                                    {"ckmc", "所在仓库"},
                                    {"sl", "当前库存", "0.##"},
                                    {"dw", "单位"},
                                    {"ggxh", "规格型号"},
                                    {"ys", "颜色"}});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(m_lines->grid(), 3);
    layout->addWidget(ui::form::label(this, "lbl15", QStringLiteral("仓库库存明细：")));
    layout->addWidget(m_stock->grid(), 1);
    setFixedSize(960, 620);

    // FormCreate: the pickers on this month.
    m_to->setDate(sys::Clock::today());
    // The pickers can start later than the first load does: on 15 May they begin at 1 May, while
    // showLastMonth reads from 15 April.
    m_from->setDate(lists::monthStart(sys::Clock::today()));
    connect(search, &QPushButton::clicked, this, [this] { query(LedgerKind::All); });
    // A popup needs screen coordinates; this point is the lower left corner of the button, so the
    // menu drops down from it.
    connect(filter, &QPushButton::clicked, this,
            [this, filter] { m_filter->popup(filter->mapToGlobal(QPoint(0, filter->height()))); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

void GoodsLedgerWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Show events come again whenever the window is shown anew. The flag keeps a second one from
    // refilling the warehouse list and losing the user's choice; it is set before loading, so a
    // failed load is not repeated either.
    m_shown = true;
    try {
        // Both loads share one try: if the warehouse names fail, the stock grid is not loaded.
        lists::fillNames(m_warehouse, QStringLiteral("所有仓库"), QStringLiteral("SELECT ckxx.ckmc FROM ckxx"));
        m_stock->load(inventory::stockPerWarehouse(m_spid));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Loads first and shows afterwards, so a database error means that no window appears. The error is
// passed on, and the caller has to handle it.
void GoodsLedgerWindow::openFor(QWidget *parent, const QString &spid, const QString &spmc)
{
    auto *window = new GoodsLedgerWindow(spid, spmc, parent);
    try {
        window->showLastMonth();
    } catch (const db::Error &) {
        // The window has not been shown yet, and with a parent it would otherwise linger until
        // that parent is destroyed.
        delete window;
        throw;
    }
    ui::showModal(window);
}

// First load, for all kinds of document. The warehouse list is filled only in showEvent, so no
// warehouse is passed here.
void GoodsLedgerWindow::showLastMonth()
{
    const QDate today = sys::Clock::today();
    m_lines->load(inventory::goodsLedger(m_spid, monthAgo(), today, QString(), LedgerKind::All));
    if (m_lines->hasRows()) {
        showTotals(true);
        return;
    }
    // The message belongs to the parent because this window is not visible yet. The window still
    // opens afterwards, with an empty grid, so that another period can be tried. Passing all
    // values in one arg call keeps a "%1" inside a goods name from being taken for a placeholder.
    ui::information(parentWidget(),
                    QStringLiteral("“%1”从 %2 至 %3 没有业务往来。").arg(m_spmc, dayText(monthAgo()), dayText(today)));
    showTotals(false);
}

// Writes the four sales figures. They come from a query of their own, not from adding up the grid;
// with false no query is made and the default totals are written, which clears figures left from
// an earlier result.
void GoodsLedgerWindow::showTotals(bool shown)
{
    inventory::SalesTotals totals;
    if (shown)
        totals = inventory::salesTotals(DataModule::instance()->connection(), m_spid, monthAgo(), sys::Clock::today());
    m_retailAmount->setText(shop::moneyText(totals.retailAmount));
    m_retailProfit->setText(shop::moneyText(totals.retailProfit));
    m_wholesaleAmount->setText(shop::moneyText(totals.wholesaleAmount));
    m_wholesaleProfit->setText(shop::moneyText(totals.wholesaleProfit));
}

// Runs for the search button with all kinds, and for a menu entry with its own kind. The period
// and the warehouse are read from the controls at that moment.
void GoodsLedgerWindow::query(LedgerKind kind)
{
    const FilterItem &item = itemOf(kind);
    try {
        m_lines->load(
            inventory::goodsLedger(m_spid, m_from->date(), m_to->date(), lists::chosenName(m_warehouse), kind));
        // Set only once the lines have loaded, so a failed load leaves the title of the previous
        // result.
        setWindowTitle(QString::fromUtf8(item.caption));
        showTotals(m_lines->hasRows());
    } catch (const db::Error &) {
        // Covers both the lines and the totals; the text shown is the one the table holds for this
        // kind, not the database's message.
        ui::error(this, QString::fromUtf8(item.errorText));
        return;
    }
    // The rest only explains an empty result.
    if (m_lines->hasRows())
        return;
    const QString from = dayText(m_from->date());
    const QString to = dayText(m_to->date());
    // A search over all kinds names just the period and the warehouse. For a single kind the
    // message also quotes the window title, which by now is that kind's caption, such as "商品明细表 -
    // 销售出库单".
    if (kind == LedgerKind::All)
        ui::information(
            this,
            QStringLiteral("“%1”从 %2 至 %3 在“%4”中没有业务往来。").arg(m_spmc, from, to, m_warehouse->currentText()));
    else
        ui::information(this, QStringLiteral("“%1”从 %2 至 %3 在“%4”中没有“%5”数据。")
                                  .arg(m_spmc, from, to, m_warehouse->currentText(), windowTitle()));
}

// Tells whether the latest load found movements; it reads the grid and runs no query.
bool GoodsLedgerWindow::hasLines() const
{
    return m_lines->hasRows();
}
