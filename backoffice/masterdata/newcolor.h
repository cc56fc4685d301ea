#pragma once
#include "backoffice/masterdata/picklist.h"

// "新增颜色": the add dialog of the colour list.
class TForm62 : public masterdata::NameEntry
{
    Q_OBJECT
  public:
    explicit TForm62(QWidget *parent = nullptr);

  protected:
    qint64 store(const QString &name) override;
};
