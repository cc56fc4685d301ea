#pragma once
#include <QString>

namespace shop
{

// The pattern "%" + text + "%" for "column LIKE :pattern ESCAPE '\'", with the text's '%',
// '_' and '\' escaped: a typed search text is matched as plain characters.
QString likePattern(const QString &typed);

} // namespace shop
