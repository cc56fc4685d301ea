/*
 * Shows the supplier table as a master list: MasterList runs the window, and this code gives it
 * the setup and the steps peculiar to suppliers. Adding and modifying open a SupplierDialog, the
 * latter filled from the current row. Deleting is split into deleteCheck(), which says whether
 * anything stands in the way, confirmMore(), which asks about the default supplier, and remove(),
 * which does the work.
 */
#include "backoffice/partners/suppliers_window.h"
#include "backoffice/partners/supplier_dialog.h"
#include "common/numbers.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/msg.h"

using namespace partners;

static MasterListSetup supplierList()
{
    MasterListSetup s;
    s.objectName = QStringLiteral("Form39");
    s.caption = QStringLiteral("供货商管理");
    s.size = QSize(800, 480);
    s.table = QStringLiteral("ghsxx");
    // jm can be searched although it is not among the columns shown.
    s.searchFields = {QStringLiteral("ghsmc"), QStringLiteral("jm")};
    s.columns = {{QStringLiteral("ghsmc"), QStringLiteral("供货商名称")},
                 {QStringLiteral("lxr"), QStringLiteral("联系人")},
                 {QStringLiteral("lxdh"), QStringLiteral("联系电话")},
                 {QStringLiteral("lwje"), QStringLiteral("我方应付金额"), QStringLiteral("0.##")},
                 {QStringLiteral("lxdz"), QStringLiteral("联系地址")},
                 {QStringLiteral("mrghs"), QStringLiteral("默认供货商"), {}, true},
                 {QStringLiteral("bz"), QStringLiteral("备注")}};
    s.searchLabel = QStringLiteral("查找供货商：");
    s.searchButton = QStringLiteral("查询");
    s.printLeft = QStringLiteral("供货商列表");
    s.printDatePrefix = QStringLiteral("打印日期:");
    s.nameField = QStringLiteral("ghsmc");
    // The %1 stays open here because the name depends on the row. protectedText is filled at once,
    // as it concerns one fixed supplier.
    s.deleteQuestion = QStringLiteral("供货商“%1”将被删除，确定删除吗？");
    s.deleteIcon = ui::Icon::Information;
    s.inUseText = QStringLiteral("该供货商已发生业务，不能删除。");
    s.protectedText = QStringLiteral("“%1”是系统保留的供货商，不能删除。").arg(seedSupplierName());
    return s;
}

SuppliersWindow::SuppliersWindow(QWidget *parent) : MasterList(supplierList(), parent)
{
    if (!isOpen())
        return; // the list did not open; its failure has been shown
    // Counted by a query of its own over the whole table. If it fails, the error is shown and the
    // list stays open without this status text.
    qint64 count = 0;
    try {
        count = db::scalar(connection(), QStringLiteral("SELECT count(*) FROM ghsxx")).toLongLong();
    } catch (const db::Error &e) {
        showDbError(this, e);
        return;
    }
    showStatus(QStringLiteral("准备就绪，共有") + QString::number(count) + QStringLiteral(" 位供应商。"));
}

void SuppliersWindow::addRow()
{
    showEntry(new SupplierDialog(SupplierDialog::Mode::ListAdd, this));
}

void SuppliersWindow::modifyRow()
{
    // Filled from the row in the list without a new query, unlike the picker, which lets the
    // dialog read the supplier.
    Supplier s;
    s.ghsmc = current(QStringLiteral("ghsmc")).toString();
    s.lxr = current(QStringLiteral("lxr")).toString();
    s.lxdh = current(QStringLiteral("lxdh")).toString();
    s.lxdz = current(QStringLiteral("lxdz")).toString();
    s.bz = current(QStringLiteral("bz")).toString();
    s.lwje = shop::moneyText(current(QStringLiteral("lwje")));
    // A nonzero number counts as set; an empty value converts to 0 and so to false.
    s.mrghs = current(QStringLiteral("mrghs")).toLongLong() != 0;
    auto *d = new SupplierDialog(SupplierDialog::Mode::ListModify, this);
    d->setSupplier(currentId(), s);
    showEntry(d);
}

Removal SuppliersWindow::deleteCheck(qint64 id)
{
    // Tested first, so the walk-in supplier is reported as protected even when it is also in use.
    // Removal::Deleted means here that deletion may go ahead; nothing has been removed yet.
    if (isSeedSupplier(connection(), id))
        return Removal::Protected;
    return supplierInUse(connection(), id) ? Removal::InUse : Removal::Deleted;
}

bool SuppliersWindow::confirmMore()
{
    // An ordinary supplier passes without a further question; for the default one the user's
    // answer decides.
    if (current(QStringLiteral("mrghs")).toLongLong() == 0)
        return true;
    return ui::askOkCancel(
        this, QStringLiteral("当前正在删除默认供货商，您可以通过修改重新设置默认供货商。\n\n确定删除吗？"));
}

Removal SuppliersWindow::remove(qint64 id)
{
    // Returns what removeSupplier() itself reports, not the earlier result of deleteCheck().
    return removeSupplier(connection(), id);
}
