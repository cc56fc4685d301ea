#pragma once
#include "backoffice/partners/master_list.h"

// The supplier list Form39 "供货商管理" (table ghsxx), opened by the main window's btn52.
class SuppliersWindow : public partners::MasterList
{
    Q_OBJECT
  public:
    explicit SuppliersWindow(QWidget *parent = nullptr);

  protected:
    void addRow() override;
    void modifyRow() override;
    partners::Removal deleteCheck(qint64 id) override;
    bool confirmMore() override;
    partners::Removal remove(qint64 id) override;
};
