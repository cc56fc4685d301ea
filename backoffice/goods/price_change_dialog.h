#pragma once
#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;

// The price change dialog "调价管理" of one goods item, opened from the price adjustment
// window, which fills it from the goods row.
class PriceChangeDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit PriceChangeDialog(QWidget *parent = nullptr);

    QLineEdit *edt1; // 商品编号
    QLineEdit *edt2; // 商品名称
    QLineEdit *edt3; // 商品进价
    QLineEdit *edt4; // 商品售价
    QLineEdit *edt5; // 商品折扣
    QCheckBox *chk1; // 停止使用该商品
    QCheckBox *chk2; // 特价商品
    QLineEdit *edt6; // 商品特价
    QLineEdit *edt7; // 会员特价
    QCheckBox *chk3; // 指定特价期限
    QDateEdit *dtp1;
    QTimeEdit *dtp2;
    QDateEdit *dtp3;
    QTimeEdit *dtp4;
    QLabel *lblNote;
    QPushButton *btn1;
    QPushButton *btn2;
    QPushButton *btn3;

    // The goods item's stored single-item discount flag (spxx.dxdz).
    bool singleDiscountOn = false;

  public Q_SLOTS:
    void btn1Click();
    void btn2Click();
    void followFlags();

  protected:
    void showEvent(QShowEvent *event) override;
};
