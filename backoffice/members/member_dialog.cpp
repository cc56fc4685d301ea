/*
 * Builds the form for one member and hands what was typed to members::saveMember. The constructor
 * lays out the fields, presets them for a new member and fills the level box from hyjbxx; for a
 * stored member the opener then calls showMember(). save() copies the fields into a MemberForm and
 * runs the write through members::attempt, which reports a failure and leaves the dialog open for
 * correction. A successful write emits saved() and closes the dialog.
 */
#include "backoffice/members/member_dialog.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/members/logic/members_save.h"
#include "backoffice/members/members_ui.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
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

MemberDialog::MemberDialog(Mode mode, QWidget *parent) : QDialog(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("Form121"));
    setWindowTitle(mode == Mode::Add ? QStringLiteral("新增会员信息") : QStringLiteral("修改会员信息"));
    resize(420, 520);

    m_memberBox = new QGroupBox(QStringLiteral("会员信息"), this);
    m_memberBox->setObjectName(QStringLiteral("grp1"));
    auto date = [this](const char *name) {
        auto *d = new QDateEdit(m_memberBox);
        d->setObjectName(QString::fromLatin1(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return d;
    };
    // MemberForm lists these object names beside its fields, and a refusal names its control by
    // them; renaming one here loses the focus after a refused save.
    m_number = ui::form::edit(m_memberBox, "edt1");
    // The number stays text, so 0012 keeps its leading zeros. The pattern also matches empty text,
    // so an empty number still reaches saveMember.
    m_number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_number));
    m_name = ui::form::edit(m_memberBox, "edt2");
    m_level = new QComboBox(m_memberBox);
    m_level->setObjectName(QStringLiteral("cbb1"));
    m_points = ui::form::edit(m_memberBox, "edt3");
    m_points->setText(QStringLiteral("500"));
    m_password = ui::form::passwordEdit(m_memberBox, "edt4");
    m_confirmPassword = ui::form::passwordEdit(m_memberBox, "edt5");
    m_phone = ui::form::edit(m_memberBox, "edt6");
    m_joinDate = date("dtp1");
    m_expiryDate = date("dtp2");
    m_birthday = date("dtp3");
    m_hasExpiryDate = ui::form::check(m_memberBox, "chk1", QStringLiteral("该会员卡有截止日期"));
    m_upgradeByPoints = ui::form::check(m_memberBox, "chk2", QStringLiteral("该会员卡按积分自动升级"));
    m_upgradeByPoints->setChecked(true);
    m_cardEnabled = ui::form::check(m_memberBox, "chk3", QStringLiteral("启用该会员卡"));
    m_cardEnabled->setChecked(true);
    m_remark = ui::form::edit(m_memberBox, "edt7");

    auto *fields = new QFormLayout(m_memberBox);
    fields->addRow(QStringLiteral("会员编号："), m_number);
    fields->addRow(QStringLiteral("会员名称："), m_name);
    fields->addRow(QStringLiteral("会员级别："), m_level);
    fields->addRow(QStringLiteral("会员积分："), m_points);
    fields->addRow(QStringLiteral("会员密码："), m_password);
    fields->addRow(QStringLiteral("确认密码："), m_confirmPassword);
    fields->addRow(QStringLiteral("联系电话："), m_phone);
    fields->addRow(QStringLiteral("加入日期："), m_joinDate);
    fields->addRow(QStringLiteral("截止日期："), m_expiryDate);
    fields->addRow(QStringLiteral("会员生日："), m_birthday);
    fields->addRow(m_hasExpiryDate);
    fields->addRow(m_upgradeByPoints);
    fields->addRow(m_cardEnabled);
    fields->addRow(QStringLiteral("备       注："), m_remark);

    m_saveButton = ui::form::button(this, "btn1", QStringLiteral("保存"));
    m_closeButton = ui::form::button(this, "btn2", QStringLiteral("退出"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_memberBox);
    layout->addLayout(ui::form::buttonRow({m_saveButton, m_closeButton}));

    connect(m_saveButton, &QPushButton::clicked, this, &MemberDialog::save);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_hasExpiryDate, &QCheckBox::toggled, this, &MemberDialog::enableExpiryDate);

    // A new member joins today; the level list comes from the stored levels.
    const QDate today = sys::Clock::today();
    m_joinDate->setDate(today);
    // The preset is 30 days on, not a calendar month: 2024-01-31 gives 2024-03-01.
    m_expiryDate->setDate(today.addDays(30));
    m_birthday->setDate(today);
    try {
        // QComboBox makes the first item it receives current, hence the reset to index -1 after
        // the loop; with nothing picked, currentText() is empty. If the query fails, the dialog
        // still opens.
        db::Query q(DataModule::instance()->connection(), QStringLiteral("select jbmc from hyjbxx"));
        q.open();
        while (q.next())
            m_level->addItem(q.text(QStringLiteral("jbmc")));
    } catch (const db::Error &) {
        ui::error(this, QStringLiteral("Error Code: 0x1210202"));
    }
    // No level is chosen until the user picks one.
    m_level->setCurrentIndex(-1);
    // toggled fires on a change of state alone, so the starting state of the date field needs a
    // direct call.
    enableExpiryDate();
    // A stored member keeps its number and its join date.
    if (mode == Mode::Modify) {
        // A disabled field still returns its text, so save() passes the number on as the key of
        // the member to change.
        m_number->setEnabled(false);
        m_joinDate->setEnabled(false);
    }
}

