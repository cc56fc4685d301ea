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

// "员工采购统计" (Form22): the purchase receipts, returns and supplier payment vouchers of a
// period with the employee who handled each, filtered by supplier, warehouse, employee and kind,
// and the goods lines of the chosen document. Reads only.
class EmployeePurchaseStatisticsWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit EmployeePurchaseStatisticsWindow(QWidget *parent = nullptr);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void prepareFirstShow();
    void pickSupplier();
    void search();
    // The lines of the current document (a voucher leaves the lines shown as they were).
    void showLines(int row);
    void print();

    QLineEdit *m_supplier;         // edt1
    QPushButton *m_pick;           // btn3
    QComboBox *m_warehouse;        // cbb1
    QComboBox *m_employee;         // cbb2
    QComboBox *m_kind;             // cbb3
    QDateEdit *m_from;             // dtp1
    QDateEdit *m_to;               // dtp2
    QPushButton *m_search;         // btn4
    QPushButton *m_print;          // btn6
    QPushButton *m_close;          // btn7
    lists::QueryGrid *m_documents; // dbgrdh1 (uniqry1)
    lists::QueryGrid *m_lines;     // dbgrdh2 (uniqry2)
    bool m_shown = false;
};
