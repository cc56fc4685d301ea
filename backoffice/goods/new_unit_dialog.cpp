/*
 * Fits the shared name-entry dialog to units: its two texts, and a store step calling
 * partners::addUnit.
 */
#include "backoffice/goods/new_unit_dialog.h"
#include "backoffice/core/data_module.h"
#include "backoffice/partners/partners_save.h"

NewUnitDialog::NewUnitDialog(QWidget *parent) : NameEntry(QStringLiteral("添加新单位"), QStringLiteral("单位名称："), parent) {}

qint64 NewUnitDialog::store(const QString &name)
{
    return partners::addUnit(DataModule::instance()->connection(), name);
}
