#pragma once
#include "backoffice/purchasing/supplier_stock_search.h"
#include "backoffice/shared/logic/statement.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace goods
{
class CategoryPopup;
}
namespace lists
{
class QueryGrid;
}

// "当前仓库库存查询" (Form6): the stock rows with their goods, optionally of one warehouse
// (cbb1), one category (edt1, chosen by a double click in the tree DBTV1) and a text (edt2);
// rows of empty stock in red while chk1 is ticked; the goods details Form72 (btn1), the supplier
// stock search Form71 (btn11), the printout (btn2) and the plans Form73 (btn3, btn4). Reads only.
class StockQueryWindow : public QDialog, public purchasing::StockListOpener
{
    Q_OBJECT
  public:
    explicit StockQueryWindow(QWidget *parent = nullptr);

    // The list, as the supplier stock search fills it. Throws db::Error.
    void showStock(const lists::Statement &statement) override;
    // The goods code of the current row (empty without one).
    QString currentGoods() const;
    // Whether a row is drawn in red: empty stock while chk1 is ticked.
    bool isMarked(int row) const;

  protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void prepareFirstShow();
    void search();
    void showAll();
    void openPlans(int page);
    void print();

    QComboBox *m_warehouse;               // cbb1
    QLineEdit *m_category;                // edt1
    QLineEdit *m_text;                    // edt2
    QCheckBox *m_markEmpty;               // chk1
    goods::CategoryPopup *m_categoryTree; // pnl1 with DBTV1
    qint64 m_categoryId = -1;             // the category shown in edt1; -1 every category
    lists::QueryGrid *m_stock;            // dbgrdh1 (uniqry1)
    bool m_shown = false;
};
