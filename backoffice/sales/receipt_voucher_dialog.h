#pragma once
#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;

// The receipt voucher Form82 "收款单": money received from one customer (the one the customer
// accounts window found by name), credited to a cash or bank account. Saved by
// sales::saveVoucher; a failure keeps the entries for a retry.
class ReceiptVoucherDialog : public QDialog
{
    Q_OBJECT
  public:
    ReceiptVoucherDialog(qint64 customerId, const QString &customerName, QWidget *parent = nullptr);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void fillLists();
    void methodChosen(int index);
    void save();

    qint64 m_customerId;
    QGroupBox *m_group = nullptr;
    QLabel *m_caption = nullptr;
    QLabel *m_debt = nullptr;
    QLabel *m_number = nullptr;
    QLineEdit *m_amount = nullptr;
    QDateEdit *m_date = nullptr;
    QComboBox *m_method = nullptr;
    QComboBox *m_account = nullptr;
    QComboBox *m_handler = nullptr;
    QLineEdit *m_remark = nullptr;
    bool m_shown = false;
};
