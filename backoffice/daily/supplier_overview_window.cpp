/*
 * Supplies the supplier side of a screen whose behaviour sits in PartnerOverviewWindow.
 * supplierSetup() packs captions, object names, check texts and window factories into one
 * OverviewSetup, which the constructor hands to the base class. Two overrides add what plain data
 * cannot: pickParty() opens the supplier picker and notFound() words the message for an unknown
 * name. The picker's choice comes back as an id through reopenSupplierContacts(), which looks the
 * party up and shows it.
 */
#include "backoffice/daily/supplier_overview_window.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/partners/supplier_picker.h"
#include "backoffice/partners/suppliers_window.h"
#include "backoffice/purchasing/supplier_accounts_window.h"
#include "backoffice/shared/list_model.h"
#include "platform/db/error.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

using namespace daily;

static OverviewSetup supplierSetup()
{
    // Value-initialised, so a field not assigned below keeps its default instead of an
    // indeterminate value.
    OverviewSetup s{};
    s.side = Side::Supplier;
    s.objectName = QStringLiteral("Form30");
    s.caption = QStringLiteral("供应商管理");
    s.queryLabel = QStringLiteral("输入供应商名称：");
    s.infoGroup = QStringLiteral("供货商信息");
    s.manageText = QStringLiteral("供应商管理");
    s.accountsText = QStringLiteral("供应商帐务");
    s.manageRight = QStringLiteral("btn52");
    s.accountsRight = QStringLiteral("btn17");
    // Both factories build a new window per call, with the given widget as parent. The written
    // return type makes the two lambdas yield QDialog * rather than their own class pointers.
    s.manageWindow = [](QWidget *p) -> QDialog * { return new SuppliersWindow(p); };
    s.accountsWindow = [](QWidget *p) -> QDialog * { return new SupplierAccountsWindow(p); };
    // Name i belongs to caption i: at i = 4, lbl11 goes with 我方应付. Reorder both arrays together.
    const char *names[7] = {"lbl3", "lbl5", "lbl7", "lbl9", "lbl11", "lbl13", "lbl15"};
    const QString captions[7] = {QStringLiteral("供货商名称："), QStringLiteral("联 系 人："),
                                 QStringLiteral("联系电话："),   QStringLiteral("供货商地址："),
                                 QStringLiteral("我方应付："),   QStringLiteral("我方实付："),
                                 QStringLiteral("相差金额：")};
    for (int i = 0; i < 7; ++i) {
        s.infoNames[i] = names[i];
        s.infoCaptions[i] = captions[i];
    }
    s.documentsTab = QStringLiteral("供货商供货情况");
    s.documentsGroup = QStringLiteral("采购/退货/付款记录");
    s.linesGroup = QStringLiteral("明细");
    s.documentsGrid = "dbgrdh1";
    s.linesGrid = "dbgrdh2";
    s.remarkTab = QStringLiteral("供货商备注/联系记录");
    s.remarkSave = QStringLiteral("保存备注");
    s.remarkSaveName = "btn5";
    s.noPartyForRemark = QStringLiteral("请选择供货商。");
    s.remarkSaved = QStringLiteral("供货商备注信息修改成功。");
    s.contactsGrid = "dbgrdh3";
    s.contactAdd = "btn6";
    s.contactChange = "btn7";
    s.contactDelete = "btn8";
    s.contactDateTitle = QStringLiteral("联系日期");
    s.contactAddCaption = QStringLiteral("新增供货商联系记录");
    s.contactChangeCaption = QStringLiteral("修改供货商联系记录");
    s.noPartyForAdd = QStringLiteral("请先通过“查询”选择供货商。");
    s.contactDeleteQuestion = QStringLiteral("确定删除吗？");
    // Shared by the contact dialog, the fields for a new contract and the contract dialog, so an
    // unknown handler is worded the same in all three.
    const QString unknown = QStringLiteral("经办人不合法，请重新选择。");
    // Filled by position, so the order must follow the struct's fields; two neighbouring strings
    // swapped would still compile.
    s.contactDialog = {QStringLiteral("Form20"),
                       QStringLiteral("联系日期："),
                       QStringLiteral("经  办  人："),
                       {{Check::EmptyHandler, QStringLiteral("请选择经办人。")}, {Check::UnknownHandler, unknown}},
                       {unknown, {}},
                       {}};
    s.contractsTab = QStringLiteral("合同管理");
    s.browseName = "btn10";
    s.addContractName = "btn9";
    s.addContractChecks = {{Check::EmptyName, QStringLiteral("请设置合同名称。")},
                           {Check::EmptyPath, QStringLiteral("请选择合同位置。")},
                           {Check::EmptyHandler, QStringLiteral("请选择经办人。")},
                           {Check::UnknownHandler, unknown}};
    s.addContractTexts = {unknown, {}};
    s.contractDialog = {QStringLiteral("Form24"),
                        QStringLiteral("修改合同"),
                        QStringLiteral("加入时间："),
                        QStringLiteral("合同名称："),
                        QStringLiteral("合同位置："),
                        QStringLiteral("经  办  人："),
                        "btn1",
                        QStringLiteral("选择合同"),
                        "btn2",
                        QStringLiteral("确定"),
                        "btn3",
                        {{Check::UnknownHandler, unknown}},
                        {unknown, {}}};
    s.contractDeleteQuestion = QStringLiteral("确定删除合同吗？");
    return s;
}

SupplierOverviewWindow::SupplierOverviewWindow(QWidget *parent) : PartnerOverviewWindow(supplierSetup(), parent) {}

void SupplierOverviewWindow::pickParty()
{
    // The opener is set before showModal(), because it tells the picker which window the choice
    // goes back to.
    auto *picker = new SupplierPicker(this);
    picker->setOpener(SupplierPicker::Opener::SupplierOverview);
    ui::showModal(picker);
}

void SupplierOverviewWindow::reopenSupplierContacts(qint64 supplierId, const QString &)
{
    // The id alone decides and the name is ignored. If the lookup throws, showParty() is not
    // reached and the party on screen stays.
    try {
        showParty(partyById(DataModule::instance()->connection(), Side::Supplier, supplierId));
    } catch (const db::Error &e) {
        lists::showDbError(this, e);
    }
}

void SupplierOverviewWindow::notFound(const QString &typed)
{
    // The hint in the second half works because an empty name box leads to pickParty() instead of
    // a search by name.
    ui::information(this, QStringLiteral("输入的供货商“%1”未被录入。").arg(typed) + QStringLiteral("\n\n") +
                              QStringLiteral("请保持为空再点击“查询”按钮我们将为您提供正确录入的供货商。"));
}
