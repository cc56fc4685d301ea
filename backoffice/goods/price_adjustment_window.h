#pragma once
#include <QDialog>
#include <QPair>
#include <QVariant>
#include <QVector>
#include <memory>

class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QToolButton;
class QTreeView;
class QWidget;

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
class PriceAdjustmentWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit PriceAdjustmentWindow(QWidget *parent = nullptr);
    ~PriceAdjustmentWindow() override;

    // The price adjustment window above a dialog opened from it (nullptr when none).
    static PriceAdjustmentWindow *above(QWidget *dialog);

    QTabWidget *pgc1;
    QWidget *ts1;
    QWidget *ts2;
    QTreeView *DBTV1;
    QLineEdit *edt1;
    QPushButton *btn1;
    grid::DataGrid *dbgrdh1; // goods (uniqry2)
    grid::DataGrid *dbgrdh3; // price view (uniqry4)
    QToolButton *btn8;
    QToolButton *btn2;
    QLineEdit *edt2;
    QDateTimeEdit *dtp1;
    QDateTimeEdit *dtp2;
    QPushButton *btn7;
    grid::DataGrid *dbgrdh2; // price log (uniqry3)

    goods::CategoryModel *categories() const { return m_categories; }
    db::RowsModel *goodsModel() const { return m_goodsModel; }
    QStandardItemModel *priceViewModel() const { return m_viewModel; }
    db::RowsModel *logModel() const { return m_logModel; }
    QString currentGoodsId() const;

    // Runs the goods list again and returns to the goods item that was current.
    void refreshGoodsKeepRow();
    // Shows the price view of the goods item it shows again.
    void refreshPriceView();

  public Q_SLOTS:
    void DBTV1Click();
    void btn1Click();
    void dbgrdh1CellClick();
    void dbgrdh1DblClick();
    void pgc1Change(int page);
    void btn7Click();
    void btn2Click();

  private:
    void buildUi();
    // Runs a goods list; `countSql` counts its rows for the footer.
    bool runGoods(const QString &sql, const QVector<QPair<QString, QVariant>> &params, const QString &countSql,
                  const QString &errorCode);
    void showGoodsCount();
    void showPriceView(const QString &goodsId);

    goods::CategoryModel *m_categories;
    std::unique_ptr<db::Query> m_goods;
    db::RowsModel *m_goodsModel;
    QString m_countSql;
    QVector<QPair<QString, QVariant>> m_goodsParams;
    QStandardItemModel *m_viewModel;
    QString m_viewGoodsId;
    std::unique_ptr<db::Query> m_log;
    db::RowsModel *m_logModel;
};
