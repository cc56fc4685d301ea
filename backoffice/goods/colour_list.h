#pragma once
#include "backoffice/shared/pick_list.h"

class QPushButton;

// The colour list "颜色管理" (table ys). Caller tags: 0 Form57, 1 GoodsAddDialog, 2 GoodsModifyDialog; the
// chosen colour goes into the opener's cbb2.
class ColourList : public lists::PickList
{
    Q_OBJECT
  public:
    explicit ColourList(QWidget *parent = nullptr);
    QPushButton *btn1, *btn2, *btn3, *btn4;

  public Q_SLOTS:
    void btn1Click();

  protected:
    int removeRow(qint64 id) override;
};
