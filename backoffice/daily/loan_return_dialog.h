#pragma once
#include "backoffice/daily/loan_line_dialog.h"

// "新增还货" (Form118, heading "客户还货"): the return of the selected loan line. "还货数量："
// edt3 (numeric, preset to the outstanding quantity); btn1 确定 books the return, btn2 取消
// closes.
class LoanReturnDialog : public LoanLineDialog
{
    Q_OBJECT
  public:
    LoanReturnDialog(const loans::LoanLine &line, loans::LoanListOpener *opener, QWidget *parent = nullptr);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void save() override;

    QLineEdit *m_quantity; // edt3
};