// Relies on the level box being filled already: setCurrentText selects an item of that name and
// leaves the choice empty when there is none. The password fields stay blank, so a change keeps
// the stored password.
void MemberDialog::showMember(const members::MemberForm &member)
{
    m_level->setCurrentText(member.levelName);
    m_number->setText(member.id);
    m_name->setText(member.mc);
    m_points->setText(member.jf);
    m_phone->setText(member.dh);
    m_remark->setText(member.bz);
    m_upgradeByPoints->setChecked(member.sj);
    m_hasExpiryDate->setChecked(member.qx);
    m_cardEnabled->setChecked(member.zt);
    // A member stored without an expiry date goes on showing the preset of today plus 30 days.
    const std::pair<QDateEdit *, QDate> dates[] = {
        {m_joinDate, member.jrrq}, {m_expiryDate, member.dqrq}, {m_birthday, member.sr}};
    for (const auto &[edit, date] : dates)
        if (date.isValid())
            edit->setDate(date);
}

void MemberDialog::enableExpiryDate()
{
    m_expiryDate->setEnabled(m_hasExpiryDate->isChecked());
}

void MemberDialog::save()
{
    members::MemberForm form;
    form.id = m_number->text();
    form.mc = m_name->text();
    form.levelName = m_level->currentText();
    form.jf = m_points->text();
    form.password = m_password->text();
    form.confirm = m_confirmPassword->text();
    form.dh = m_phone->text();
    form.jrrq = m_joinDate->date();
    form.dqrq = m_expiryDate->date();
    form.sr = m_birthday->date();
    form.qx = m_hasExpiryDate->isChecked();
    form.sj = m_upgradeByPoints->isChecked();
    form.zt = m_cardEnabled->isChecked();
    form.bz = m_remark->text();
    // form.jf was read before this and stays empty, which MemberForm defines as 0; this makes the
    // field show the same value if the dialog stays open.
    if (form.jf.trimmed().isEmpty())
        m_points->setText(QStringLiteral("0"));
    const bool adding = m_mode == Mode::Add;
    if (!members::attempt(this, [&] { members::saveMember(DataModule::instance()->connection(), form, adding); }))
        return;
    ui::information(this, QStringLiteral("会员信息保存成功。"));
    emit saved();
    accept();
}
