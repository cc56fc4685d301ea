/*
 * Reads the trimmed text as a number first and tests its range second, so 0 and -2 get the second
 * message; an accepted value comes with an empty refusal.
 */
#include "backoffice/inventory/logic/quantity.h"

#include "common/numbers.h"

namespace inventory
{

Quantity parseQuantity(const QString &typed, const QString &label)
{
    const std::optional<double> value = shop::parseNumber(typed.trimmed());
    if (!value)
        return {std::nullopt, shop::notANumberText(label)};
    if (*value <= 0)
        return {std::nullopt, label + QStringLiteral("必须大于0，请重新输入。")};
    return {value, {}};
}

} // namespace inventory
