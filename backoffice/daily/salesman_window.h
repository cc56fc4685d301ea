#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace lists
{
class QueryGrid;
}

// "业务员管理" (Form32): one salesman's data, the purchase and sales totals and the list of every
// document naming the employee as handler, of every date, with the lines of the one clicked; the
// note kept on the employee and the work log (Form109). The salesman is found by name (edt1) or
// chosen in the picker panel pnl1; the current salesman changes only when one is loaded.
class SalesmanWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit SalesmanWindow(QWidget *parent = nullptr);

    // The salesman shown (-1: none yet).
    qint64 currentSalesman() const { return m_salesmanId; }

  private:
    QWidget *buildTopGroup();
    QWidget *buildInfoGroup();
    QWidget *buildDocumentPage();
    QWidget *buildNotePage();
    QWidget *buildPicker();
    void find();
    void chooseFromPicker();
    void hidePicker();
    // Shows the employee of that id with totals, documents and log.
    void load(qint64 salesmanId);
    void showLines(int row);
    void loadLog();
    void saveNote();
    void addLogEntry();
    void changeLogEntry();
    void deleteLogEntry();
    // Whether the operator holds the rights of the main window's `button`; a refusal is shown.
    bool allowedAs(const char *button, const QString &caption);
    void openEmployees();
    void openPurchaseStatistics();
    void openSalesStatistics();

    qint64 m_salesmanId = -1;
    QLineEdit *m_name;             // edt1
    QPushButton *m_find;           // btn1
    QPushButton *m_employees;      // btn2
    QPushButton *m_performance;    // btn3
    QPushButton *m_quit;           // btn4
    QMenu *m_menu;                 // pm1
    QLabel *m_values[8];           // lbl10 .. lbl17
    QTabWidget *m_pages;           // pgc1
    lists::QueryGrid *m_documents; // dbgrdh1 (uniqry1)
    lists::QueryGrid *m_lines;     // dbgrdh2 (uniqry2)
    QPlainTextEdit *m_note;        // mmo1
    lists::QueryGrid *m_log;       // dbgrdh4 (uniqry5)
    QWidget *m_picker;             // pnl1
    lists::QueryGrid *m_salesmen;  // dbgrdh3 (uniqry4)
};
