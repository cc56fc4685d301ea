/*
 * Sets up the shared master list for employees and supplies its employee-specific steps.
 * employeeList() describes the table and its texts, the add and modify steps open EmployeeDialog,
 * and the delete steps ask the save logic. The base class drives all of it through the overrides.
 */
#include "backoffice/partners/employees_window.h"
#include "backoffice/partners/employee_dialog.h"

using namespace partners;

static MasterListSetup employeeList()
{
    MasterListSetup s;
    s.objectName = QStringLiteral("Form44");
    s.caption = QStringLiteral("员工设置");
    s.size = QSize(720, 460);
    s.table = QStringLiteral("ygxx");
    s.searchFields = {QStringLiteral("ygmc"), QStringLiteral("jm")};
    // The flags cg, xs and kc have no column here, yet modifyRow() reads them from the current
    // row, so the list's rows must carry more fields than are displayed.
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
    showEntry(new EmployeeDialog(EmployeeDialog::Mode::Add, this));
}

void EmployeesWindow::modifyRow()
{
    Employee e;
    e.ygmc = current(QStringLiteral("ygmc")).toString();
    e.zw = current(QStringLiteral("zw")).toString();
    e.lxdh = current(QStringLiteral("lxdh")).toString();
    e.lxdz = current(QStringLiteral("lxdz")).toString();
    e.bz = current(QStringLiteral("bz")).toString();
    // The permission flags are stored as numbers; any value other than 0 ticks the box.
    e.cg = current(QStringLiteral("cg")).toLongLong() != 0;
    e.xs = current(QStringLiteral("xs")).toLongLong() != 0;
    e.kc = current(QStringLiteral("kc")).toLongLong() != 0;
    auto *d = new EmployeeDialog(EmployeeDialog::Mode::Modify, this);
    d->setEmployee(currentId(), e);
    showEntry(d);
}

Removal EmployeesWindow::deleteCheck(qint64 id)
{
    // No employee is reserved, so the only obstacle is use in a document. Deleted is the go-ahead
    // here; nothing has been removed yet.
    return employeeInUse(connection(), id) ? Removal::InUse : Removal::Deleted;
}

Removal EmployeesWindow::remove(qint64 id)
{
    // The use check runs again inside the transaction of removeEmployee(), which covers documents
    // added since deleteCheck().
    return removeEmployee(connection(), id);
}
