/*
 * Takes an amount of money and books it as a top-up for one member. showMember() puts the member
 * into three labels, and save() later reads the number and name back from them, so the opener must
 * call it before the user can save. A valid amount goes to members::topUp() together with the
 * operator and today's date. After a successful save, saved() is emitted and the dialog closes.
 */
#include "backoffice/members/top_up_dialog.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/members/logic/members_save.h"
#include "backoffice/members/members_ui.h"
#include "common/numbers.h"
#include "common/session.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TopUpDialog::TopUpDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form125"));
    setWindowTitle(QStringLiteral("会员续费"));
    resize(320, 220);

    m_memberBox = new QGroupBox(QStringLiteral("会员信息"), this);
    m_memberBox->setObjectName(QStringLiteral("grp1"));
    m_memberNumber = ui::form::label(m_memberBox, "lbl4", QString());
    m_memberName = ui::form::label(m_memberBox, "lbl5", QString());
    m_balance = ui::form::label(m_memberBox, "lbl6", QString());
    auto *info = new QFormLayout(m_memberBox);
    info->addRow(QStringLiteral("会员编号："), m_memberNumber);
    info->addRow(QStringLiteral("会员名称："), m_memberName);
    info->addRow(QStringLiteral("帐户余额："), m_balance);

    m_amountLabel = ui::form::label(this, "lbl7", QStringLiteral("续费金额："));
    // The box starts at "0", which is passed on like a typed amount if the user saves without
    // changing it.
    m_amount = ui::form::edit(this, "edt1", QStringLiteral("0"));
    ui::makeNumeric(m_amount);
    m_saveButton = ui::form::button(this, "btn1", QStringLiteral("保存"));
    m_cancelButton = ui::form::button(this, "btn2", QStringLiteral("取消"));

    auto *amount = new QHBoxLayout;
    amount->addWidget(m_amountLabel);
    amount->addWidget(m_amount, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_memberBox);
    layout->addLayout(amount);
    layout->addLayout(ui::form::buttonRow({m_saveButton, m_cancelButton}));

    connect(m_saveButton, &QPushButton::clicked, this, &TopUpDialog::save);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::close);
}

// The labels are the only place where the member is kept, so changing how the number or name is
// displayed here also changes what save() sends. The balance is for display only and is not part
// of the top-up.
void TopUpDialog::showMember(const QString &id, const QString &name, const QString &balance)
{
    m_memberNumber->setText(id);
    m_memberName->setText(name);
    m_balance->setText(balance);
}

void TopUpDialog::save()
{
    // An empty optional means the text could not be read as money. It is tested below, after the
    // struct is filled, so the 0 from value_or() never reaches members::topUp().
    const std::optional<double> amount = shop::parseMoney(m_amount->text());
    members::TopUp topUp;
    topUp.memberId = m_memberNumber->text();
    topUp.memberName = m_memberName->text();
    topUp.amount = amount.value_or(0);
    topUp.operatorName = shop::currentOperator();
    topUp.date = sys::Clock::today();
    if (!amount) {
        // "edt1" is the object name the constructor gives the amount box; the two must stay the
        // same for the refusal to refer to that box.
        members::showRefused(this,
                             members::Refused(QStringLiteral("输入金额不正确，请重新输入。"), QStringLiteral("edt1")));
        return;
    }
    // When attempt() returns false the dialog stays open, and neither saved() nor accept() is
    // reached.
    if (!members::attempt(this, [&] { members::topUp(DataModule::instance()->connection(), topUp); }))
        return;
    // Listeners connected directly run before the dialog closes, and the top-up call has already
    // succeeded by then.
    emit saved();
    accept();
}
