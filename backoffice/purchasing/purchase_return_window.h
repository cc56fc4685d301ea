#pragma once
#include <QDialog>
#include <optional>

#include "backoffice/purchasing/logic/returned_receipt.h"
#include "backoffice/purchasing/purchase_condition_search.h"
#include "backoffice/shared/return_goods_search.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;

namespace grid
{
class DataGrid;
}
namespace lists
{
class QueryGrid;
}

// The purchase return window Form3 "采购退货". Its tab 采购退货 (ts1) returns goods to a
// supplier in one of three modes:
// - line return (mode 0, from the main window): goods picked one by one through the return
//   goods search (添加退货商品 btn4, or a double click on the lines dbgrdh1) are working lines
//   under the return's number, each taking its quantity out of the goods' total stock at once;
//   修改商品 (btn6) and 删除商品 (btn7) change or remove a line with its reservation;
// - whole return of a receipt handed in as a value: mode 1 by the supplier accounts window,
//   mode 2 by the receipt list (整单退货 btn5, on an empty list). The receipt's lines are listed
//   and cannot be changed; supplier and warehouse are filled from the receipt.
// 保存 (btn2) checks the entries, asks, and saves (purchasing::saveLineReturn or
// saveWholeReturn); 退出 (btn3), Esc and the close box ask when lines are listed and give the
// line return's reservations back (a failed give-back keeps the window open with its lines).
// The tab 退货查询 (ts2) lists the saved returns of a period, optionally of one supplier, with
// the lines of the current return.
class PurchaseReturnWindow : public QDialog, public lists::ReturnLinesOpener, public purchasing::PurchaseDocumentList
{
    Q_OBJECT
  public:
    // The window's modes; the numbers are its tags.
    enum class Mode {
        LineReturn = 0,      // the main window, and 添加退货商品
        AccountsReceipt = 1, // the supplier accounts window's current receipt
        ListedReceipt = 2,   // a receipt chosen in the receipt list
    };

    explicit PurchaseReturnWindow(QWidget *parent = nullptr);
    ~PurchaseReturnWindow() override;

    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    // Mode 1 or 2: the receipt to return whole.
    void returnReceipt(Mode mode, const purchasing::ReturnedReceipt &receipt);

    // lists::ReturnLinesOpener
    QString returnNumber() const override;
    QDate returnDate() const override;
    void reloadLines() override;
    // purchasing::PurchaseDocumentList: the condition search (btn10) lists the returns here.
    void showPurchaseDocuments(const purchasing::Statement &statement) override;

  public slots:
    void reject() override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void buildReturnTab(QWidget *page);
    void buildQueryTab(QWidget *page);
    void fillLists();
    void showLines();
    int lineCount() const;
    void recalculateTotals();

    void addGoods();
    void chooseReceipt();
    void editCurrentLine();
    void deleteCurrentLine();
    void printLines();
    void save();
    bool giveUpLines();

    void showQueryTab(int index);
    void searchReturns();
    void showReturnLines(int row);

    // A line of the list: a working line (mode 0) or a line of the receipt (modes 1, 2).
    struct Line {
        QString idate; // working lines only
        QString spid, spmc, dw, ggxh, ys, sccs;
        double dj = 0, sl = 0, zje = 0;
    };
    QVector<Line> m_lineRows;
    Mode m_mode = Mode::LineReturn;
    std::optional<purchasing::ReturnedReceipt> m_receipt;

    QTabWidget *m_pages;           // pgc1
    QLabel *m_number;              // lbl3
    QLineEdit *m_supplier;         // edt1
    QPushButton *m_supplierButton; // btn1
    QComboBox *m_warehouse;        // cbb1
    QDateEdit *m_date;             // dtp1
    grid::DataGrid *m_linesGrid;   // dbgrdh1
    QStandardItemModel *m_lines;
    QLineEdit *m_payable;        // edt2
    QLineEdit *m_refunded;       // edt3
    QComboBox *m_handler;        // cbb2
    QLineEdit *m_remark;         // edt5
    QPushButton *m_addButton;    // btn4
    QPushButton *m_wholeButton;  // btn5
    QPushButton *m_editButton;   // btn6
    QPushButton *m_deleteButton; // btn7
    QPushButton *m_printButton;  // btn8
    QPushButton *m_saveButton;   // btn2
    QPushButton *m_exitButton;   // btn3

    QPushButton *m_conditionButton;     // btn10
    QPushButton *m_queryExitButton;     // btn9
    QDateEdit *m_from;                  // dtp2
    QDateEdit *m_to;                    // dtp3
    QLineEdit *m_querySupplier;         // edt4
    QPushButton *m_querySupplierButton; // btn12
    QPushButton *m_searchButton;        // btn11
    lists::QueryGrid *m_returns;        // dbgrdh2
    lists::QueryGrid *m_returnLines;    // dbgrdh3
};
