#pragma once
#include <QDialog>

namespace goods
{
class PriceListsOpener;
}

class QCheckBox;
class QLabel;
class QLineEdit;

// "单项折扣设置": the single-item rate of one customer class for one goods item, with the
// rate and the resulting price kept in step.
class SingleItemRateDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit SingleItemRateDialog(QWidget *parent = nullptr);
    // The price adjustment window, refreshed after a save; none when not set.
    void setOpener(goods::PriceListsOpener *opener) { m_opener = opener; }

    // Shows one class of a goods item: `levelId` is empty for ordinary customers; `rate` is
    // its single-item rate as listed ("无" when it has none) and `price` its final price.
    void setClass(const QString &goodsId, const QString &levelId, const QString &className, const QString &rate,
                  const QString &price, const QString &retailPrice);

  Q_SIGNALS:
    // The rate and price were stored.
    void saved(const QString &rate, const QString &price);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    goods::PriceListsOpener *m_opener = nullptr;
    void enableEdits();
    void priceFromRate();
    void rateFromPrice();
    void saveAndClose();

    QString m_goodsId;
    QString m_levelId;
    QLabel *m_retailPrice;
    QCheckBox *m_singleRateOn;
    QLineEdit *m_rate;
    QLineEdit *m_price;
};
