/*
 * Declares the employee list as a MasterList that supplies its own add, modify, delete-check and
 * removal steps.
 */
#pragma once
#include "backoffice/masterdata/masterlist.h"

// The employee list "员工设置" (table ygxx).
class TForm44 : public masterdata::MasterList
{
    Q_OBJECT
  public:
    explicit TForm44(QWidget *parent = nullptr);

  protected:
    void addRow() override;
    void modifyRow() override;
    masterdata::Removal deleteCheck(qint64 id) override;
    masterdata::Removal remove(qint64 id) override;
};
