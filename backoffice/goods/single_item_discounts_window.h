#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Single-item discounts "商品单项打折" of one goods item: the customer classes with their
// rates, and the goods' single-item discount flag.
class SingleItemDiscountsWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit SingleItemDiscountsWindow(QWidget *parent = nullptr);

    // Columns of lv1.
    enum Column { ClassColumn, ClassRateColumn, SingleRateColumn, FinalRateColumn, FinalPriceColumn, LevelColumn };

    QString goodsId;
    QLabel *lbl2; // goods name
    QLabel *lbl1; // retail price
    QCheckBox *chk1;
    QTreeWidget *lv1;
    QPushButton *btn1;
    QPushButton *btn2;
    QPushButton *btn3;

  public Q_SLOTS:
    void chk1Click();
    void btn1Click();
    void lv1DblClick();
    void btn2Click();

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    bool m_shown = false;
};
