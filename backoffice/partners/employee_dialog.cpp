#include "backoffice/partners/employee_dialog.h"
#include "backoffice/core/data_module.h"
#include "backoffice/shared/form_parts.h"
#include "backoffice/shared/list_model.h"
#include "backoffice/partners/partners_save.h"
#include "platform/db/error.h"
#include "platform/ui/msg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace partners;
using namespace lists;

EmployeeDialog::EmployeeDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("增加员工"));
    grp1 = new QGroupBox(QStringLiteral("员工信息"), this);
    grp1->setObjectName(QStringLiteral("grp1"));
    edt1 = form::edit(grp1, "edt1");
    edt2 = form::edit(grp1, "edt2");
    edt3 = form::edit(grp1, "edt3");
    edt4 = form::edit(grp1, "edt4");
    edt5 = form::edit(grp1, "edt5");
    chk1 = form::check(grp1, "chk1", QStringLiteral("采购管理"));
    chk2 = form::check(grp1, "chk2", QStringLiteral("销售管理"));
    chk3 = form::check(grp1, "chk3", QStringLiteral("库存管理"));
    btn1 = form::button(this, "btn1", QStringLiteral("保存"));
    btn2 = form::button(this, "btn2", QStringLiteral("退出"));

    auto *g = new QGridLayout(grp1);
    form::row(g, 0, QStringLiteral("员工姓名："), edt1);
    form::row(g, 1, QStringLiteral("所任职务："), edt2);
    form::row(g, 2, QStringLiteral("联系电话："), edt3);
    form::row(g, 3, QStringLiteral("联系地址："), edt4);
    form::row(g, 4, QStringLiteral("备        注："), edt5);
    auto *roles = new QHBoxLayout;
    roles->addWidget(chk1);
    roles->addWidget(chk2);
    roles->addWidget(chk3);
    g->addWidget(form::label(grp1, nullptr, QStringLiteral("业务权限：")), 5, 0, Qt::AlignRight);
    g->addLayout(roles, 5, 1);

    form::layOut(this, grp1, {btn1, btn2}, 380);

    connect(btn1, &QPushButton::clicked, this, &EmployeeDialog::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
}

void EmployeeDialog::btn1Click()
{
    Employee e;
    e.ygmc = edt1->text();
    e.zw = edt2->text();
    e.lxdh = edt3->text();
    e.lxdz = edt4->text();
    e.bz = edt5->text();
    e.cg = chk1->isChecked();
    e.xs = chk2->isChecked();
    e.kc = chk3->isChecked();
    Saved result;
    try {
        result = saveEmployee(DataModule::instance()->connection(), Tag == 1 ? editId : -1, e);
    } catch (const db::Error &err) {
        showDbError(this, err);
        return;
    }
    if (!result.ok()) {
        ui::information(this, result.refusal);
        edt1->setFocus();
        return;
    }
    ui::information(this, QStringLiteral("保存成功。"));
    emit saved(result.id);
    accept();
}
