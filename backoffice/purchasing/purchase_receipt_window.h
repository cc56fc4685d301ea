#pragma once
#include <QDialog>
#include <memory>

#include "backoffice/purchasing/receipt_context.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace db
{
class Query;
class RowsModel;
} // namespace db
namespace grid
{
class DataGrid;
}

// The purchase receipt window Form2 "采购进货": goods bought from a supplier are entered as
// working lines under the receipt's number (the goods picker, the new-goods dialogs and the
// line editor write them, each line reserving its quantity in the goods' total stock) and
// saved as a receipt (purchasing::saveReceipt). Leaving with lines, by 退出(F4), Esc or the
// close box, asks and gives the lines and their reservations back; when that fails the window
// stays open and nothing has moved.
class PurchaseReceiptWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit PurchaseReceiptWindow(QWidget *parent = nullptr);
    ~PurchaseReceiptWindow() override;

    purchasing::ReceiptContext context() const;

  public slots:
    // The exit: closes only when there are no lines, or the operator gave them up and they are gone.
    void reject() override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void buildUi();
    void fillLists();
    void connectControls();
    bool handleKey(int key);

    // The lines of the receipt, read again; the amounts follow (amount paid = amount payable).
    void reloadLines();
    void refreshLinesKeepRow();
    void recalculateTotals();
    int lineCount() const;

    void pickSupplier();
    void addExistingGoods(bool clearStatus);
    void addNewGoods();
    void editCurrentLine();
    void deleteCurrentLine();
    void showLineMenu(const QPoint &pos);
    void save();
    bool giveUpLines();
    void clearShortfallChoice();

    QLabel *m_number;      // lbl2
    QLineEdit *m_supplier; // edt1
    QPushButton *m_supplierButton;
    QComboBox *m_warehouse; // cbb1
    QDateEdit *m_date;      // dtp1
    QPushButton *m_addExistingButton;
    QPushButton *m_addNewButton;
    grid::DataGrid *m_linesGrid;   // dbgrdh1
    QLineEdit *m_payable;          // edt2
    QLineEdit *m_paid;             // edt3
    QComboBox *m_handler;          // cbb2
    QLineEdit *m_supplierDocument; // edt5
    QLineEdit *m_remark;           // edt6
    QLabel *m_status;              // lbl12
    QGroupBox *m_shortfallBox;     // rg1
    QButtonGroup *m_shortfall;
    QPushButton *m_saveButton;
    QPushButton *m_exitButton;
    QMenu *m_lineMenu; // pm1
    QAction *m_addAction;
    QAction *m_editAction;
    QAction *m_deleteAction;

    std::unique_ptr<db::Query> m_linesQuery;
    db::RowsModel *m_lines = nullptr;
};
