/*
 * Supplies the supplier steps for MasterList, which here include a further confirmation besides
 * the deletion check and the removal.
 */
#pragma once
#include "backoffice/masterdata/masterlist.h"

// The supplier list "供货商管理" (table ghsxx).
class TForm39 : public masterdata::MasterList
{
    Q_OBJECT
  public:
    explicit TForm39(QWidget *parent = nullptr);

  protected:
    void addRow() override;
    void modifyRow() override;
    masterdata::Removal deleteCheck(qint64 id) override;
    bool confirmMore() override;
    masterdata::Removal remove(qint64 id) override;
};
