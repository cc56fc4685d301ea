/*
 * Lists purchase receipts with the lines of the current one below, and hands a whole receipt over
 * for return. search() builds a statement from the period and the text box, while the condition
 * search delivers its own through showPurchaseDocuments(); both fill the same upper grid. A change
 * of its current row runs showLines(), which loads the lower grid. choose() relies on both grids,
 * then reads the receipt afresh from the database, emits it and closes the window.
 */
#include "backoffice/purchasing/receipt_list_window.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/shared/document_columns.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "common/errors.h"
#include "platform/db/error.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridprint.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

using grid::Footer;

namespace
{

// The receipts with their supplier, warehouse and handler. What is owed (qkje) is the debt of
// every purchase list: payable less paid less the discount.
const char *kReceipts =
    "SELECT jhd.id, jhd.jhrq, ghsxx.ghsmc, ckxx.id AS cid, ckxx.ckmc, jhd.yfje, jhd.sfje, jhd.yhje, "
    "jhd.yfje - jhd.sfje - IFNULL(jhd.yhje, 0) AS qkje, '采购进货' AS djlx, jhd.bid, ygxx.ygmc, jhd.czy, jhd.bz, "
    "jhd.rowid AS row_key FROM ((jhd INNER JOIN ghsxx ON jhd.ghs = ghsxx.id) INNER JOIN ckxx ON jhd.ck = ckxx.id) "
    "INNER JOIN ygxx ON jhd.jbr = ygxx.id ";

// Text in this form sorts in date order, 2024-03-09 before 2024-03-10, which suits the BETWEEN
// bounds in search(). The messages and the printout use it too.
QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

void hint(QWidget *parent, const QString &text)
{
    ui::message(parent, ui::Icon::Information, QStringLiteral("提示"), text);
}

} // namespace

// Sets the period but runs no search itself; receipts are loaded by search() or by the condition
// search.
ReceiptListWindow::ReceiptListWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form68"));
    setWindowTitle(QStringLiteral("进货清单"));
    resize(900, 600);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnl1"));
    m_searchButton =
        ui::form::pictureButton(panel, "btn3", QStyle::SP_FileDialogContentsView, QStringLiteral("条件搜索"));
    m_printButton = ui::form::pictureButton(panel, "btn1", QStyle::SP_FileIcon, QStringLiteral("打印"));
    m_chooseButton = ui::form::pictureButton(panel, "btn2", QStyle::SP_DialogApplyButton, QStringLiteral("整单退货"));
    m_closeButton = ui::form::pictureButton(panel, "btn5", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    auto *top = new QHBoxLayout(panel);
    for (QWidget *w : {static_cast<QWidget *>(m_searchButton), static_cast<QWidget *>(m_printButton),
                       static_cast<QWidget *>(m_chooseButton), static_cast<QWidget *>(m_closeButton)})
        top->addWidget(w);
    top->addSpacing(16);
    const lists::PeriodBar bar =
        lists::periodBar(panel, top,
                         {"lbl2", QStringLiteral("从"), "dtp1", "lbl3", QStringLiteral("至"), "dtp2", "lbl4",
                          QStringLiteral("按单号或供货商搜索："), "edt1", nullptr, "btn4"});
    m_from = bar.from;
    m_to = bar.to;
    m_text = bar.box;
    m_findButton = bar.search;
    // The period starts as the current month up to today.
    m_from->setDate(lists::monthStart(sys::Clock::today()));
    m_to->setDate(sys::Clock::today());

    m_receipts = new lists::QueryGrid(this, "dbgrdh1", lists::purchaseDocumentColumns("单据号"));
    m_lines = new lists::QueryGrid(this, "dbgrdh2", lists::documentLineColumns());

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(m_receipts->grid(), 3);
    layout->addWidget(ui::form::label(this, "lbl1", QStringLiteral("详细数据：")));
    layout->addWidget(m_lines->grid(), 2);

    connect(m_findButton, &QPushButton::clicked, this, &ReceiptListWindow::search);
    connect(m_text, &QLineEdit::returnPressed, this, &ReceiptListWindow::search);
    connect(m_receipts, &lists::QueryGrid::currentRowChanged, this, &ReceiptListWindow::showLines);
    connect(m_chooseButton, &QPushButton::clicked, this, &ReceiptListWindow::choose);
    connect(m_printButton, &QPushButton::clicked, this, &ReceiptListWindow::print);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_searchButton, &QPushButton::clicked, this, [this] {
        // The window passes itself both as the list that receives the found receipts and as the
        // parent.
        ui::showModal(new PurchaseConditionSearch(PurchaseConditionSearch::Opener::ReceiptList, this, this));
    });
}

ReceiptListWindow::~ReceiptListWindow() = default;

