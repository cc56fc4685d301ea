#pragma once
#include <QDateTime>
#include <QDialog>

class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;

namespace lists
{
class QueryGrid;
struct PeriodBar;
struct PeriodBarNames;
} // namespace lists

// "POS查询" (Form13): what the till recorded, on six pages (pgc1): the bills and their lines
// (ts1 "POS流水帐" with the sub-pages ts9 "单据流水表" and ts10 "商品明细表" in pgc2), the ranking of
// the bills' lines (ts3), member sales with their lines (ts4), takings per cashier with their
// bills (ts5), the cashiers' cash in and cash out (ts6) and goods totals (ts7). Every page's
// period is a start and an end date with a time each (dates only on ts6); entering a page
// sets its dates to the current month up to today. Reads only.
class CounterSalesQueryWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit CounterSalesQueryWindow(QWidget *parent = nullptr);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    // A period: start date and time, end date and time.
    struct Period {
        QDateEdit *fromDate = nullptr;
        QTimeEdit *fromTime = nullptr;
        QDateEdit *toDate = nullptr;
        QTimeEdit *toTime = nullptr;
        QDateTime from() const;
        QDateTime to() const;
        // The first day of the month to today, ending at 23:59:59 of today.
        void setToThisMonth() const;
    };

    void buildBillsPage();
    void buildBillLinesPage();
    void buildRankingPage();
    void buildMemberPage();
    void buildTakingsPage();
    void buildCashPage();
    void buildGoodsTotalsPage();
    using Search = void (CounterSalesQueryWindow::*)();
    // A page's period bar in `row`: its 查询 runs `search`, and so does Enter in its search box; a
    // bar without a box ends in a stretch.
    lists::PeriodBar addBar(QWidget *page, QHBoxLayout *row, const lists::PeriodBarNames &names, Search search);
    // An editable list of names with its caption.
    QComboBox *addNameList(QWidget *page, QHBoxLayout *row, const QString &caption, const char *name);

    void prepareFirstShow();
    void pageEntered(int index);
    void subPageEntered(int index);

    void searchBills();
    void searchBillLines();
    void searchRanking();
    void searchMemberSales();
    void showMemberSaleLines();
    void searchTakings();
    void showCashierBills();
    void searchCashMovements();
    void searchGoodsTotals();
    // Runs `load` and shows a database failure; the list then keeps what it showed.
    template <class Load> void run(Load load);

    QTabWidget *m_pages;     // pgc1
    QTabWidget *m_billPages; // pgc2

    // ts9 单据流水表
    Period m_billsPeriod;      // dtp1 - dtp4
    QComboBox *m_billCashier;  // cbb1
    QComboBox *m_billHandler;  // cbb2
    lists::QueryGrid *m_bills; // dbgrdh1
    // ts10 商品明细表
    Period m_billLinesPeriod;      // dtp5 - dtp8
    QLineEdit *m_billLineSearch;   // edt1
    lists::QueryGrid *m_billLines; // dbgrdh2
    // ts3 POS销售排行
    Period m_rankingPeriod;      // dtp9 - dtp12
    QLineEdit *m_rankingGoods;   // edt2
    lists::QueryGrid *m_ranking; // dbgrdh3
    // ts4 会员消费统计
    Period m_memberPeriod;               // dtp13 - dtp16
    QLineEdit *m_memberSearch;           // edt3
    lists::QueryGrid *m_memberSales;     // dbgrdh4
    lists::QueryGrid *m_memberSaleLines; // dbgrdh5
    // ts5 收银员收银统计
    Period m_takingsPeriod;           // dtp17 - dtp20
    QComboBox *m_takingsCashier;      // cbb3
    lists::QueryGrid *m_takings;      // dbgrdh6
    lists::QueryGrid *m_cashierBills; // dbgrdh7
    // ts6 收银员出入款管理
    QDateEdit *m_cashFrom;             // dtp25
    QDateEdit *m_cashTo;               // dtp26
    QComboBox *m_cashCashier;          // cbb4
    lists::QueryGrid *m_cashMovements; // dbgrdh9
    // ts7 POS商品销售统计
    Period m_goodsTotalsPeriod;      // dtp21 - dtp24
    QLineEdit *m_goodsTotalsName;    // edt4
    lists::QueryGrid *m_goodsTotals; // dbgrdh8

    bool m_shown = false;
};
