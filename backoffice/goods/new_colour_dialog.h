#pragma once
#include "backoffice/shared/pick_list.h"

// "新增颜色": the add dialog of the colour list.
class NewColourDialog : public lists::NameEntry
{
    Q_OBJECT
  public:
    explicit NewColourDialog(QWidget *parent = nullptr);

  protected:
    qint64 store(const QString &name) override;
};
