/*
 * Lets a back-office operator choose a name, checks the password and starts a main window for that
 * operator. Each show of the window refills the names; the login button or Enter in the password
 * box then leads to logIn. An operator without a password must first pass through
 * NewPasswordDialog, whose result is hashed and stored. The main window's session has to begin
 * without an error before the shared operator id and text are set and the login window hides.
 * Until then, failures return to the login window.
 */
#include "backoffice/app/login_window.h"
#include "backoffice/app/login_opener.h"
#include "backoffice/app/main_window.h"
#include "backoffice/core/logic/data_module.h"
#include "common/errors.h"
#include "common/password.h"
#include "common/session.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Draws the banner at the exact size of its label, so the label's scaling does not distort the
// text. The gradient must be painted first: a new pixmap has undefined content.
QPixmap bannerPicture()
{
    QPixmap pixmap(458, 89);
    QPainter p(&pixmap);
    QLinearGradient gradient(0, 0, 458, 89);
    gradient.setColorAt(0, QColor(0x2f, 0x4f, 0x6f));
    gradient.setColorAt(1, QColor(0x4f, 0xb0, 0xc6));
    p.fillRect(pixmap.rect(), gradient);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(26);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("澄岚电子销售管理系统"));
    return pixmap;
}

// Accepts the main Return key and the keypad's Enter. The type is tested before the cast, which is
// valid for key events only, and key releases do not count, so one stroke does not act twice.
bool isEnter(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// An empty id stands for "no operator matched" in logIn.
struct Operator {
    QString id;
    QString name;
};

} // namespace

LoginWindow::LoginWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form48"));
    setWindowTitle(QStringLiteral("身份确认"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    // White over the house style's dialog ground; passwords are masked with "*".
    setStyleSheet(QStringLiteral("#Form48 { background: #ffffff; } "
                                 "QLineEdit { lineedit-password-character: 42; }"));

    m_banner = new QLabel(this);
    m_banner->setObjectName(QStringLiteral("img1"));
    m_banner->setFixedSize(458, 89);
    m_banner->setScaledContents(true);
    m_banner->setPixmap(bannerPicture());

    auto *nameLabel = new QLabel(QStringLiteral("登录名称："), this);
    nameLabel->setObjectName(QStringLiteral("sStickyLabel1"));
    auto *passwordLabel = new QLabel(QStringLiteral("登录密码："), this);
    passwordLabel->setObjectName(QStringLiteral("sStickyLabel2"));
    m_operators = new QComboBox(this);
    m_operators->setObjectName(QStringLiteral("cbb1"));
    // Without free typing, the current text is either a listed name or empty, and eventFilter
    // relies on the empty case.
    m_operators->setEditable(false);
    m_operators->setMinimumWidth(220);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edt1"));
    m_password->setEchoMode(QLineEdit::Password);
    m_logInButton = new QPushButton(QStringLiteral("登录"), this);
    m_logInButton->setObjectName(QStringLiteral("btn1"));
    m_cancelButton = new QPushButton(QStringLiteral("取消"), this);
    m_cancelButton->setObjectName(QStringLiteral("btn2"));
    connect(m_logInButton, &QPushButton::clicked, this, &LoginWindow::logIn);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::close);
    // Enter has its own meaning in these two boxes, so eventFilter sees their keys before the
    // boxes and the dialog do.
    m_operators->installEventFilter(this);
    m_password->installEventFilter(this);

    auto *form = new QFormLayout;
    form->setContentsMargins(60, 24, 60, 8);
    form->setVerticalSpacing(14);
    form->addRow(nameLabel, m_operators);
    form->addRow(passwordLabel, m_password);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_logInButton);
    buttons->addSpacing(24);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch(1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 16);
    outer->addWidget(m_banner);
    outer->addLayout(form);
    outer->addLayout(buttons);
    outer->addStretch(1);
    setTabOrder(m_operators, m_password);
    setTabOrder(m_password, m_logInButton);
    setTabOrder(m_logInButton, m_cancelButton);
    setFixedSize(458, 320);
}

// Refilling on show rather than in the constructor picks up operators added or renamed since the
// window was last shown.
void LoginWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    listOperators();
}

