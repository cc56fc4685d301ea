#pragma once
#include "backoffice/partners/master_list.h"

// The warehouse list Form42 "仓库设置" (table ckxx), opened by the main window's btn56.
class WarehousesWindow : public partners::MasterList
{
    Q_OBJECT
  public:
    explicit WarehousesWindow(QWidget *parent = nullptr);

  protected:
    void addRow() override;
    void modifyRow() override;
    partners::Removal deleteCheck(qint64 id) override;
    partners::Removal remove(qint64 id) override;
};
