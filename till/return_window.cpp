/*
 * Runs a return from the sale's bill number to the submitted document. lookUpSale() loads the
 * bill's lines into the upper grid, an activated row opens ReturnQuantityWindow, and that calls
 * back pickCurrentLine(), which writes the line before adding it to the lower list. The picks are
 * therefore in the database while the window is still open: submit() completes them, cancel() and
 * reject() take them back. m_picked tells whether there is something to take back, and m_finished,
 * once set, stops further picks and submits.
 */
#include "till/return_window.h"
#include "common/docno.h"
#include "common/numbers.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/numbered_rows.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"
#include "till/data_module.h"
#include "till/form_parts.h"
#include "till/logic/bill.h"
#include "till/logic/return_save.h"
#include "till/plain_message.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace till
{

namespace
{

// Uses the same pattern as the number columns of the sale grid, so the return list, the total and
// the quantity window show quantities alike.
QString quantityText(double value)
{
    return db::RowsModel::formatNumber(value, QStringLiteral("0.##"));
}

QString memberText(const QString &number)
{
    return QStringLiteral("会员编号：") + number;
}

} // namespace

ReturnWindow::ReturnWindow(Bill &bill, QWidget *parent) : QDialog(parent), m_bill(bill)
{
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(QStringLiteral("退货"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_number = ui::form::label(this, "lbl2", QString());
    m_number->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    m_billEntry = new QLineEdit(this);
    m_billEntry->setObjectName(QStringLiteral("edt1"));
    m_saleDate = ui::form::label(this, "lbl6", QString());
    m_member = ui::form::label(this, "lbl5", memberText(QString()));
    auto *top = new QGridLayout;
    top->addWidget(ui::form::label(this, "lbl1", QStringLiteral("退货单号：")), 0, 0);
    top->addWidget(m_number, 0, 1);
    top->addWidget(ui::form::label(this, "lbl3", QStringLiteral("销售单号：")), 0, 2);
    top->addWidget(m_billEntry, 0, 3);
    top->addWidget(ui::form::label(this, "lbl4", QStringLiteral("销售日期：")), 1, 0);
    top->addWidget(m_saleDate, 1, 1);
    top->addWidget(m_member, 1, 2, 1, 2);
    top->setColumnStretch(3, 1);

    m_saleBox = new QGroupBox(QStringLiteral("商品列表"), this);
    m_saleBox->setObjectName(QStringLiteral("grp1"));
    m_saleGrid = new grid::DataGrid(m_saleBox);
    m_saleGrid->setObjectName(QStringLiteral("dbgrdh1"));
    (new QVBoxLayout(m_saleBox))->addWidget(m_saleGrid);

    m_returnBox = new QGroupBox(QStringLiteral("退货列表"), this);
    m_returnBox->setObjectName(QStringLiteral("grp2"));
    m_returnList = new QTreeWidget(m_returnBox);
    m_returnList->setObjectName(QStringLiteral("lv1"));
    m_returnList->setHeaderLabels({QStringLiteral("序号"), QStringLiteral("商品名称"), QStringLiteral("商品编号"),
                                   QStringLiteral("成交价"), QStringLiteral("打折率"), QStringLiteral("退货数量"),
                                   QStringLiteral("退货金额")});
    m_returnList->setRootIsDecorated(false);
    m_returnList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_returnList->setUniformRowHeights(true);
    (new QVBoxLayout(m_returnBox))->addWidget(m_returnList);

    m_totalQuantity = ui::form::label(this, "lbl10", QString());
    m_totalAmount = ui::form::label(this, "lbl8", QString());
    m_submitButton = ui::form::button(this, "btn1", QStringLiteral("提交"));
    m_cancelButton = ui::form::button(this, "btn2", QStringLiteral("取消"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(ui::form::label(this, "lbl9", QStringLiteral("退货数量合计：")));
    bottom->addWidget(m_totalQuantity);
    bottom->addSpacing(20);
    bottom->addWidget(ui::form::label(this, "lbl7", QStringLiteral("退货金额合计：")));
    bottom->addWidget(m_totalAmount);
    bottom->addStretch(1);
    bottom->addWidget(m_submitButton);
    bottom->addWidget(m_cancelButton);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(m_saleBox, 3);
    outer->addWidget(m_returnBox, 2);
    outer->addLayout(bottom);
    resize(720, 540);

    // No bill is bound yet; lookUpSale() binds xsid and refreshes the model. The window owns the
    // query, and the model is given a plain pointer to it.
    m_saleQuery = std::make_unique<db::Query>(connection(), saleLinesSql());
    m_saleRows = new db::RowsModel(m_saleQuery.get(), this);
    // These are the shown columns. The code also reads DID, dw, xsrq and hy from the rows, so
    // saleLinesSql() has to return those as well.
    m_saleRows->setColumns({{"spmc", "商品名称"},
                            {"spid", "商品编号"},
                            {"dj", "成交价"},
                            {"dzl", "打折率"},
                            {"sl", "销售数量"},
                            {"total", "销售金额"}});
    for (const char *column : {"dj", "dzl", "sl", "total"})
        m_saleRows->setFormat(QLatin1String(column), QStringLiteral("0.##"));
    // The grid sees the rows through this wrapper, while currentSaleLine() uses the grid's row
    // number directly on m_saleRows. A model that sorted or filtered in between would make the two
    // disagree.
    m_saleGrid->setModel(new grid::NumberedRows(m_saleRows, this));

    connect(m_saleGrid, &grid::DataGrid::rowActivated, this, &ReturnWindow::openQuantityWindow);
    connect(m_submitButton, &QPushButton::clicked, this, &ReturnWindow::submit);
    connect(m_cancelButton, &QPushButton::clicked, this, &ReturnWindow::cancel);
    // Finished from the keyboard: Tab leaves the sale grid (rather than walking its cells) for
    // the buttons, which Enter presses as Space does.
    m_saleGrid->view()->setTabKeyNavigation(false);
    // Each call places its second widget right after its first, so the pairs are chained from the
    // first widget to the last; another order of calls could break the chain.
    setTabOrder(m_billEntry, m_saleGrid->view());
    setTabOrder(m_saleGrid->view(), m_submitButton);
    setTabOrder(m_submitButton, m_cancelButton);
    setTabOrder(m_cancelButton, m_returnList);
    form::installDialogKeys(this, {{m_billEntry, [this] { lookUpSale(); }},
                                   {m_submitButton, [this] { submit(); }},
                                   {m_cancelButton, [this] { cancel(); }}});
    updateButtons();
}

// Defined here because unique_ptr needs the complete db::Query to delete it, and the header only
// declares that class.
ReturnWindow::~ReturnWindow() = default;

// The number is fetched on the first show and kept on later ones. After a database error the label
// is still empty, so the next show tries again. It is a preview: the first pick may bring another
// number.
void ReturnWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_number->text().isEmpty())
        return;
    try {
        m_number->setText(shop::previewDocumentNumber(connection(), shop::documents::CounterReturn));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    m_billEntry->setFocus();
}

QString ReturnWindow::returnNumber() const
{
    return m_number->text();
}

void ReturnWindow::lookUpSale()
{
    const QString number = m_billEntry->text().trimmed();
    if (number.isEmpty()) {
        plainMessage(this, QStringLiteral("不能查询为空的单号。"));
        return;
    }
    m_saleQuery->bind(QStringLiteral("xsid"), number);
    try {
        m_saleRows->refresh();
    } catch (const db::Error &) {
        plainMessage(this, return_steps::lookup());
        return;
    }
    // One line is enough to accept the bill, and the date and member are read from the first one.
    // With no line, m_billNumber and both texts are cleared, so nothing of the previous bill
    // remains beside an empty grid.
    const bool found = m_saleRows->rowCount() > 0;
    m_billNumber = found ? number : QString();
    m_saleDate->setText(found ? m_saleRows->rawValue(0, QStringLiteral("xsrq")).toString() : QString());
    m_member->setText(memberText(found ? m_saleRows->rawValue(0, QStringLiteral("hy")).toString() : QString()));
    if (!found) {
        plainMessage(this, QStringLiteral("该笔单号没有查到对应的销售商品。"));
        return;
    }
    // currentSaleLine() needs a current row, so the first line is made current before the grid
    // takes the focus.
    m_saleGrid->setCurrentRow(0);
    m_saleGrid->view()->setFocus();
}

// The bounds check covers a grid without a current row as well as an empty one. Values come raw
// from the model, not from the formatted cells, so the sold quantity isn't limited to the two
// decimals shown.
std::optional<ReturnWindow::SaleLine> ReturnWindow::currentSaleLine() const
{
    const int row = m_saleGrid->currentRow();
    if (row < 0 || row >= m_saleRows->rowCount())
        return std::nullopt;
    const auto value = [&](const char *column) { return m_saleRows->rawValue(row, QLatin1String(column)); };
    return SaleLine{value("DID").toLongLong(), value("spid").toString(), value("spmc").toString(),
                    value("dw").toString(), value("sl").toDouble()};
}

void ReturnWindow::openQuantityWindow()
{
    if (m_finished)
        return;
    const std::optional<SaleLine> line = currentSaleLine();
    if (!line)
        return;
    // The line passed here only supplies the texts of the quantity window. pickCurrentLine() reads
    // the current line again when the quantity is entered.
    ui::showModal(new ReturnQuantityWindow(*this, *line, this));
}

// The database comes first: the list, the totals and m_picked change only after the line was
// written, so a refusal or failure leaves the window as it was.
bool ReturnWindow::pickCurrentLine(double quantity)
{
    const std::optional<SaleLine> line = currentSaleLine();
    if (!line || m_finished)
        return false;
    // The last argument is true until a pick has succeeded, so a refused first pick is tried again
    // as the first one.
    const shop::SaveResult result = pickReturnLine(
        connection(), {m_number->text(), m_billNumber, line->id, quantity, m_bill.cashierName()}, !m_picked);
    if (result.status == shop::SaveResult::Status::Refused) {
        plainMessage(this, result.message);
        return false;
    }
    if (form::showFailure(this, result))
        return false;
    // From here on the number that came back is the return's number: later picks, the totals, the
    // take-back and the submit all read it from this label.
    m_number->setText(result.number);
    m_picked = true;
    // The return stays with this bill: its header keeps the one bill number.
    m_billEntry->setReadOnly(true);
    addListRow(*line, quantity);
    showTotals();
    updateButtons();
    return true;
}

// Takes price and rate from the grid's current row, so it must run before the cursor moves off the
// line just picked. pickCurrentLine() has already checked that the row exists.
void ReturnWindow::addListRow(const SaleLine &line, double quantity)
{
    const int row = m_saleGrid->currentRow();
    const double dj = m_saleRows->rawValue(row, QStringLiteral("dj")).toDouble();
    const double dzl = m_saleRows->rawValue(row, QStringLiteral("dzl")).toDouble();
    auto *item = new QTreeWidgetItem(m_returnList);
    // The item was created inside the list and is already counted, so the first row gets number 1.
    // The amount is price times quantity times rate, rounded once at the end: 12.5 * 2 * 0.8 gives
    // 20.
    const QStringList texts{QString::number(m_returnList->topLevelItemCount()),
                            line.spmc,
                            line.spid,
                            shop::moneyText(dj),
                            quantityText(dzl),
                            quantityText(quantity),
                            shop::moneyText(shop::roundMoney(dj * quantity * dzl))};
    QFont bold = m_returnList->font();
    bold.setBold(true);
    for (int i = 0; i < texts.size(); ++i) {
        item->setText(i, texts[i]);
        item->setFont(i, bold);
        item->setForeground(i, QColor(Qt::red));
        item->setBackground(i, QColor(215, 240, 224));
    }
    m_returnList->setCurrentItem(item);
}

// Reads the totals back from the database instead of adding up the list rows. If that fails, the
// labels keep their earlier texts, but the line just written stays picked.
void ReturnWindow::showTotals()
{
    try {
        // What the till pays back: for a rounded-off bill, at most what the bill kept.
        const ReturnTotals totals = returnTotals(connection(), m_number->text(), m_billNumber);
        m_totalAmount->setText(shop::moneyText(totals.refund));
        m_totalQuantity->setText(quantityText(totals.quantity));
    } catch (const db::Error &) {
        plainMessage(this, return_steps::pick());
    }
}

void ReturnWindow::updateButtons()
{
    m_submitButton->setEnabled(!m_finished && m_returnList->topLevelItemCount() > 0);
}

// With nothing picked it succeeds without touching the database. m_picked is cleared only after
// the take-back worked, so a failed one can be tried again and a finished one isn't repeated.
bool ReturnWindow::takeBack()
{
    if (!m_picked)
        return true;
    if (!form::attemptSave(this, [&] { takeBackReturn(connection(), m_number->text()); }))
        return false;
    m_picked = false;
    return true;
}

// Asks no question, unlike reject(), and calls QDialog::reject() directly so that the question
// doesn't come up on this path. If the take-back fails, the window stays open with its picks.
void ReturnWindow::cancel()
{
    if (!m_finished && !takeBack())
        return;
    m_finished = true;
    QDialog::reject();
}

// Asks only when there are picked lines and the return isn't submitted; an empty or finished
// return closes at once. Declining the question or a failed take-back keeps the window open.
void ReturnWindow::reject()
{
    if (!m_finished && m_returnList->topLevelItemCount() > 0) {
        if (!ui::askOkCancel(this, QStringLiteral("退货尚未完成，确认退出吗？\n\n同时将终止退货且不影响原有库存。")))
            return;
        if (!takeBack())
            return;
    }
    QDialog::reject();
}

// Repeats the condition of updateButtons(), because this method can also be called from the dialog
// keys and not just by a button click. The amount in the question is the text that showTotals()
// last set.
void ReturnWindow::submit()
{
    if (m_finished || m_returnList->topLevelItemCount() == 0)
        return;
    if (!ui::askOkCancel(this, QStringLiteral("本次合计退货金额为 %1 元 ，确认退货吗？").arg(m_totalAmount->text())))
        return;
    const shop::SaveResult result =
        submitReturn(connection(), {m_number->text(), m_billNumber, m_bill.cashierName(), m_bill.employee(),
                                    m_bill.warehouse(), m_bill.member().number});
    // Neither a refusal nor a failure sets m_finished, so the return can be submitted again or
    // still be taken back.
    if (result.status == shop::SaveResult::Status::Refused) {
        plainMessage(this, result.message);
        return;
    }
    if (form::showFailure(this, result))
        return;
    // The window stays open after the submit. The flag keeps cancel() and reject() from taking
    // back lines that are now booked, and blocks another pick or submit.
    m_finished = true;
    updateButtons();
}

// ---- return quantity ----

ReturnQuantityWindow::ReturnQuantityWindow(ReturnWindow &returns, const ReturnWindow::SaleLine &line, QWidget *parent)
    : QDialog(parent), m_returns(returns)
{
    setObjectName(QStringLiteral("Form14"));
    setWindowTitle(QStringLiteral("修改退货数量"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_quantity = new ui::NumEdit(this);
    m_quantity->setObjectName(QStringLiteral("edt1"));
    auto *form = new QFormLayout(this);
    form->setContentsMargins(28, 22, 28, 22);
    form->setVerticalSpacing(12);
    form->addRow(ui::form::label(this, "lbl2", QStringLiteral("退货品名： ") + line.spmc));
    form->addRow(
        ui::form::label(this, "lbl3", QStringLiteral("销售数量： %1 %2").arg(quantityText(line.sold), line.dw)));
    form->addRow(ui::form::label(this, "lbl1", QStringLiteral("退货数量：")), m_quantity);
    setFixedSize(sizeHint().expandedTo(QSize(300, 140)));
    m_quantity->setFocus();

    form::installDialogKeys(this, {{m_quantity, [this] { enterQuantity(); }}});
}

// Only the form of the number is checked here. The sold quantity is displayed but not compared; a
// refusal comes from the write in pickCurrentLine(), which shows the reason and returns false, and
// the typed quantity remains for correction.
void ReturnQuantityWindow::enterQuantity()
{
    const std::optional<double> quantity = shop::parseQuantity(m_quantity->text().trimmed());
    if (!quantity) {
        plainMessage(this, QStringLiteral("请输入退货数量"));
        return;
    }
    if (m_returns.pickCurrentLine(*quantity))
        accept();
}

} // namespace till
