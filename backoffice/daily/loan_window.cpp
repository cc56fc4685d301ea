/*
 * Puts together a new loan: goods found by the search become pending lines, which save() turns
 * into one loan under the drawn number. Activating a goods row opens the quantity dialog, which
 * calls back into takeQuantity(), so a line is written to the database at once and its id kept in
 * m_lineIds. That list is the window's record of unsaved work: loadLines() shows it, save() books
 * it and reject() deletes it. The number is drawn before lines can be added and again after each
 * save, since the lines and the loan carry the same one.
 */
#include "backoffice/daily/loan_window.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/daily/loan_name_lists.h"
#include "backoffice/daily/loan_quantity_dialog.h"
#include "backoffice/daily/logic/loan_lists.h"
#include "backoffice/daily/logic/loan_save.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "common/docno.h"
#include "common/id_by_name.h"
#include "common/numbers.h"
#include "common/search_text.h"
#include "common/session.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

db::Connection &connection()
{
    return DataModule::instance()->connection();
}

} // namespace

LoanWindow::LoanWindow(loans::LoanListOpener *opener, QWidget *parent) : QDialog(parent), m_opener(opener)
{
    setObjectName(QStringLiteral("Form116"));
    setWindowTitle(QStringLiteral("新增借货"));

    auto *search = new QGroupBox(QStringLiteral("查询商品"), this);
    m_search = ui::form::edit(search, "edt1");
    m_search->setMaxLength(shop::MaxSearchLength);
    QPushButton *find = ui::form::button(search, "btn1", QStringLiteral("查询"));
    m_goods = new lists::QueryGrid(search, "dbgrdh1",
                                   {{"id", "商品编号"},
                                    {"spmc", "商品名称"},
                                    {"dw", "单位"},
                                    {"ggxh", "规格"},
                                    {"ys", "颜色"},
                                    {"kc", "库存", "0.##"}});
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(ui::form::label(search, nullptr, QStringLiteral("输入商品名称或简码：")));
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(find);
    auto *searchLayout = new QVBoxLayout(search);
    searchLayout->addLayout(searchRow);
    searchLayout->addWidget(m_goods->grid(), 1);

    auto *chosen = new QGroupBox(QStringLiteral("已选商品"), this);
    m_customer = ui::form::edit(chosen, "edt2");
    m_customer->setReadOnly(true);
    QPushButton *pick = ui::form::pickerButton(chosen, "btn2");
    auto *customerRow = new QWidget(chosen);
    auto *customerLayout = new QHBoxLayout(customerRow);
    customerLayout->setContentsMargins(0, 0, 0, 0);
    customerLayout->addWidget(m_customer, 1);
    customerLayout->addWidget(pick);
    m_warehouse = loans::nameList(chosen, "cbb1");
    m_date = lists::dateEdit(chosen, "dtp1");
    m_handler = loans::nameList(chosen, "cbb2");
    m_remark = ui::form::edit(chosen, "edt3");
    m_numberLabel = ui::form::label(chosen, "lbl8");
    auto *fields = new QGridLayout;
    ui::form::row(fields, 0, QStringLiteral("客户名称："), customerRow);
    ui::form::row(fields, 1, QStringLiteral("出货仓库："), m_warehouse);
    ui::form::row(fields, 2, QStringLiteral("借货日期："), m_date);
    ui::form::row(fields, 3, QStringLiteral("经  办  人："), m_handler);
    ui::form::row(fields, 4, QStringLiteral("备        注："), m_remark);
    ui::form::row(fields, 5, QStringLiteral("单        号："), m_numberLabel);
    // The id is not among the shown columns, but selectedLine() reads it by name from the loaded
    // rows, so pendingLines() has to deliver it.
    m_lines = new lists::QueryGrid(chosen, "dbgrdh2", {{"spmc", "商品名称"}, {"dw", "单位"}, {"sl", "数量", "0.##"}});
    QPushButton *change = ui::form::button(chosen, "btn3", QStringLiteral("修改"));
    QPushButton *remove = ui::form::button(chosen, "btn4", QStringLiteral("删除"));
    QPushButton *ok = ui::form::button(chosen, "btn5", QStringLiteral("确定"));
    QPushButton *cancel = ui::form::button(chosen, "btn6", QStringLiteral("取消"));
    auto *chosenLayout = new QVBoxLayout(chosen);
    chosenLayout->addLayout(fields);
    chosenLayout->addWidget(m_lines->grid(), 1);
    chosenLayout->addLayout(ui::form::buttonRow({change, remove}, {ok, cancel}));

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(search, 3);
    layout->addWidget(chosen, 2);

    // The customer picker: over the goods, until a customer is chosen.
    m_picker = new QFrame(this);
    m_picker->setObjectName(QStringLiteral("pnl1"));
    m_picker->setFrameShape(QFrame::Box);
    m_customers = new lists::QueryGrid(m_picker, "dbgrdh3", {{"id", "编号"}, {"khmc", "客户名称"}});
    auto *pickerLayout = new QVBoxLayout(m_picker);
    pickerLayout->addWidget(m_customers->grid());
    m_picker->hide();

    resize(900, 560);
    connect(find, &QPushButton::clicked, this, &LoanWindow::searchGoods);
    connect(m_search, &QLineEdit::returnPressed, this, &LoanWindow::searchGoods);
    connect(m_goods->grid(), &grid::DataGrid::rowActivated, this, &LoanWindow::addGoods);
    connect(pick, &QPushButton::clicked, this, &LoanWindow::showCustomers);
    connect(m_customers->grid(), &grid::DataGrid::rowActivated, this, &LoanWindow::chooseCustomer);
    connect(change, &QPushButton::clicked, this, &LoanWindow::changeLine);
    connect(remove, &QPushButton::clicked, this, &LoanWindow::deleteLine);
    connect(ok, &QPushButton::clicked, this, &LoanWindow::save);
    // QDialog's close event calls reject() on a visible dialog, so this button, Escape and the
    // title bar all end in the override below.
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

// Qt sends a show event each time the window appears; m_shown keeps the date, the number and the
// lists from being set up again.
void LoanWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    m_date->setDate(sys::Clock::today());
    searchGoods();
    drawNumber();
    try {
        loans::fillNameList(m_warehouse, QString::fromUtf8(loans::warehouseNames()));
        loans::fillNameList(m_handler, QString::fromUtf8(loans::employeeNames()));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    loadLines();
}

// Takes the number for the loan being entered. On a database error it ends up empty, and the label
// with it, so no earlier number stays on show.
void LoanWindow::drawNumber()
{
    try {
        m_number = shop::previewDocumentNumber(connection(), shop::documents::Loan);
    } catch (const db::Error &e) {
        m_number.clear();
        ui::error(this, e.message());
    }
    m_numberLabel->setText(m_number);
}

void LoanWindow::searchGoods()
{
    try {
        m_goods->load(loans::loanGoods(DataModule::instance()->connection(), m_search->text()));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void LoanWindow::loadLines()
{
    try {
        m_lines->load(loans::pendingLines(m_lineIds));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Gives the jhgl id of the current line, or -1 when the grid is empty, which changeLine() and
// deleteLine() take as nothing to do.
qint64 LoanWindow::selectedLine() const
{
    return m_lines->hasRows() ? m_lines->value(m_lines->currentRow(), QStringLiteral("id")).toLongLong() : -1;
}

// Copies the goods' data out of the grid row, so the stock the dialog compares with is the one
// from the last search. Nothing is added here; the dialog does that through takeQuantity().
void LoanWindow::addGoods(int row)
{
    if (!m_goods->hasRows() || row < 0)
        return;
    LoanQuantityDialog::Goods g;
    g.id = m_goods->value(row, QStringLiteral("id")).toString();
    g.spmc = m_goods->value(row, QStringLiteral("spmc")).toString();
    g.dw = m_goods->value(row, QStringLiteral("dw")).toString();
    g.ys = m_goods->value(row, QStringLiteral("ys")).toString();
    g.ggxh = m_goods->value(row, QStringLiteral("ggxh")).toString();
    g.kc = m_goods->value(row, QStringLiteral("kc")).toDouble();
    ui::showModal(new LoanQuantityDialog(LoanQuantityDialog::Mode::Add, g, QString(), this, this));
}

// Reads the line and its goods afresh from the database, because the line grid has no columns for
// the stock and the other goods data the dialog shows.
void LoanWindow::changeLine()
{
    const qint64 line = selectedLine();
    if (line < 0)
        return;
    LoanQuantityDialog::Goods g;
    QString quantity;
    try {
        // The LEFT JOIN keeps a line whose goods record is gone: it still yields a row, with the
        // spxx fields null. No row at all means the line itself no longer exists, and no dialog
        // opens.
        const db::Rows rows = db::readAll(connection(),
                                          QStringLiteral("SELECT j.spid, s.spmc, s.dw, s.ys, s.kc, s.ggxh, j.sl FROM "
                                                         "jhgl j LEFT JOIN spxx s ON s.id = j.spid WHERE j.id = :id"),
                                          {{QStringLiteral("id"), line}});
        if (rows.isEmpty())
            return;
        const db::Row &r = rows.first();
        g = {r.text(QStringLiteral("spid")), r.text(QStringLiteral("spmc")), r.text(QStringLiteral("dw")),
             r.text(QStringLiteral("ys")),   r.text(QStringLiteral("ggxh")), r.number(QStringLiteral("kc"))};
        quantity = shop::moneyText(r.value(QStringLiteral("sl")));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    ui::showModal(new LoanQuantityDialog(LoanQuantityDialog::Mode::Change, g, quantity, this, this));
}

// Called by the quantity dialog when it is confirmed. A change goes to the line selected at that
// moment, so the grid's selection must not move while the dialog is open.
bool LoanWindow::takeQuantity(bool change, const QString &spid, double quantity)
{
    try {
        if (change) {
            loans::changePendingLine(connection(), selectedLine(), quantity);
        } else {
            // The id joins the list after the insert has succeeded; an exception leaves m_lineIds
            // as it was.
            m_lineIds.append(loans::addPendingLine(connection(), m_number, spid, quantity, shop::currentOperator()));
        }
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return false;
    }
    loadLines();
    // Done after the reload, as the row count must include the new line: with three rows the
    // current one becomes row 2.
    if (!change && m_lines->hasRows())
        m_lines->grid()->setCurrentRow(m_lines->rowCount() - 1);
    return true;
}

void LoanWindow::deleteLine()
{
    const qint64 line = selectedLine();
    if (line < 0)
        return;
    if (ui::message(this, ui::Icon::Information, QStringLiteral("提示"), QStringLiteral("确定删除数据吗？"),
                    ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    try {
        loans::deletePendingLines(connection(), {line});
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    // Dropped from the list once the database delete has succeeded; after a failure the line stays
    // listed and reject() can still remove it.
    m_lineIds.removeAll(line);
    loadLines();
}

void LoanWindow::showCustomers()
{
    try {
        m_customers->load(loans::customers());
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    // The picker is a child of the window while the customer box sits deeper in the layout, so
    // mapTo() turns the box's bottom left corner into window coordinates. The picker then opens
    // right below the box.
    m_picker->setGeometry(m_customer->mapTo(this, QPoint(0, m_customer->height())).x(),
                          m_customer->mapTo(this, QPoint(0, m_customer->height())).y(), 260, 240);
    m_picker->show();
    m_picker->raise();
    m_customers->grid()->view()->setFocus();
}

// Sets id and name together. The box is read-only, so its text cannot drift from m_customerId, and
// save() can test the text to learn whether a customer was chosen.
void LoanWindow::chooseCustomer(int row)
{
    if (!m_customers->hasRows() || row < 0)
        return;
    m_customerId = m_customers->value(row, QStringLiteral("id")).toLongLong();
    m_customer->setText(m_customers->value(row, QStringLiteral("khmc")).toString());
    m_picker->hide();
}

// Checks for empty boxes first, then looks the names up, then asks, then saves. A stop at any of
// these steps keeps the lines pending and the entries as they are.
void LoanWindow::save()
{
    if (m_lineIds.isEmpty())
        return;
    const auto refuse = [this](const QString &text, QWidget *focus) {
        ui::information(this, text);
        focus->setFocus();
    };
    if (m_customer->text().isEmpty())
        return refuse(QStringLiteral("请指定客户。"), m_customer);
    if (m_warehouse->currentText().trimmed().isEmpty())
        return refuse(QStringLiteral("请指定仓库。"), m_warehouse);
    if (m_handler->currentText().trimmed().isEmpty())
        return refuse(QStringLiteral("请指定经办人。"), m_handler);
    loans::LoanEntry e;
    try {
        // The boxes accept typing, so the text may match no record; idByName() then gives no value
        // and the box gets the focus back. Both ids are found before the user is asked to confirm.
        const std::optional<qint64> warehouse =
            shop::idByName(connection(), "ckxx", "ckmc", m_warehouse->currentText().trimmed());
        if (!warehouse)
            return refuse(QStringLiteral("仓库名称不合法，请重新选择。"), m_warehouse);
        const std::optional<qint64> handler =
            shop::idByName(connection(), "ygxx", "ygmc", m_handler->currentText().trimmed());
        if (!handler)
            return refuse(QStringLiteral("经办人不合法，请重新选择。"), m_handler);
        e.warehouseId = *warehouse;
        e.handlerId = *handler;
    } catch (const db::Error &err) {
        ui::error(this, err.message());
        return;
    }
    if (ui::message(this, ui::Icon::Information, QStringLiteral("提示"), QStringLiteral("数据将被保存，确定吗？"),
                    ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    e.lineIds = m_lineIds;
    e.number = m_number;
    e.customerId = m_customerId;
    e.date = m_date->date();
    e.remark = m_remark->text();
    e.operatorName = shop::currentOperator();
    const shop::SaveResult r = loans::saveLoan(connection(), e);
    if (!r.ok()) {
        if (r.failed())
            ui::error(this, r.message);
        else if (!r.message.isEmpty())
            ui::information(this, r.message);
        return;
    }
    // The lines now belong to the saved loan. If their ids stayed here, closing the window would
    // delete them as unsaved.
    m_lineIds.clear();
    searchGoods();
    if (m_opener)
        m_opener->queryLoanLines();
    loadLines();
    drawNumber();
}

// Pending lines are already rows in the database, so leaving has to delete them, after a question.
// Answering with cancel returns early, and the window stays open with its lines. With no pending
// lines it closes without asking.
void LoanWindow::reject()
{
    if (!m_lineIds.isEmpty()) {
        if (ui::message(this, ui::Icon::Information, QStringLiteral("提示"),
                        QStringLiteral("数据尚未保存，确定退出吗？"), ui::Buttons::OkCancel) != ui::Answer::Ok)
            return;
        try {
            loans::deletePendingLines(connection(), m_lineIds);
            m_lineIds.clear();
        } catch (const db::Error &e) {
            ui::error(this, e.message());
        }
    }
    QDialog::reject();
}
