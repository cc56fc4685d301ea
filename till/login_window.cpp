/*
 * Admits a cashier by name and password and hands the result to whoever listens for admitted. The
 * first showing fills the name list from the database. After that, the login button and Enter in
 * the password field both lead to logIn(), which passes the typed texts to checkOperator(). The
 * try counter lives as long as the window and is never reset, so wrong passwords and database
 * failures add up across attempts. The dialog ends accepted on admission, and rejected on cancel
 * or when the tries run out.
 */
#include "till/login_window.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/msg.h"
#include "till/data_module.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace till
{

LoginWindow::LoginWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("澄岚电子POS端"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));

    m_nameLabel = new QLabel(QStringLiteral("用户名称："), this);
    m_nameLabel->setObjectName(QStringLiteral("lbl1"));
    m_names = new QComboBox(this);
    m_names->setObjectName(QStringLiteral("cbb1"));
    // Editable so that a name can be typed when the list is empty or incomplete; NoInsert keeps
    // Enter from adding the typed text to the list.
    m_names->setEditable(true);
    m_names->setInsertPolicy(QComboBox::NoInsert);
    m_names->setMinimumWidth(200);
    m_passwordLabel = new QLabel(QStringLiteral("用户密码："), this);
    m_passwordLabel->setObjectName(QStringLiteral("lbl2"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edt1"));
    m_password->setEchoMode(QLineEdit::Password);
    // Enter here logs in (Enter elsewhere moves on, as Tab does).
    m_password->setProperty("enterAsTab", false);
    m_password->installEventFilter(this);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("lbl3"));
    m_hint->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    m_hint->hide();
    m_logInButton = new QPushButton(QStringLiteral("登录"), this);
    m_logInButton->setObjectName(QStringLiteral("btn1"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in another
    // widget could then click one; here that would cost a try or close the window.
    m_logInButton->setAutoDefault(false);
    m_cancelButton = new QPushButton(QStringLiteral("取消"), this);
    m_cancelButton->setObjectName(QStringLiteral("btn2"));
    m_cancelButton->setAutoDefault(false);
    connect(m_logInButton, &QPushButton::clicked, this, &LoginWindow::logIn);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The hint about the last wrong try goes away as soon as the password is edited.
    connect(m_password, &QLineEdit::textChanged, m_hint, &QWidget::hide);

    auto *form = new QFormLayout;
    form->setVerticalSpacing(12);
    form->addRow(m_nameLabel, m_names);
    form->addRow(m_passwordLabel, m_password);
    form->addRow(QString(), m_hint);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_logInButton);
    buttons->addSpacing(20);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch(1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(36, 28, 36, 20);
    outer->addLayout(form);
    outer->addSpacing(8);
    outer->addLayout(buttons);
    setTabOrder(m_names, m_password);
    setTabOrder(m_password, m_logInButton);
    setTabOrder(m_logInButton, m_cancelButton);
    ui::installEnterAsTab(this);
    setFixedSize(sizeHint().expandedTo(QSize(340, 190)));
}

// Lists the names on the first showing only, so showing the window again keeps the chosen name and
// does not query again.
void LoginWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_listed)
        return;
    m_listed = true;
    listCashiers();
}

void LoginWindow::listCashiers()
{
    m_names->clear();
    // A list that cannot be read stays as far as it came: names can still be typed.
    try {
        db::Query q(connection(), QStringLiteral("SELECT mc FROM czy WHERE pos <> 0 ORDER BY rowid"));
        q.open();
        while (q.next())
            m_names->addItem(q.text(QStringLiteral("mc")));
    } catch (const db::Error &) {
    }
    if (m_names->count() > 0)
        m_names->setCurrentIndex(0);
    // The name first: Enter there moves on to the password and spends no try.
    m_names->setFocus();
}

// Enter and the keypad's Enter in the password field log in. Returning true consumes the key, so
// neither the line edit nor the dialog acts on the same press.
bool LoginWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_password && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            logIn();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LoginWindow::logIn()
{
    // Every press counts, also one that meets a database failure.
    ++m_tries;
    std::optional<Operator> cashier;
    try {
        cashier = checkOperator(connection(), m_names->currentText(), m_password->text(), Requirement::Cashier);
    } catch (const db::Error &e) {
        // A database failure returns before the limit is looked at, so it cannot end the dialog
        // itself, though its try stays counted.
        ui::error(this, e.message());
        return;
    }
    if (cashier) {
        Q_EMIT admitted(*cashier);
        accept();
        return;
    }
    // With MaxTries at 4, wrong tries 1 to 3 show the hint and the fourth rejects. Three database
    // failures followed by one wrong password also reach 4 and reject. The comparison is >=
    // because failures can carry the counter past 4 before a wrong password gets here.
    if (m_tries >= MaxTries) {
        ui::information(this, QStringLiteral("多次登录错误,请稍候再试!"), QStringLiteral("tillfront"));
        // Set before reject(), so that code running on the rejection can already tell exhausted
        // tries from a plain cancel.
        m_triesExhausted = true;
        reject();
        return;
    }
    m_hint->setText(QStringLiteral("输入错误 %1 次.").arg(m_tries));
    m_hint->show();
    m_password->setFocus();
}

} // namespace till
