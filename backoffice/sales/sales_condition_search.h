#pragma once
#include "backoffice/shared/logic/statement.h"
#include "backoffice/shared/query_controls.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace sales
{

using lists::Params;
using lists::Statement;

// What the condition search needs of the sales query that opened it: its document list.
class SalesDocumentList
{
  public:
    virtual ~SalesDocumentList() = default;
    // Shows the document page and lists the documents of `statement`. Throws db::Error; the
    // list then stays as it was.
    virtual void showDocuments(const Statement &statement) = 0;
};

} // namespace sales

// "条件搜索" (Form84): filters the sales query's document list by customer, warehouse and
// operator within a period. The customer box is filled by the customer picker (btn8); 确定
// (btn1) lists the documents in the opener and leaves this window open; 退出 (btn2) closes it.
class SalesConditionSearch : public QDialog
{
    Q_OBJECT
  public:
    SalesConditionSearch(sales::SalesDocumentList *documents, QWidget *parent = nullptr);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void prepareFirstShow();
    void pickCustomer();
    void listDocuments();

    sales::SalesDocumentList *m_documents;
    lists::ConditionFields m_fields; // edt1 with btn8, dtp1, dtp2, cbb1, cbb2
    QPushButton *m_okButton;         // btn1
    QPushButton *m_quitButton;       // btn2
    bool m_shown = false;
};
