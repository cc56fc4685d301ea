#pragma once
#include "backoffice/shared/pick_list.h"

// "新增付款方式": the add dialog of the payment method list.
class NewPaymentMethodDialog : public lists::NameEntry
{
    Q_OBJECT
  public:
    explicit NewPaymentMethodDialog(QWidget *parent = nullptr);

  protected:
    qint64 store(const QString &name) override;
    QString emptyText() const override { return QStringLiteral("付款方式不能为空。"); }
    QString errorText() const override { return QStringLiteral("错误号: 0x00317"); }
};
