#include "backoffice/partners/employees_window.h"
#include "backoffice/partners/employee_dialog.h"
#include "platform/ui/modal.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace partners;
using namespace lists;

static MasterListSetup employeeList()
{
    MasterListSetup s;
    s.caption = QStringLiteral("员工设置");
    s.size = QSize(720, 460);
    s.table = QStringLiteral("ygxx");
    s.searchFields = {QStringLiteral("ygmc"), QStringLiteral("jm")};
    s.columns = {{QStringLiteral("ygmc"), QStringLiteral("员工姓名")},
                 {QStringLiteral("zw"), QStringLiteral("职务")},
                 {QStringLiteral("lxdh"), QStringLiteral("联系电话")},
                 {QStringLiteral("lxdz"), QStringLiteral("联系地址")},
                 {QStringLiteral("bz"), QStringLiteral("备注")}};
    s.searchLabel = QStringLiteral("查询：");
    s.searchButton = QStringLiteral("查找");
    s.printTitle = QStringLiteral("员工信息");
    s.printDatePrefix = QStringLiteral("报表日期:");
    s.nameField = QStringLiteral("ygmc");
    s.deleteQuestion = QStringLiteral("确认删除员工“%1”吗？");
    s.inUseText = QStringLiteral("该员工已发生业务，不能删除。");
    s.usageError = QStringLiteral("Error Code: 0x440161");
    return s;
}

EmployeesWindow::EmployeesWindow(QWidget *parent) : MasterList(employeeList(), parent) {}

void EmployeesWindow::addRow()
{
    auto *d = new EmployeeDialog(this);
    d->Tag = 0;
    d->setWindowTitle(QStringLiteral("新增员工"));
    connect(d, &EmployeeDialog::saved, this, &EmployeesWindow::refreshList);
    ui::showModal(d);
}

void EmployeesWindow::modifyRow()
{
    auto *d = new EmployeeDialog(this);
    d->Tag = 1;
    d->setWindowTitle(QStringLiteral("修改员工"));
    d->editId = currentId();
    d->edt1->setText(current(QStringLiteral("ygmc")).toString());
    d->edt2->setText(current(QStringLiteral("zw")).toString());
    d->edt3->setText(current(QStringLiteral("lxdh")).toString());
    d->edt4->setText(current(QStringLiteral("lxdz")).toString());
    d->edt5->setText(current(QStringLiteral("bz")).toString());
    d->chk1->setChecked(current(QStringLiteral("cg")).toLongLong() != 0);
    d->chk2->setChecked(current(QStringLiteral("xs")).toLongLong() != 0);
    d->chk3->setChecked(current(QStringLiteral("kc")).toLongLong() != 0);
    connect(d, &EmployeeDialog::saved, this, &EmployeesWindow::refreshList);
    ui::showModal(d);
}

Removal EmployeesWindow::deleteCheck(qint64 id)
{
    return employeeInUse(con(), id) ? Removal::InUse : Removal::Deleted;
}

Removal EmployeesWindow::remove(qint64 id)
{
    return removeEmployee(con(), id);
}
