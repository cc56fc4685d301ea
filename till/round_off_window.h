#pragma once
#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;

namespace till
{

class Bill;

// What the rounding-off window reads and changes of the checkout dialog behind it.
class CheckoutAmounts
{
  public:
    // lbl5: the amount due followed by " 元".
    virtual QString amountDueText() const = 0;
    // edt1: the amount paid; the change follows it as it does when the cashier types.
    virtual void setPaidText(const QString &text) = 0;
    // edt2: the change, an amount that the checkout keeps as it shows it.
    virtual void setChange(double amount) = 0;
    // edt3: the sales note.
    virtual void setNote(const QString &text) = 0;

  protected:
    ~CheckoutAmounts() = default;
};

// The rounding-off window "抹零金额" (Form16), opened by the manager check from the checkout
// dialog: the amount to take off the amount due. Typing an amount marks the bill as rounded
// off; Enter puts the amount after rounding into the checkout as paid, with no change and a
// note; Esc leaves the checkout as it was.
class RoundOffWindow : public QDialog
{
    Q_OBJECT
  public:
    RoundOffWindow(Bill &bill, CheckoutAmounts &checkout, QWidget *parent = nullptr);

  private:
    bool previewKey(QWidget *focus, QKeyEvent *key);
    double roundingAmount() const;
    void showRemainder();
    void apply();

    Bill &m_bill;
    CheckoutAmounts &m_checkout;
    double m_dueAmount = 0;
    QLabel *m_dueLabel;       // lbl1
    QLabel *m_due;            // lbl5
    QLabel *m_amountLabel;    // lbl2
    QLineEdit *m_amount;      // edt1
    QLabel *m_remainderLabel; // lbl3
    QLabel *m_remainder;      // lbl4
};

} // namespace till
