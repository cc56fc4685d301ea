#pragma once
#include <QString>
#include <optional>

namespace shop {

// Numbers typed into text boxes, parsed here before any statement runs (the database would
// store a text that is not a number as text). Leading and trailing blanks are ignored; the
// rest must be an optional sign and digits with at most one "." ("12", "-3", "0.5", ".5",
// "5."), independent of the system's locale. Empty text, other characters ("12abc", "1e5",
// "1,000", "inf", "nan") and values out of range give nullopt.
std::optional<double> parseNumber(const QString &text);
// Whole numbers only: an optional sign and digits, within the range of qint64.
std::optional<qint64> parseInteger(const QString &text);

// Rounds to `decimals` places, halves away from zero, on the decimal value of `value`
// written with 15 significant digits (so 12.5 x 0.85 = 10.625 gives 10.63).
double roundHalfAway(double value, int decimals);
// Money as a money column stores it: rounded to the cent, halves away from zero.
inline double roundMoney(double value) { return roundHalfAway(value, 2); }

// The message for a box that does not hold a number: "“" + label + "”必须是数字，请重新输入。"
QString notANumberText(const QString &fieldLabel);

} // namespace shop
