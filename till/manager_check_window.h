#pragma once
#include <QDialog>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;

namespace till
{

class Bill;
class CheckoutAmounts;

// The manager check "验证" (Form11): a front-counter head (pos and gz) picks their name and
// types their password before cash in, cash out, a return or a rounding off. What opens after
// a successful check depends on what it guards; the check window stays hidden meanwhile.
class ManagerCheckWindow : public QDialog
{
    Q_OBJECT
  public:
    // What the check guards; the window's caption says it.
    enum class Purpose {
        CashIn,   // "入款验证": the cash voucher window "入款"
        CashOut,  // "出款验证": the cash voucher window "出款"
        Return,   // "退货验证": the returns window
        RoundOff, // "抹零": the rounding-off window over the checkout dialog
    };

    ManagerCheckWindow(Purpose purpose, Bill &bill, QWidget *parent = nullptr);

    // The checkout dialog whose amounts a rounding off changes (Purpose::RoundOff).
    void setCheckout(CheckoutAmounts *checkout) { m_checkout = checkout; }

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    bool previewKey(QWidget *focus, QKeyEvent *key);
    void listHeads();
    void check();
    // The window that follows a successful check (none when it has nothing to act on). Throws
    // db::Error when it cannot be made.
    QDialog *makeFollowUp();

    Purpose m_purpose;
    Bill &m_bill;
    CheckoutAmounts *m_checkout = nullptr;
    bool m_listed = false;
    QLabel *m_nameLabel;     // lbl1
    QComboBox *m_names;      // cbb1
    QLabel *m_passwordLabel; // lbl2
    QLineEdit *m_password;   // edt1
};

} // namespace till
