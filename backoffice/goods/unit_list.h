#pragma once
#include "backoffice/shared/pick_list.h"

// Who opens the unit list and the colour list; the number is the one the opener passes.
enum class GoodsNameListOpener {
    None = -1,           // nothing is written back
    ReceiptNewGoods = 0, // the new goods dialog of the purchase receipt (Form57)
    GoodsAdd = 1,        // the goods add dialog (GoodsAddDialog, Form25)
    GoodsModify = 2,     // the goods modify dialog (GoodsModifyDialog, Form50)
};

// The unit list Form59 "单位设置" (table dw); the chosen unit goes into the opener's cbb1.
class UnitList : public lists::PickList
{
    Q_OBJECT
  public:
    using Opener = GoodsNameListOpener;
    explicit UnitList(QWidget *parent = nullptr);
    void setOpener(Opener opener) { setOpenerNumber(int(opener)); }
    Opener opener() const { return Opener(openerNumber()); }

  protected:
    int removeRow(qint64 id) override;
};
