/*
 * Hands the till to another cashier: takes a name and a password and, once they pass the check,
 * writes that cashier into the caller's Bill and closes accepted. The names are read on the first
 * show, not in the constructor. The form has no buttons of its own, so the key handler alone leads
 * to change(). The Bill is held by reference and must outlive the window.
 */
#include "till/shift_change_window.h"
#include "common/errors.h"
#include "platform/db/error.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/msg.h"
#include "till/data_module.h"
#include "till/logic/bill.h"
#include "till/logic/operator_check.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace till
{

ShiftChangeWindow::ShiftChangeWindow(Bill &bill, QWidget *parent) : QDialog(parent), m_bill(bill)
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("换班"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));

    auto *group = new QGroupBox(QStringLiteral("换班管理"), this);
    group->setObjectName(QStringLiteral("grp1"));
    auto *nameLabel = new QLabel(QStringLiteral("登录名称："), group);
    nameLabel->setObjectName(QStringLiteral("lbl1"));
    m_names = new QComboBox(group);
    m_names->setObjectName(QStringLiteral("cbb1"));
    m_names->setEditable(true);
    m_names->setMinimumWidth(160);
    auto *passwordLabel = new QLabel(QStringLiteral("登录密码："), group);
    passwordLabel->setObjectName(QStringLiteral("lbl2"));
    m_password = new QLineEdit(group);
    m_password->setObjectName(QStringLiteral("edt1"));
    m_password->setEchoMode(QLineEdit::Password);
    auto *form = new QFormLayout(group);
    form->setVerticalSpacing(12);
    form->addRow(nameLabel, m_names);
    form->addRow(passwordLabel, m_password);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 16, 20, 16);
    outer->addWidget(group);
    // Taken once the layout is filled, since the hint comes from it. expandedTo() keeps the larger
    // of each side: a hint of 260 by 150 would give 300 by 150.
    setFixedSize(sizeHint().expandedTo(QSize(300, 140)));

    new ui::KeyPreview(this, [this](QWidget *focus, QKeyEvent *key) {
        if (key->type() != QEvent::KeyPress)
            return false;
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // Enter walks on from the name and submits only in the password box. A name of nothing but
        // blanks trims to empty, and Enter then does nothing.
        if (focus == m_password) {
            if (!m_names->currentText().trimmed().isEmpty())
                change();
        } else {
            focusNextChild();
        }
        return true;
    });
}

void ShiftChangeWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_listed)
        return;
    m_listed = true;
    listCashiers();
}

void ShiftChangeWindow::listCashiers()
{
    m_names->clear();
    m_names->setEditText(QString());
    try {
        m_names->addItems(cashierNames(connection()));
        // Adding items to an empty combo box makes the first one current and shows its name;
        // cleared again, so the cashier has to type or pick one.
        m_names->setEditText(QString());
    } catch (const db::Error &) {
        ui::message(this, ui::Icon::Question, QStringLiteral("提示"),
                    shop::withSupport(QStringLiteral("错误号：0x0739"), shop::TwoLineBreaks,
                                      QStringLiteral("换班管理出现异常，请重试或将错误号\n发送至 "),
                                      QStringLiteral("！对此我们深表歉意。")));
    }
    m_names->setFocus();
}

void ShiftChangeWindow::change()
{
    std::optional<Operator> cashier;
    try {
        cashier = checkOperator(connection(), m_names->currentText(), m_password->text(), Requirement::Cashier);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    if (!cashier) {
        ui::information(this, QStringLiteral("请核对用户名和密码是否正确。"));
        return;
    }
    // Set before accept(), so the bill already carries the new cashier when the caller goes on.
    // Both failures above return earlier, with the bill unchanged and the window open for another
    // try.
    m_bill.setCashier(cashier->id, cashier->name);
    accept();
}

} // namespace till
