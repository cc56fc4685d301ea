/*
 * Passes the entered payment method name to addPaymentMethod and returns that call's qint64 result
 * unchanged.
 */
#include "backoffice/masterdata/Newpay.h"
#include "backoffice/foundation/dm.h"
#include "backoffice/masterdata/masterdata_save.h"

TForm65::TForm65(QWidget *parent) : NameEntry(QStringLiteral("新增付款方式"), QStringLiteral("付款方式："), parent) {}

qint64 TForm65::store(const QString &name)
{
    return masterdata::addPaymentMethod(DataModule1->con(), name);
}
