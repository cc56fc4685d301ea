#pragma once
#include "backoffice/masterdata/goods_entry.h"

// The goods modify dialog "修改商品": the opener fills the fields from the goods row, with
// the category id in `edt1`, which the dialog turns into the category's name when shown.
class TForm50 : public goods::EntryDialog
{
    Q_OBJECT
  public:
    explicit TForm50(QWidget *parent = nullptr);

  public Q_SLOTS:
    void btn2Click();

  protected:
    void showEvent(QShowEvent *event) override;
    void DBTV1DblClick() override;

  private:
    bool m_shown = false;
};
