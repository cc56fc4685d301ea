#pragma once
#include <QDate>
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

namespace sales
{

// What the goods filter needs of the customer accounts window (Form10) that opens it: the
// period and customer its consumption list (tab ts2) shows, and that list loaded again.
class ConsumptionOpener
{
  public:
    virtual ~ConsumptionOpener() = default;
    virtual QDate purchasesFrom() const = 0;
    virtual QDate purchasesTo() const = 0;
    virtual QString purchasesCustomer() const = 0;
    // Loads the consumption list narrowed to one goods name when given; shows a failure and
    // returns false.
    virtual bool loadConsumption(const QString &goodsName) = 0;
};

} // namespace sales

// The goods filter Form83 "商品销售条件查询" of the customer accounts window: narrows the
// consumption list of tab ts2 to one goods name; it stays open for further names.
class GoodsFilterDialog : public QDialog
{
    Q_OBJECT
  public:
    GoodsFilterDialog(sales::ConsumptionOpener *accounts, QWidget *parent = nullptr);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    sales::ConsumptionOpener *m_accounts;
    QLabel *m_period = nullptr;
    QLabel *m_customer = nullptr;
    QLineEdit *m_goods = nullptr;
};