// The typed text must equal a supplier's name or a receipt number; part of a name finds nothing.
// The joins in kReceipts are inner, so a receipt whose supplier, warehouse or handler has no row
// is not listed. A missing discount counts as 0 in the debt: payable 100 and paid 60 leave 40, and
// with a discount of 5 they leave 35.
void ReceiptListWindow::search()
{
    const QString text = m_text->text().trimmed();
    lists::Statement list;
    list.params = {{QStringLiteral("D1"), dayText(m_from->date())}, {QStringLiteral("D2"), dayText(m_to->date())}};
    if (text.isEmpty()) {
        list.sql = QString::fromUtf8(kReceipts) + QStringLiteral("WHERE jhd.jhrq BETWEEN :D1 AND :D2");
    } else {
        // A receipt found by its number whatever its date; a supplier's receipts within the period.
        list.sql = QString::fromUtf8(kReceipts) +
                   QStringLiteral("WHERE (jhd.jhrq BETWEEN :D1 AND :D2 AND ghsxx.ghsmc = :name) OR jhd.id = :id");
        // Added only in this branch, as the statement without a text has no such placeholders. The
        // same text is tried as a name and as a number.
        list.params.append({QStringLiteral("name"), text});
        list.params.append({QStringLiteral("id"), text});
    }
    // The rowid settles the order of receipts of one day. The load below names the same two keys
    // by their result columns, jhrq and row_key, so both places must change together.
    list.sql += QStringLiteral(" ORDER BY jhd.jhrq, jhd.rowid");
    try {
        m_receipts->load(list, {QStringLiteral("jhrq"), QStringLiteral("row_key")});
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        // Leaves before the test for rows, so a failed query is not also reported as an empty
        // period.
        return;
    }
    if (!m_receipts->hasRows()) {
        // Without this, lines of an earlier receipt could remain under an empty list, and choose()
        // takes existing lines as a sign of a usable receipt.
        m_lines->clear();
        const QString from = dayText(m_from->date()), to = dayText(m_to->date());
        // All values go into one arg call, so a typed text that itself contains %1 is shown as it
        // is and not replaced.
        hint(this, text.isEmpty() ? QStringLiteral("在 %1 至 %2 间没有进货单。").arg(from, to)
                                  : QStringLiteral("在 %1 至 %2 间没有 %3 的单据。").arg(from, to, text));
    }
}

// A negative row means that no receipt is current. Otherwise the receipt's number is taken from
// the upper grid, so the row must belong to the list now loaded there.
void ReceiptListWindow::showLines(int row)
{
    if (row < 0) {
        m_lines->clear();
        return;
    }
    try {
        m_lines->load(
            {QStringLiteral("SELECT jhsp.spid, spxx.spmc, spxx.dw, jhsp.dj, jhsp.sl, jhsp.zje, spxx.ggxh, "
                            "spxx.ys FROM jhsp INNER JOIN spxx ON jhsp.spid = spxx.id WHERE jhsp.jhid = :jhid "
                            "ORDER BY jhsp.id"),
             {{QStringLiteral("jhid"), m_receipts->value(row, QStringLiteral("id"))}}});
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// A receipt without lines is refused twice: first by what the grids show, then by what the
// database returns, since the stored receipt may have changed after it was listed.
void ReceiptListWindow::choose()
{
    const int row = m_receipts->currentRow();
    if (row < 0 || !m_lines->hasRows()) {
        hint(this, QStringLiteral("请先选择准备退货的单据。"));
        return;
    }
    try {
        m_chosen = purchasing::readReturnedReceipt(DataModule::instance()->connection(),
                                                   m_receipts->value(row, QStringLiteral("id")).toString());
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    if (!m_chosen || m_chosen->lines.isEmpty()) {
        // An empty receipt is dropped again so that chosen() does not offer it while the window
        // stays open.
        m_chosen.reset();
        hint(this, QStringLiteral("请先选择准备退货的单据。"));
        return;
    }
    // Emitted before accept(), so directly connected receivers run while the window is still open.
    // The copy in m_chosen remains for a caller that asks chosen() afterwards.
    emit receiptChosen(*m_chosen);
    accept();
}

// Prints the list without warehouse, debt and discount by hiding these columns in the live view
// for the duration of the preview.
void ReceiptListWindow::print()
{
    QTableView *view = m_receipts->grid()->view();
    // Holds only columns hidden here. If qkje was already hidden, it is not recorded and therefore
    // stays hidden afterwards; a field the grid lacks gives a negative column and is passed over.
    QVector<int> hidden;
    for (const char *field : {"ckmc", "qkje", "yhje"})
        if (const int column = m_receipts->columnOf(QLatin1String(field)); column >= 0 && !view->isColumnHidden(column))
            hidden << column;
    for (int column : std::as_const(hidden))
        view->setColumnHidden(column, true);
    // Has to follow the hiding, because the job is made from the grid in its present state.
    grid::PrintJob job = grid::GridPrint::jobFor(m_receipts->grid());
    job.title = QStringLiteral("采购进货单");
    job.dateText =
        QStringLiteral("查询时间:") + dayText(m_from->date()) + QStringLiteral(" 至 ") + dayText(m_to->date());
    job.rightText = QStringLiteral("报表时间:") + grid::GridPrint::today();
    grid::GridPrint::preview(this, job);
    // Runs after the preview call has returned; showing the columns earlier could bring them back
    // into the printout.
    for (int column : std::as_const(hidden))
        view->setColumnHidden(column, false);
}

// Loads the statement as it comes and leaves the period and text boxes alone, so they need not
// match the list. Unlike search(), it catches no db::Error and shows no hint for an empty result;
// both are left to the caller.
void ReceiptListWindow::showPurchaseDocuments(const purchasing::Statement &statement)
{
    m_receipts->load(statement);
}
