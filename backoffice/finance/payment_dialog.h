#pragma once
#include <QDialog>

#include "backoffice/finance/logic/finance_save.h"

class QComboBox;
class QLineEdit;

// "出款" (Form103, PaymentMode::PayOut, Tag 0) and "入款" (PaymentMode::PayIn, Tag 1): money
// taken out of or paid into an account. Opened by the finance window's btn5 and btn6 (tab
// 现金银行). 确定 (btn1) books and closes with Accepted; a refused or failed booking is shown
// and the entries stay; 取消 (btn2) closes.
class PaymentDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit PaymentDialog(finance::PaymentMode mode, QWidget *parent = nullptr);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void save();

    finance::PaymentMode m_mode;
    QComboBox *m_account; // cbb1
    QComboBox *m_handler; // cbb2
    QLineEdit *m_amount;  // edt1
    QLineEdit *m_remark;  // edt2
    bool m_shown = false;
};
