#pragma once
#include "backoffice/shared/pick_list.h"

class QPushButton;

// The unit list "单位设置" (table dw). Caller tags: 0 the new goods dialog of the purchase
// receipt (Form57), 1 the goods add dialog (GoodsAddDialog), 2 the goods modify dialog (GoodsModifyDialog);
// the chosen unit goes into the opener's cbb1.
class UnitList : public lists::PickList
{
    Q_OBJECT
  public:
    explicit UnitList(QWidget *parent = nullptr);
    QPushButton *btn1, *btn2, *btn3, *btn4;

  public Q_SLOTS:
    void btn1Click();

  protected:
    int removeRow(qint64 id) override;
};
