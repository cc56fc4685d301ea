/*
 * Rounds to 15 significant digits, so 0.1 + 0.2 shows as "0.3".
 */
#include "common/gift_list_host.h"

namespace shop
{

QString giftNumberText(double value)
{
    QString s = QString::number(value, 'g', 15);
    // A negative zero would otherwise show its sign.
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

} // namespace shop
