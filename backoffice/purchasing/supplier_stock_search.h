#pragma once
#include <QDialog>

class QComboBox;
class QLineEdit;

namespace lists
{
struct Statement;
}

namespace purchasing
{

// What the supplier stock search needs of the stock query (Form6) that opens it: its list,
// which takes the search's result.
class StockListOpener
{
  public:
    virtual ~StockListOpener() = default;
    // Lists the stock of `statement`. Throws db::Error.
    virtual void showStock(const lists::Statement &statement) = 0;
};

} // namespace purchasing

// "查找" (Form71): the stock of one supplier's goods (edt1, exact name; picker btn8), with a
// quantity comparison (cbb2, edt2) and in one warehouse (cbb1), listed in the stock query
// behind it. 确定 (Button1) may run several times; 退出 (Button2) closes.
class SupplierStockSearch : public QDialog
{
    Q_OBJECT
  public:
    SupplierStockSearch(purchasing::StockListOpener *window, QWidget *parent = nullptr);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void search();

    purchasing::StockListOpener *m_window;
    QLineEdit *m_supplier;   // edt1
    QComboBox *m_comparison; // cbb2
    QLineEdit *m_quantity;   // edt2
    QComboBox *m_warehouse;  // cbb1
    bool m_shown = false;
};
