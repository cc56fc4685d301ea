#pragma once
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// "付款单(应付帐款)" (Form63): a payment to a supplier, either in advance (Mode::Prepayment,
// Tag 0) or of the debt of one receipt (Mode::DebtPayment, Tag 1). Opened only by the supplier
// accounts window, which found the supplier and passes its id; 确定 (btn1) saves through
// purchasing::savePayment and closes with Accepted; 退出 (btn2) closes without writing.
class PaymentVoucher : public QDialog
{
    Q_OBJECT
  public:
    enum class Mode { Prepayment = 0, DebtPayment = 1 };

    // `debt` (DebtPayment): the receipt's debt as the list shows it.
    PaymentVoucher(Mode mode, qint64 supplier, const QString &supplierName, const QString &receipt, const QString &debt,
                   QWidget *parent = nullptr);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void prepareFirstShow();
    void methodChosen(int index);
    void save();

    Mode m_mode;
    qint64 m_supplier;
    QString m_supplierName;
    QString m_receipt;
    QLabel *m_panel;          // pnl1
    QLabel *m_receiptCaption; // lbl12
    QLabel *m_receiptNumber;  // lbl13
    QLabel *m_debt;           // lbl1
    QLabel *m_number;         // lbl2
    QLineEdit *m_amount;      // edt1
    QDateEdit *m_date;        // dtp1
    QComboBox *m_method;      // cbb1
    QComboBox *m_handler;     // cbb3
    QComboBox *m_account;     // cbb2
    QLabel *m_modeText;       // lbl11
    QLineEdit *m_remark;      // edt2
    QPushButton *m_ok;        // btn1
    QPushButton *m_quit;      // btn2
    bool m_shown = false;
};
