#include "backoffice/partners/warehouses_window.h"
#include "backoffice/partners/warehouse_dialog.h"
#include "platform/ui/modal.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace partners;
using namespace lists;

static MasterListSetup warehouseList()
{
    MasterListSetup s;
    s.caption = QStringLiteral("仓库设置");
    s.size = QSize(760, 460);
    s.table = QStringLiteral("ckxx");
    s.searchFields = {QStringLiteral("ckmc"), QStringLiteral("fzr"), QStringLiteral("jm")};
    s.columns = {{QStringLiteral("ckmc"), QStringLiteral("仓库名称")},
                 {QStringLiteral("fzr"), QStringLiteral("负责人")},
                 {QStringLiteral("lxdh"), QStringLiteral("联系电话")},
                 {QStringLiteral("dz"), QStringLiteral("仓库地址")},
                 {QStringLiteral("mrck"), QStringLiteral("默认仓库"), {}, true},
                 {QStringLiteral("posck"), QStringLiteral("POS仓库"), {}, true},
                 {QStringLiteral("bz"), QStringLiteral("备注")}};
    s.searchLabel = QStringLiteral("查询：");
    s.searchButton = QStringLiteral("查找");
    s.printTitle = QStringLiteral("仓库信息");
    s.printDatePrefix = QStringLiteral("报表日期:");
    s.nameField = QStringLiteral("ckmc");
    s.deleteQuestion = QStringLiteral("确认删除仓库“%1”吗？");
    s.inUseText = QStringLiteral("该仓库已保存有商品，不能被删除。");
    s.openError = QStringLiteral("Error Code: 0x420155");
    s.searchError = QStringLiteral("Error Code: 0x420139");
    s.usageError = QStringLiteral("Error Code: 0x42072");
    s.deleteError = QStringLiteral("Error Code: 0x42090");
    return s;
}

WarehousesWindow::WarehousesWindow(QWidget *parent) : MasterList(warehouseList(), parent) {}

void WarehousesWindow::addRow()
{
    auto *d = new WarehouseDialog(this);
    d->Tag = 0;
    d->setWindowTitle(QStringLiteral("新增仓库"));
    connect(d, &WarehouseDialog::saved, this, &WarehousesWindow::refreshList);
    ui::showModal(d);
}

void WarehousesWindow::modifyRow()
{
    auto *d = new WarehouseDialog(this);
    d->Tag = 1;
    d->setWindowTitle(QStringLiteral("修改仓库"));
    d->editId = currentId();
    d->edt1->setText(current(QStringLiteral("ckmc")).toString());
    d->edt2->setText(current(QStringLiteral("fzr")).toString());
    d->edt3->setText(current(QStringLiteral("lxdh")).toString());
    d->edt4->setText(current(QStringLiteral("dz")).toString());
    d->edt5->setText(current(QStringLiteral("bz")).toString());
    d->chk1->setChecked(current(QStringLiteral("mrck")).toLongLong() != 0);
    d->chk2->setChecked(current(QStringLiteral("posck")).toLongLong() != 0);
    connect(d, &WarehouseDialog::saved, this, &WarehousesWindow::refreshList);
    ui::showModal(d);
}

Removal WarehousesWindow::deleteCheck(qint64 id)
{
    return warehouseInUse(con(), id) ? Removal::InUse : Removal::Deleted;
}

Removal WarehousesWindow::remove(qint64 id)
{
    return removeWarehouse(con(), id);
}
