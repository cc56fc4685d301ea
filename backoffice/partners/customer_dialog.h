#pragma once
#include <QDialog>

#include "backoffice/partners/partners_save.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The customer entry dialog Form127 (designed as "增删除客户"), opened by the customer list:
// "新增客户" adds a customer, "修改客户" modifies the row given to setCustomer(). The ordinary
// customer "普通客户" keeps its name. Closes after a save.
class CustomerDialog : public QDialog
{
    Q_OBJECT
  public:
    // The list's numbers for the two openings.
    enum class Mode { Add = 0, Modify = 1 };
    explicit CustomerDialog(Mode mode, QWidget *parent = nullptr);

    // Shows the customer `id` for modifying; the balance as balanceText() gives it.
    void setCustomer(qint64 id, const partners::Customer &customer);

  Q_SIGNALS:
    void saved(qint64 id);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void save();

    Mode m_mode;
    qint64 m_id = -1;
    QGroupBox *m_group;
    QLineEdit *m_name, *m_balance, *m_contact, *m_phone, *m_address;
    QPlainTextEdit *m_remark;
    QCheckBox *m_isDefault;
    QLabel *m_balanceNote;
    QPushButton *m_saveButton, *m_quitButton;
};
