#pragma once
#include <QDialog>

class CustomerAccountsWindow;
class QLabel;
class QLineEdit;

// The goods filter Form83 "商品销售条件查询" of the customer accounts window: narrows the
// consumption list of tab ts2 to one goods name; it stays open for further names.
class GoodsFilterDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit GoodsFilterDialog(CustomerAccountsWindow *accounts);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    CustomerAccountsWindow *m_accounts;
    QLabel *m_period = nullptr;
    QLabel *m_customer = nullptr;
    QLineEdit *m_goods = nullptr;
};
