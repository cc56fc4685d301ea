#pragma once
#include <QDialog>
#include <QPair>
#include <QVariant>
#include <QVector>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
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
class GoodsWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit GoodsWindow(QWidget *parent = nullptr);
    ~GoodsWindow() override;

    QGroupBox *grp1;
    QTreeView *DBTV1;
    QLabel *lbl3;
    QCheckBox *chk1;
    QToolButton *SpeedButton1;
    QToolButton *SpeedButton2;
    QToolButton *SpeedButton3;
    QToolButton *SpeedButton4;
    QToolButton *SpeedButton5;
    QToolButton *SpeedButton6;
    QLabel *Label1;
    QLineEdit *Edit1;
    QLabel *lbl2;
    grid::DataGrid *dbgrdh1;
    QStatusBar *stat1;
    QMenu *pm1;
    QAction *mniN1;
    QAction *mniN2;
    QAction *mniN3;
    QAction *mniN4;
    QMenu *pm2;
    QAction *mniN5;
    QAction *mniN6;
    QAction *mniN7;
    QAction *mniN9;

    // The category tree (uniqry1) and the goods list.
    goods::CategoryModel *categories() const { return m_categories; }
    db::RowsModel *goodsModel() const { return m_model; }
    // The selected category: its id (-1 when none) and the text of its node.
    qint64 currentCategoryId() const;
    QString currentCategoryText() const;
    // The goods item of the grid's current row (empty when none).
    QString currentGoodsId() const;

    // Reads the categories again, keeping the selected one.
    void refreshCategories();
    // Runs the goods list again and returns to the goods item that was current.
    void refreshGoodsKeepRow();

  public Q_SLOTS:
    void Edit1Change();
    void Edit1Enter();
    void DBTV1Click();
    void dbgrdh1CellClick();
    void dbgrdh1DblClick();
    void chk1Click();
    void mniN1Click();
    void mniN2Click();
    void mniN3Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void mniN7Click();

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void buildUi();
    // Runs a statement of the goods list; failures are shown, the list stays usable.
    bool runGoods(const QString &sql, const QVector<QPair<QString, QVariant>> &params);
    void showCount();

    goods::CategoryModel *m_categories;
    std::unique_ptr<db::Query> m_goods;
    db::RowsModel *m_model = nullptr;
    QString m_goodsSql;
    QVector<QPair<QString, QVariant>> m_goodsParams;
    QTimer *m_countTimer;
    QString m_countText;
};
