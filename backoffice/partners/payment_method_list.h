#pragma once
#include "backoffice/shared/pick_list.h"

class QLabel;
class QPushButton;

// The payment method list "新增付款方式" (table fkfs). Caller tags: 0 the payment voucher
// (Form63), 1 the receipt voucher (Form82); the chosen method goes into the opener's cbb1.
class PaymentMethodList : public lists::PickList
{
    Q_OBJECT
  public:
    explicit PaymentMethodList(QWidget *parent = nullptr);
    QPushButton *btn1, *btn2, *btn3, *btn7;
    QLabel *lbl1;

  public Q_SLOTS:
    void btn1Click();

  protected:
    void showEvent(QShowEvent *event) override;
    int removeRow(qint64 id) override;
};
