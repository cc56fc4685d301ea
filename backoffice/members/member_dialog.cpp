#include "backoffice/members/member_dialog.h"
#include "backoffice/core/data_module.h"
#include "backoffice/shared/form_parts.h"
#include "backoffice/members/members_save.h"
#include "backoffice/members/members_ui.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/sys/clock.h"
#include "platform/ui/msg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>


MemberDialog::MemberDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form121"));
    resize(420, 520);

    grp1 = new QGroupBox(QStringLiteral("会员信息"), this);
    grp1->setObjectName(QStringLiteral("grp1"));
    auto date = [this](const char *name) {
        auto *d = new QDateEdit(grp1);
        d->setObjectName(QString::fromLatin1(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return d;
    };
    edt1 = form::edit(grp1, "edt1");
    edt1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edt1));
    edt2 = form::edit(grp1, "edt2");
    cbb1 = new QComboBox(grp1);
    cbb1->setObjectName(QStringLiteral("cbb1"));
    edt3 = form::edit(grp1, "edt3");
    edt3->setText(QStringLiteral("500"));
    edt4 = form::edit(grp1, "edt4");
    edt4->setEchoMode(QLineEdit::Password);
    edt5 = form::edit(grp1, "edt5");
    edt5->setEchoMode(QLineEdit::Password);
    edt6 = form::edit(grp1, "edt6");
    dtp1 = date("dtp1");
    dtp2 = date("dtp2");
    dtp3 = date("dtp3");
    chk1 = form::check(grp1, "chk1", QStringLiteral("该会员卡有截止日期"));
    chk2 = form::check(grp1, "chk2", QStringLiteral("该会员卡按积分自动升级"));
    chk2->setChecked(true);
    chk3 = form::check(grp1, "chk3", QStringLiteral("启用该会员卡"));
    chk3->setChecked(true);
    edt7 = form::edit(grp1, "edt7");

    auto *fields = new QFormLayout(grp1);
    fields->addRow(QStringLiteral("会员编号："), edt1);
    fields->addRow(QStringLiteral("会员名称："), edt2);
    fields->addRow(QStringLiteral("会员级别："), cbb1);
    fields->addRow(QStringLiteral("会员积分："), edt3);
    fields->addRow(QStringLiteral("会员密码："), edt4);
    fields->addRow(QStringLiteral("确认密码："), edt5);
    fields->addRow(QStringLiteral("联系电话："), edt6);
    fields->addRow(QStringLiteral("加入日期："), dtp1);
    fields->addRow(QStringLiteral("截止日期："), dtp2);
    fields->addRow(QStringLiteral("会员生日："), dtp3);
    fields->addRow(chk1);
    fields->addRow(chk2);
    fields->addRow(chk3);
    fields->addRow(QStringLiteral("备       注："), edt7);

    btn1 = form::button(this, "btn1", QStringLiteral("保存"));
    btn2 = form::button(this, "btn2", QStringLiteral("退出"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grp1);
    layout->addLayout(form::buttonRow({btn1, btn2}));

    connect(btn1, &QPushButton::clicked, this, &MemberDialog::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &MemberDialog::btn2Click);
    connect(chk1, &QCheckBox::toggled, this, &MemberDialog::chk1Click);

    // FormCreate
    const QDate today = sys::Clock::today();
    dtp1->setDate(today);
    dtp2->setDate(today.addDays(30));
    dtp3->setDate(today);
    try {
        db::Query q(DataModule::instance()->connection(), QStringLiteral("select jbmc from hyjbxx"));
        q.open();
        while (q.next())
            cbb1->addItem(q.text(QStringLiteral("jbmc")));
    } catch (const db::Error &) {
        ui::error(this, QStringLiteral("Error Code: 0x1210202"));
    }
    // No level is chosen until the user picks one.
    cbb1->setCurrentIndex(-1);
    chk1Click();
}

void MemberDialog::chk1Click() { dtp2->setEnabled(chk1->isChecked()); }

void MemberDialog::btn2Click() { close(); }

void MemberDialog::btn1Click()
{
    members::MemberForm form;
    form.id = edt1->text();
    form.mc = edt2->text();
    form.levelName = cbb1->currentText();
    form.jf = edt3->text();
    form.password = edt4->text();
    form.confirm = edt5->text();
    form.dh = edt6->text();
    form.jrrq = dtp1->date();
    form.dqrq = dtp2->date();
    form.sr = dtp3->date();
    form.qx = chk1->isChecked();
    form.sj = chk2->isChecked();
    form.zt = chk3->isChecked();
    form.bz = edt7->text();
    if (form.jf.trimmed().isEmpty())
        edt3->setText(QStringLiteral("0"));
    if (!members::attempt(this, [&] { members::saveMember(DataModule::instance()->connection(), form, Tag == 0); }))
        return;
    ui::information(this, QStringLiteral("会员信息保存成功。"));
    emit saved();
    accept();
}
