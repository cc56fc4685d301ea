#pragma once
#include "backoffice/masterdata/picklist.h"

// "新增付款方式": the add dialog of the payment method list.
class TForm65 : public masterdata::NameEntry
{
    Q_OBJECT
  public:
    explicit TForm65(QWidget *parent = nullptr);

  protected:
    qint64 store(const QString &name) override;
    QString emptyText() const override { return QStringLiteral("付款方式不能为空。"); }
    QString errorText() const override { return QStringLiteral("错误号: 0x00317"); }
};
