/*
 * Shows the points rule for editing and stores what the user enters. The constructor builds the
 * boxes empty, so the opener fills them through showRule() before the dialog is of use. On OK,
 * save() reads both boxes and hands them to members::savePointsRule() over the shared DataModule
 * connection. The dialog closes itself only when that succeeds.
 */
#include "backoffice/members/points_rule_dialog.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/members/logic/members_save.h"
#include "backoffice/members/members_ui.h"
#include "common/numbers.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PointsRuleDialog::PointsRuleDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form124"));
    setWindowTitle(QStringLiteral("积分设置"));
    resize(360, 150);

    m_amountLabel = ui::form::label(this, "lbl1", QStringLiteral("每积一分的消费金额："));
    m_amountPerPoint = ui::form::edit(this, "edt1");
    ui::makeNumeric(m_amountPerPoint);
    m_carryOver = ui::form::check(this, "chk1", QStringLiteral("积分后的消费余额累计到下次消费"));
    m_okButton = ui::form::button(this, "btn1", QStringLiteral("确定"));
    m_cancelButton = ui::form::button(this, "btn2", QStringLiteral("取消"));

    auto *row = new QHBoxLayout;
    row->addWidget(m_amountLabel);
    row->addWidget(m_amountPerPoint, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_carryOver);
    layout->addLayout(ui::form::buttonRow({m_okButton, m_cancelButton}));

    connect(m_okButton, &QPushButton::clicked, this, &PointsRuleDialog::save);
    // QDialog turns close() into a reject, so cancelling gives the result Rejected, while a stored
    // rule gives Accepted.
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::close);
}

void PointsRuleDialog::showRule(const members::PointsRule &rule)
{
    m_amountPerPoint->setText(shop::moneyText(rule.mfje));
    m_carryOver->setChecked(rule.yelj);
}

void PointsRuleDialog::save()
{
    // The amount goes on as the text typed, with no parsing or range check here.
    const QString amount = m_amountPerPoint->text();
    const bool carryOver = m_carryOver->isChecked();
    // A false result from attempt() leaves the dialog open with the entries intact, so the user
    // can correct them and press OK again.
    if (!members::attempt(this,
                          [&] { members::savePointsRule(DataModule::instance()->connection(), amount, carryOver); }))
        return;
    accept();
}
