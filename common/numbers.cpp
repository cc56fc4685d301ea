#include "common/numbers.h"

#include <cmath>

namespace shop {

namespace {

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

QString notANumberText(const QString &fieldLabel)
{
    return QStringLiteral("“") + fieldLabel + QStringLiteral("”必须是数字，请重新输入。");
}

} // namespace shop
