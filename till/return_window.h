#pragma once
#include <QDialog>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace db
{
class Query;
class RowsModel;
} // namespace db
namespace grid
{
class DataGrid;
}

namespace till
{

class Bill;

// The returns window "退货" (Form13): the cashier types the bill number of a paid sale, picks
// its lines with a return quantity (each pick is written and raises the total stock at once)
// and submits the return, which books the stock, ledger, statistics and the refund. Cancelling
// or leaving an unsubmitted return takes its picks back.
class ReturnWindow : public QDialog
{
    Q_OBJECT
  public:
    ReturnWindow(Bill &bill, QWidget *parent = nullptr);
    ~ReturnWindow() override;

    // The sale line under the grid's cursor, for the return quantity window.
    struct SaleLine {
        qint64 id = 0; // posxssp.id
        QString spid, spmc, dw;
        double sold = 0;
    };
    std::optional<SaleLine> currentSaleLine() const;
    // Writes a return line of the current sale line (insdatabase); false when it was refused
    // or failed (the text was shown) and the quantity window stays open.
    bool pickCurrentLine(double quantity);
    QString returnNumber() const;

    // Esc, the close box and "取消" come here.
    void reject() override;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void lookUpSale();
    void openQuantityWindow();
    void addListRow(const SaleLine &line, double quantity);
    void showTotals();
    void cancel();
    void submit();
    // Takes the picks back (rally); false when that failed (the text was shown).
    bool takeBack();
    void updateButtons();

    Bill &m_bill;
    bool m_finished = false;
    bool m_picked = false; // a line was written under the number shown
    QString m_billNumber;  // the bill the grid shows

    std::unique_ptr<db::Query> m_saleQuery; // uniqry1
    db::RowsModel *m_saleRows;
    QLabel *m_number;            // lbl2
    QLineEdit *m_billEntry;      // edt1
    QLabel *m_saleDate;          // lbl6
    QLabel *m_member;            // lbl5
    QGroupBox *m_saleBox;        // grp1
    grid::DataGrid *m_saleGrid;  // dbgrdh1
    QGroupBox *m_returnBox;      // grp2
    QTreeWidget *m_returnList;   // lv1
    QLabel *m_totalQuantity;     // lbl10
    QLabel *m_totalAmount;       // lbl8
    QPushButton *m_submitButton; // btn1
    QPushButton *m_cancelButton; // btn2
};

// The return quantity window "修改退货数量" (Form14) over the current sale line of the returns
// window: Enter writes the return line and closes; Esc closes.
class ReturnQuantityWindow : public QDialog
{
    Q_OBJECT
  public:
    ReturnQuantityWindow(ReturnWindow &returns, const ReturnWindow::SaleLine &line, QWidget *parent = nullptr);

  private:
    void enterQuantity();

    ReturnWindow &m_returns;
    QLineEdit *m_quantity; // edt1
};

} // namespace till
