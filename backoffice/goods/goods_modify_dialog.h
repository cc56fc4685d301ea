#pragma once
#include "backoffice/goods/goods_entry_dialog.h"

// The goods modify dialog "修改商品" of one goods item, filled by its opener from the goods
// row; the goods code cannot be changed.
class GoodsModifyDialog : public goods::GoodsEntryDialog
{
    Q_OBJECT
  public:
    explicit GoodsModifyDialog(QWidget *parent = nullptr);

    // Shows the goods item; `categoryId` is its category id (lbid), shown as the category's
    // name once the dialog is shown (empty when no category has that id).
    void setGoods(const QString &categoryId, const goods::GoodsEntry &values);

  protected:
    void showEvent(QShowEvent *event) override;
    void pickFromTree() override;

  private:
    void saveAndClose();

    QString m_categoryId;
    bool m_shown = false;
};
