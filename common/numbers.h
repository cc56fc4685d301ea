#pragma once
#include <QString>
#include <optional>

class QVariant;

namespace shop {

// Numbers typed into text boxes, parsed here before any statement runs (the database would
// store a text that is not a number as text). Leading and trailing blanks are ignored; the
// rest must be an optional sign and digits with at most one "." ("12", "-3", "0.5", ".5",
// "5."), independent of the system's locale. Empty text, other characters ("12abc", "1e5",
// "1,000", "inf", "nan") and values out of range give nullopt.
std::optional<double> parseNumber(const QString &text);
// Whole numbers only: an optional sign and digits, within the range of qint64.
std::optional<qint64> parseInteger(const QString &text);

// The message for a box that does not hold a number: "“" + label + "”必须是数字，请重新输入。"
QString notANumberText(const QString &fieldLabel);

// Rounds to `decimals` places, halves away from zero, on the decimal value of `value`
// written with 15 significant digits (so 12.5 x 0.85 = 10.625 gives 10.63, and 1.005 gives
// 1.01 although its binary value lies just below).
double roundHalfAway(double value, int decimals);
// The same with halves going to the even digit (10.125 gives 10.12, 10.375 gives 10.38).
double roundHalfEven(double value, int decimals);
// An amount of money as it is written to a money column: rounded to the cent.
double roundMoney(double value);

// An amount of money as text for showing or for editing: rounded to the cent, plain decimal
// notation (never an exponent), no trailing zeros ("12.5", "8", "-5.25", "1234567.89"), and
// "0" for a float residue such as 0.1 + 0.2 - 0.3. Not a finite number gives an empty text.
QString moneyText(double value);
// A stored amount: empty for NULL or an empty text, a number as above, any other text as it is.
QString moneyText(const QVariant &stored);

} // namespace shop
