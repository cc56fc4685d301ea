#pragma once
#include "backoffice/daily/loan_line_dialog.h"

// "借货转换为销售" (Form119, heading "借货转销售"): the outstanding quantity of the selected loan
// line sold for cash. "销售单价：" edt6 (numeric, preset to the retail price), "应付金额：" edt7
// and "实付金额：" edt8 (read-only: quantity × price); btn1 确定 converts, btn2 取消 closes.
class LoanConversionDialog : public LoanLineDialog
{
    Q_OBJECT
  public:
    LoanConversionDialog(const loans::LoanLine &line, loans::LoanListOpener *opener, QWidget *parent = nullptr);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void priceChanged(const QString &text);
    void save() override;

    QLineEdit *m_price;  // edt6
    QLineEdit *m_amount; // edt7
    QLineEdit *m_paid;   // edt8
};
