#pragma once
#include "backoffice/sales/sale_window.h"

class QGroupBox;

// "零售销售" (Form7): a retail sale with the arrears-or-discount choice rg1, the keys F2 (add
// goods), F5 (save) and F4 (exit), saved as lsxsd / lsxssp.
class RetailSaleWindow : public SaleWindow
{
    Q_OBJECT
  public:
    explicit RetailSaleWindow(QWidget *parent = nullptr);

  private:
    void save();
    void afterSave() override;
    void setChoiceShown(bool shown);
    stock::Shortfall choice() const;

    QGroupBox *m_choice; // rg1: 欠款处理, 优惠处理
};
