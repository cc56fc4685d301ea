/*
 * Declares a dialog with a builder for each of its two pages, whose widgets and current choices
 * are kept in members so that the other methods can reach them after construction.
 */
#pragma once
#include <QDialog>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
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

// 库存盘点 (Form17): counts of goods entered per warehouse, their progress, and the stock rows
// that have no count yet; opens the gains and losses correction of the warehouse.
class StocktakingWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit StocktakingWindow(QWidget *parent = nullptr);
    ~StocktakingWindow() override;

  protected:
    // Qt calls this for objects that had this dialog installed as their event filter; returning
    // true stops the event there, false lets it go on to `watched`.
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // The stock row chosen from the goods list.
    struct Chosen {
        QString spid, spmc;
        qint64 ck = 0;
        QString ckmc;
        double sl = 0;
    };

    void buildCountPage(QWidget *page);
    void buildNotCountedPage(QWidget *page);
    // Returns an optional so that having no warehouse stays distinct from an id of 0.
    std::optional<qint64> warehouse() const;
    void searchGoods();
    void chooseGoods();
    void enterCount();
    void showCounts();
    void showProgress();
    void changeCount();
    void deleteCount();
    void clearCounts();
    void openGainsAndLosses();
    void showNotCountedPage(int index);
    void chooseCategory();
    void listNotCounted();
    void printNotCounted();

    QTabWidget *m_pages = nullptr;
    QLabel *m_progressWarehouse = nullptr;
    QLabel *m_goodsTotal = nullptr;
    QLabel *m_counted = nullptr;
    QLabel *m_open = nullptr;
    QComboBox *m_warehouse = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_stock = nullptr;
    QLineEdit *m_count = nullptr;
    lists::QueryGrid *m_counts = nullptr;
    QFrame *m_goodsPanel = nullptr;
    lists::QueryGrid *m_goods = nullptr;
    // Empty means that no stock row is chosen, which a default Chosen with ck 0 and sl 0 could not
    // express.
    std::optional<Chosen> m_chosen;
    bool m_choosing = false;

    QComboBox *m_listWarehouse = nullptr;
    QLineEdit *m_category = nullptr;
    QFrame *m_treePanel = nullptr;
    QTreeView *m_tree = nullptr;
    goods::CategoryModel *m_categories = nullptr;
    // Empty is distinct from a category id of 0.
    std::optional<qint64> m_categoryId;
    QLineEdit *m_text = nullptr;
    lists::QueryGrid *m_notCounted = nullptr;
};
