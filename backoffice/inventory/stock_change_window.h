#pragma once
#include "backoffice/inventory/stock_search_dialog.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTabWidget;
class QTreeView;

namespace goods
{
class CategoryModel;
class CategoryPopup;
} // namespace goods
namespace lists
{
class QueryGrid;
}

// "库存变动" (Form18): page ts1 the stock rows with quantity, cost and value, by warehouse
// (cbb1), category (edt1, from the tree DBTV1) and text (edt2), red where the stock is short,
// with the stock search Form88 (btn8), the goods ledger Form89 (btn6), the plans Form73 (btn3,
// btn4) and a printout (btn5); page ts2 the period summary of purchases, sales and returns per
// goods item (Button1) with its ledger (btn13) and printout (btn12); page ts3 the goods by
// category (DBTV2) or search text (edt4). Reads only.
class StockChangeWindow : public QDialog, public inventory::StockListHost
{
    Q_OBJECT
  public:
    explicit StockChangeWindow(QWidget *parent = nullptr);

    // inventory::StockListHost: the stock list of page 1 shows `list`. Throws db::Error.
    void showStockList(const lists::ListStatement &list) override;
    // Whether a row of the stock list (a row of its query) is drawn in red.
    bool isMarked(int row) const;
    // Whether a row as the list shows it (sorted by a title or not) is drawn in red.
    bool isShownRed(int viewRow) const;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    QWidget *buildStockPage();
    QWidget *buildSummaryPage();
    QWidget *buildGoodsPage();
    void pageChanged(int index);
    void searchStock();
    void showAllStock();
    void listSummary();
    void categoryClicked();
    void openLedger(lists::QueryGrid *list);
    void openPlans(int page);
    void printStock();
    void printSummary();

    QTabWidget *m_pages;                  // pgc1
    QComboBox *m_warehouse;               // cbb1
    QLineEdit *m_category;                // edt1
    QLineEdit *m_text;                    // edt2
    goods::CategoryPopup *m_categoryTree; // pnl2 with DBTV1
    qint64 m_categoryId = -1;             // the category in edt1; -1 all goods
    lists::QueryGrid *m_stock;            // dbgrdh1 (uniqry1)
    QDateEdit *m_from;                    // dtp1
    QDateEdit *m_to;                      // dtp2
    QLineEdit *m_summaryText;             // edt3
    lists::QueryGrid *m_summary;          // dbgrdh2 (uniqry4)
    QTreeView *m_goodsTree;               // DBTV2
    goods::CategoryModel *m_categories = nullptr;
    QLineEdit *m_goodsText;    // edt4
    lists::QueryGrid *m_goods; // dbgrdh3 (uniqry6)
    bool m_shown = false;
};
