#pragma once
#include "backoffice/partners/entry_dialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The customer entry dialog Form127 (designed as "增删除客户"), opened by the customer list:
// "新增客户" adds a customer, "修改客户" modifies the row given to setCustomer(). The ordinary
// customer "普通客户" keeps its name. Closes after a save.
class CustomerDialog : public partners::EntryDialog
{
    Q_OBJECT
  public:
    explicit CustomerDialog(Mode mode, QWidget *parent = nullptr);

    // Shows the customer `id` for modifying; the balance as shop::moneyText() gives it.
    void setCustomer(qint64 id, const partners::Customer &customer);

  private:
    void save();

    QGroupBox *m_group;
    QLineEdit *m_name, *m_balance, *m_contact, *m_phone, *m_address;
    QPlainTextEdit *m_remark;
    QCheckBox *m_isDefault;
    QLabel *m_balanceNote;
    QPushButton *m_saveButton, *m_quitButton;
};
