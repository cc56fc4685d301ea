#pragma once
#include "backoffice/goods/goods_entry_dialog.h"

// The goods modify dialog "修改商品": the opener fills the fields from the goods row, with
// the category id in `edt1`, which the dialog turns into the category's name when shown.
class GoodsModifyDialog : public goods::GoodsEntryDialog
{
    Q_OBJECT
  public:
    explicit GoodsModifyDialog(QWidget *parent = nullptr);

  public Q_SLOTS:
    void btn2Click();

  protected:
    void showEvent(QShowEvent *event) override;
    void DBTV1DblClick() override;

  private:
    bool m_shown = false;
};
