#include "till/checkout_dialog.h"
#include "common/numbers.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/modal.h"
#include "platform/ui/numedit.h"
#include "till/data_module.h"
#include "till/form_parts.h"
#include "till/logic/bill.h"
#include "till/logic/checkout_save.h"
#include "till/manager_check_window.h"
#include "till/plain_message.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace till
{

bool checkOut(QWidget *parent, Bill &bill, double paid, double change, const QString &note)
{
    // An empty rate box counts as no discount from here on.
    if (bill.rateText().isEmpty())
        bill.setRateText(QStringLiteral("1"));
    const Checkout checkout{
        bill.number(), bill.cashierName(), bill.employee(), bill.warehouse(), bill.member().number, paid, change, note};
    const shop::SaveResult saved = saveCheckout(connection(), checkout);
    if (saved.status == shop::SaveResult::Status::Refused) {
        plainMessage(parent, saved.message);
        return false;
    }
    if (form::showFailure(parent, saved))
        return false;
    bill.setRoundedOff(false);
    return true;
}

CheckoutDialog::CheckoutDialog(Bill &bill, double amountDue, QWidget *parent)
    : QDialog(parent), m_bill(bill), m_amountDue(shop::roundMoney(amountDue))
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("结帐"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_dueLabel = ui::form::label(this, "lbl1", QStringLiteral("应付金额："));
    m_due = ui::form::label(this, "lbl5", shop::moneyText(m_amountDue) + QStringLiteral(" 元"));
    QFont big = m_due->font();
    big.setPointSize(big.pointSize() + 12);
    big.setBold(true);
    m_due->setFont(big);
    m_due->setStyleSheet(QStringLiteral("color: red;"));
    m_paidLabel = ui::form::label(this, "lbl2", QStringLiteral("付款金额："));
    m_paid = new ui::NumEdit(this);
    m_paid->setObjectName(QStringLiteral("edt1"));
    m_changeLabel = ui::form::label(this, "lbl3", QStringLiteral("找零金额："));
    m_change = new QLineEdit(QStringLiteral("0"), this);
    m_change->setObjectName(QStringLiteral("edt2"));
    m_change->setReadOnly(true);
    m_noteLabel = ui::form::label(this, "lbl4", QStringLiteral("销售备注："));
    m_note = new QLineEdit(this);
    m_note->setObjectName(QStringLiteral("edt3"));
    // The note is written on a line rather than into a box.
    m_note->setStyleSheet(QStringLiteral("QLineEdit { border: none; border-bottom: 1px solid #9fb3c2; "
                                         "background: transparent; }"));
    QFont boxFont = m_paid->font();
    boxFont.setPointSize(boxFont.pointSize() + 4);
    for (QLineEdit *box : {m_paid, m_change, m_note})
        box->setFont(boxFont);
    m_roundOff = ui::form::button(this, "btn1", QStringLiteral("抹零(F6)"));
    m_confirm = ui::form::button(this, "btn2", QStringLiteral("确定(F5)"));
    m_leave = ui::form::button(this, "btn3", QStringLiteral("退出(F4)"));
    connect(m_roundOff, &QPushButton::clicked, this, &CheckoutDialog::roundOff);
    connect(m_confirm, &QPushButton::clicked, this, &CheckoutDialog::confirm);
    connect(m_leave, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(12);
    const std::pair<QLabel *, QWidget *> rows[] = {
        {m_dueLabel, m_due}, {m_paidLabel, m_paid}, {m_changeLabel, m_change}, {m_noteLabel, m_note}};
    int row = 0;
    for (const auto &[label, field] : rows) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {m_roundOff, m_confirm, m_leave})
        buttons->addWidget(b);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(28, 22, 28, 18);
    outer->addLayout(grid);
    outer->addSpacing(10);
    outer->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(380, 260)));

    m_paid->setText(shop::moneyText(m_amountDue));
    connect(m_paid, &QLineEdit::textChanged, this, &CheckoutDialog::showChange);
    m_paid->setFocus();
    m_paid->selectAll();

    new ui::KeyPreview(
        this, [this](QWidget *, QKeyEvent *key) { return key->type() == QEvent::KeyPress && previewKey(key); });
}

QString CheckoutDialog::amountDueText() const
{
    return m_due->text();
}

void CheckoutDialog::setPaidText(const QString &text)
{
    m_paid->setText(text);
}

void CheckoutDialog::setChange(double amount)
{
    m_changeAmount = shop::roundMoney(amount);
    m_change->setText(shop::moneyText(m_changeAmount));
}

void CheckoutDialog::setNote(const QString &text)
{
    // Only the rounding window writes the note; it says what that rounding took off.
    m_roundingNote = text;
    m_note->setText(text);
}

bool CheckoutDialog::previewKey(QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_F4:
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F5:
        confirm();
        return true;
    case Qt::Key_F6:
        roundOff();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return true;
    default:
        return false;
    }
}

void CheckoutDialog::showChange()
{
    // An amount paid that is not a number, or beyond what a money column holds, counts as
    // nothing paid.
    const double paid = shop::parseMoney(m_paid->text()).value_or(0);
    setChange(paid - m_amountDue);
    // An amount paid typed after a rounding is worked against the full amount due: the sale
    // then keeps all of it and the rounding's note no longer says what was booked.
    if (!m_roundingNote.isEmpty() && m_note->text() == m_roundingNote)
        m_note->clear();
    m_roundingNote.clear();
}

void CheckoutDialog::confirm()
{
    // What is no number counts as nothing paid, as the change shows it; a figure beyond what a
    // money column holds (a barcode, a run of digits) is refused with the box's message.
    const std::optional<double> typed = shop::parseNumber(m_paid->text());
    if (typed && !shop::isMoneyInBounds(*typed)) {
        plainMessage(this, shop::notANumberText(QStringLiteral("付款金额")));
        m_paid->setFocus();
        m_paid->selectAll();
        return;
    }
    if (m_changeAmount < 0) {
        plainMessage(this, QStringLiteral("实付金额不能小于应付金额。"));
        return;
    }
    if (checkOut(this, m_bill, typed.value_or(0), m_changeAmount, m_note->text()))
        accept();
}

void CheckoutDialog::roundOff()
{
    auto *check = new ManagerCheckWindow(ManagerCheckWindow::Purpose::RoundOff, m_bill, this);
    check->setCheckout(this);
    ui::showModal(check);
}

} // namespace till
