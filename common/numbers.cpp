/*
 * Parses typed numbers and rounds and prints amounts. Typed text passes a strict character check
 * before Qt converts it, and the money and quantity parsers then add their bounds. Rounding works
 * on decimal digits held as text rather than on the binary value, and the money bound check and
 * the money text both go through that same rounding, so they agree on the cent.
 */
#include "common/numbers.h"

#include <QVariant>
#include <cmath>

namespace shop
{

namespace
{

// Sign, then digits with at most one '.', and at least one digit. ASCII digits only.
bool isPlainNumber(const QString &s, bool allowPoint)
{
    qsizetype i = 0;
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
        ++i;
    int digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ++digits;
        } else if (c == QLatin1Char('.') && allowPoint && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // Refuses empty text, a lone sign and a lone point, which get through the loop without a
    // digit.
    return digits > 0;
}

} // namespace

std::optional<double> parseNumber(const QString &text)
{
    const QString s = text.trimmed();
    if (!isPlainNumber(s, true))
        return std::nullopt;
    bool ok = false;
    const double v = s.toDouble(&ok); // QString::toDouble always reads the C locale
    // A long enough run of digits passes the character check yet overflows a double.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<qint64> parseInteger(const QString &text)
{
    const QString s = text.trimmed();
    if (!isPlainNumber(s, false))
        return std::nullopt;
    bool ok = false;
    const qint64 v = s.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

bool isMoneyInBounds(double amount)
{
    // Rounding comes before the comparison: 99999999999.996 is below the bound as typed but
    // becomes 1e11 at the cent, so it is refused.
    return std::isfinite(amount) && std::abs(roundMoney(amount)) < MoneyBound;
}

bool isQuantityInBounds(double quantity)
{
    return std::isfinite(quantity) && std::abs(quantity) < QuantityBound;
}

std::optional<double> parseMoney(const QString &text)
{
    const std::optional<double> value = parseNumber(text);
    if (!value || !isMoneyInBounds(*value))
        return std::nullopt;
    return value;
}

std::optional<double> parseQuantity(const QString &text)
{
    const std::optional<double> value = parseNumber(text);
    if (!value || !isQuantityInBounds(*value))
        return std::nullopt;
    return value;
}

QString notANumberText(const QString &fieldLabel)
{
    return QStringLiteral("“") + fieldLabel + QStringLiteral("”必须是数字，请重新输入。");
}

namespace
{

enum class Halves { AwayFromZero, ToEven };

// Rounds on the decimal value of `value` written with 15 significant digits.
double roundDecimal(double value, int decimals, Halves halves)
{
    if (!std::isfinite(value))
        return value;
    const QString text = QString::number(value, 'g', 15);
    // The 'g' format switches to an exponent below 0.0001 and from 1e15 up, where the digits
    // cannot be cut at a point, so these values are rounded in binary. nearbyint sends halves to
    // even under the default rounding mode.
    if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        const double scale = std::pow(10.0, decimals);
        return (halves == Halves::ToEven ? std::nearbyint(value * scale) : std::round(value * scale)) / scale;
    }
    // The sign is set aside so that rounding up always means growing in magnitude; it is put back
    // at the end.
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QString body = negative ? text.mid(1) : text;
    const int dot = int(body.indexOf(QLatin1Char('.')));
    const QString whole = dot < 0 ? body : body.left(dot);
    const QString fraction = dot < 0 ? QString() : body.mid(dot + 1);
    // Already within `decimals` places: the number that text writes (0.1 + 0.2 gives 0.3).
    if (fraction.size() <= decimals)
        return text.toDouble();
    // Digits kept, as one decimal integer, rounded up in magnitude past a half, and at a half
    // either always or only when that makes the last kept digit even.
    QString digits = whole + fraction.left(decimals);
    // The first dropped digit decides unless it is 5. For 10.625 at two places, digits is "1062"
    // and next is '5'; away from zero gives "1063", so 10.63.
    const QChar next = fraction.at(decimals);
    bool up = next > QLatin1Char('5');
    if (next == QLatin1Char('5')) {
        // A half is exact only when nothing but zeros follows the 5: 0.12501 goes up to 0.13 even
        // under ToEven, while 0.125 stays at 0.12.
        const bool exactHalf = fraction.mid(decimals + 1).count(QLatin1Char('0')) == fraction.size() - decimals - 1;
        const bool lastOdd = !digits.isEmpty() && (digits.back().unicode() - '0') % 2 == 1;
        up = halves == Halves::AwayFromZero || !exactHalf || lastOdd;
    }
    if (up) {
        int i = int(digits.size()) - 1;
        // Carries through nines: 9.995 gives "999", which turns into "000" and gets a leading 1,
        // so "1000" is read back as 10.00.
        while (i >= 0 && digits.at(i) == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
            --i;
        }
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
        else
            digits[i] = QChar(digits.at(i).unicode() + 1);
    }
    QString result =
        decimals > 0 ? digits.left(digits.size() - decimals) + QLatin1Char('.') + digits.right(decimals) : digits;
    if (negative)
        result.prepend(QLatin1Char('-'));
    return result.toDouble();
}

} // namespace

double roundHalfAway(double value, int decimals)
{
    return roundDecimal(value, decimals, Halves::AwayFromZero);
}

double roundHalfEven(double value, int decimals)
{
    return roundDecimal(value, decimals, Halves::ToEven);
}

double roundMoney(double value)
{
    const double rounded = roundHalfAway(value, 2);
    return rounded == 0 ? 0.0 : rounded; // no negative zero
}

QString moneyText(double value)
{
    if (!std::isfinite(value))
        return {};
    QString text = QString::number(roundMoney(value), 'f', 2);
    // Two decimals are always printed, so this loop stops at the point at the latest and the zeros
    // of "100.00" before it survive.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString moneyText(const QVariant &stored)
{
    if (stored.isNull() || !stored.isValid())
        return {};
    // Text that reads as a number is reformatted like one; an empty text fails the conversion and
    // comes back empty.
    bool ok = false;
    const double v = stored.toDouble(&ok);
    if (ok)
        return moneyText(v);
    return stored.toString();
}

} // namespace shop
