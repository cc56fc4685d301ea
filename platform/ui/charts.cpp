/*
 * Shows one series of values as bars or as a line in the given chart view. Each show function
 * empties the chart through clearedChart(), adds its new series and then calls addAxes(); that
 * order matters, because a series can be attached to an axis only once both belong to the same
 * chart. fitLabels() first brings the labels to the number of values.
 */
#include "platform/ui/charts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>

namespace ui
{

namespace
{

const QColor seriesColor(0xd6, 0x27, 0x28);

QChart *clearedChart(QChartView *view, const QString &title)
{
    QChart *chart = view->chart();
    chart->removeAllSeries(); // deletes them
    const auto axes = chart->axes();
    for (QAbstractAxis *axis : axes) {
        // removeAxis() hands the axis back to the caller, so it has to be deleted here or each
        // refresh would leak the old axes.
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(title);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    view->setRenderHint(QPainter::Antialiasing);
    return chart;
}

void addAxes(QChart *chart, QAbstractSeries *series, const QStringList &labels, const QVector<double> &values)
{
    auto *x = new QBarCategoryAxis;
    x->append(labels);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);

    auto *y = new QValueAxis;
    // Both bounds start at 0, so the zero line is always in the range: values 5 and 8 give 0 to 8,
    // and -3 and 5 give -3 to 5.
    double low = 0;
    double high = 0;
    for (double v : values) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // The bounds are equal only when there are no values or all are 0; the range then becomes 0 to
    // 1 instead of having no height.
    if (low == high)
        high = low + 1;
    y->setRange(low, high);
    y->applyNiceNumbers();
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
}

// One label per value: missing labels are numbered, extra ones dropped.
QStringList fitLabels(const QStringList &labels, qsizetype count)
{
    QStringList fitted = labels.mid(0, count);
    while (fitted.size() < count)
        fitted << QString::number(fitted.size() + 1);
    return fitted;
}

} // namespace

void showBars(QChartView *view, const QStringList &labels, const QVector<double> &values, const QString &title)
{
    QChart *chart = clearedChart(view, title);
    auto *set = new QBarSet(title);
    for (double v : values)
        *set << v;
    set->setColor(seriesColor);
    set->setBorderColor(seriesColor.darker(120));
    auto *series = new QBarSeries;
    series->append(set);
    chart->addSeries(series);
    addAxes(chart, series, fitLabels(labels, values.size()), values);
}

void showBars(QChartView *view, const QStringList &labels, const QVector<double> &values,
              const QVector<QColor> &colours, const QString &title)
{
    QChart *chart = clearedChart(view, title);
    // One set per bar, holding its value at its own place and nothing elsewhere: stacked, each
    // bar stands alone at its category with its own colour.
    auto *series = new QStackedBarSeries;
    for (int i = 0; i < values.size(); ++i) {
        auto *set = new QBarSet(QString::number(i + 1));
        // Values 3 and 5 give the sets (3, 0) and (0, 5): the zeros add no height, so each
        // category shows a single bar.
        for (int j = 0; j < values.size(); ++j)
            *set << (i == j ? values[i] : 0.0);
        // value() gives an invalid colour past the end of the list, so a short list falls back to
        // red just as an invalid entry does.
        const QColor colour = colours.value(i).isValid() ? colours.value(i) : seriesColor;
        set->setColor(colour);
        set->setBorderColor(colour.darker(120));
        series->append(set);
    }
    chart->addSeries(series);
    addAxes(chart, series, fitLabels(labels, values.size()), values);
}

QColor colourFromNumber(int number)
{
    // Bits above the low 24 are ignored; 0x2827d6 gives red 0xd6, green 0x27 and blue 0x28.
    return QColor(number & 0xff, (number >> 8) & 0xff, (number >> 16) & 0xff);
}

void showLine(QChartView *view, const QStringList &labels, const QVector<double> &values, const QString &title)
{
    QChart *chart = clearedChart(view, title);
    auto *series = new QLineSeries;
    series->setName(title);
    // The category axis centres its categories on 0, 1, 2 and so on, so the index as x puts each
    // point over its label.
    for (int i = 0; i < values.size(); ++i)
        series->append(i, values[i]);
    QPen pen(seriesColor);
    pen.setWidthF(2);
    series->setPen(pen);
    series->setPointsVisible(true);
    chart->addSeries(series);
    addAxes(chart, series, fitLabels(labels, values.size()), values);
}

} // namespace ui
