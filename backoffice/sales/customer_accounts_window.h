#pragma once
#include "backoffice/partners/picker_openers.h"
#include "backoffice/sales/goods_filter_dialog.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace lists
{
class QueryGrid;
struct Statement;
} // namespace lists

namespace grid
{
class TitleBands;
}

// The customer accounts window Form10 "销售往来业务". Tab ts1 lists the customer documents of a
// period (retail and wholesale sales, returns, receipt vouchers) with the lines of the current
// one, deletes documents (btn3), starts a receipt voucher (btn1, Form82) and the return of a
// whole sale (btn5, Form9 in mode 3 or 4), filters by kind (btn4, menu pm1) and prints the list.
// Tab ts2 lists what one customer bought and returned (goods filter Form83), tab ts4 sums sales,
// returns and payments per customer.
class CustomerAccountsWindow : public QDialog, public partners::CustomerIdOpener, public sales::ConsumptionOpener
{
    Q_OBJECT
  public:
    explicit CustomerAccountsWindow(QWidget *parent = nullptr);

    // KHID: the id of the customer picked on tab ts4 (as text; empty when none).
    void setCustomerId(const QString &id) override { m_customerId = id; }
    QString customerId() const { return m_customerId; }

    // sales::ConsumptionOpener: what the goods filter Form83 reads and loads.
    QDate purchasesFrom() const override;
    QDate purchasesTo() const override;
    QString purchasesCustomer() const override;
    // Loads the consumption list (uniqry4) with the customer of edt2 and the period, narrowed to
    // one goods name when given. Shows a failure and returns false.
    bool loadConsumption(const QString &goodsName = {}) override;

    // The document number kept from the current row of the document list (empty when none).
    QString currentDocument() const { return m_currentDocument; }
    // After a whole-sale return: the list again, the detail list closed.
    void documentsChanged();

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    QWidget *buildDocumentsTab();
    QWidget *buildPurchasesTab();
    QWidget *buildBalanceTab();
    void tabChanged(int index);

    void loadDocuments(int filter);
    void showDocument(int row);
    void showDebtMenu(const QPoint &pos);
    void openVoucher();
    void deleteDocument();
    void returnWholeSale();
    void printDocuments();
    void searchPurchases();
    void showGoodsLines(int row);
    void openGoodsFilter();
    void printPurchases();
    void searchBalances();
    void printBalances();
    void pickCustomer(int opener);
    bool allowedTo(int position, const QString &caption);

    QTabWidget *m_pages = nullptr;
    // ts1
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QLineEdit *m_customer = nullptr;
    QLabel *m_linesTitle = nullptr;
    QLabel *m_listTitle = nullptr;
    lists::QueryGrid *m_documents = nullptr;
    lists::QueryGrid *m_documentLines = nullptr;
    QMenu *m_filterMenu = nullptr;
    QMenu *m_debtMenu = nullptr;
    QPushButton *m_filterButton = nullptr;
    int m_filter = 0;
    QString m_currentDocument;
    // ts2
    QDateEdit *m_purchasesFrom = nullptr;
    QDateEdit *m_purchasesTo = nullptr;
    QLineEdit *m_purchasesCustomer = nullptr;
    lists::QueryGrid *m_consumption = nullptr;
    lists::QueryGrid *m_goodsLines = nullptr;
    // ts4
    QDateEdit *m_balanceFrom = nullptr;
    QDateEdit *m_balanceTo = nullptr;
    QLineEdit *m_balanceCustomer = nullptr;
    lists::QueryGrid *m_balances = nullptr;
    grid::TitleBands *m_balanceBands = nullptr;
    QString m_customerId;
    bool m_shown = false;
};
