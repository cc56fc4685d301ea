/*
 * Supplies the unit wording for the shared name-entry dialog and saves the name through
 * masterdata::addUnit.
 */
#include "backoffice/masterdata/xdw.h"
#include "backoffice/foundation/dm.h"
#include "backoffice/masterdata/masterdata_save.h"

TForm60::TForm60(QWidget *parent) : NameEntry(QStringLiteral("添加新单位"), QStringLiteral("单位名称："), parent) {}

qint64 TForm60::store(const QString &name)
{
    return masterdata::addUnit(DataModule1->con(), name);
}
