/*
 * Small building blocks for statistics windows: boxes for years and months, pages, chart views and
 * the step from a statement to chart points. Only chartPoints touches the database, through the
 * shared connection of DataModule.
 */
#include "backoffice/statistics/sales_statistics_controls.h"
#include "backoffice/core/logic/data_module.h"
#include "platform/db/query.h"

#include <QChart>
#include <QChartView>
#include <QVBoxLayout>

namespace statistics
{

MonthSpin::MonthSpin(QWidget *parent, const char *name) : QSpinBox(parent)
{
    setObjectName(QLatin1String(name));
    setRange(1, 12);
}

QString MonthSpin::textFromValue(int value) const
{
    // Width 2, base 10, filled with "0": 5 is shown as "05" and 12 stays "12". The value itself
    // remains a plain number.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QSpinBox *yearSpin(QWidget *parent, const char *name)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(1, 9999);
    return box;
}

QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

QWidget *pageOf(const char *name, QWidget *content)
{
    // Has no parent yet; the tab widget it is added to takes it over.
    auto *w = new QWidget;
    w->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    return w;
}

QChartView *chartView(QWidget *parent, const char *name, const QString &title)
{
    auto *view = new QChartView(parent);
    view->setObjectName(QLatin1String(name));
    view->chart()->setTitle(title);
    view->chart()->legend()->hide();
    return view;
}

// Runs the statement anew and reads two of its columns row by row. The lists grow together, so
// they have equal length; no rows give two empty lists.
ChartPoints chartPoints(const lists::Statement &statement, const QString &labelColumn, const QString &valueColumn)
{
    db::Query q(DataModule::instance()->connection(), statement.sql);
    for (const auto &p : statement.params)
        q.bind(p.first, p.second);
    q.open();
    ChartPoints points;
    while (q.next()) {
        points.labels << q.value(labelColumn).toString();
        points.values << q.value(valueColumn).toDouble();
    }
    return points;
}

} // namespace statistics
