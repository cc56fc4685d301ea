#pragma once
#include <QDialog>

namespace goods
{
class PriceListsOpener;
}

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

// Single-item discounts "商品单项打折" of one goods item: the customer classes with their
// rates, and the goods' single-item discount flag.
class SingleItemDiscountsWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit SingleItemDiscountsWindow(QWidget *parent = nullptr);
    // The price adjustment window, refreshed after a save; none when not set.
    void setOpener(goods::PriceListsOpener *opener) { m_opener = opener; }

    // Shows a goods item: its code, name, retail price as shown by the opener, and its stored
    // single-item discount flag.
    void setGoods(const QString &goodsId, const QString &name, const QString &retailPrice, bool singleDiscountOn);
    // The flag as ticked (what a save stored, once the window was accepted).
    bool singleDiscountOn() const;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    goods::PriceListsOpener *m_opener = nullptr;
    // Columns of the class list.
    enum Column { ClassColumn, ClassRateColumn, SingleRateColumn, FinalRateColumn, FinalPriceColumn, LevelColumn };

    void enableRateButton();
    void changeSelectedRate();
    void openRateDialog();
    void saveAndClose();

    QString m_goodsId;
    QLabel *m_goodsName;
    QLabel *m_retailPrice;
    QCheckBox *m_singleDiscountOn;
    QTreeWidget *m_classList;
    QPushButton *m_changeRateButton;
    bool m_shown = false;
};
