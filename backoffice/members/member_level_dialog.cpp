/*
 * Edits one member level and saves it through members::saveLevel. The mode set at construction
 * decides between adding and changing; for a change the opener fills the fields with showLevel()
 * first. A refused or failed save is shown by members::attempt and keeps the dialog open, a
 * successful one emits saved() and closes it.
 */
#include "backoffice/members/member_level_dialog.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/members/logic/members_save.h"
#include "backoffice/members/members_ui.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

MemberLevelDialog::MemberLevelDialog(Mode mode, QWidget *parent) : QDialog(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("Form123"));
    setWindowTitle(mode == Mode::Add ? QStringLiteral("新增会员级别") : QStringLiteral("修改会员级别"));
    resize(340, 280);

    m_levelBox = new QGroupBox(QStringLiteral("级别设置"), this);
    m_levelBox->setObjectName(QStringLiteral("grp1"));
    m_number = ui::form::edit(m_levelBox, "edt1");
    // A stored level keeps its number.
    m_number->setEnabled(mode == Mode::Add);
    m_name = ui::form::edit(m_levelBox, "edt2");
    m_discountRate = ui::form::edit(m_levelBox, "edt3");
    m_discountRate->setText(QStringLiteral("0.0"));
    ui::makeNumeric(m_discountRate);
    m_pointsFrom = ui::form::edit(m_levelBox, "edt4");
    m_pointsTo = ui::form::edit(m_levelBox, "edt5");
    // Points limits are whole numbers without a sign. Empty text matches the pattern too, so an
    // empty limit reaches saveLevel as it is.
    for (QLineEdit *e : {m_pointsFrom, m_pointsTo})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    // The rate is the share that is paid, not the part taken off: at 0.9 a price of 100 comes to
    // 90, and 1 leaves it at 100.
    m_discountHint = ui::form::label(m_levelBox, "lbl6", QStringLiteral("0.9 为 9 折\n1 为不折扣"));

    auto *fields = new QFormLayout(m_levelBox);
    fields->addRow(QStringLiteral("级别编号："), m_number);
    fields->addRow(QStringLiteral("级别名称："), m_name);
    fields->addRow(QStringLiteral("级别折扣："), m_discountRate);
    fields->addRow(QString(), m_discountHint);
    fields->addRow(QStringLiteral("积分下限："), m_pointsFrom);
    fields->addRow(QStringLiteral("积分上限："), m_pointsTo);

    m_saveButton = ui::form::button(this, "btn1", QStringLiteral("保存"));
    m_closeButton = ui::form::button(this, "btn2", QStringLiteral("退出"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_levelBox);
    layout->addLayout(ui::form::buttonRow({m_saveButton, m_closeButton}));

    connect(m_saveButton, &QPushButton::clicked, this, &MemberLevelDialog::save);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
}

void MemberLevelDialog::showLevel(const members::LevelForm &level)
{
    m_number->setText(level.jbid);
    m_name->setText(level.jbmc);
    m_discountRate->setText(level.zkl);
    m_pointsFrom->setText(level.jfxx);
    m_pointsTo->setText(level.jfsx);
}

void MemberLevelDialog::save()
{
    // The values are matched to LevelForm by position: jbid, jbmc, zkl, jfxx, jfsx. All five are
    // strings, so a swapped pair would compile and be saved in the wrong fields.
    const members::LevelForm form{m_number->text(), m_name->text(), m_discountRate->text(), m_pointsFrom->text(),
                                  m_pointsTo->text()};
    const bool adding = m_mode == Mode::Add;
    if (!members::attempt(this, [&] { members::saveLevel(DataModule::instance()->connection(), form, adding); }))
        return;
    // The opener's list is refreshed before the message appears, so the new values already stand
    // behind it.
    emit saved();
    ui::information(this, QStringLiteral("会员级别保存成功。"));
    accept();
}
