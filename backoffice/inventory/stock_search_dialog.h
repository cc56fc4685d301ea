#pragma once
#include <QDialog>

class QComboBox;
class QLineEdit;

namespace lists
{
struct ListStatement;
}

namespace inventory
{

// What the stock search needs of the stock change view (Form18) that opens it: its stock list,
// which takes the search's result.
class StockListHost
{
  public:
    virtual ~StockListHost() = default;
    // Lists the stock rows of `list`. Throws db::Error.
    virtual void showStockList(const lists::ListStatement &list) = 0;
};

} // namespace inventory

// "查找" (Form88): the stock rows of one supplier's goods (edt1, with the picker btn1), with a
// quantity comparison (cbb1, edt2) and in one warehouse (cbb2), listed in the stock change view
// behind it; 搜索 (btn2) may run several times, 取消 (btn3) closes.
class StockSearchDialog : public QDialog
{
    Q_OBJECT
  public:
    StockSearchDialog(inventory::StockListHost *host, QWidget *parent = nullptr);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void search();

    inventory::StockListHost *m_host;
    QLineEdit *m_supplier;   // edt1
    QComboBox *m_comparison; // cbb1
    QLineEdit *m_quantity;   // edt2
    QComboBox *m_warehouse;  // cbb2
    bool m_shown = false;
};
