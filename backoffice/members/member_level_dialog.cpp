#include "backoffice/members/member_level_dialog.h"
#include "backoffice/core/data_module.h"
#include "backoffice/shared/form_parts.h"
#include "backoffice/members/members_save.h"
#include "backoffice/members/members_ui.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>


MemberLevelDialog::MemberLevelDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form123"));
    resize(340, 280);

    grp1 = new QGroupBox(QStringLiteral("级别设置"), this);
    grp1->setObjectName(QStringLiteral("grp1"));
    edt1 = form::edit(grp1, "edt1");
    edt2 = form::edit(grp1, "edt2");
    edt3 = form::edit(grp1, "edt3");
    edt3->setText(QStringLiteral("0.0"));
    ui::makeNumeric(edt3);
    edt4 = form::edit(grp1, "edt4");
    edt5 = form::edit(grp1, "edt5");
    for (QLineEdit *e : {edt4, edt5})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    lbl6 = form::label(grp1, "lbl6", QStringLiteral("0.9 为 9 折\n1 为不折扣"));

    auto *fields = new QFormLayout(grp1);
    fields->addRow(QStringLiteral("级别编号："), edt1);
    fields->addRow(QStringLiteral("级别名称："), edt2);
    fields->addRow(QStringLiteral("级别折扣："), edt3);
    fields->addRow(QString(), lbl6);
    fields->addRow(QStringLiteral("积分下限："), edt4);
    fields->addRow(QStringLiteral("积分上限："), edt5);

    btn1 = form::button(this, "btn1", QStringLiteral("保存"));
    btn2 = form::button(this, "btn2", QStringLiteral("退出"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grp1);
    layout->addLayout(form::buttonRow({btn1, btn2}));

    connect(btn1, &QPushButton::clicked, this, &MemberLevelDialog::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &MemberLevelDialog::btn2Click);
}

void MemberLevelDialog::btn2Click() { close(); }

void MemberLevelDialog::btn1Click()
{
    members::LevelForm form{edt1->text(), edt2->text(), edt3->text(), edt4->text(), edt5->text()};
    if (!members::attempt(this, [&] { members::saveLevel(DataModule::instance()->connection(), form, Tag == 0); }))
        return;
    emit saved();
    ui::information(this, QStringLiteral("会员级别保存成功。"));
    accept();
}
