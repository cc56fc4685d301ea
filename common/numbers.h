#pragma once
#include <QString>
#include <optional>

class QVariant;

namespace shop
{

// Numbers typed into text boxes, parsed here before any statement runs (the database would
// store a text that is not a number as text). Leading and trailing blanks are ignored; the
// rest must be an optional sign and digits with at most one "." ("12", "-3", "0.5", ".5",
// "5."), independent of the system's locale. Empty text, other characters ("12abc", "1e5",
// "1,000", "inf", "nan") and values out of range give nullopt.
std::optional<double> parseNumber(const QString &text);
// Whole numbers only: an optional sign and digits, within the range of qint64.
std::optional<qint64> parseInteger(const QString &text);

// Typed money and quantities: a number as above that also lies within the bounds of what the
// shop's columns hold and its trade knows. Text that is no number, and a figure beyond the
// bound, give nullopt, so a box refuses both with its "not a number" message before anything
// is written; the value is returned as typed (money is rounded to the cent where it is written).
//
// Money: below one hundred thousand million (1e11) in magnitude once rounded to the cent. A
// REAL column holds a double, whose cents are exact while the number of cents stays below
// 2^53 (about 9.0e13 yuan), and the rounding and the money text work on 15 significant digits
// (exact cents below 1e13); the bound keeps a hundredfold margin below that for the sums that
// day totals, ledgers and accounts build from such amounts.
// Quantities: below ten million (1e7) in magnitude, more than any shop keeps of one goods item
// on one line, so a barcode scanned into a quantity or amount box (EAN-13 "6901234567890",
// EAN-8 "69012345") is refused rather than booked.
inline constexpr double MoneyBound = 1e11;
inline constexpr double QuantityBound = 1e7;
std::optional<double> parseMoney(const QString &text);
std::optional<double> parseQuantity(const QString &text);
// Whether a figure, typed or worked out, lies within those bounds (a finite number).
bool isMoneyInBounds(double amount);
bool isQuantityInBounds(double quantity);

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
