#pragma once
#include "backoffice/masterdata/picklist.h"

// "添加新单位": the add dialog of the unit list.
class TForm60 : public masterdata::NameEntry
{
    Q_OBJECT
  public:
    explicit TForm60(QWidget *parent = nullptr);

  protected:
    qint64 store(const QString &name) override;
};
