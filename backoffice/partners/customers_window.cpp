/*
 * Sets up the shared master list for customers and supplies its customer-specific steps. The base
 * class receives table, columns and texts from customerList(), while the overrides open
 * CustomerDialog or call the save logic. Deleting has two stages: deleteCheck() gives a verdict
 * without changing anything, and remove() does the work.
 */
#include "backoffice/partners/customers_window.h"
#include "backoffice/partners/customer_dialog.h"
#include "common/numbers.h"

using namespace partners;

// A free function, because its result is an argument to the base constructor, at a time when no
// member of this class can be used yet.
static MasterListSetup customerList()
{
    MasterListSetup s;
    s.objectName = QStringLiteral("Form43");
    s.caption = QStringLiteral("客户管理");
    s.size = QSize(800, 480);
    s.table = QStringLiteral("khxx");
    s.searchFields = {QStringLiteral("jm"), QStringLiteral("khmc"), QStringLiteral("lxr")};
    s.columns = {{QStringLiteral("khmc"), QStringLiteral("客户名称")},
                 {QStringLiteral("lxr"), QStringLiteral("联系人")},
                 {QStringLiteral("lxdh"), QStringLiteral("联系电话")},
                 {QStringLiteral("lwje"), QStringLiteral("我方应收金额"), QStringLiteral("0.##")},
                 {QStringLiteral("lxdz"), QStringLiteral("联系地址")},
                 {QStringLiteral("mrkh"), QStringLiteral("默认客户"), {}, true},
                 {QStringLiteral("bz"), QStringLiteral("备注")}};
    s.searchLabel = QStringLiteral("查询：");
    s.searchButton = QStringLiteral("查找");
    s.printTitle = QStringLiteral("客户信息");
    s.printDatePrefix = QStringLiteral("报表日期:");
    s.nameField = QStringLiteral("khmc");
    s.deleteQuestion = QStringLiteral("确认删除客户“%1”吗？");
    s.inUseText = QStringLiteral("该客户已发生业务，不能删除。");
    // The reserved name is fixed, so it is filled in here; deleteQuestion keeps its %1 open for
    // the name of the row.
    s.protectedText = QStringLiteral("“%1”是系统保留的客户，不能删除。").arg(seedCustomerName());
    s.searchError = QStringLiteral("Error Code: 0x430179");
    s.usageError = QStringLiteral("Error Code: 0x430109");
    s.deleteError = QStringLiteral("Error Code: 0x430125");
    return s;
}

CustomersWindow::CustomersWindow(QWidget *parent) : MasterList(customerList(), parent) {}

void CustomersWindow::addRow()
{
    showEntry(new CustomerDialog(CustomerDialog::Mode::Add, this));
}

void CustomersWindow::modifyRow()
{
    Customer k;
    k.khmc = current(QStringLiteral("khmc")).toString();
    k.lwje = shop::moneyText(current(QStringLiteral("lwje")));
    k.lxr = current(QStringLiteral("lxr")).toString();
    k.lxdh = current(QStringLiteral("lxdh")).toString();
    k.lxdz = current(QStringLiteral("lxdz")).toString();
    k.bz = current(QStringLiteral("bz")).toString();
    // The flag is stored as a number, and any value other than 0 ticks the box.
    k.mrkh = current(QStringLiteral("mrkh")).toLongLong() != 0;
    auto *d = new CustomerDialog(CustomerDialog::Mode::Modify, this);
    d->setCustomer(currentId(), k);
    showEntry(d);
}

Removal CustomersWindow::deleteCheck(qint64 id)
{
    // Protection is tested first, so the reserved customer is reported as such even when documents
    // use it. Deleted here only means that nothing stands against deleting.
    if (isSeedCustomer(connection(), id))
        return Removal::Protected;
    return customerInUse(connection(), id) ? Removal::InUse : Removal::Deleted;
}

Removal CustomersWindow::remove(qint64 id)
{
    // removeCustomer() repeats both checks inside its transaction, so a document entered after
    // deleteCheck() still stops the deletion.
    return removeCustomer(connection(), id);
}
