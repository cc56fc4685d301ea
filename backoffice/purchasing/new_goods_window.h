#pragma once
#include <QDialog>
#include <optional>

#include "backoffice/purchasing/receipt_context.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace goods
{
class CategoryModel;
}

// The new goods window Form57 "新增商品" of the purchase receipt: creates a goods item bought
// for the first time (its category double-clicked in the pop-up tree, which proposes the next
// goods code) and hands over to the quantity dialog Form58, which writes its receipt line.
// A goods item that could not be stored opens no quantity dialog: the window stays open.
class NewGoodsWindow : public QDialog
{
    Q_OBJECT
  public:
    NewGoodsWindow(const purchasing::ReceiptContext &receipt, QWidget *parent = nullptr);

  protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void showCategoryTree();
    void hideCategoryTree();
    void pickCategory();
    void save();

    purchasing::ReceiptContext m_receipt;
    std::optional<qint64> m_category; // the category double-clicked
    bool m_shown = false;

    QGroupBox *m_group;            // grp1
    QLineEdit *m_categoryName;     // edt1
    QPushButton *m_categoryButton; // btn1
    QLineEdit *m_code;             // edt12
    QLineEdit *m_name;             // edt2
    QLineEdit *m_barcode;          // edt11
    QLineEdit *m_specification;    // edt3
    QComboBox *m_unit;             // cbb1
    QLineEdit *m_minimumStock;     // edt4
    QComboBox *m_colour;           // cbb2
    QLineEdit *m_purchasePrice;    // edt5
    QLineEdit *m_retailPrice;      // edt8
    QLineEdit *m_wholesalePrice;   // edt9
    QLineEdit *m_maker;            // edt6
    QLineEdit *m_remark;           // edt7
    QFrame *m_treePanel;           // pnl1
    QTreeView *m_categoryTree;     // DBTV1
    goods::CategoryModel *m_categories;
};
