#pragma once
#include "backoffice/goods/unit_list.h"

// The colour list Form61 "颜色管理" (table ys); the chosen colour goes into the opener's cbb2.
// Its openers are those of the unit list.
class ColourList : public lists::PickList
{
    Q_OBJECT
  public:
    using Opener = GoodsNameListOpener;
    explicit ColourList(QWidget *parent = nullptr);
    void setOpener(Opener opener) { setOpenerNumber(int(opener)); }
    Opener opener() const { return Opener(openerNumber()); }

  protected:
    int removeRow(qint64 id) override;
};
