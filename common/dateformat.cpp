#include "common/dateformat.h"

#include <QDateTime>
#include <QLocale>

namespace shop {

namespace {

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Length of the run of `c` starting at `i`.
qsizetype runLength(const QString &s, qsizetype i, QChar c)
{
    qsizetype n = 0;
    while (i + n < s.size() && s.at(i + n) == c)
        ++n;
    return n;
}

} // namespace

QString formatDateTime(const QDateTime &t, const QString &pattern)
{
    const QDate date = t.date();
    const QTime time = t.time();
    QString out;
    out.reserve(pattern.size() + 8);
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        const qsizetype run = runLength(pattern, i, c);
        switch (c.unicode()) {
        case 'y':
            // A run of three or more is the full year, one or two the last two digits.
            if (run >= 3) {
                out += QString::number(date.year());
                i += run;
            } else {
                out += twoDigits(date.year() % 100);
                i += run;
            }
            break;
        case 'd':
            if (run >= 4) {
                out += QLocale::system().dayName(date.dayOfWeek(), QLocale::LongFormat);
                i += 4;
            } else if (run == 3) {
                out += QLocale::system().dayName(date.dayOfWeek(), QLocale::ShortFormat);
                i += 3;
            } else if (run == 2) {
                out += twoDigits(date.day());
                i += 2;
            } else {
                out += QString::number(date.day());
                i += 1;
            }
            break;
        case 'm':
        case 'h':
        case 'n':
        case 's': {
            int v = 0;
            switch (c.unicode()) {
            case 'm': v = date.month(); break;
            case 'h': v = time.hour(); break;
            case 'n': v = time.minute(); break;
            default: v = time.second(); break;
            }
            // Runs longer than two are read as pairs: "mmm" is "mm" then "m".
            if (run >= 2) {
                out += twoDigits(v);
                i += 2;
            } else {
                out += QString::number(v);
                i += 1;
            }
            break;
        }
        case 'z':
            if (run == 1)
                out += QString::number(time.msec());
            else
                out += QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'));
            i += run;
            break;
        default:
            out += c;
            ++i;
            break;
        }
    }
    return out;
}

} // namespace shop
