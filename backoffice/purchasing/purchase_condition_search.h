#pragma once
#include "backoffice/purchasing/logic/purchase_queries.h"
#include "backoffice/shared/query_controls.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace purchasing
{

// What the condition search needs of its opener: the list it fills.
class PurchaseDocumentList
{
  public:
    virtual ~PurchaseDocumentList() = default;
    // Lists the documents of `statement`. Throws db::Error; the list then stays as it was.
    virtual void showPurchaseDocuments(const Statement &statement) = 0;
};

} // namespace purchasing

// "条件搜索" (Form69): filters purchase receipts (Opener::ReceiptList, Tag 1, and
// Opener::PurchaseQuery, Tag 2) or purchase returns (Opener::PurchaseReturn, Tag 0) by period,
// supplier (exact name; its picker btn8), warehouse (cbb1) and operator (cbb2), and writes the
// result into the opener's list. 确定 (Button1) may run several times; 退出 (Button2) closes.
class PurchaseConditionSearch : public QDialog
{
    Q_OBJECT
  public:
    enum class Opener { PurchaseReturn = 0, ReceiptList = 1, PurchaseQuery = 2 };
    PurchaseConditionSearch(Opener opener, purchasing::PurchaseDocumentList *list, QWidget *parent = nullptr);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void prepareFirstShow();
    void pickSupplier();
    void search();

    Opener m_opener;
    purchasing::PurchaseDocumentList *m_list;
    lists::ConditionFields m_fields; // edt1 with btn8, dtp1, dtp2, cbb1, cbb2
    bool m_shown = false;
};
