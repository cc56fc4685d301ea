#pragma once
#include "backoffice/purchasing/logic/purchase_queries.h"

#include <QDialog>
#include <optional>

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace lists
{
class QueryGrid;
struct ResultColumn;
} // namespace lists
struct ReportNames;

// "采购往来业务" (Form4): the documents between the shop and its suppliers (receipts, returns,
// payments) of a period, filtered by kind (menu pm1), with the lines of the selected one; from
// there a prepayment (btn1) or the payment of a receipt's debt (menu pm2, right button over the
// list) through the payment voucher Form63, the deletion of a document (btn3), a whole-receipt
// return (btn5), print and export of the lines. Three further pages: the goods bought per
// supplier (ts2), the retail sales of a supplier's goods (ts3), the account summary (ts4).
// Opened with nothing passed; the main window's btn33 sets the caption "供应商统计".
class SupplierAccountsWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit SupplierAccountsWindow(QWidget *parent = nullptr);

    // The id of the supplier of that exact name, if there is one; kept as the data module's
    // current supplier.
    static std::optional<qint64> supplierExists(const QString &name);

    // Runs a filter of the document list (N1 ... N7).
    void showDocuments(purchasing::DocumentFilter filter);
    // The goods filter Form70: the supply report (ts2) or the sales report (ts3) again, limited
    // to goods whose name contains `goodsName`.
    void filterSupplies(const QString &goodsName);
    void filterGoodsSales(const QString &goodsName);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void buildDocumentPage();
    // A report page's period, supplier box, buttons and grid.
    struct ReportPage {
        QDateEdit *from;
        QDateEdit *to;
        QLineEdit *supplier;
        QPushButton *filter; // none on the account summary
        QPushButton *print;
        lists::QueryGrid *grid = nullptr;
    };
    ReportPage addReportPage(const ReportNames &names, const QString &caption,
                             std::initializer_list<lists::ResultColumn> columns, int pickerOpener,
                             void (SupplierAccountsWindow::*search)());
    void printReport(lists::QueryGrid *report, const QString &title, const QString &periodLabel, const QDateEdit *from,
                     const QDateEdit *to, bool landscape);
    void buildSuppliesPage();
    void buildGoodsSalesPage();
    void buildSummaryPage();
    void pageChanged(int page);
    void showLines(int row);
    // Whether the current operator holds cggl `item`; says so when not.
    bool allowedTo(int item, const QString &caption);
    void payInAdvance();
    void payDebtOfCurrentReceipt();
    void openPayment(const QString &name, bool debt);
    void deleteCurrentDocument();
    void returnCurrentReceipt();
    void printDocuments();
    void exportLines();
    void listSupplies();
    void listGoodsSales();
    void listSummary();
    void openGoodsFilter(bool sales);
    void pickSupplier(int opener);
    void refreshDocuments();

    QTabWidget *m_pages; // pgc1
    // ts1
    QDateEdit *m_from;             // dtp1
    QDateEdit *m_to;               // dtp2
    QLineEdit *m_supplier;         // edt1
    QLabel *m_filterText;          // lbl5
    lists::QueryGrid *m_documents; // dbgrdh1 (uniqry1)
    lists::QueryGrid *m_lines;     // dbgrdh2 (uniqry2)
    QMenu *m_filters;              // pm1
    QMenu *m_debtMenu;             // pm2
    QPushButton *m_filterButton;   // btn4
    // ts2
    QDateEdit *m_suppliesFrom;     // dtp3
    QDateEdit *m_suppliesTo;       // dtp4
    QLineEdit *m_suppliesSupplier; // edt2
    lists::QueryGrid *m_supplies;  // dbgrdh3
    // ts3
    QDateEdit *m_salesFrom;         // dtp5
    QDateEdit *m_salesTo;           // dtp6
    QLineEdit *m_salesSupplier;     // edt3
    lists::QueryGrid *m_goodsSales; // dbgrdh4
    // ts4
    QDateEdit *m_summaryFrom;     // dtp7
    QDateEdit *m_summaryTo;       // dtp8
    QLineEdit *m_summarySupplier; // edt4
    lists::QueryGrid *m_summary;  // dbgrdh5

    purchasing::DocumentFilter m_filter = purchasing::DocumentFilter::All;
    std::optional<qint64> m_listedSupplier;
    bool m_listed = false;
    QString m_printTitle;
    bool m_shown = false;
};
