/*
 * Shows purchase receipts in an upper grid and the lines of the current receipt in a lower one.
 * Receipts arrive by two routes: search() reads the period bar, and the condition search calls
 * showPurchaseDocuments with a finished statement. Both routes record the period they listed,
 * which print() later puts on the page. The lower grid follows the row changes of the upper one
 * through showLines.
 */
#include "backoffice/purchasing/purchase_query_window.h"
#include "backoffice/partners/supplier_picker.h"
#include "backoffice/purchasing/supplier_accounts_window.h"
#include "backoffice/shared/document_columns.h"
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
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using grid::Footer;
using lists::QueryGrid;

PurchaseQueryWindow::PurchaseQueryWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("采购单据查询"));
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnl3"));
    QPushButton *condition =
        ui::form::pictureButton(panel, "btn11", QStyle::SP_FileDialogContentsView, QStringLiteral("条件搜索"));
    QPushButton *print = ui::form::pictureButton(panel, "btn12", QStyle::SP_FileIcon, QStringLiteral("打印"));
    QPushButton *close = ui::form::pictureButton(panel, "btn10", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {condition, print, close})
        row->addWidget(b);
    row->addSpacing(8);
    lists::PeriodBarNames names{"lbl6",
                                QStringLiteral("日期从："),
                                "dtp3",
                                "lbl7",
                                QStringLiteral("至："),
                                "dtp4",
                                "lbl8",
                                QStringLiteral("按供货商名称查询："),
                                "edt2",
                                "btn8",
                                "Button1",
                                QStringLiteral("查找")};
    names.pickTip = QStringLiteral("选择供货商");
    // The bar creates its controls and returns them. The dates and the supplier box are kept in
    // members because search() and print() read them later; the two buttons are needed only for
    // the connections below.
    const lists::PeriodBar bar = lists::periodBar(panel, row, names);
    m_from = bar.from;
    m_to = bar.to;
    m_supplier = bar.box;
    QPushButton *pick = bar.pick;
    QPushButton *search = bar.search;

    m_receipts = new QueryGrid(this, "dbgrdh1", lists::purchaseDocumentColumns("单号"));
    m_receipts->grid()->setSortable(true);
    m_lines = new QueryGrid(this, "dbgrdh2",
                            {{"id", "商品编号"},
                             {"spmc", "商品名称", nullptr, Footer::Count, "品种合计: %1 "},
                             {"dw", "单位"},
                             {"dj", "单价", "0.##"},
                             {"sl", "数量", "0.##", Footer::Sum},
                             {"zje", "总金额", "0.##", Footer::Sum},
                             {"ggxh", "规格型号"},
                             {"ys", "颜色"}});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(m_receipts->grid(), 3);
    layout->addWidget(ui::form::label(this, "lbl1", QStringLiteral("单据详情")));
    layout->addWidget(m_lines->grid(), 2);
    setFixedSize(1000, 640);

    // The detail lines depend on this signal alone, so code that fills m_receipts need not load
    // them itself.
    connect(m_receipts, &QueryGrid::currentRowChanged, this, &PurchaseQueryWindow::showLines);
    connect(search, &QPushButton::clicked, this, &PurchaseQueryWindow::search);
    connect(print, &QPushButton::clicked, this, &PurchaseQueryWindow::print);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(condition, &QPushButton::clicked, this, [this] {
        // The window is passed twice, first as the list to fill and then as the Qt parent.
        ui::showModal(new PurchaseConditionSearch(PurchaseConditionSearch::Opener::PurchaseQuery, this, this));
    });
    connect(pick, &QPushButton::clicked, this, [this] {
        auto *picker = new SupplierPicker(this);
        picker->setOpener(SupplierPicker::Opener::PurchaseDocumentQuery);
        ui::showModal(picker);
    });
}

void PurchaseQueryWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        // The period is preset on the first show only, so dates the user has set survive hiding
        // and showing the window. No list is loaded yet.
        const QDate today = sys::Clock::today();
        m_from->setDate(lists::monthStart(today));
        m_to->setDate(today);
    }
}

void PurchaseQueryWindow::search()
{
    // Cleared first, so that no lines of an earlier receipt remain in view while the new list is
    // being read.
    m_lines->clear();
    const QString name = m_supplier->text();
    try {
        // An empty name skips the check and leaves the supplier open. The check stands inside the
        // try block, so a database error in it is reported like one in the query itself.
        if (!name.isEmpty() && !SupplierAccountsWindow::supplierExists(name)) {
            ui::information(this, QStringLiteral("不是约定供货商，请检查供货商名称是否正确。"));
            return;
        }
        m_receipts->load(purchasing::purchaseReceipts(m_from->date(), m_to->date(), name));
        // Recorded only after the load has succeeded. If March is listed and the date boxes are
        // then moved to April without a new search, the printout still says March, matching the
        // rows in the grid.
        m_listedFrom = m_from->date();
        m_listedTo = m_to->date();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void PurchaseQueryWindow::showPurchaseDocuments(const purchasing::Statement &statement)
{
    // A db::Error is not caught here but passes to the condition search, which reports it. The
    // loop is then skipped, so the recorded period still belongs to the earlier list.
    m_receipts->load(statement);
    // The condition search binds its period as D1 and D2.
    for (const auto &p : statement.params) {
        // The dates are read back from text such as 2024-03-05. Text in another form gives an
        // invalid QDate, and print() then uses the date box instead.
        if (p.first == QLatin1String("D1"))
            m_listedFrom = QDate::fromString(p.second.toString(), QStringLiteral("yyyy-MM-dd"));
        else if (p.first == QLatin1String("D2"))
            m_listedTo = QDate::fromString(p.second.toString(), QStringLiteral("yyyy-MM-dd"));
    }
}

void PurchaseQueryWindow::showLines(int row)
{
    // A negative row means there is no current receipt, so the lower grid must not keep the lines
    // of the previous one.
    if (row < 0) {
        m_lines->clear();
        return;
    }
    try {
        m_lines->load(purchasing::receiptLines(m_receipts->value(row, QStringLiteral("id")).toString()));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void PurchaseQueryWindow::print()
{
    // Only the receipts are printed, not the lines of the current one.
    grid::PrintJob job = grid::GridPrint::jobFor(m_receipts->grid());
    job.title = QStringLiteral("采购进货单");
    // Both dates are invalid until a list has been loaded; until then the date boxes supply the
    // period.
    const QDate from = m_listedFrom.isValid() ? m_listedFrom : m_from->date();
    const QDate to = m_listedTo.isValid() ? m_listedTo : m_to->date();
    job.dateText = QStringLiteral("查询时间:") + from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 至 ") +
                   to.toString(QStringLiteral("yyyy-MM-dd"));
    job.rightText = QStringLiteral("生成时间:") + grid::GridPrint::today();
    job.landscape = true;
    grid::GridPrint::preview(this, job);
}
