#pragma once
#include "backoffice/daily/loan_openers.h"
#include "backoffice/daily/logic/loan_lists.h"
#include "backoffice/daily/logic/loan_save.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace lists
{
class QueryGrid;
}

// "客户借货管理" (Form35): goods lent to customers, listed by loan line (page ts1 "借货列表",
// with the returns and conversions of the line's customer and goods below), by customer (ts2
// "按客户显示") and by goods (ts3 "按商品显示"), each with a period, a name box, 查询 and the
// 条件搜索 of warehouse, handler and cleared lines, a detail list and a print. Page 1 opens the
// new-loan window (btn6), the return (btn4) and the conversion (btn1) of the selected line.
class LoanListsWindow : public QDialog, public loans::LoanListOpener
{
    Q_OBJECT
  public:
    explicit LoanListsWindow(QWidget *parent = nullptr);

    // loans::LoanListOpener
    void queryLoanLines() override;
    void refreshLoanLines() override;

  protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    enum PageIndex { Lines = 0, Customers = 1, Goods = 2 };
    struct Page {
        QWidget *tab = nullptr;
        QComboBox *warehouse = nullptr;
        QComboBox *handler = nullptr;
        QCheckBox *cleared = nullptr;
        QDateEdit *from = nullptr;
        QDateEdit *to = nullptr;
        QLineEdit *box = nullptr; // the customer name (pages 1, 2) or goods name (page 3)
        lists::QueryGrid *list = nullptr;
        QLabel *detailLabel = nullptr;
        lists::QueryGrid *detail = nullptr;
        bool loaded = false;
    };
    struct PageNames;
    void buildPage(PageIndex index, const PageNames &names);
    void pageChanged(int index);
    void fillFilterLists(Page &page);
    // 查询 and 条件查询 of a page.
    void query(PageIndex index);
    void conditionQuery(PageIndex index);
    void load(PageIndex index, const loans::LoanFilter &filter);
    void showDetail(PageIndex index);
    void print(PageIndex index);
    void showPicker(QLineEdit *target);
    void choosePickedCustomer(int row);
    void newLoan();
    void returnLine();
    void convertLine();
    std::optional<loans::LoanLine> selectedLine();

    QTabWidget *m_pages; // pgc1
    Page m_page[3];
    QLineEdit *m_goodsCustomer = nullptr; // edt4 (page 3)
    QFrame *m_picker;                     // pnl4
    lists::QueryGrid *m_customers;        // dbgrdh7
    QLineEdit *m_pickerTarget = nullptr;
    std::optional<qint64> m_pickedId; // the customer last chosen for edt4
    QString m_pickedName;
    bool m_shown = false;
};
