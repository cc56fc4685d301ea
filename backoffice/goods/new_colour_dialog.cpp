/*
 * Supplies the title, the prompt and the storing step to the shared name-entry dialog, saving
 * through partners::addColour.
 */
#include "backoffice/goods/new_colour_dialog.h"
#include "backoffice/core/data_module.h"
#include "backoffice/partners/partners_save.h"

NewColourDialog::NewColourDialog(QWidget *parent) : NameEntry(QStringLiteral("新增颜色"), QStringLiteral("添加新颜色："), parent) {}

qint64 NewColourDialog::store(const QString &name)
{
    return partners::addColour(DataModule::instance()->connection(), name);
}
