#pragma once
#include <QDialog>
#include <memory>

#include "backoffice/purchasing/receipt_context.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeView;

namespace db
{
class Query;
class RowsModel;
} // namespace db
namespace goods
{
class CategoryModel;
}
namespace grid
{
class DataGrid;
}

// The goods picker Form54 "添加已有商品" of the purchase receipt. It finds goods by a search
// text, by category or among recent purchases; a double click opens the line dialog (Form55),
// which writes a pending line (tmp.tag 0) under the receipt's number and reserves its
// quantity. The pending lines are listed at the right, can be changed (the line editor) or
// deleted, and leave together: "确定(F5)" confirms them into the receipt; closing in any other
// way asks, when lines were added, whether to keep them, and otherwise confirms them too.
// A give-back that fails keeps the picker open with its lines and reservations.
class ReceiptGoodsPicker : public QDialog
{
    Q_OBJECT
  public:
    ReceiptGoodsPicker(const purchasing::ReceiptContext &receipt, QWidget *parent = nullptr);
    ~ReceiptGoodsPicker() override;

  public slots:
    // Every closing but the confirm comes here: Esc, "取消(F4)" and the close box.
    void reject() override;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void buildUi();
    void connectControls();
    bool handleKey(int key);

    // The goods lists.
    void showGoods(const QString &sql, const QStringList &order, const QVector<QPair<QString, QVariant>> &params);
    void searchAsTyped();
    void applyFilters();
    void changePage(int page);
    void showCategoryGoods();
    void refreshGoodsKeepRow();

    // The pending lines.
    void reloadPending(bool everyLine);
    int pendingCount() const;
    void openLineDialog(grid::DataGrid *list, db::RowsModel *rows);
    void editPending();
    void deletePending();
    void confirm();
    bool confirmLines();
    bool givePendingBack();

    purchasing::ReceiptContext m_receipt;
    bool m_addedLines = false; // a line was written during this opening
    bool m_confirmed = false;
    bool m_pendingShowsEveryLine = false;

    QLineEdit *m_search;            // edt1
    QCheckBox *m_warehouseOnly;     // chk1
    QCheckBox *m_supplierOnly;      // chk2
    QTabWidget *m_pages;            // pgc1
    grid::DataGrid *m_goodsGrid;    // dbgrdh1
    QTreeView *m_categoryTree;      // DBTV1
    grid::DataGrid *m_categoryGrid; // dbgrdh3
    grid::DataGrid *m_recentGrid;   // dbgrdh4
    grid::DataGrid *m_pendingGrid;  // dbgrdh2
    QPushButton *m_editButton;      // btn1
    QPushButton *m_deleteButton;    // btn2
    QPushButton *m_confirmButton;   // btn3
    QPushButton *m_cancelButton;    // btn4

    goods::CategoryModel *m_categories;
    std::unique_ptr<db::Query> m_goodsQuery, m_categoryQuery, m_recentQuery, m_pendingQuery;
    db::RowsModel *m_goods = nullptr;
    db::RowsModel *m_categoryGoods = nullptr;
    db::RowsModel *m_recent = nullptr;
    db::RowsModel *m_pending = nullptr;
};
