#pragma once
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace lists
{
class QueryGrid;
}

// "商品采购统计" (Form21): the goods lines of the purchase receipts and returns of a period,
// filtered by supplier, handler, warehouse, kind and goods, with the sums of quantity and
// amount (returns negative). Reads only.
class GoodsPurchaseStatisticsWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit GoodsPurchaseStatisticsWindow(QWidget *parent = nullptr);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void prepareFirstShow();
    void pickSupplier();
    void search();
    void print();

    QLineEdit *m_supplier;     // edt1
    QPushButton *m_pick;       // btn3
    QComboBox *m_handler;      // cbb1
    QComboBox *m_warehouse;    // cbb2
    QComboBox *m_kind;         // cbb3
    QDateEdit *m_from;         // dtp1
    QDateEdit *m_to;           // dtp2
    QLineEdit *m_goods;        // edt2
    QPushButton *m_search;     // btn4
    QPushButton *m_print;      // btn6
    QPushButton *m_close;      // btn7
    lists::QueryGrid *m_lines; // dbgrdh1 (uniqry1)
    bool m_shown = false;
};
