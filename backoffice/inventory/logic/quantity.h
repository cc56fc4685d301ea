#pragma once
#include <QString>
#include <optional>

namespace inventory
{

// A quantity typed into a box of the inventory documents: a number above 0, or the text that
// refuses it (shop::notANumberText of the box's label, or "<label>必须大于0，请重新输入。").
struct Quantity {
    std::optional<double> value;
    QString refusal;
};
Quantity parseQuantity(const QString &typed, const QString &label);

} // namespace inventory
