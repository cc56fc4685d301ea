#pragma once
#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTimeEdit;

namespace goods
{
class PriceListsOpener;
struct PriceChange;
} // namespace goods

// The price change dialog "调价管理" of one goods item, opened from the price adjustment
// window, which fills it from the goods row.
class PriceChangeDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit PriceChangeDialog(QWidget *parent = nullptr);
    // The price adjustment window, refreshed after a save; none when not set.
    void setOpener(goods::PriceListsOpener *opener) { m_opener = opener; }

    // Shows the goods item's stored prices and flags; a special-offer period whose start or
    // end is not valid keeps today and the current time there. `singleDiscountOn` is the
    // goods item's single-item discount flag (spxx.dxdz).
    void setGoods(const goods::PriceChange &stored, bool singleDiscountOn);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    goods::PriceListsOpener *m_opener = nullptr;
    void enableOfferFields();
    void openSingleItemDiscounts();
    void saveAndClose();

    QLineEdit *m_goodsCode;
    QLineEdit *m_goodsName;
    QLineEdit *m_purchasePrice;
    QLineEdit *m_retailPrice;
    QLineEdit *m_discountRate;
    QCheckBox *m_suspended;
    QCheckBox *m_specialOffer;
    QLineEdit *m_specialPrice;
    QLineEdit *m_memberSpecialPrice;
    QCheckBox *m_offerPeriod;
    QDateEdit *m_periodStartDate;
    QTimeEdit *m_periodStartTime;
    QDateEdit *m_periodEndDate;
    QTimeEdit *m_periodEndTime;

    bool m_singleDiscountOn = false;
};
