/*
 * Supplies the customer steps for MasterList, with the deletion check kept apart from the removal,
 * both by row id.
 */
#pragma once
#include "backoffice/masterdata/masterlist.h"

// The customer list "客户管理" (table khxx).
class TForm43 : public masterdata::MasterList
{
    Q_OBJECT
  public:
    explicit TForm43(QWidget *parent = nullptr);

  protected:
    void addRow() override;
    void modifyRow() override;
    masterdata::Removal deleteCheck(qint64 id) override;
    masterdata::Removal remove(qint64 id) override;
};
