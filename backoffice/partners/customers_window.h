#pragma once
#include "backoffice/partners/master_list.h"

// The customer list Form43 "客户管理" (table khxx), opened by the main window's btn57.
class CustomersWindow : public partners::MasterList
{
    Q_OBJECT
  public:
    explicit CustomersWindow(QWidget *parent = nullptr);

  protected:
    void addRow() override;
    void modifyRow() override;
    partners::Removal deleteCheck(qint64 id) override;
    partners::Removal remove(qint64 id) override;
};
