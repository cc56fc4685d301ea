#pragma once
#include "backoffice/sales/sale_window.h"

// "批发销售" (Form8): a wholesale sale at the wholesale price, with a printed document
// ("打印单据", btn5) that can go straight to the printer before a save (chk2), saved as
// pfxsd / pfxssp. No function keys.
class WholesaleSaleWindow : public SaleWindow
{
    Q_OBJECT
  public:
    explicit WholesaleSaleWindow(QWidget *parent = nullptr);

  private:
    void save();
    void afterSave() override;
    void printDocument();

    QPushButton *m_printButton; // btn5
    QCheckBox *m_printFirst;    // chk2
};
