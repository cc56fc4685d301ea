/*
 * Builds the employee form and moves its content to and from an Employee value. For a modify,
 * setEmployee() fills the boxes and hands the row id to the base class; save() reads the boxes
 * back and leaves the rest to EntryDialog::runSave(), which shows refusals, emits saved and
 * closes. The dialog itself validates nothing: the name rules are in saveEmployee().
 */
#include "backoffice/partners/employee_dialog.h"
#include "platform/ui/form_parts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace partners;

EmployeeDialog::EmployeeDialog(Mode mode, QWidget *parent)
    : EntryDialog(mode, QStringLiteral("Form128"), QStringLiteral("新增员工"), QStringLiteral("修改员工"), parent)
{
    m_group = new QGroupBox(QStringLiteral("员工信息"), this);
    m_group->setObjectName(QStringLiteral("grp1"));
    m_name = ui::form::edit(m_group, "edt1");
    m_job = ui::form::edit(m_group, "edt2");
    m_phone = ui::form::edit(m_group, "edt3");
    m_address = ui::form::edit(m_group, "edt4");
    m_remark = ui::form::edit(m_group, "edt5");
    m_purchasing = ui::form::check(m_group, "chk1", QStringLiteral("采购管理"));
    m_sales = ui::form::check(m_group, "chk2", QStringLiteral("销售管理"));
    m_inventory = ui::form::check(m_group, "chk3", QStringLiteral("库存管理"));
    m_saveButton = ui::form::button(this, "btn1", QStringLiteral("保存"));
    m_quitButton = ui::form::button(this, "btn2", QStringLiteral("退出"));

    // The layout is created on the group box, so it manages the boxes made as children of m_group;
    // the two buttons belong to the dialog and are placed by layOut().
    auto *g = new QGridLayout(m_group);
    ui::form::row(g, 0, QStringLiteral("员工姓名："), m_name);
    ui::form::row(g, 1, QStringLiteral("所任职务："), m_job);
    ui::form::row(g, 2, QStringLiteral("联系电话："), m_phone);
    ui::form::row(g, 3, QStringLiteral("联系地址："), m_address);
    ui::form::row(g, 4, QStringLiteral("备        注："), m_remark);
    auto *roles = new QHBoxLayout;
    roles->addWidget(m_purchasing);
    roles->addWidget(m_sales);
    roles->addWidget(m_inventory);
    // This row is put together by hand because three check boxes share the field column through a
    // nested horizontal layout.
    g->addWidget(ui::form::label(m_group, nullptr, QStringLiteral("业务权限：")), 5, 0, Qt::AlignRight);
    g->addLayout(roles, 5, 1);

    ui::form::layOut(this, m_group, {m_saveButton, m_quitButton}, 380);

    connect(m_saveButton, &QPushButton::clicked, this, &EmployeeDialog::save);
    connect(m_quitButton, &QPushButton::clicked, this, &QDialog::reject);
}

void EmployeeDialog::setEmployee(qint64 id, const Employee &employee)
{
    // Without this id a save in Modify mode would pass -1, which writeRow() takes as an insert.
    setRowId(id);
    m_name->setText(employee.ygmc);
    m_job->setText(employee.zw);
    m_phone->setText(employee.lxdh);
    m_address->setText(employee.lxdz);
    m_remark->setText(employee.bz);
    m_purchasing->setChecked(employee.cg);
    m_sales->setChecked(employee.xs);
    m_inventory->setChecked(employee.kc);
}

void EmployeeDialog::save()
{
    Employee e;
    e.ygmc = m_name->text();
    e.zw = m_job->text();
    e.lxdh = m_phone->text();
    e.lxdz = m_address->text();
    e.bz = m_remark->text();
    e.cg = m_purchasing->isChecked();
    e.xs = m_sales->isChecked();
    e.kc = m_inventory->isChecked();
    // An employee has no balance, so null is given for that box and a refusal puts the focus on
    // the name. The base class supplies the id: the stored one when modifying, -1 when adding.
    runSave([&e](db::Connection &c, qint64 id) { return saveEmployee(c, id, e); }, m_name, nullptr,
            QStringLiteral("保存成功。"));
}
