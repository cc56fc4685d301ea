/*
 * Builds the date and time pickers of the query windows under given object names, and fills their
 * name lists from a database statement with the entry for all at index 0.
 */
#include "backoffice/sales/query_controls.h"

#include "backoffice/core/data_module.h"
#include "platform/db/query.h"

#include <QComboBox>
#include <QDateEdit>
#include <QTimeEdit>

namespace sales
{

QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return edit;
}

QTimeEdit *timeEdit(QWidget *parent, const char *name, QTime initial)
{
    auto *edit = new QTimeEdit(initial, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return edit;
}

QDate monthStart(const QDate &day)
{
    return QDate(day.year(), day.month(), 1);
}

void fillNames(QComboBox *box, const QString &all, const QString &sql)
{
    // The names are read in full before the box is touched, so a statement that throws leaves the
    // box with the entries and the choice it had.
    QStringList names{all};
    db::Query q(DataModule::instance()->connection(), sql);
    q.open();
    while (q.next())
        names << q.value(q.at(), 0).toString();
    box->clear();
    box->addItems(names);
    box->setCurrentIndex(0);
}

} // namespace sales
