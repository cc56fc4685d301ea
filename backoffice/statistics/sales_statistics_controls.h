#pragma once
#include "backoffice/shared/logic/statement.h"

#include <QDate>
#include <QSpinBox>
#include <QStringList>
#include <QVector>

class QChartView;
class QWidget;

// Controls the sales and stock statistics windows share.
namespace statistics
{

// A month box (1 to 12) that always shows two digits, so that its text makes a month
// parameter that sorts as text ("05" between "04" and "06").
class MonthSpin : public QSpinBox
{
  public:
    MonthSpin(QWidget *parent, const char *name);

  protected:
    QString textFromValue(int value) const override;
};

// A year box (at most four digits).
QSpinBox *yearSpin(QWidget *parent, const char *name);

// A day as the statistics' headers and chart titles write it ("yyyy-mm-dd").
QString dayText(const QDate &day);

// A page of a page control named `name`, holding `content` alone.
QWidget *pageOf(const char *name, QWidget *content);

// A chart view named `name` with its first title.
QChartView *chartView(QWidget *parent, const char *name, const QString &title);

// The rows of a statement as chart points: the label and the value of each row, in row order.
// Throws db::Error.
struct ChartPoints {
    QStringList labels;
    QVector<double> values;
};
ChartPoints chartPoints(const lists::Statement &statement, const QString &labelColumn, const QString &valueColumn);

} // namespace statistics
