#pragma once
#include "backoffice/goods/goods_entry_dialog.h"

class QAction;
class QLabel;
class QMenu;
class QTreeWidget;

// The goods add dialog "新增商品": saves one goods item after another and lists what it
// saved; proposes a goods code when a category is picked.
class GoodsAddDialog : public goods::GoodsEntryDialog
{
    Q_OBJECT
  public:
    explicit GoodsAddDialog(QWidget *parent = nullptr);

    QTreeWidget *lv1; // 已保存商品
    QLabel *lbl14;
    QMenu *pm1;
    QAction *mniN1;
    QAction *mniN2;
    QAction *mniN4;

  public Q_SLOTS:
    void btn2Click();
    void mniN1Click();
    void mniN2Click();
    void mniN4Click();

  protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void DBTV1DblClick() override;

  private:
    bool m_shown = false;
    bool m_enterPressed = false;
};
