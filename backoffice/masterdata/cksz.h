/*
 * Supplies the warehouse steps for MasterList; deletion is split into a check and a removal, both
 * by row id.
 */
#pragma once
#include "backoffice/masterdata/masterlist.h"

// The warehouse list "仓库设置" (table ckxx).
class TForm42 : public masterdata::MasterList
{
    Q_OBJECT
  public:
    explicit TForm42(QWidget *parent = nullptr);

  protected:
    void addRow() override;
    void modifyRow() override;
    masterdata::Removal deleteCheck(qint64 id) override;
    masterdata::Removal remove(qint64 id) override;
};
