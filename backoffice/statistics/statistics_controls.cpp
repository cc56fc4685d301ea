#include "backoffice/statistics/statistics_controls.h"
#include "backoffice/core/logic/data_module.h"
#include "platform/db/query.h"
#include "platform/grid/gridprint.h"

#include <QComboBox>
#include <QDate>

namespace statistics
{

QComboBox *nameList(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(false);
    return box;
}

void fillNamesOnly(QComboBox *box, const QString &sql)
{
    QStringList names;
    db::Query q(DataModule::instance()->connection(), sql);
    q.open();
    while (q.next())
        names << q.value(q.at(), 0).toString();
    box->clear();
    box->addItems(names);
    box->setCurrentIndex(names.isEmpty() ? -1 : 0);
}

QString periodText(const QDate &from, const QDate &to)
{
    return from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 至 ") +
           to.toString(QStringLiteral("yyyy-MM-dd"));
}

void previewGrid(QWidget *parent, grid::DataGrid *grid, const QString &title, const QString &period,
                 const QString &todayCaption, bool landscape)
{
    grid::PrintJob job = grid::GridPrint::jobFor(grid);
    job.title = title;
    job.dateText = period;
    job.rightText = todayCaption + grid::GridPrint::today();
    job.landscape = landscape;
    grid::GridPrint::preview(parent, job);
}

} // namespace statistics
