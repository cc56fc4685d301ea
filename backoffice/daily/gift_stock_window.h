#pragma once
#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace grid
{
class DataGrid;
}
namespace lists
{
class ListModel;
}

// Form33 "赠品管理": the gifts with their stock and points, the movements of the current gift,
// and the redemption history of a period (page ts2).
class GiftStockWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit GiftStockWindow(QWidget *parent = nullptr);

    void loadGifts();

  private:
    void searchGifts();
    void loadMovements();
    void loadHistory();
    void openEntry(int tag);
    void deleteGift();
    QString currentGift(const QString &field) const;
    void followCurrentGift();

    QLineEdit *m_search;
    QLabel *m_giftName;
    QTabWidget *m_pages;
    grid::DataGrid *m_giftsGrid, *m_movementsGrid, *m_historyGrid;
    lists::ListModel *m_gifts, *m_movements, *m_history;
    QDateEdit *m_from, *m_to;
    QLineEdit *m_historyName;
    QMetaObject::Connection m_currentGiftLink;
};

// Form110: a new gift (tag 0), a gift's points (tag 1) or a stock-in (tag 2).
class GiftEntryDialog : public QDialog
{
    Q_OBJECT
  public:
    enum class Mode { NewGift = 0, ChangePoints = 1, StockIn = 2 };
    GiftEntryDialog(Mode mode, QWidget *parent);
    void setGift(const QString &code, const QString &name, const QString &stock, const QString &points);

  Q_SIGNALS:
    void saved();

  private:
    void save();

    Mode m_mode;
    QLineEdit *m_code, *m_name, *m_stock, *m_points;
};
