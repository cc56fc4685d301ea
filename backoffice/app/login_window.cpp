#include "backoffice/app/login_window.h"
#include "backoffice/core/data_module.h"
#include "backoffice/app/main_window.h"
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

namespace {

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

bool isEnter(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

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

    img1 = new QLabel(this);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setFixedSize(458, 89);
    img1->setScaledContents(true);
    img1->setPixmap(bannerPicture());

    sStickyLabel1 = new QLabel(QStringLiteral("登录名称："), this);
    sStickyLabel1->setObjectName(QStringLiteral("sStickyLabel1"));
    sStickyLabel2 = new QLabel(QStringLiteral("登录密码："), this);
    sStickyLabel2->setObjectName(QStringLiteral("sStickyLabel2"));
    cbb1 = new QComboBox(this);
    cbb1->setObjectName(QStringLiteral("cbb1"));
    cbb1->setEditable(false);
    cbb1->setMinimumWidth(220);
    edt1 = new QLineEdit(this);
    edt1->setObjectName(QStringLiteral("edt1"));
    edt1->setEchoMode(QLineEdit::Password);
    btn1 = new QPushButton(QStringLiteral("登录"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn2 = new QPushButton(QStringLiteral("取消"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    connect(btn1, &QPushButton::clicked, this, &LoginWindow::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &LoginWindow::btn2Click);
    cbb1->installEventFilter(this);
    edt1->installEventFilter(this);

    auto *form = new QFormLayout;
    form->setContentsMargins(60, 24, 60, 8);
    form->setVerticalSpacing(14);
    form->addRow(sStickyLabel1, cbb1);
    form->addRow(sStickyLabel2, edt1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn1);
    buttons->addSpacing(24);
    buttons->addWidget(btn2);
    buttons->addStretch(1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 16);
    outer->addWidget(img1);
    outer->addLayout(form);
    outer->addLayout(buttons);
    outer->addStretch(1);
    setTabOrder(cbb1, edt1);
    setTabOrder(edt1, btn1);
    setTabOrder(btn1, btn2);
    setFixedSize(458, 320);
}

void LoginWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void LoginWindow::FormShow()
{
    cbb1->clear();
    try {
        db::Query q(DataModule::instance()->connection(),
                    QStringLiteral("SELECT mc FROM czy WHERE pos = 0 ORDER BY rowid"));
        q.open();
        while (q.next())
            cbb1->addItem(q.text(QStringLiteral("mc")));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    if (cbb1->count() == 0)
        ui::information(this, QStringLiteral("系统首次登录，进入后请指定登录名称和登录口令。"));
    else
        cbb1->setCurrentIndex(0);
    edt1->setFocus();
}

bool LoginWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (isEnter(event)) {
        if (watched == cbb1) {
            edt1->setFocus();
            return true;
        }
        if (watched == edt1) {
            if (!cbb1->currentText().isEmpty())
                btn1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LoginWindow::btn1Click()
{
    const QString name = cbb1->currentText().trimmed();
    const QString password = edt1->text().trimmed();
    Operator found;
    try {
        db::Connection &c = DataModule::instance()->connection();
        // Back-office operators only: a cashier with the same name does not get in here.
        db::Query q(c, QStringLiteral("SELECT id, mc, mm FROM czy WHERE mc = :mc AND pos = 0 ORDER BY rowid"));
        q.bind(QStringLiteral("mc"), name);
        q.open();
        while (q.next()) {
            const PasswordCheck check = CheckPassword(password, q.text(QStringLiteral("mm")));
            if (!check.match)
                continue;
            found = {q.text(QStringLiteral("id")), q.text(QStringLiteral("mc"))};
            if (!password.isEmpty() && !check.replacement.isEmpty())
                db::exec(c, QStringLiteral("UPDATE czy SET mm = :mm WHERE id = :id"),
                         {{QStringLiteral("mm"), check.replacement}, {QStringLiteral("id"), found.id}});
            break;
        }
        if (found.id.isEmpty()) {
            ui::error(this, QStringLiteral("用户名或密码错误！"));
            return;
        }
        // An empty password is never kept: the operator sets one before going on.
        if (password.isEmpty()) {
            auto *dialog = new NewPasswordDialog(found.name, this);
            QString chosen;
            connect(dialog, &QDialog::accepted, this, [dialog, &chosen] { chosen = dialog->password(); });
            ui::showModal(dialog);
            if (chosen.isEmpty())
                return;
            db::exec(c, QStringLiteral("UPDATE czy SET mm = :mm WHERE id = :id"),
                     {{QStringLiteral("mm"), HashPassword(chosen)}, {QStringLiteral("id"), found.id}});
            edt1->clear();
        }
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }

    auto *main = new MainWindow(found.id, found.name);
    try {
        main->FormShow();
    } catch (const db::Error &) {
        delete main;
        ui::warning(this,
                    shop::withSupport(QStringLiteral("错误号：0016"), shop::TwoLineBreaks,
                                      QStringLiteral("资源释放异常，请与"),
                                      QStringLiteral("联系，由此带来的不便我们深表抱歉！")),
                    QStringLiteral("错误"));
        return;
    }
    shop::setOperatorText(QStringLiteral("操作员:") + found.name);
    shop::setOperatorId(found.id);
    hide();
    ui::showModal(main);
    // The main window closes only when the program ends.
    done(QDialog::Accepted);
}

void LoginWindow::btn2Click() { close(); }

NewPasswordDialog::NewPasswordDialog(const QString &operatorName, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewPasswordDialog"));
    setWindowTitle(QStringLiteral("设置登录密码"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *hint = new QLabel(QStringLiteral("操作员“%1”尚未设置登录密码，请先设置新的登录密码。").arg(operatorName), this);
    hint->setWordWrap(true);
    edt1 = new QLineEdit(this);
    edt1->setObjectName(QStringLiteral("edt1"));
    edt1->setEchoMode(QLineEdit::Password);
    edt2 = new QLineEdit(this);
    edt2->setObjectName(QStringLiteral("edt2"));
    edt2->setEchoMode(QLineEdit::Password);
    btn1 = new QPushButton(QStringLiteral("确定"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setDefault(true);
    btn2 = new QPushButton(QStringLiteral("取消"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    connect(btn1, &QPushButton::clicked, this, &NewPasswordDialog::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("新密码："), edt1);
    form->addRow(QStringLiteral("确认新密码："), edt2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn1);
    buttons->addWidget(btn2);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(hint);
    outer->addLayout(form);
    outer->addLayout(buttons);
    resize(340, 160);
}

QString NewPasswordDialog::password() const { return edt1->text().trimmed(); }

void NewPasswordDialog::btn1Click()
{
    if (password().isEmpty()) {
        ui::warning(this, QStringLiteral("密码不能为空！"));
        edt1->setFocus();
        return;
    }
    if (edt2->text().trimmed() != password()) {
        ui::warning(this, QStringLiteral("两次输入的密码不一致！"));
        edt2->setFocus();
        return;
    }
    accept();
}
