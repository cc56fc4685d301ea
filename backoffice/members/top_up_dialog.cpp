#include "backoffice/members/top_up_dialog.h"
#include "backoffice/core/data_module.h"
#include "backoffice/shared/form_parts.h"
#include "backoffice/members/members_save.h"
#include "backoffice/members/members_ui.h"
#include "common/numbers.h"
#include "common/session.h"
#include "platform/sys/clock.h"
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

    grp1 = new QGroupBox(QStringLiteral("会员信息"), this);
    grp1->setObjectName(QStringLiteral("grp1"));
    lbl4 = form::label(grp1, "lbl4", QString());
    lbl5 = form::label(grp1, "lbl5", QString());
    lbl6 = form::label(grp1, "lbl6", QString());
    auto *info = new QFormLayout(grp1);
    info->addRow(QStringLiteral("会员编号："), lbl4);
    info->addRow(QStringLiteral("会员名称："), lbl5);
    info->addRow(QStringLiteral("帐户余额："), lbl6);

    lbl7 = form::label(this, "lbl7", QStringLiteral("续费金额："));
    edt1 = form::edit(this, "edt1", QStringLiteral("0"));
    ui::makeNumeric(edt1);
    btn1 = form::button(this, "btn1", QStringLiteral("保存"));
    btn2 = form::button(this, "btn2", QStringLiteral("取消"));

    auto *amount = new QHBoxLayout;
    amount->addWidget(lbl7);
    amount->addWidget(edt1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grp1);
    layout->addLayout(amount);
    layout->addLayout(form::buttonRow({btn1, btn2}));

    connect(btn1, &QPushButton::clicked, this, &TopUpDialog::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &TopUpDialog::btn2Click);
}

void TopUpDialog::btn2Click() { close(); }

void TopUpDialog::btn1Click()
{
    const std::optional<double> amount = shop::parseNumber(edt1->text());
    members::TopUp t;
    t.memberId = lbl4->text();
    t.memberName = lbl5->text();
    t.amount = amount.value_or(0);
    t.operatorName = shop::currentOperator();
    t.date = sys::Clock::today();
    if (!amount) {
        members::showRefused(this, members::Refused(QStringLiteral("输入金额不正确，请重新输入。"), QStringLiteral("edt1")));
        return;
    }
    if (!members::attempt(this, [&] { members::topUp(DataModule::instance()->connection(), t); }))
        return;
    emit saved();
    accept();
}
