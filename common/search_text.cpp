/*
 * Builds both halves of a LIKE substring search, which share backslash as the escape character.
 */
#include "common/search_text.h"

namespace shop
{

QString likePattern(const QString &typed)
{
    QString escaped = typed;
    // Backslashes go first, or those added below would be doubled: 5% becomes %5\%%.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QString likeCondition(const QString &column, const QString &parameter)
{
    return column + QStringLiteral(" LIKE :") + parameter + QStringLiteral(" ESCAPE '\\'");
}

} // namespace shop
