#pragma once
#include "backoffice/sales/logic/sale_document.h"
#include "backoffice/sales/return_condition_search.h"
#include "backoffice/shared/return_goods_search.h"

#include <QDate>
#include <QDialog>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStatusBar;
class QTabWidget;

namespace lists
{
class QueryGrid;
struct Statement;
} // namespace lists

// The customer return window Form9 "顾客退货". In mode 0 (line return) the clerk adds returned
// goods one by one as working lines (tmp, under the number in lbl3, each raising spxx.kc at
// once) and saves them as a return (sales::saveLineReturn). In modes 3 and 4 the customer
// accounts window opens it on one wholesale or retail sale, whose lines it shows; the save
// returns the whole sale (sales::returnWholeSale) and deletes it. Tab ts2 lists saved returns,
// with the condition search Form81.
class CustomerReturnWindow : public QDialog, public lists::ReturnLinesOpener, public sales::ReturnListOpener
{
    Q_OBJECT
  public:
    enum class Mode {
        LineReturn = 0,
        WholeWholesale = 3, // a sale numbered "PF"
        WholeRetail = 4,    // a sale numbered "LS" or "XS"
    };

    explicit CustomerReturnWindow(QWidget *parent = nullptr);

    void setMode(Mode mode) { m_mode = mode; }
    Mode mode() const { return m_mode; }

    // Opens the window on the whole sale `saleNumber`: the kind of the sale, fixed; its lines;
    // its customer in edt1 and its warehouse in cbb1 (the save still takes what the window
    // shows then); what it took in (sfje) as 应退 and 实退. A sale that is no longer there, or
    // a failure to read it, is shown and gives false.
    bool setWholeSale(const QString &saleNumber);

    sales::SaleKind kind() const;
    // What the return goods search needs of the window: the working lines' number and date; the
    // lines changed: show them again with their totals.
    QString returnNumber() const override;
    QDate returnDate() const override;
    void reloadLines() override;

    // Gives the pending lines back (spxx.kc and tmp together); false when that failed (shown).
    bool abandon();

    // The condition search puts its result into the return list. Throws db::Error; the list
    // then keeps its rows.
    void showReturns(const lists::Statement &statement) override;

  signals:
    // A whole sale was returned: its opener lists its documents again.
    void wholeSaleReturned();

  public slots:
    // Closing by the frame or Esc: with lines shown, asks before giving them back.
    void reject() override;

  protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QWidget *buildReturnTab();
    QWidget *buildQueryTab();
    void fillDefaults();
    void drawNumber();
    void kindClicked(int kind);
    void pickCustomer();
    void addGoods();
    void editLine();
    void deleteLine();
    void printLines();
    void save();
    void quit();
    void tabChanged();
    void searchReturns();
    void showReturnLines(int row);
    int lineCount() const;
    void recalculate();

    Mode m_mode = Mode::LineReturn;
    QString m_saleNumber;
    QString m_saleCustomer;
    QString m_saleWarehouse;
    qint64 m_saleCustomerId = -1;
    double m_saleTakenIn = 0; // the sale's sfje: what a whole return gives back
    qint64 m_customerId = -1;
    int m_kind = 0; // rg1: 0 retail, 1 wholesale
    bool m_shown = false;

    QTabWidget *m_pages = nullptr;
    QLabel *m_heading = nullptr;
    QLabel *m_number = nullptr;
    QLineEdit *m_customer = nullptr;
    QComboBox *m_warehouse = nullptr;
    QDateEdit *m_date = nullptr;
    QButtonGroup *m_kinds = nullptr;
    QWidget *m_kindBox = nullptr;
    lists::QueryGrid *m_lines = nullptr;
    QLineEdit *m_due = nullptr;
    QLineEdit *m_refund = nullptr;
    QComboBox *m_handler = nullptr;
    QLineEdit *m_remark = nullptr;
    QStatusBar *m_status = nullptr;
    // ts2
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QLineEdit *m_queryCustomer = nullptr;
    lists::QueryGrid *m_returns = nullptr;
    QLabel *m_returnLinesTitle = nullptr;
    lists::QueryGrid *m_returnLines = nullptr;
};
