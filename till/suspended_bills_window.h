#pragma once
#include <QDialog>
#include <memory>

class QGroupBox;
class QPushButton;

namespace db
{
class Query;
class RowsModel;
} // namespace db
namespace grid
{
class DataGrid;
}

namespace till
{

class Bill;

// The suspended bills "解挂" (Form6): the suspended bills of every cashier with the goods of
// the highlighted one; resumes one into the sale window or deletes one for good.
class SuspendedBillsWindow : public QDialog
{
    Q_OBJECT
  public:
    SuspendedBillsWindow(Bill &bill, QWidget *parent = nullptr);
    ~SuspendedBillsWindow() override;

  Q_SIGNALS:
    // The bill was taken off the suspended list: the sale window makes it its bill.
    void resumed(const QString &number);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    bool previewKey(QWidget *focus, int key);
    QString highlightedBill() const;
    void showGoods();
    void resume();
    void deleteBill();

    std::unique_ptr<db::Query> m_billQuery;  // the list of suspended bills
    std::unique_ptr<db::Query> m_goodsQuery; // uniqry1
    db::RowsModel *m_billRows;
    db::RowsModel *m_goodsRows;
    QGroupBox *m_billBox;        // grp1
    grid::DataGrid *m_bills;     // dbgrdh1
    QGroupBox *m_goodsBox;       // grp2
    grid::DataGrid *m_goods;     // dbgrdh2
    QPushButton *m_resumeButton; // btn1
    QPushButton *m_deleteButton; // btn2
    QPushButton *m_closeButton;  // btn3
};

} // namespace till
