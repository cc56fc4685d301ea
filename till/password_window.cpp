/*
 * Builds the password dialog and hands its three texts to changeOwnPassword, which decides whether
 * the change goes through. The cashier's id is copied from the bill on construction, so the change
 * applies to whoever was signed in then. A refusal or a database error shows its text and leaves
 * the dialog open; success closes it with accept().
 */
#include "till/password_window.h"
#include "platform/db/error.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/msg.h"
#include "till/data_module.h"
#include "till/logic/bill.h"
#include "till/logic/operator_check.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace till
{

PasswordWindow::PasswordWindow(const Bill &bill, QWidget *parent) : QDialog(parent), m_cashierId(bill.cashierId())
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("修改密码"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Character 42 is the asterisk, shown in place of the platform's own mask character.
    setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    const auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const auto box = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    m_oldPassword = box("edt1");
    m_newPassword = box("edt2");
    m_repeated = box("edt3");
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("btn1"));
    // Push buttons in a QDialog are auto-default otherwise, and Enter in a line edit could press
    // this one.
    ok->setAutoDefault(false);
    auto *form = new QFormLayout(this);
    form->setContentsMargins(28, 22, 28, 22);
    form->setVerticalSpacing(12);
    form->addRow(label("lbl4", QStringLiteral("当前操作员: ") + bill.cashierName()));
    form->addRow(label("lbl1", QStringLiteral("旧密码：")), m_oldPassword);
    form->addRow(label("lbl2", QStringLiteral("新密码：")), m_newPassword);
    form->addRow(label("lbl3", QStringLiteral("验证码：")), m_repeated);
    form->addRow(ok);
    // Measured after the rows are added, since the size hint comes from the layout; 300 by 200 is
    // the lower limit.
    setFixedSize(sizeHint().expandedTo(QSize(300, 200)));
    m_oldPassword->setFocus();

    connect(ok, &QPushButton::clicked, this, &PasswordWindow::change);
    // Esc closes; Enter in the boxes does nothing.
    new ui::KeyPreview(this, [this](QWidget *, QKeyEvent *key) {
        if (key->type() != QEvent::KeyPress)
            return false;
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    });
}

// An empty refusal means the password was changed. The boxes keep their text otherwise, so one
// entry can be corrected and tried again.
void PasswordWindow::change()
{
    std::optional<QString> refusal;
    try {
        refusal = changeOwnPassword(connection(), m_cashierId, m_oldPassword->text(), m_newPassword->text(),
                                    m_repeated->text());
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    if (refusal) {
        ui::information(this, *refusal);
        return;
    }
    accept();
}

} // namespace till
