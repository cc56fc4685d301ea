#pragma once
#include "backoffice/partners/picker_window.h"

// The customer picker Form76, borderless. The opener (its parent window) sets its kind before
// showing it; the picker places itself beside the opener and, on choice (double click in
// dbgrdh1, or Button3 确定), writes the chosen customer's name into the opener's box for that
// kind and keeps it as the data module's current customer. edt1 searches by name or short
// code as it is typed; Button1 adds a customer, Button2 modifies the current one; btn1 退出
// closes without writing.
class CustomerPicker : public partners::PickerWindow
{
    Q_OBJECT
  public:
    // Who opens the picker; the numbers are the openers' tags. Each writes the chosen name
    // into the box named; up to SalesSearch the caret then goes to the end of the text, after
    // it the caret stays where it was.
    enum class Opener {
        None = -1,                     // nothing is written; the picker stays where it was created
        RetailSale = 0,                // Form7 零售销售, edt1
        WholesaleSale = 1,             // Form8 批发销售, edt1
        CustomerReturn = 2,            // Form9 顾客退货, 销售退货: edt1
        ReturnSearch = 3,              // Form81 条件搜索 (return search), edt1
        CustomerReturnQuery = 4,       // Form9 顾客退货, 退货查询: edt4
        CustomerAccountsDocuments = 5, // Form10 销售往来业务, 客户所有单据: edt1
        CustomerAccountsPurchases = 6, // Form10 客户消费情况: edt2
        // Form10 客户帐务信息: edt4, and the customer's id (the opener implements
        // partners::CustomerIdOpener).
        CustomerAccountsBalance = 7,
        SalesSearch = 8,           // Form84 条件搜索 (sales search), edt1
        SalesmanStatistics = 9,    // Form26 业务员销售统计, edt1
        GoodsSalesStatistics = 10, // Form27 商品销售统计, edt1
        GoodsSalesByCustomer = 11, // Form27 商品销售统计, 按客户统计: edt5
    };

    explicit CustomerPicker(QWidget *parent = nullptr);
    void setOpener(Opener opener) { m_opener = opener; }

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    // Runs the list again and goes to the customer `selectId` (or stays on the current row).
    void refreshList(qint64 selectId = -1);
    void load(const QString &sql, const lists::ListParams &params);
    void updateButtons();
    void searchAsTyped() override;
    void chooseCurrent() override;
    void addRecord() override;
    void modifyCurrent() override;

    Opener m_opener = Opener::None;
};
