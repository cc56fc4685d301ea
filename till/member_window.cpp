/*
 * Attaches a member to the bill, or leaves the bill without one for an ordinary sale. Key presses
 * drive it: typing in the number field first clears the bill's member and rate, Enter moves on to
 * the password, and Enter there has chooseMember() look the member up. The bill is changed in
 * place through the reference, so a cleared member stays cleared even when the dialog is then
 * rejected.
 */
#include "till/member_window.h"
#include "platform/db/error.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/msg.h"
#include "till/data_module.h"
#include "till/logic/bill.h"
#include "till/logic/member_check.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace till
{

MemberWindow::MemberWindow(Bill &bill, QWidget *parent) : QDialog(parent), m_bill(bill)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("会员选择"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));

    m_group = new QGroupBox(QStringLiteral("选择会员"), this);
    m_group->setObjectName(QStringLiteral("grp1"));
    m_numberLabel = new QLabel(QStringLiteral("会员编号："), m_group);
    m_numberLabel->setObjectName(QStringLiteral("lbl1"));
    m_number = new QLineEdit(m_group);
    m_number->setObjectName(QStringLiteral("edt1"));
    m_passwordLabel = new QLabel(QStringLiteral("会员密码："), m_group);
    m_passwordLabel->setObjectName(QStringLiteral("lbl2"));
    m_password = new QLineEdit(m_group);
    m_password->setObjectName(QStringLiteral("edt2"));
    m_password->setEchoMode(QLineEdit::Password);
    m_hint = new QLabel(QStringLiteral("会员编号不填写则为普通销售"), m_group);
    m_hint->setObjectName(QStringLiteral("lbl3"));
    m_hint->setStyleSheet(QStringLiteral("color: red;"));

    auto *form = new QFormLayout(m_group);
    form->setVerticalSpacing(12);
    form->addRow(m_numberLabel, m_number);
    form->addRow(m_passwordLabel, m_password);
    form->addRow(m_hint);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 14, 16, 14);
    outer->addWidget(m_group);
    setFixedSize(sizeHint().expandedTo(QSize(300, 160)));
    m_number->setFocus();

    new ui::KeyPreview(this, [this](QWidget *focus, QKeyEvent *key) { return previewKey(focus, key); });
}

// The number field is handled first because its keys also reset the bill; the later tests serve
// the other widgets. True means the key was dealt with here.
bool MemberWindow::previewKey(QWidget *focus, QKeyEvent *key)
{
    if (key->type() != QEvent::KeyPress)
        return false;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool escape = key->key() == Qt::Key_Escape;
    // Keys without text, such as the arrows, leave the bill alone. Enter, Escape and Backspace do
    // carry text, so they clear the member as well.
    if (focus == m_number && !key->text().isEmpty()) {
        // Whatever is typed here, the bill has no member until one is chosen again.
        m_bill.setMember({});
        // A rate of 1 charges the full price, so no discount of an earlier member stays on the
        // bill.
        m_bill.setRateText(QStringLiteral("1"));
        if (enter && !m_number->text().isEmpty()) {
            m_password->setFocus();
            return true;
        }
        // Enter gets here only with an empty number, which means a sale without a member. Escape
        // closes whatever the field holds.
        if (enter || escape) {
            reject();
            return true;
        }
        // Passed on so that the typed character still reaches the field.
        return false;
    }
    if (escape) {
        reject();
        return true;
    }
    if (enter && focus == m_password) {
        // With no number there is nobody to look up; the key is still consumed, so the dialog does
        // not act on it.
        if (!m_number->text().isEmpty())
            chooseMember();
        return true;
    }
    return false;
}

// Only a found member changes the bill and closes the window. After a database error, a disabled
// member or a wrong number or password, the window stays open and the bill keeps the state that
// typing the number left.
void MemberWindow::chooseMember()
{
    MemberCheck found;
    try {
        found = checkMember(connection(), m_number->text(), m_password->text());
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    switch (found.status) {
    case MemberStatus::Found:
        m_bill.setMember(found.member);
        // The member's discount replaces the rate of 1 set while the number was typed; member and
        // rate are set together so that they match.
        m_bill.setRateText(found.member.discount);
        accept();
        break;
    case MemberStatus::Disabled:
        ui::information(this, QStringLiteral("当前会员处于暂停使用状态！"));
        break;
    case MemberStatus::NotFound:
        ui::information(this, QStringLiteral("会员用户名或密码错误，请查证！"));
        break;
    }
}

} // namespace till
