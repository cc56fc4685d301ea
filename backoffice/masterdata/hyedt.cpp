/*
 * Edits one member card and hands the whole form to members::saveMember. The constructor sets the
 * defaults for a new card and reads the level names from hyjbxx, so the database connection must
 * be ready before the dialog is created. Saving copies the controls into a MemberForm; a refusal
 * or database error is shown and keeps the dialog open. After a success the message comes first,
 * then the saved signal, then accept().
 */
#include "backoffice/masterdata/hyedt.h"
#include "backoffice/foundation/dm.h"
#include "backoffice/masterdata/members_save.h"
#include "backoffice/masterdata/members_ui.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/sys/clock.h"
#include "platform/ui/msg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TForm121::TForm121(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form121"));
    resize(420, 520);

    grp1 = new QGroupBox(QStringLiteral("会员信息"), this);
    grp1->setObjectName(QStringLiteral("grp1"));
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(grp1);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto date = [this](const char *name) {
        auto *d = new QDateEdit(grp1);
        d->setObjectName(QString::fromLatin1(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return d;
    };
    auto check = [this](const char *name, const QString &text) {
        auto *c = new QCheckBox(text, grp1);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    edt1 = edit("edt1");
    // Accepts digits only, and also an empty box; the number stays text, so leading zeros are
    // kept.
    edt1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edt1));
    edt2 = edit("edt2");
    cbb1 = new QComboBox(grp1);
    cbb1->setObjectName(QStringLiteral("cbb1"));
    edt3 = edit("edt3");
    edt3->setText(QStringLiteral("500"));
    edt4 = edit("edt4");
    // Only the display is masked; text() still returns the password as typed, which the save
    // relies on.
    edt4->setEchoMode(QLineEdit::Password);
    edt5 = edit("edt5");
    edt5->setEchoMode(QLineEdit::Password);
    edt6 = edit("edt6");
    dtp1 = date("dtp1");
    dtp2 = date("dtp2");
    dtp3 = date("dtp3");
    chk1 = check("chk1", QStringLiteral("该会员卡有截止日期"));
    chk2 = check("chk2", QStringLiteral("该会员卡按积分自动升级"));
    // A new card starts with automatic upgrade and activation switched on, but without an end
    // date.
    chk2->setChecked(true);
    chk3 = check("chk3", QStringLiteral("启用该会员卡"));
    chk3->setChecked(true);
    edt7 = edit("edt7");

    auto *form = new QFormLayout(grp1);
    form->addRow(QStringLiteral("会员编号："), edt1);
    form->addRow(QStringLiteral("会员名称："), edt2);
    form->addRow(QStringLiteral("会员级别："), cbb1);
    form->addRow(QStringLiteral("会员积分："), edt3);
    form->addRow(QStringLiteral("会员密码："), edt4);
    form->addRow(QStringLiteral("确认密码："), edt5);
    form->addRow(QStringLiteral("联系电话："), edt6);
    form->addRow(QStringLiteral("加入日期："), dtp1);
    form->addRow(QStringLiteral("截止日期："), dtp2);
    form->addRow(QStringLiteral("会员生日："), dtp3);
    form->addRow(chk1);
    form->addRow(chk2);
    form->addRow(chk3);
    form->addRow(QStringLiteral("备       注："), edt7);

    btn1 = new QPushButton(QStringLiteral("保存"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn2 = new QPushButton(QStringLiteral("退出"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    btn1->setAutoDefault(false);
    btn2->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn1);
    buttons->addWidget(btn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grp1);
    layout->addLayout(buttons);

    connect(btn1, &QPushButton::clicked, this, &TForm121::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &TForm121::btn2Click);
    // Connected after the boxes got their defaults, so the slot first runs through the explicit
    // call at the end of the constructor.
    connect(chk1, &QCheckBox::toggled, this, &TForm121::chk1Click);

    // FormCreate
    const QDate today = sys::Clock::today();
    dtp1->setDate(today);
    // Counts days, not a calendar month: a card made on 1 March gets 31 March, one made on 1 April
    // gets 1 May.
    dtp2->setDate(today.addDays(30));
    dtp3->setDate(today);
    try {
        // The query names no order, so the levels appear in whatever order the database returns
        // them.
        db::Query q(DataModule1->con(), QStringLiteral("select jbmc from hyjbxx"));
        q.open();
        while (q.next())
            cbb1->addItem(q.text(QStringLiteral("jbmc")));
    } catch (const db::Error &) {
        // A failed read does not stop the dialog: it opens with the levels added so far, possibly
        // none.
        ui::error(this, QStringLiteral("Error Code: 0x1210202"));
    }
    // No level is chosen until the user picks one.
    cbb1->setCurrentIndex(-1);
    // chk1 starts unticked and has sent no toggled signal, so dtp2 would stay enabled without this
    // call.
    chk1Click();
}

// Disabling only blocks input; the date stays in dtp2 and returns unchanged when the box is ticked
// again.
void TForm121::chk1Click() { dtp2->setEnabled(chk1->isChecked()); }

void TForm121::btn2Click() { close(); }

void TForm121::btn1Click()
{
    members::MemberForm form;
    form.id = edt1->text();
    form.mc = edt2->text();
    // Empty while no level is picked, because the constructor leaves the index at -1.
    form.levelName = cbb1->currentText();
    form.jf = edt3->text();
    form.password = edt4->text();
    // Both password entries are handed over; they are not compared in this dialog.
    form.confirm = edt5->text();
    form.dh = edt6->text();
    form.jrrq = dtp1->date();
    // Filled even when the card has no end date; the state of chk1 travels beside it in the form.
    form.dqrq = dtp2->date();
    form.sr = dtp3->date();
    form.qx = chk1->isChecked();
    form.sj = chk2->isChecked();
    form.zt = chk3->isChecked();
    form.bz = edt7->text();
    if (form.jf.trimmed().isEmpty())
        edt3->setText(QStringLiteral("0"));
    try {
        // Tag 0 passes true and any other value false, so the opener's Tag must be in place before
        // the user saves.
        members::saveMember(DataModule1->con(), form, Tag == 0);
    } catch (const members::Refused &r) {
        members::showRefused(this, r);
        return;
    } catch (const db::StepError &e) {
        // The step handler stands before the general one, so a failed step is reported with its
        // own text.
        ui::error(this, e.stepText());
        return;
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    ui::information(this, QStringLiteral("会员信息保存成功。"));
    // Sent before accept(), so directly connected slots run while the dialog still exists and
    // holds its values.
    emit saved();
    accept();
}
