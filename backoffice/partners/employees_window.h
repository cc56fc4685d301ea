#pragma once
#include "backoffice/partners/master_list.h"

// The employee list Form44 "员工设置" (table ygxx), opened by the main window's btn58.
class EmployeesWindow : public partners::MasterList
{
    Q_OBJECT
  public:
    explicit EmployeesWindow(QWidget *parent = nullptr);

  protected:
    void addRow() override;
    void modifyRow() override;
    partners::Removal deleteCheck(qint64 id) override;
    partners::Removal remove(qint64 id) override;
};
