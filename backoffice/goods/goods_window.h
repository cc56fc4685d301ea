#pragma once
#include "backoffice/goods/category_opener.h"

#include <QDialog>
#include <QPair>
#include <QVariant>
#include <QVector>
#include <memory>

namespace goods
{
enum class GoodsList; // goods_save.h
}

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QStatusBar;
class QTimer;
class QToolButton;
class QTreeView;

namespace db
{
class Query;
class RowsModel;
} // namespace db
namespace grid
{
class DataGrid;
}
namespace goods
{
class CategoryModel;
}

// Goods management "商品管理": the category tree, the goods list with its search, and the
// entry points to add, change, delete and export goods.
class GoodsWindow : public QDialog, public goods::CategoryOpener
{
    Q_OBJECT
  public:
    explicit GoodsWindow(QWidget *parent = nullptr);
    ~GoodsWindow() override;

    // The category selected in the tree (the new-category dialog asks for it).
    qint64 currentCategoryId() const override;
    QString currentCategoryText() const override;
    void refreshCategories() override;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void buildUi();
    void connectControls();
    // The goods item of the list's current row (empty when none).
    QString currentGoodsId() const;
    // Runs a statement of the goods list; failures are shown, the list stays usable.
    // The goods whose code, name, barcode or short code contain the text, by name.
    bool runSearch(const QString &text);
    bool runGoods(goods::GoodsList list, const QString &sql, const QVector<QPair<QString, QVariant>> &params);
    // Runs the goods list again and returns to the goods item that was current.
    void refreshGoodsKeepRow();

    void onSearchEdited();
    void searchOnEnter();
    void showCount();
    void showCategoryGoods();
    void showGoodsSummary();
    void modifyOnDoubleClick();
    void expandOrCollapseTree();
    void openNewCategory();
    void renameSelectedCategory();
    void deleteSelectedCategory();
    void addGoods();
    void modifySelectedGoods();
    void deleteSelectedGoods();
    void exportGoods();
    void changeShortCode();

    QTreeView *m_categoryTree;
    QCheckBox *m_expandTree;
    QToolButton *m_addButton;
    QToolButton *m_modifyButton;
    QToolButton *m_deleteButton;
    QToolButton *m_exportButton;
    QToolButton *m_closeButton;
    QLineEdit *m_search;
    grid::DataGrid *m_goodsGrid;
    QStatusBar *m_statusBar;
    QMenu *m_categoryMenu;
    QAction *m_newCategoryAction;
    QAction *m_renameCategoryAction;
    QAction *m_deleteCategoryAction;
    QMenu *m_goodsMenu;
    QAction *m_addGoodsAction;
    QAction *m_modifyGoodsAction;
    QAction *m_shortCodeAction;
    QAction *m_deleteGoodsAction;

    goods::CategoryModel *m_categories;
    std::unique_ptr<db::Query> m_goodsQuery;
    db::RowsModel *m_goodsRows = nullptr;
    // The statement the list shows and its parameters (the export reads them again).
    QString m_goodsSql;
    QVector<QPair<QString, QVariant>> m_goodsParams;
    // The goods count of the status bar follows a pause in typing.
    QTimer *m_countTimer;
    QString m_countedText;
};
