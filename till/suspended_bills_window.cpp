/*
 * Shows the suspended bills beside the goods of the highlighted one, and takes one back into the
 * sale or deletes it. Each change of the current row runs showGoods(), which binds that bill's
 * number into the goods query and reads it again. Resuming and deleting both start from
 * highlightedBill(), where an empty number means that no row is current. Resuming closes the
 * window, while deleting keeps it open and reads both lists again.
 */
#include "till/suspended_bills_window.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/msg.h"
#include "till/data_module.h"
#include "till/logic/bill.h"
#include "till/logic/bill_save.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace till
{

namespace
{

grid::DataGrid *list(QGroupBox *box, const char *name)
{
    auto *g = new grid::DataGrid(box);
    g->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(g);
    return g;
}

void showError(QWidget *parent, const QString &text)
{
    ui::information(parent, text, QStringLiteral("tillfront"));
}

} // namespace

SuspendedBillsWindow::SuspendedBillsWindow(Bill &bill, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("解挂"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_billBox = new QGroupBox(QStringLiteral("挂单单号"), this);
    m_billBox->setObjectName(QStringLiteral("grp1"));
    m_bills = list(m_billBox, "dbgrdh1");
    m_goodsBox = new QGroupBox(QStringLiteral("商品列表"), this);
    m_goodsBox->setObjectName(QStringLiteral("grp2"));
    m_goods = list(m_goodsBox, "dbgrdh2");
    m_resumeButton = ui::form::button(this, "btn1", QStringLiteral("确定(Enter)"));
    m_deleteButton = ui::form::button(this, "btn2", QStringLiteral("删除(Delete)"));
    m_closeButton = ui::form::button(this, "btn3", QStringLiteral("退出(ESC)"));
    connect(m_resumeButton, &QPushButton::clicked, this, &SuspendedBillsWindow::resume);
    connect(m_deleteButton, &QPushButton::clicked, this, &SuspendedBillsWindow::deleteBill);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *lists = new QHBoxLayout;
    lists->addWidget(m_billBox, 3);
    lists->addWidget(m_goodsBox, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {m_resumeButton, m_deleteButton, m_closeButton})
        buttons->addWidget(b);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(lists, 1);
    outer->addLayout(buttons);
    resize(620, 400);

    db::Connection &c = connection();
    m_billQuery = std::make_unique<db::Query>(c, suspendedBillsSql());
    m_billRows = new db::RowsModel(m_billQuery.get(), this);
    m_billRows->setColumns({{"id", "单号"}, {"xsrq", "挂单日期"}});
    m_goodsQuery = std::make_unique<db::Query>(c, suspendedGoodsSql());
    m_goodsRows = new db::RowsModel(m_goodsQuery.get(), this);
    m_goodsRows->setColumns({{"spmc", "商品名称"}});
    // Only the bills are read here; their goods wait for showEvent(). No try surrounds this, so a
    // db::Error would pass to whoever creates the window.
    m_billRows->refresh();
    m_bills->setModel(m_billRows);
    m_goods->setModel(m_goodsRows);
    // Has to follow setModel(): a view gets a new selection model with each model set on it, and a
    // connection made earlier would stay with the old one.
    connect(m_bills->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &SuspendedBillsWindow::showGoods);
    // Closing the program with lines on the grid asks whether to save them from now on.
    bill.setUnsavedLines(true);

    new ui::KeyPreview(this, [this](QWidget *focus, QKeyEvent *key) {
        return key->type() == QEvent::KeyPress && previewKey(focus, key->key());
    });
}

SuspendedBillsWindow::~SuspendedBillsWindow() = default;

void SuspendedBillsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_bills->view()->setFocus();
    // currentRowChanged reports changes only, so the goods of a row that was current before the
    // connection was made are read here.
    showGoods();
}

// Returns true for a key it has dealt with. Enter resumes wherever the focus is, whereas Delete
// counts only in the list of bills and is otherwise passed on.
bool SuspendedBillsWindow::previewKey(QWidget *focus, int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        resume();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Delete:
        if (focus != m_bills->view())
            return false;
        deleteBill();
        return true;
    default:
        return false;
    }
}

QString SuspendedBillsWindow::highlightedBill() const
{
    // The grid's row is used directly as a row of m_billRows, so the two must number their rows
    // alike.
    const int row = m_bills->currentRow();
    return row < 0 ? QString() : m_billRows->rawValue(row, QStringLiteral("id")).toString();
}

// Also runs with no bill highlighted: the query then gets an empty number instead of keeping that
// of the bill shown before. Errors are caught here because this is called as a slot, and Qt does
// not support exceptions thrown through its signals.
void SuspendedBillsWindow::showGoods()
{
    m_goodsQuery->bind(QStringLiteral("xsid"), highlightedBill());
    try {
        m_goodsRows->refresh();
    } catch (const db::Error &) {
        showError(this, QStringLiteral("错误号: 0x0738"));
    }
}

void SuspendedBillsWindow::resume()
{
    const QString number = highlightedBill();
    if (number.isEmpty()) {
        ui::message(this, ui::Icon::Error, QStringLiteral("提示"), QStringLiteral("当前没有待解挂销售单。"));
        return;
    }
    try {
        // Taken off the list before the sale window takes it: a bill that was paid or taken
        // meanwhile is not resumed.
        if (!resumeBill(connection(), number)) {
            // The row was out of date, so the list is read again and the window stays open for
            // another choice; resumed() is not emitted.
            m_billRows->refresh();
            return;
        }
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    // Emitted only after the database has released the bill, and before accept(), so a directly
    // connected slot has finished by the time the window closes.
    Q_EMIT resumed(number);
    accept();
}

void SuspendedBillsWindow::deleteBill()
{
    // Read before the question is asked, so the bill deleted is the one that was highlighted when
    // the cashier began.
    const QString number = highlightedBill();
    if (number.isEmpty()) {
        ui::message(this, ui::Icon::Error, QStringLiteral("提示"), QStringLiteral("当前没有待解挂销售单。"));
        return;
    }
    if (!ui::askYesNo(this, QStringLiteral("挂单将被清除且不可恢复，确定吗？")))
        return;
    try {
        deleteSuspendedBill(connection(), number);
        m_billRows->refresh();
        // Called outright, as the row number may stay the same while the bill in it changes: with
        // row 0 of three deleted, the next bill can move up into row 0. If the deletion throws,
        // neither list is read again.
        showGoods();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

} // namespace till
