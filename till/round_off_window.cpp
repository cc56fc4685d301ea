/*
 * Lets the cashier take a rounding amount off the amount due and writes the result into the
 * checkout. The amount due is read once, from the checkout's text, and each change of the number
 * box recalculates the remainder from it. Enter in that box runs apply(), which sets the paid
 * text, change and note; the bill's rounded-off flag is set earlier, while typing.
 */
#include "till/round_off_window.h"
#include "common/numbers.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/numedit.h"
#include "till/logic/bill.h"
#include "till/plain_message.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>

namespace till
{

RoundOffWindow::RoundOffWindow(Bill &bill, CheckoutAmounts &checkout, QWidget *parent)
    : QDialog(parent), m_bill(bill), m_checkout(checkout)
{
    setObjectName(QStringLiteral("Form16"));
    setWindowTitle(QStringLiteral("抹零金额"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_dueLabel = new QLabel(QStringLiteral("应付金额："), this);
    m_dueLabel->setObjectName(QStringLiteral("lbl1"));
    // The checkout's amount due without its unit (the blank before it stays).
    m_due = new QLabel(checkout.amountDueText().remove(QStringLiteral("元")), this);
    m_due->setObjectName(QStringLiteral("lbl5"));
    m_due->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // A text that can't be parsed counts as 0, and apply() then refuses an amount above zero.
    m_dueAmount = shop::parseNumber(m_due->text()).value_or(0);
    m_amountLabel = new QLabel(QStringLiteral("抹零金额："), this);
    m_amountLabel->setObjectName(QStringLiteral("lbl2"));
    m_amount = new ui::NumEdit(this);
    m_amount->setObjectName(QStringLiteral("edt1"));
    m_amount->setText(QStringLiteral("0"));
    m_remainderLabel = new QLabel(QStringLiteral("抹后金额："), this);
    m_remainderLabel->setObjectName(QStringLiteral("lbl3"));
    m_remainder = new QLabel(this);
    m_remainder->setObjectName(QStringLiteral("lbl4"));
    m_remainder->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    showRemainder();
    // Set only now: the first "0" is no rounding amount typed.
    connect(m_amount, &QLineEdit::textChanged, this, [this] {
        showRemainder();
        // An emptied box counts as 0 in the remainder but doesn't set the flag; a typed "0" does.
        if (!m_amount->text().isEmpty())
            m_bill.setRoundedOff(true);
    });

    auto *form = new QFormLayout(this);
    form->setContentsMargins(24, 20, 24, 20);
    form->setVerticalSpacing(12);
    form->addRow(m_dueLabel, m_due);
    form->addRow(m_amountLabel, m_amount);
    form->addRow(m_remainderLabel, m_remainder);
    setFixedSize(sizeHint().expandedTo(QSize(260, 140)));
    m_amount->setFocus();
    m_amount->selectAll();

    new ui::KeyPreview(this, [this](QWidget *focus, QKeyEvent *key) { return previewKey(focus, key); });
}

bool RoundOffWindow::previewKey(QWidget *focus, QKeyEvent *key)
{
    if (key->type() != QEvent::KeyPress)
        return false;
    if (key->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && focus == m_amount) {
        apply();
        return true;
    }
    return false;
}

// Empty or unreadable input counts as 0. Rounding happens here, so the remainder shown, the limit
// check and the note all work with the same amount.
double RoundOffWindow::roundingAmount() const
{
    return shop::roundMoney(shop::parseNumber(m_amount->text()).value_or(0));
}

void RoundOffWindow::showRemainder()
{
    m_remainder->setText(shop::moneyText(m_dueAmount - roundingAmount()));
}

// With 100.5 due and 0.5 entered, the paid amount becomes 100 and the change 0. An amount equal to
// the whole sum due is accepted and leaves 0 to pay; a larger one is refused before the checkout
// is touched.
void RoundOffWindow::apply()
{
    const double amount = roundingAmount();
    if (amount > m_dueAmount) {
        plainMessage(this, QStringLiteral("抹零金额不能大于应付金额。"));
        return;
    }
    m_checkout.setPaidText(shop::moneyText(m_dueAmount - amount));
    m_checkout.setChange(0);
    // A zero amount writes no note, so a note already set in the checkout stays.
    if (amount > 0)
        m_checkout.setNote(QStringLiteral("抹零金额 %1 元").arg(shop::moneyText(amount)));
    accept();
}

} // namespace till
