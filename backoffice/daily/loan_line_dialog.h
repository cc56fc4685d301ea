#pragma once
#include "backoffice/daily/logic/loan_save.h"
#include "common/docno.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace lists
{
class QueryGrid;
}
namespace loans
{
class LoanListOpener;
}

// What the return (Form118) and conversion (Form119) dialogs share: the loan line selected in
// the loan lists, shown in lbl14 to lbl18 (goods id and name, loan date, outstanding quantity,
// loan number); the number drawn into lbl3; customer edt2 and warehouse edt1 (read-only),
// handler cbb1 (preset to the loan's, its list refilled on show keeping the text), remark edt5
// (preset to the loan's), date dtp1 (today on show); the customer's lines still out in dbgrdh1.
class LoanLineDialog : public QDialog
{
    Q_OBJECT
  protected:
    LoanLineDialog(const loans::LoanLine &line, const shop::DocumentKind &kind, loans::LoanListOpener *opener,
                   QWidget *parent);
    void showEvent(QShowEvent *event) override;

    // Lays the dialog out: the heading, the fields with `extra` rows after the shared ones
    // (their grid layout is `fields`, next row `nextRow`), the list and the two buttons.
    QGridLayout *fields() const { return m_fields; }
    int nextRow() const { return m_nextRow; }
    void finishLayout(const QString &heading, const char *quantityColumn);

    // The handler's id by the name in cbb1; shows "经办人不合法，请重新选择。" and returns nullopt
    // when no employee bears it (also for an empty box).
    std::optional<qint64> handlerId();
    // Shows how a save ended; true when it saved (the loan lists are refreshed).
    bool report(const shop::SaveResult &result);
    virtual void save() = 0;

    loans::LoanLine m_line;
    loans::LoanListOpener *m_opener;
    QString m_number;
    QLabel *m_numberLabel;              // lbl3
    QLineEdit *m_customer;              // edt2
    QLineEdit *m_warehouse;             // edt1
    QComboBox *m_handler;               // cbb1
    QLineEdit *m_remark;                // edt5
    QDateEdit *m_date;                  // dtp1
    lists::QueryGrid *m_list = nullptr; // dbgrdh1

  private:
    QGridLayout *m_fields;
    int m_nextRow = 0;
    bool m_shown = false;
};
