#pragma once
#include <QColor>
#include <QStringList>
#include <QVector>

class QChartView;

namespace ui
{

// Charts of one series, one point per row, in red. Each call clears the chart first
// (series and axes), so a refresh replaces what was shown.
void showBars(QChartView *view, const QStringList &labels, const QVector<double> &values, const QString &title = {});
// Bars with a colour each (`colours[i]` for bar i; a bar without one is red).
void showBars(QChartView *view, const QStringList &labels, const QVector<double> &values,
              const QVector<QColor> &colours, const QString &title = {});
// A colour stored as a number whose low byte is red, then green, then blue (255 is red,
// 0xff0000 blue).
QColor colourFromNumber(int number);
void showLine(QChartView *view, const QStringList &labels, const QVector<double> &values, const QString &title = {});

} // namespace ui
