/*
 * Builds editable name boxes and refills them from a query without losing the typed text.
 */
#include "backoffice/daily/loan_name_lists.h"

#include "backoffice/core/logic/data_module.h"
#include "platform/db/query.h"

#include <QComboBox>

namespace loans
{

QComboBox *nameList(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

void fillNameList(QComboBox *box, const QString &sql)
{
    // Read before the box is cleared, so a failed query leaves the old list. The text is kept
    // aside because clear() empties it.
    const db::Rows names = db::readAll(DataModule::instance()->connection(), sql);
    const QString text = box->currentText();
    box->clear();
    for (const db::Row &r : names)
        box->addItem(r.value(0).toString());
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

} // namespace loans
