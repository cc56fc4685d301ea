#pragma once
#include <QDialog>

#include "till/logic/cash_voucher_save.h"

class QKeyEvent;
class QLabel;
class QLineEdit;

namespace till
{

// The cash voucher "入款" / "出款" (Form12), opened by a successful manager check: money put
// into the till or taken out of it, booked as one crk row for the signed-in cashier. Enter
// saves the amount and closes; Esc leaves without saving.
class CashVoucherWindow : public QDialog
{
    Q_OBJECT
  public:
    // Shows the number the voucher will keep (a preview: nothing is reserved). Throws
    // db::Error when it cannot be read.
    CashVoucherWindow(CashKind kind, const QString &cashier, QWidget *parent = nullptr);

  private:
    bool previewKey(QWidget *focus, QKeyEvent *key);
    void save();

    CashKind m_kind;
    QString m_cashier;
    QLabel *m_cashierLabel; // lbl3
    QLabel *m_cashierName;  // lbl1
    QLabel *m_numberLabel;  // lbl4
    QLabel *m_number;       // lbl2
    QLabel *m_amountLabel;  // lbl5
    QLineEdit *m_amount;    // edt1
};

} // namespace till
