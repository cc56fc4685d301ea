#pragma once
#include <QStringList>
#include <QVector>

class QChartView;

namespace ui {

// Charts of one series, one point per row, in red. Each call clears the chart first
// (series and axes), so a refresh replaces what was shown.
void showBars(QChartView *view, const QStringList &labels, const QVector<double> &values, const QString &title = {});
void showLine(QChartView *view, const QStringList &labels, const QVector<double> &values, const QString &title = {});

} // namespace ui
