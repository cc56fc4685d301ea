/*
 * Formats a day as zero-padded text and appends its first or last second.
 */
#include "common/dates.h"

#include <QDate>

namespace shop
{

static QString dayText(const QDate &day)
{
    // Without the padding, 2024-3-5 would sort after 2024-10-01 as text.
    return QStringLiteral("%1-%2-%3")
        .arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

QString dayStart(const QDate &day)
{
    return dayText(day) + QStringLiteral(" 00:00:00");
}

QString dayEnd(const QDate &day)
{
    return dayText(day) + QStringLiteral(" 23:59:59");
}

} // namespace shop
