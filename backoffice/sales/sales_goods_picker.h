#pragma once
#include <QDialog>
#include <QVariant>

#include "backoffice/sales/logic/sale_document.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeView;

namespace goods
{
class CategoryModel;
}

namespace lists
{
class QueryGrid;
}

// The sales goods picker Form77 "选择销售商品": finds goods (edt1 by code, name, barcode or short
// code; chk1 only those stocked in the sale window's warehouse; chk2 most sold first), and picks
// them into the sale window's document through the quantity dialog Form78 (Enter or a double
// click on the goods list dbgrdh1). Every picked line reserves its quantity in the goods' total
// stock at once. The picker lists the lines picked since it opened (dbgrdh2): 删除 (btn2) gives
// one back, 确定(F5) (btn3) confirms them into the document, 取消(F4) (btn4, Esc, the frame)
// gives them all back after a question. The tabs 商品列表 (category tree) and 最近进货 (recent
// purchases) are for looking up only.
class SalesGoodsPicker : public QDialog
{
    Q_OBJECT
  public:
    // Who opens the picker; the numbers are the openers' tags.
    enum class Opener {
        RetailSale = 0,    // Form7 零售销售: lines 'LS' at the retail price
        WholesaleSale = 1, // Form8 批发销售: lines 'PF' at the wholesale price
    };

    SalesGoodsPicker(sales::SaleLinesOpener *document, QWidget *parent = nullptr);
    void setOpener(Opener opener) { m_opener = opener; }

    // Cancels (取消(F4), Esc, the frame): with picked lines, after the question, giving them back.
    void reject() override;

  protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    sales::SaleKind kind() const;
    void reloadGoods();
    void reloadPicked(bool toLastRow = false);
    void searchOnEnter();
    void openQuantityDialog();
    void showTab(int index);
    void showCategory(const QModelIndex &index);
    void editPicked();
    // After a line changed: both lists again, each on its row.
    void refreshLists();
    void deletePicked();
    void confirm();
    bool cancel();

    sales::SaleLinesOpener *m_document;
    Opener m_opener = Opener::RetailSale;
    bool m_shown = false;

    QLineEdit *m_search;        // edt1
    QCheckBox *m_popularFirst;  // chk2
    QCheckBox *m_warehouseOnly; // chk1
    QTabWidget *m_pages;        // pgc1
    lists::QueryGrid *m_goods;  // dbgrdh1 (uniqry1)
    QTreeView *m_categoryTree;  // DBTV1 (uniqry3)
    goods::CategoryModel *m_categories;
    lists::QueryGrid *m_categoryGoods; // dbgrdh3 (uniqry4)
    lists::QueryGrid *m_purchases;     // dbgrdh4 (uniqry5)
    lists::QueryGrid *m_picked;        // dbgrdh2 (uniqry2)
    QPushButton *m_editButton;         // btn1
    QPushButton *m_deleteButton;       // btn2
    QPushButton *m_confirmButton;      // btn3
    QPushButton *m_cancelButton;       // btn4
};
