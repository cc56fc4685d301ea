#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

// "单项折扣设置": the single-item rate of one customer class for one goods item, with the
// rate and the resulting price kept in step.
class SingleItemRateDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit SingleItemRateDialog(QWidget *parent = nullptr);

    QString goodsId;
    QString levelId;                 // empty for ordinary customers
    QTreeWidgetItem *line = nullptr; // the opener's list line, written after a successful save

    QLabel *lbl2; // retail price
    QCheckBox *chk1;
    QLineEdit *edt1; // 单项折扣
    QLineEdit *edt2; // 单项售价
    QPushButton *btn1;
    QPushButton *btn2;

    // Rounds halves away from zero on the decimal value.
    static double RoundFloat(double value, int decimals);

  public Q_SLOTS:
    void chk1Click();
    void edt1Change();
    void edt2Change();
    void btn1Click();

  protected:
    void showEvent(QShowEvent *event) override;
};
