#pragma once
#include <QDialog>

class QChartView;
class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace lists
{
class QueryGrid;
}

// "财务综合管理" (Form31): the finance window, opened by the main window's btn44 (账务综合管理).
// Tabs (pgc1): ts1 "费用及收入" (the income and expense summary by type, with the rows of one
// type), ts2 "现金银行" (accounts and the journal of one), ts3 "固定资产" (fixed-asset totals and
// journal), ts4 "财务报表" (pgc2: ts5 应收应付表, ts6 经营情况表, ts7 资产负债表, ts8 财务图表).
class FinanceWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit FinanceWindow(QWidget *parent = nullptr);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    QWidget *buildIncomeTab();
    QWidget *buildAccountsTab();
    QWidget *buildAssetsTab();
    QWidget *buildStatementsTab();
    QWidget *buildPartnersPage();
    QWidget *buildBusinessPage();
    QWidget *buildBalancePage();
    QWidget *buildChartsPage();

    void prepareFirstShow();
    // pgc1Change: reloads the tab shown (tab 0 only by its own 查询).
    void tabChanged(int index);
    void statementPageChanged(int index);

    void loadTypeSummary();
    void loadTypeDetail();
    void openIncomeExpense(int direction);
    void loadAccounts();
    void loadAccountJournal();
    void openPayment(int mode);
    void openAccounts();
    void loadAssets();
    void openAssetChange(int change);
    void openAssetOpening();
    void loadPartners();
    void loadPartnerDocuments();
    void buildBusinessStatement();
    void showBusinessDetail(QTreeWidgetItem *item);
    void buildBalanceSheet();
    void balanceQuery();
    void chartChosen();
    void showMonthlyChart();
    void printStatementPage();
    void printGrid(lists::QueryGrid *list, const QString &title, QDateEdit *from, QDateEdit *to,
                   const QString &rightCaption, bool landscape = false);
    // Shows a failed query in an "错误" box.
    void showQueryError(const QString &message);

    QTabWidget *m_tabs; // pgc1
    // tab 0
    QDateEdit *m_from1, *m_to1;   // dtp1, dtp2
    lists::QueryGrid *m_types;    // dbgrdh1
    lists::QueryGrid *m_typeRows; // dbgrdh2
    // tab 1
    QDateEdit *m_from3, *m_to3;   // dtp3, dtp4
    QCheckBox *m_landscape;       // chk1
    lists::QueryGrid *m_accounts; // dbgrdh3
    lists::QueryGrid *m_journal;  // dbgrdh4
    QLabel *m_journalTitle;       // lbl4
    // tab 2
    QDateEdit *m_from5, *m_to5; // dtp5, dtp6
    QLabel *m_assetTotal;       // lbl7
    QLabel *m_assetOpening;     // lbl8
    lists::QueryGrid *m_assets; // dbgrdh5
    // tab 3
    QTabWidget *m_pages;                                       // pgc2
    lists::QueryGrid *m_partners;                              // dbgrdh6
    lists::QueryGrid *m_documents;                             // dbgrdh7
    QLabel *m_partner;                                         // lbl12
    QDateEdit *m_from7, *m_to7;                                // dtp7, dtp8
    QDateEdit *m_from9, *m_to9;                                // dtp9, dtp10
    QTreeWidget *m_business;                                   // cxTreeList2
    QLabel *m_detailTitle;                                     // lbl21
    lists::QueryGrid *m_detail;                                // dbgrdh8
    QLabel *m_balanceTitle;                                    // lbl15
    QSpinBox *m_year, *m_month;                                // se1, se2
    QTreeWidget *m_balance;                                    // cxTreeList1
    QTreeWidget *m_chartItems;                                 // tv1
    QTabWidget *m_chartPages;                                  // pgc3
    QChartView *m_chart1;                                      // cht1
    QChartView *m_chart2;                                      // cht2
    QSpinBox *m_fromYear, *m_fromMonth, *m_toYear, *m_toMonth; // se3 .. se6
    QString m_monthlyKind;                                     // the tv1 item whose monthly chart btn24 draws
    bool m_shown = false;
};
