/*
 * Turns typed text into a LIKE pattern that finds it anywhere in a value.
 */
#include "common/like_pattern.h"

namespace shop
{

QString likePattern(const QString &typed)
{
    QString escaped = typed;
    // Backslashes go first, or those added below would themselves be doubled.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

} // namespace shop
