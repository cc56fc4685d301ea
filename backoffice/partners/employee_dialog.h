#pragma once
#include "backoffice/partners/entry_dialog.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The employee entry dialog Form128 (designed as "增加员工"), opened by the employee list:
// "新增员工" adds an employee, "修改员工" modifies the row given to setEmployee(). Closes
// after a save.
class EmployeeDialog : public partners::EntryDialog
{
    Q_OBJECT
  public:
    explicit EmployeeDialog(Mode mode, QWidget *parent = nullptr);

    // Shows the employee `id` for modifying.
    void setEmployee(qint64 id, const partners::Employee &employee);

  private:
    void save();

    QGroupBox *m_group;
    QLineEdit *m_name, *m_job, *m_phone, *m_address, *m_remark;
    QCheckBox *m_purchasing, *m_sales, *m_inventory;
    QPushButton *m_saveButton, *m_quitButton;
};
