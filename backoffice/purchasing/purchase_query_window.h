#pragma once
#include "backoffice/purchasing/purchase_condition_search.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;

namespace lists
{
class QueryGrid;
}

// "采购单据查询" (Form5): the purchase receipts of a period, optionally of one supplier, with
// their amounts, debt and discount, the lines of the receipt under the cursor, the printout of
// the list and the condition search Form69 (btn11, Tag 2). Reads only.
class PurchaseQueryWindow : public QDialog, public purchasing::PurchaseDocumentList
{
    Q_OBJECT
  public:
    explicit PurchaseQueryWindow(QWidget *parent = nullptr);

    void showPurchaseDocuments(const purchasing::Statement &statement) override;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void search();
    void showLines(int row);
    void print();

    QDateEdit *m_from;            // dtp3
    QDateEdit *m_to;              // dtp4
    QLineEdit *m_supplier;        // edt2
    lists::QueryGrid *m_receipts; // dbgrdh1 (uniqry1)
    lists::QueryGrid *m_lines;    // dbgrdh2 (uniqry2)
    // The period of the list shown, for its printout.
    QDate m_listedFrom, m_listedTo;
    bool m_shown = false;
};
