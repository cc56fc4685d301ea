/*
 * Shows the warehouse table as a master list, with MasterList running the window from the setup
 * given here. Adding and modifying open a WarehouseDialog, which gets the current row's values
 * before it is shown. For a deletion, deleteCheck() tells whether the warehouse is in use, and
 * remove() carries it out.
 */
#include "backoffice/partners/warehouses_window.h"
#include "backoffice/partners/warehouse_dialog.h"

using namespace partners;

static MasterListSetup warehouseList()
{
    MasterListSetup s;
    s.objectName = QStringLiteral("Form42");
    s.caption = QStringLiteral("仓库设置");
    s.size = QSize(760, 460);
    s.table = QStringLiteral("ckxx");
    // A search covers the name, the person in charge and jm, though jm has no column in the grid.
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
    // Each kind of failure has a code of its own, so the text on the screen tells which step
    // failed.
    s.openError = QStringLiteral("Error Code: 0x420155");
    s.searchError = QStringLiteral("Error Code: 0x420139");
    s.usageError = QStringLiteral("Error Code: 0x42072");
    s.deleteError = QStringLiteral("Error Code: 0x42090");
    return s;
}

WarehousesWindow::WarehousesWindow(QWidget *parent) : MasterList(warehouseList(), parent) {}

void WarehousesWindow::addRow()
{
    // A new warehouse needs no setWarehouse() call, so the boxes keep the state they were built
    // with.
    showEntry(new WarehouseDialog(WarehouseDialog::Mode::Add, this));
}

void WarehousesWindow::modifyRow()
{
    // The values come from the list's current row, so each field read here has to be in the list's
    // data.
    Warehouse w;
    w.ckmc = current(QStringLiteral("ckmc")).toString();
    w.fzr = current(QStringLiteral("fzr")).toString();
    w.lxdh = current(QStringLiteral("lxdh")).toString();
    w.dz = current(QStringLiteral("dz")).toString();
    w.bz = current(QStringLiteral("bz")).toString();
    // The flags are stored as numbers: 0 or an empty value gives false, other numbers give true.
    w.mrck = current(QStringLiteral("mrck")).toLongLong() != 0;
    w.posck = current(QStringLiteral("posck")).toLongLong() != 0;
    auto *d = new WarehouseDialog(WarehouseDialog::Mode::Modify, this);
    // The id goes along with the values, so the save reaches the row they were taken from.
    d->setWarehouse(currentId(), w);
    showEntry(d);
}

Removal WarehousesWindow::deleteCheck(qint64 id)
{
    // Use is the one obstacle checked; there is no protected warehouse. Removal::Deleted stands
    // for a free way, as nothing is deleted at this point.
    return warehouseInUse(connection(), id) ? Removal::InUse : Removal::Deleted;
}

Removal WarehousesWindow::remove(qint64 id)
{
    return removeWarehouse(connection(), id);
}
