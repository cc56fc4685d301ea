#pragma once
#include <QDialog>

class QChartView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace lists
{
class QueryGrid;
}

// "商品销售统计" (Form27). Page ts1 商品销售统计表: the sale and return lines of dtp1 to dtp2 with
// the filters edt1 (customer, picker btn8), cbb1 (warehouse), cbb2 (handler), cbb3 (kind) in
// dbgrdh1, the sales per goods item in dbgrdh2, per category in dbgrdh3 and as the bar chart cht1
// (pages ts4 … ts7 of pgc2; btn2 搜索, btn5 prints, chk1 landscape). Page ts2 按供货商统计: per
// supplier of the goods over dtp3 to dtp4, of the category edt2 and the supplier edt3 (picker
// btn7), in dbgrdh4 with the current supplier's lines in dbgrdh5 (btn10, print btn4). Page ts3
// 按客户统计: per customer over dtp5 to dtp6, of the category edt4 and the customer edt5 (picker
// btn12), in dbgrdh6 with the lines in dbgrdh7 (btn13, print btn11). btn1, btn3, btn9 close.
// Reads only.
class GoodsSalesStatisticsWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit GoodsSalesStatisticsWindow(QWidget *parent = nullptr);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    QWidget *buildSalesPage();
    QWidget *buildSupplierPage();
    QWidget *buildCustomerPage();
    QLineEdit *categoryBox(QWidget *parent, const char *name);
    void salesPageChanged(int page);
    void pageChanged(int page);
    void search();
    void showDetail();
    void showSummary();
    void showCategories();
    void searchSuppliers();
    void showSupplierLines();
    void searchCustomers();
    void showCustomerLines();
    void printSales();
    void printList(lists::QueryGrid *list, const QString &title, const QDateEdit *from, const QDateEdit *to,
                   bool landscape);
    QString categoryOf(const QLineEdit *box) const;

    QTabWidget *m_pages;               // pgc1
    QLineEdit *m_customer;             // edt1
    QPushButton *m_pickCustomer;       // btn8
    QComboBox *m_warehouse;            // cbb1
    QComboBox *m_handler;              // cbb2
    QComboBox *m_kinds;                // cbb3
    QDateEdit *m_from;                 // dtp1
    QDateEdit *m_to;                   // dtp2
    QCheckBox *m_landscape;            // chk1
    QTabWidget *m_salesPages;          // pgc2
    lists::QueryGrid *m_detail;        // dbgrdh1
    lists::QueryGrid *m_summary;       // dbgrdh2
    lists::QueryGrid *m_categories;    // dbgrdh3
    QChartView *m_chart;               // cht1
    QDateEdit *m_supplierFrom;         // dtp3
    QDateEdit *m_supplierTo;           // dtp4
    QLineEdit *m_supplierCategory;     // edt2
    QLineEdit *m_supplier;             // edt3
    lists::QueryGrid *m_suppliers;     // dbgrdh4
    lists::QueryGrid *m_supplierLines; // dbgrdh5
    QDateEdit *m_customerFrom;         // dtp5
    QDateEdit *m_customerTo;           // dtp6
    QLineEdit *m_customerCategory;     // edt4
    QLineEdit *m_customerName;         // edt5
    lists::QueryGrid *m_customers;     // dbgrdh6
    lists::QueryGrid *m_customerLines; // dbgrdh7
    bool m_shown = false;
};
