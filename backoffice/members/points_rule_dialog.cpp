#include "backoffice/members/points_rule_dialog.h"
#include "backoffice/core/data_module.h"
#include "backoffice/shared/form_parts.h"
#include "backoffice/members/members_save.h"
#include "backoffice/members/members_ui.h"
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

    lbl1 = form::label(this, "lbl1", QStringLiteral("每积一分的消费金额："));
    edt1 = form::edit(this, "edt1");
    ui::makeNumeric(edt1);
    chk1 = form::check(this, "chk1", QStringLiteral("积分后的消费余额累计到下次消费"));
    btn1 = form::button(this, "btn1", QStringLiteral("确定"));
    btn2 = form::button(this, "btn2", QStringLiteral("取消"));

    auto *row = new QHBoxLayout;
    row->addWidget(lbl1);
    row->addWidget(edt1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(chk1);
    layout->addLayout(form::buttonRow({btn1, btn2}));

    connect(btn1, &QPushButton::clicked, this, &PointsRuleDialog::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &PointsRuleDialog::btn2Click);
}

void PointsRuleDialog::btn2Click() { close(); }

void PointsRuleDialog::btn1Click()
{
    if (!members::attempt(this, [&] { members::savePointsRule(DataModule::instance()->connection(), edt1->text(), chk1->isChecked()); }))
        return;
    accept();
}