// Clears first, so repeated shows do not list a name twice. After a database error the method
// stops early and leaves the focus alone.
void LoginWindow::listOperators()
{
    m_operators->clear();
    try {
        db::Query q(DataModule::instance()->connection(),
                    QStringLiteral("SELECT mc FROM czy WHERE pos = 0 ORDER BY rowid"));
        q.open();
        while (q.next())
            m_operators->addItem(q.text(QStringLiteral("mc")));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    // An empty list is reported as a first start, not as an error; the focus still moves to the
    // password box afterwards.
    if (m_operators->count() == 0)
        ui::information(this, QStringLiteral("系统首次登录，进入后请指定登录名称和登录口令。"));
    else
        m_operators->setCurrentIndex(0);
    m_password->setFocus();
}

// Enter goes from the name to the password and from the password to logIn. Both cases return true,
// which keeps the key from also pressing one of the dialog's buttons.
bool LoginWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (isEnter(event)) {
        if (watched == m_operators) {
            m_password->setFocus();
            return true;
        }
        if (watched == m_password) {
            // With no name chosen, Enter is swallowed without a message.
            if (!m_operators->currentText().isEmpty())
                logIn();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Runs in a fixed order: find the operator, make sure a password exists, begin the session,
// publish the operator, then swap windows. Each failure returns before the login window is hidden,
// so the user can try again.
void LoginWindow::logIn()
{
    const QString name = m_operators->currentText().trimmed();
    // NewPasswordDialog puts its text through the same function, so a password is treated alike
    // when it is set and when it is checked.
    const QString password = shop::enteredPassword(m_password->text());
    Operator found;
    try {
        db::Connection &c = DataModule::instance()->connection();
        // Back-office operators only: a cashier with the same name does not get in here.
        db::Query q(c, QStringLiteral("SELECT id, mc, mm FROM czy WHERE mc = :mc AND pos = 0 ORDER BY rowid"));
        q.bind(QStringLiteral("mc"), name);
        q.open();
        // Names need not be unique. Rows are tried in rowid order and the first whose password
        // matches wins: if two rows share a name and only the second matches, the second id logs
        // in.
        while (q.next()) {
            const PasswordCheck check = CheckPassword(password, q.text(QStringLiteral("mm")));
            if (!check.match)
                continue;
            found = {q.text(QStringLiteral("id")), q.text(QStringLiteral("mc"))};
            // When the check offers a replacement for the stored value, it is written now, while
            // the right password is at hand. An empty password is left out because a new one is
            // demanded below.
            if (!password.isEmpty() && !check.replacement.isEmpty())
                db::exec(c, QStringLiteral("UPDATE czy SET mm = :mm WHERE id = :id"),
                         {{QStringLiteral("mm"), check.replacement}, {QStringLiteral("id"), found.id}});
            break;
        }
        // An unknown name and a wrong password give the same message.
        if (found.id.isEmpty()) {
            ui::error(this, QStringLiteral("用户名或密码错误！"));
            return;
        }
        // An empty password is never kept: the operator sets one before going on.
        if (password.isEmpty()) {
            auto *dialog = new NewPasswordDialog(found.name, this);
            QString chosen;
            // Copies the password while the dialog is being accepted, so nothing below has to read
            // the dialog after showModal returns. The lambda writes to a local variable, which
            // must outlive the dialog's run.
            connect(dialog, &QDialog::accepted, this, [dialog, &chosen] { chosen = dialog->password(); });
            ui::showModal(dialog);
            // A cancelled dialog leaves this empty, since acceptIfValid refuses an empty password;
            // the login stops with nothing stored.
            if (chosen.isEmpty())
                return;
            db::exec(c, QStringLiteral("UPDATE czy SET mm = :mm WHERE id = :id"),
                     {{QStringLiteral("mm"), HashPassword(chosen)}, {QStringLiteral("id"), found.id}});
            m_password->clear();
        }
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }

    // Has no parent, so it does not depend on the login window that is about to hide.
    auto *main = new MainWindow(found.id, found.name);
    try {
        // Begun before the window is shown, so an error can still be answered here; the window's
        // own showEvent then finds the session begun and does not repeat it.
        main->beginSession();
    } catch (const db::Error &) {
        // Without a parent nothing else would free the window that was never shown.
        delete main;
        ui::warning(this,
                    shop::withSupport(QStringLiteral("错误号：0016"), shop::TwoLineBreaks,
                                      QStringLiteral("资源释放异常，请与"),
                                      QStringLiteral("联系，由此带来的不便我们深表抱歉！")),
                    QStringLiteral("错误"));
        return;
    }
    // Set after the session has begun, so a failed re-login keeps the previous operator, and
    // before the main window is shown, so work done there sees the new one.
    shop::setOperatorText(QStringLiteral("操作员:") + found.name);
    shop::setOperatorId(found.id);
    hide();
    ui::showModal(main);
    // The main window closes only when the program ends.
    done(QDialog::Accepted);
}

// Makes a new window for each call, so a re-login starts with an empty password box.
void showLoginWindow(QWidget *parent)
{
    auto *login = new LoginWindow(parent);
    ui::showModal(login);
}

NewPasswordDialog::NewPasswordDialog(const QString &operatorName, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewPasswordDialog"));
    setWindowTitle(QStringLiteral("设置登录密码"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *hint =
        new QLabel(QStringLiteral("操作员“%1”尚未设置登录密码，请先设置新的登录密码。").arg(operatorName), this);
    hint->setWordWrap(true);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edt1"));
    m_password->setEchoMode(QLineEdit::Password);
    m_confirmation = new QLineEdit(this);
    m_confirmation->setObjectName(QStringLiteral("edt2"));
    m_confirmation->setEchoMode(QLineEdit::Password);
    m_okButton = new QPushButton(QStringLiteral("确定"), this);
    m_okButton->setObjectName(QStringLiteral("btn1"));
    // Enter in either box presses this button and so runs the checks.
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("取消"), this);
    m_cancelButton->setObjectName(QStringLiteral("btn2"));
    connect(m_okButton, &QPushButton::clicked, this, &NewPasswordDialog::acceptIfValid);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("新密码："), m_password);
    form->addRow(QStringLiteral("确认新密码："), m_confirmation);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(hint);
    outer->addLayout(form);
    outer->addLayout(buttons);
    resize(340, 160);
}

QString NewPasswordDialog::password() const
{
    return shop::enteredPassword(m_password->text());
}

// Tests for an empty password before comparing, because two empty boxes would count as equal. Each
// refusal puts the focus in the box to correct and keeps the dialog open.
void NewPasswordDialog::acceptIfValid()
{
    if (password().isEmpty()) {
        ui::warning(this, QStringLiteral("密码不能为空！"));
        m_password->setFocus();
        return;
    }
    if (shop::enteredPassword(m_confirmation->text()) != password()) {
        ui::warning(this, QStringLiteral("两次输入的密码不一致！"));
        m_confirmation->setFocus();
        return;
    }
    accept();
}
