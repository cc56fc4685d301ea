/*
 * Stands between the till and an action that needs a head's password. The key preview sends Enter
 * in the password field to check(), which verifies the name and password, builds the window that
 * fits the purpose, hides this one and runs the other modally. The dialog ends accepted once that
 * window has closed, whatever its outcome. For a rounding off, setCheckout() has to be called
 * before the check succeeds, or no window follows.
 */
#include "till/manager_check_window.h"
#include "common/errors.h"
#include "platform/db/error.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/modal.h"
#include "till/cash_voucher_window.h"
#include "till/data_module.h"
#include "till/logic/bill.h"
#include "till/logic/operator_check.h"
#include "till/plain_message.h"
#include "till/return_window.h"
#include "till/round_off_window.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace till
{

namespace
{

// RoundOff leaves the switch and shares the final return, which also gives the function a result
// for a value outside the enum.
QString captionOf(ManagerCheckWindow::Purpose purpose)
{
    switch (purpose) {
    case ManagerCheckWindow::Purpose::CashIn:
        return QStringLiteral("入款验证");
    case ManagerCheckWindow::Purpose::CashOut:
        return QStringLiteral("出款验证");
    case ManagerCheckWindow::Purpose::Return:
        return QStringLiteral("退货验证");
    case ManagerCheckWindow::Purpose::RoundOff:
        break;
    }
    return QStringLiteral("抹零");
}

} // namespace

ManagerCheckWindow::ManagerCheckWindow(Purpose purpose, Bill &bill, QWidget *parent)
    : QDialog(parent), m_purpose(purpose), m_bill(bill)
{
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(captionOf(purpose));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));

    m_nameLabel = new QLabel(QStringLiteral("店长："), this);
    m_nameLabel->setObjectName(QStringLiteral("lbl1"));
    m_names = new QComboBox(this);
    m_names->setObjectName(QStringLiteral("cbb1"));
    // Not editable, unlike the login's name box: only a name from the list can be checked.
    m_names->setEditable(false);
    m_names->setMinimumWidth(160);
    m_passwordLabel = new QLabel(QStringLiteral("密码："), this);
    m_passwordLabel->setObjectName(QStringLiteral("lbl2"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edt1"));
    m_password->setEchoMode(QLineEdit::Password);

    auto *form = new QFormLayout(this);
    form->setContentsMargins(28, 22, 28, 22);
    form->setVerticalSpacing(12);
    form->addRow(m_nameLabel, m_names);
    form->addRow(m_passwordLabel, m_password);
    setFixedSize(sizeHint().expandedTo(QSize(280, 120)));

    new ui::KeyPreview(this, [this](QWidget *focus, QKeyEvent *key) { return previewKey(focus, key); });
}

void ManagerCheckWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The names are read once; a later showing keeps the selection.
    if (m_listed)
        return;
    m_listed = true;
    listHeads();
}

// When headNames() throws, nothing has been added yet, so the list stays empty after the message
// and the window remains open. Focus goes to the password because the first name is already
// selected.
void ManagerCheckWindow::listHeads()
{
    m_names->clear();
    try {
        m_names->addItems(headNames(connection()));
    } catch (const db::Error &) {
        plainMessage(this, shop::errorCode(shop::ErrorPrefix::Colon, QStringLiteral("65368")));
    }
    if (m_names->count() > 0)
        m_names->setCurrentIndex(0);
    m_password->setFocus();
}

// Returns true for a key dealt with here and false for one left to the focused widget. Escape
// rejects from any field, while Enter counts only in the password field.
bool ManagerCheckWindow::previewKey(QWidget *focus, QKeyEvent *key)
{
    if (key->type() != QEvent::KeyPress)
        return false;
    if (key->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && focus == m_password) {
        check();
        return true;
    }
    return false;
}

// A wrong password or a database error shows a message and leaves the window open for another
// attempt; tries are not counted here.
void ManagerCheckWindow::check()
{
    QDialog *followUp = nullptr;
    try {
        if (!checkOperator(connection(), m_names->currentText(), m_password->text(), Requirement::Head)) {
            plainMessage(this, QStringLiteral("输入密码错误，请验证。"));
            return;
        }
        // Built inside the try and before hide(), since making the window can throw too: the error
        // message then still appears over a visible check window.
        followUp = makeFollowUp();
    } catch (const db::Error &) {
        plainMessage(this, shop::errorCode(shop::ErrorPrefix::Colon, QStringLiteral("703197")));
        return;
    }
    // Null when there is nothing to open, as for a rounding off without a checkout; the check is
    // then accepted straight away.
    if (followUp) {
        // Hidden while what it guards is open (which ends its own modal showing once that
        // closes, so it is hidden only when nothing can fail any more).
        hide();
        ui::showModal(followUp);
    }
    accept();
}

QDialog *ManagerCheckWindow::makeFollowUp()
{
    // The following window gets this dialog's parent as its own, not this dialog, which is hidden
    // while the other is open.
    QWidget *opener = parentWidget();
    switch (m_purpose) {
    case Purpose::CashIn:
    case Purpose::CashOut:
        return new CashVoucherWindow(m_purpose == Purpose::CashIn ? CashKind::In : CashKind::Out, m_bill.cashierName(),
                                     opener);
    case Purpose::RoundOff:
        // RoundOffWindow takes the checkout by reference, so a null pointer must be caught before
        // it is dereferenced.
        return m_checkout ? new RoundOffWindow(m_bill, *m_checkout, opener) : nullptr;
    case Purpose::Return:
        return new ReturnWindow(m_bill, opener);
    }
    return nullptr;
}

} // namespace till
