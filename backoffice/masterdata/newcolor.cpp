/*
 * Supplies the colour wording for the shared name-entry dialog and saves the entered name through
 * masterdata::addColour.
 */
#include "backoffice/masterdata/newcolor.h"
#include "backoffice/foundation/dm.h"
#include "backoffice/masterdata/masterdata_save.h"

TForm62::TForm62(QWidget *parent) : NameEntry(QStringLiteral("新增颜色"), QStringLiteral("添加新颜色："), parent) {}

qint64 TForm62::store(const QString &name)
{
    return masterdata::addColour(DataModule1->con(), name);
}
