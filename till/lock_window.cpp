/*
 * Shows who is signed in and stays open until that cashier's password is verified. The constructor
 * copies the id from the bill, so unlock checks against the cashier of that moment. Enter in the
 * password box leads to unlock, which alone sets m_unlocked; closeEvent lets the window go only
 * once that flag is set.
 */
#include "till/lock_window.h"
#include "platform/db/error.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/msg.h"
#include "till/data_module.h"
#include "till/logic/bill.h"
#include "till/logic/operator_check.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace till
{

// CustomizeWindowHint drops the default title bar buttons and WindowTitleHint brings back just the
// title.
LockWindow::LockWindow(const Bill &bill, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_cashierId(bill.cashierId())
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("锁机"));
    // 42 is the character code of the asterisk, shown in place of each typed character.
    setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    auto *cashier = new QLabel(QStringLiteral("当前操作员: ") + bill.cashierName(), this);
    cashier->setObjectName(QStringLiteral("lbl1"));
    auto *passwordLabel = new QLabel(QStringLiteral("输入密码:"), this);
    passwordLabel->setObjectName(QStringLiteral("lbl2"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edt1"));
    m_password->setEchoMode(QLineEdit::Password);
    auto *form = new QFormLayout(this);
    form->setContentsMargins(28, 22, 28, 22);
    form->setVerticalSpacing(12);
    form->addRow(cashier);
    form->addRow(passwordLabel, m_password);
    setFixedSize(sizeHint().expandedTo(QSize(300, 120)));
    m_password->setFocus();

    new ui::KeyPreview(this, [this](QWidget *focus, QKeyEvent *key) {
        if (key->type() == QEvent::KeyPress && focus == m_password &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            unlock();
            return true;
        }
        return false;
    });
}

// QDialog's own handler would go through reject, which does nothing here, so a close before the
// password is verified is refused outright.
void LockWindow::closeEvent(QCloseEvent *event)
{
    if (m_unlocked)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

// A database failure shows its own message and a wrong password selects the text for retyping;
// both leave the window locked.
void LockWindow::unlock()
{
    bool verified = false;
    try {
        verified = checkOwnPassword(connection(), m_cashierId, m_password->text());
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    if (!verified) {
        ui::information(this, QStringLiteral("密码错误，请验证！"));
        m_password->selectAll();
        return;
    }
    // Set before accept, so a close event that comes with it is let through.
    m_unlocked = true;
    accept();
}

} // namespace till
