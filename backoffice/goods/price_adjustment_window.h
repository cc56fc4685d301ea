#pragma once
#include "backoffice/goods/price_openers.h"

#include <QDialog>
#include <QPair>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

namespace goods
{
enum class GoodsList; // goods_save.h
}

class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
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

// Price adjustment "商品调价": goods by category with the price each customer class gets,
// the price change dialog, and the log of price changes.
class PriceAdjustmentWindow : public QDialog, public goods::PriceListsOpener
{
    Q_OBJECT
  public:
    explicit PriceAdjustmentWindow(QWidget *parent = nullptr);
    ~PriceAdjustmentWindow() override;

    // goods::PriceListsOpener
    void refreshGoodsKeepRow() override;
    void refreshPriceView() override;

  private:
    void buildUi();
    void buildManagePage(QWidget *page);
    void buildLogPage(QWidget *page);
    void connectControls();
    QString currentGoodsId() const;
    // Runs a goods list; `countSql` counts its rows for the footer, with `countParams` (the
    // list's own values when not given).
    bool runGoods(goods::GoodsList list, const QString &sql, const QVector<QPair<QString, QVariant>> &params,
                  const QString &countSql, const QString &errorCode,
                  const std::optional<QVector<QPair<QString, QVariant>>> &countParams = std::nullopt);
    void showGoodsCount();
    void showPriceView(const QString &goodsId);

    void showCategoryGoods();
    void searchGoods();
    void showPriceViewOfCurrent();
    void openPriceChange();
    void onPageChanged(int page);
    void findLog();
    void printLog();

    QTabWidget *m_pages;
    QTreeView *m_categoryTree;
    QLineEdit *m_search;
    QPushButton *m_searchButton;
    grid::DataGrid *m_goodsGrid;
    grid::DataGrid *m_priceViewGrid;
    QToolButton *m_closeButton;
    QToolButton *m_printButton;
    QLineEdit *m_logSearch;
    QDateTimeEdit *m_logFrom;
    QDateTimeEdit *m_logTo;
    QPushButton *m_findLogButton;
    grid::DataGrid *m_logGrid;

    goods::CategoryModel *m_categories;
    std::unique_ptr<db::Query> m_goodsQuery;
    db::RowsModel *m_goodsRows;
    // How the footer counts the goods list, and the list's parameters.
    QString m_countSql;
    QVector<QPair<QString, QVariant>> m_countParams;
    QStandardItemModel *m_priceViewRows;
    QString m_priceViewGoodsId;
    std::unique_ptr<db::Query> m_logQuery;
    db::RowsModel *m_logRows;
};
