#pragma once
#include "backoffice/masterdata/picklist.h"

class QPushButton;

// The unit list "单位设置" (table dw). Caller tags: 0 the new goods dialog of the purchase
// receipt (TForm57), 1 the goods add dialog (TForm25), 2 the goods modify dialog (TForm50);
// the chosen unit goes into the opener's cbb1.
class TForm59 : public masterdata::PickList
{
    Q_OBJECT
  public:
    explicit TForm59(QWidget *parent = nullptr);
    QPushButton *btn1, *btn2, *btn3, *btn4;

  public Q_SLOTS:
    void btn1Click();

  protected:
    int removeRow(qint64 id) override;
};
