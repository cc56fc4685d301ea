#pragma once
#include "backoffice/goods/goods_entry_dialog.h"

class QAction;
class QMenu;
class QTreeWidget;

// The goods add dialog "新增商品": saves one goods item after another and lists what it
// saved; proposes a goods code when a category is picked. The tree's menu adds, renames and
// deletes categories.
class GoodsAddDialog : public goods::GoodsEntryDialog
{
    Q_OBJECT
  public:
    explicit GoodsAddDialog(QWidget *parent = nullptr);

  protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void pickFromTree() override;

  private:
    void saveGoods();
    void openNewCategory();
    void renameSelectedCategory();
    void deleteSelectedCategory();

    QTreeWidget *m_savedList;
    QMenu *m_categoryMenu;
    QAction *m_newCategoryAction;
    QAction *m_renameCategoryAction;
    QAction *m_deleteCategoryAction;
    bool m_shown = false;
    // Enter was the last key: the Tab it turns into moves to the next control.
    bool m_enterPressed = false;
};
