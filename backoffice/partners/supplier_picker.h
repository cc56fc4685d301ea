#pragma once
#include "backoffice/partners/picker_window.h"

// The supplier picker Form51 "选择供货商", borderless. The opener (its parent window) sets
// its kind before showing it; the picker places itself beside the opener and, on choice
// (double click in dbgrdh1, or btn2 确定), writes the chosen supplier into the opener's box
// for that kind and keeps it as the data module's current supplier. edt1 searches by name or
// short code as it is typed; btn4 adds a supplier, btn1 modifies the current one; btn3 退出
// and Esc close without writing.
class SupplierPicker : public partners::PickerWindow
{
    Q_OBJECT
  public:
    // Who opens the picker; the numbers are the openers' tags. Each writes the chosen name
    // into the box named.
    enum class Opener {
        None = -1,                       // nothing is written; the picker stays where it was created
        PurchaseReceipt = 0,             // Form2 采购进货, edt1
        SupplierAccountsDocuments = 1,   // Form4 采购往来业务, 供货商单据: edt1
        PurchaseReturn = 2,              // Form3 采购退货, edt1
        PurchaseSearch = 3,              // Form69 条件搜索, edt1
        PurchaseReturnQuery = 4,         // Form3 采购退货, 退货查询: edt4
        SupplierAccountsSupplies = 5,    // Form4 供货商供货情况表: edt2
        SupplierAccountsGoodsSales = 6,  // Form4 供货商商品销售情况表: edt3
        SupplierAccountsBalance = 7,     // Form4 供货商帐务: edt4
        PurchaseDocumentQuery = 8,       // Form5 采购单据查询, edt2
        StockQueryFind = 9,              // Form71 查找 (stock query), edt1
        PlanSearch = 10,                 // Form74 查询添加 (plans), edt4
        InventoryFind = 11,              // Form88 查找 (inventory), edt1
        GoodsPurchaseStatistics = 12,    // Form21 商品采购统计, edt1
        EmployeePurchaseStatistics = 13, // Form22 员工采购统计, edt1
        GoodsSalesBySupplier = 14,       // Form27 商品销售统计, 按供货商统计: edt3
        // Form30 供应商管理 of daily management: name, contact, telephone, address and remark
        // into lbl3, lbl5, lbl7, lbl9 and mmo1, then its contact list (the opener implements
        // partners::SupplierContactsOpener).
        SupplierOverview = 15,
    };

    explicit SupplierPicker(QWidget *parent = nullptr);
    void setOpener(Opener opener) { m_opener = opener; }

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    // Opens `sql` and goes to the row `selectId` (else the first); an empty `sql` runs the
    // current statement again.
    void load(const QString &sql, const lists::ListParams &params, qint64 selectId);
    void listAll(qint64 selectId);
    void searchAsTyped() override;
    void chooseCurrent() override;
    void addRecord() override;
    void modifyCurrent() override;

    Opener m_opener = Opener::None;
};
