#pragma once
#include <QString>

// Typed search text on its way into a LIKE condition.
namespace shop
{

// The longest search text a search box takes; the boxes refuse more (setMaxLength), so a
// pasted text never reaches the engine's limit on LIKE patterns.
constexpr int MaxSearchLength = 200;

// The value to bind for likeCondition(): the typed text between two "%", with "\", "%" and
// "_" escaped so that each matches only itself.
QString likePattern(const QString &typed);

// "<column> LIKE :<parameter> ESCAPE '\'", the condition that likePattern()'s value is bound to.
QString likeCondition(const QString &column, const QString &parameter);

} // namespace shop
