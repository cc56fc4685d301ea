#pragma once
#include "backoffice/shared/pick_list.h"

// The payment method list Form64 "新增付款方式" (table fkfs); the chosen method goes into the
// opener's cbb1.
class PaymentMethodList : public lists::PickList
{
    Q_OBJECT
  public:
    // Who opens it; the number is the one the opener passes.
    enum class Opener {
        None = -1,          // nothing is written back
        PaymentVoucher = 0, // the payment voucher (Form63)
        ReceiptVoucher = 1, // the receipt voucher (Form82)
    };
    explicit PaymentMethodList(QWidget *parent = nullptr);
    void setOpener(Opener opener) { setOpenerNumber(int(opener)); }
    Opener opener() const { return Opener(openerNumber()); }

  protected:
    void showEvent(QShowEvent *event) override;
    int removeRow(qint64 id) override;
};
