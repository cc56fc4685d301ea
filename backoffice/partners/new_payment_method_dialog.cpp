/*
 * Gives the shared name-entry dialog its title and label, and stores the name through
 * addPaymentMethod() on the data module's connection.
 */
#include "backoffice/partners/new_payment_method_dialog.h"
#include "backoffice/core/data_module.h"
#include "backoffice/partners/partners_save.h"

NewPaymentMethodDialog::NewPaymentMethodDialog(QWidget *parent) : NameEntry(QStringLiteral("新增付款方式"), QStringLiteral("付款方式："), parent) {}

qint64 NewPaymentMethodDialog::store(const QString &name)
{
    return partners::addPaymentMethod(DataModule::instance()->connection(), name);
}
