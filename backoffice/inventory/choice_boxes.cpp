/*
 * Builds combo boxes whose entries carry a row id as item data, fills them from a query and reads
 * the selection back.
 */
#include "backoffice/inventory/choice_boxes.h"

#include "backoffice/core/logic/data_module.h"
#include "platform/db/query.h"

#include <QComboBox>

namespace inventory
{

QComboBox *choiceBox(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

void fillChoices(QComboBox *box, const QString &sql)
{
    box->clear();
    for (const db::Row &row : db::readAll(DataModule::instance()->connection(), sql))
        box->addItem(row.text(QStringLiteral("name")), row.integer(QStringLiteral("id")));
    // An empty result selects -1, for which choiceOf returns an empty Choice.
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

Choice choiceOf(const QComboBox *box)
{
    if (box->currentIndex() < 0)
        return {};
    // An entry added without data keeps its name but has no id.
    const QVariant id = box->currentData();
    return {id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt, box->currentText()};
}

} // namespace inventory
