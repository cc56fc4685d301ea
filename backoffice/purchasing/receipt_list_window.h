#pragma once
#include <QDialog>
#include <optional>

#include "backoffice/purchasing/logic/returned_receipt.h"
#include "backoffice/purchasing/purchase_condition_search.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace lists
{
class QueryGrid;
}

// The receipt list Form68 "进货清单": lists the stored purchase receipts of a period (dtp1,
// dtp2), or those of one supplier in the period, or one receipt by its number whatever its
// date (edt1, 搜索 btn4 or Enter), with the lines of the current receipt (dbgrdh2). btn2 hands
// the current receipt over to the purchase return window (receiptChosen) and closes; btn1
// prints the list; btn5 closes; the condition search Form69 (btn3, Tag 1) lists receipts here.
class ReceiptListWindow : public QDialog, public purchasing::PurchaseDocumentList
{
    Q_OBJECT
  public:
    explicit ReceiptListWindow(QWidget *parent = nullptr);
    ~ReceiptListWindow() override;

    // The receipt handed over by btn2, once the window closed.
    std::optional<purchasing::ReturnedReceipt> chosen() const { return m_chosen; }

    void showPurchaseDocuments(const purchasing::Statement &statement) override;

  signals:
    void receiptChosen(const purchasing::ReturnedReceipt &receipt);

  private:
    void search();
    void showLines(int row);
    void choose();
    void print();

    QPushButton *m_searchButton;  // btn3
    QPushButton *m_printButton;   // btn1
    QPushButton *m_chooseButton;  // btn2
    QPushButton *m_closeButton;   // btn5
    QPushButton *m_findButton;    // btn4
    QDateEdit *m_from;            // dtp1
    QDateEdit *m_to;              // dtp2
    QLineEdit *m_text;            // edt1
    lists::QueryGrid *m_receipts; // dbgrdh1
    lists::QueryGrid *m_lines;    // dbgrdh2
    std::optional<purchasing::ReturnedReceipt> m_chosen;
};
