#pragma once
#include <QDialog>

#include "till/round_off_window.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace till
{

class Bill;

// Saves the bill as a sale (saveCheckout) with the money of a checkout, and shows what a
// refusal or a failed step says. After a save the bill is no longer rounded off. True when
// the sale was saved.
bool checkOut(QWidget *parent, Bill &bill, double paid, double change, const QString &note);

// The checkout dialog "结帐" (Form5), opened by F5 or "*" on a bill with lines: the amount
// due, the amount paid and the change, a note; F6 rounds off with a manager's consent, F5
// saves, F4 and Esc leave. Enter only moves to the next control. A save accepts the dialog;
// the sale window then starts a new bill.
class CheckoutDialog : public QDialog, public CheckoutAmounts
{
    Q_OBJECT
  public:
    CheckoutDialog(Bill &bill, double amountDue, QWidget *parent = nullptr);

    QString amountDueText() const override;
    void setPaidText(const QString &text) override;
    void setChange(double amount) override;
    void setNote(const QString &text) override;

  private:
    bool previewKey(QKeyEvent *key);
    void showChange();
    void confirm();
    void roundOff();

    Bill &m_bill;
    double m_amountDue;
    double m_changeAmount = 0; // what edt2 shows: the save takes this, never the box's text
    QString m_roundingNote;    // the note of the rounding in force, until the amount paid is typed
    QLabel *m_dueLabel;        // lbl1
    QLabel *m_due;             // lbl5
    QLabel *m_paidLabel;       // lbl2
    QLineEdit *m_paid;         // edt1
    QLabel *m_changeLabel;     // lbl3
    QLineEdit *m_change;       // edt2
    QLabel *m_noteLabel;       // lbl4
    QLineEdit *m_note;         // edt3
    QPushButton *m_roundOff;   // btn1
    QPushButton *m_confirm;    // btn2
    QPushButton *m_leave;      // btn3
};

} // namespace till
