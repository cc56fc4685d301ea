#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace lists
{
class QueryGrid;
}

// "业务员销售统计" (Form26): on page ts1 the sales documents of a period with their profit and
// margin and the lines of the current one; on page ts2 one salesman's performance in total and
// per customer (wholesale sales not counted). Reads only: the performance writes no scratch rows.
class SalesmanSalesStatisticsWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit SalesmanSalesStatisticsWindow(QWidget *parent = nullptr);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    QWidget *buildDocumentPage();
    QWidget *buildPerformancePage();
    void prepareFirstShow();
    void enterPage(int page);
    void pickCustomer();
    void searchDocuments();
    void showLines(int row);
    void searchPerformance();
    void printDocuments();
    void printPerformance();

    QTabWidget *m_pages;           // pgc1
    QLineEdit *m_customer;         // edt1
    QPushButton *m_pick;           // btn5
    QComboBox *m_warehouse;        // cbb1
    QComboBox *m_salesman;         // cbb2
    QComboBox *m_kind;             // cbb3
    QDateEdit *m_from;             // dtp1
    QDateEdit *m_to;               // dtp2
    QCheckBox *m_landscape;        // chk2
    QPushButton *m_search;         // btn4
    lists::QueryGrid *m_documents; // dbgrdh1 (uniqry1)
    QLabel *m_kindText;            // lbl2
    lists::QueryGrid *m_lines;     // dbgrdh2 (uniqry2)

    QDateEdit *m_performanceFrom;      // dtp3
    QDateEdit *m_performanceTo;        // dtp4
    QComboBox *m_performanceSalesman;  // cbb6
    QPushButton *m_performanceSearch;  // btn8
    QCheckBox *m_performanceLandscape; // chk1
    lists::QueryGrid *m_summary;       // dbgrdh3 (uniqry3)
    lists::QueryGrid *m_customers;     // dbgrdh4 (uniqry4)
    bool m_shown = false;
};
