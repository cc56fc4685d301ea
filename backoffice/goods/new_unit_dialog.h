#pragma once
#include "backoffice/shared/pick_list.h"

// "添加新单位": the add dialog of the unit list.
class NewUnitDialog : public lists::NameEntry
{
    Q_OBJECT
  public:
    explicit NewUnitDialog(QWidget *parent = nullptr);

  protected:
    qint64 store(const QString &name) override;
};
