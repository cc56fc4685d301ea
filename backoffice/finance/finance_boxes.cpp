/*
 * Builds and reads the input boxes of the finance dialogs and turns a SaveResult into a message
 * and a yes or no.
 */
#include "backoffice/finance/finance_boxes.h"
#include "backoffice/core/logic/data_module.h"
#include "platform/db/query.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>

namespace finance::boxes
{

QComboBox *choiceList(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(false);
    return box;
}

void fillChoices(QComboBox *box, const QString &sql)
{
    // Read before clear(), so a failed query leaves the old entries in place.
    const db::Rows rows = db::readAll(DataModule::instance()->connection(), sql);
    box->clear();
    for (const db::Row &r : rows)
        box->addItem(r.value(1).toString(), r.value(0));
    // Qt selects the first item added to an empty list; -1 undoes that, so the user has to choose.
    box->setCurrentIndex(-1);
}

std::optional<qint64> chosenId(const QComboBox *box)
{
    if (box->currentIndex() < 0)
        return std::nullopt;
    // A row with a NULL id counts as nothing chosen; toLongLong() would turn it into 0.
    const QVariant id = box->currentData();
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

QLineEdit *amountEdit(QWidget *parent, const char *name)
{
    auto *edit = new ui::NumEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

bool reportResult(QWidget *parent, const shop::SaveResult &result)
{
    if (result.ok())
        return true;
    if (result.status == shop::SaveResult::Status::Error)
        ui::error(parent, result.message);
    else
        ui::information(parent, result.message);
    return false;
}

QGroupBox *fieldsBox(QWidget *parent, QGridLayout *fields, const QString &title)
{
    auto *group = new QGroupBox(title, parent);
    // Setting the layout also makes the group the parent of the widgets in it.
    group->setLayout(fields);
    return group;
}

} // namespace finance::boxes
