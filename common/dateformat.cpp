/*
 * Turns moments into text by letter patterns and works out when such a text can next change. The
 * formatter walks the pattern from left to right, measures the run of equal letters at each
 * position and appends the piece that run stands for. The change calculation looks only at which
 * letters occur, picks the finest unit among them and steps to that unit's next start. Both switch
 * on the same letters, so a letter added to one must be added to the other. No state is kept
 * between calls.
 */
#include "common/dateformat.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <algorithm>

namespace shop
{

namespace
{

// Pads to two digits but never cuts a longer number, so a year has to be reduced by the caller
// first.
QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// Length of the run of `c` starting at `i`.
qsizetype runLength(const QString &s, qsizetype i, QChar c)
{
    qsizetype n = 0;
    while (i + n < s.size() && s.at(i + n) == c)
        ++n;
    return n;
}

// The parts of a moment a pattern can show, finest first.
enum class Unit { Millisecond, Second, Minute, Hour, Day, Month, Year, None };

// Starts at None, the last and therefore largest enumerator, and lowers it with std::min. This
// relies on Unit being declared from finest to coarsest: "yyyy-mm" goes from Year to Month and
// stays there.
Unit finestUnit(const QString &pattern)
{
    Unit finest = Unit::None;
    for (const QChar c : pattern) {
        Unit u = Unit::None;
        switch (c.unicode()) {
        case 'z':
            u = Unit::Millisecond;
            break;
        case 's':
            u = Unit::Second;
            break;
        case 'n':
            u = Unit::Minute;
            break;
        case 'h':
            u = Unit::Hour;
            break;
        case 'd':
            u = Unit::Day;
            break;
        case 'm':
            u = Unit::Month;
            break;
        case 'y':
            u = Unit::Year;
            break;
        default:
            break;
        }
        finest = std::min(finest, u);
    }
    return finest;
}

// The start of day `d` in the time representation of `like`.
QDateTime startOf(const QDate &d, const QDateTime &like)
{
    // A named time zone needs its own overload, since a spec and an offset cannot carry the zone's
    // rules. The offset counts only for a fixed-offset time.
    return like.timeSpec() == Qt::TimeZone ? d.startOfDay(like.timeZone())
                                           : d.startOfDay(like.timeSpec(), like.offsetFromUtc());
}

} // namespace

QDateTime nextPatternChange(const QDateTime &t, const QString &pattern)
{
    const QTime time = t.time();
    const qint64 intoSecond = time.msec();
    const qint64 intoMinute = time.second() * 1000 + intoSecond;
    // Each value builds on the finer one. At 10:15:42.250 they are 250, 42250 and 942250, so the
    // next minute is 17750 ms away and the next hour 2657750 ms.
    const qint64 intoHour = time.minute() * 60000 + intoMinute;
    QDateTime next;
    switch (finestUnit(pattern)) {
    case Unit::Millisecond:
        next = t.addMSecs(1);
        break;
    case Unit::Second:
        next = t.addMSecs(1000 - intoSecond);
        break;
    case Unit::Minute:
        next = t.addMSecs(60000 - intoMinute);
        break;
    case Unit::Hour:
        next = t.addMSecs(3600000 - intoHour);
        break;
    case Unit::Day:
        // Goes by the calendar instead of adding 24 hours, because a day with a clock change is
        // shorter or longer.
        next = startOf(t.date().addDays(1), t);
        break;
    case Unit::Month:
        // Steps from the first of the month; 31 January plus one month would land on the last day
        // of February.
        next = startOf(QDate(t.date().year(), t.date().month(), 1).addMonths(1), t);
        break;
    case Unit::Year:
        next = startOf(QDate(t.date().year() + 1, 1, 1), t);
        break;
    case Unit::None:
        return {};
    }
    // A day whose start the local time skips (summer time) or another oddity: one millisecond on.
    return next.isValid() && next > t ? next : t.addMSecs(1);
}

QString formatDateTime(const QDateTime &t, const QString &pattern)
{
    const QDate date = t.date();
    const QTime time = t.time();
    QString out;
    out.reserve(pattern.size() + 8);
    qsizetype i = 0;
    // Every branch must advance i by at least one, or the loop never ends.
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
                // Takes four letters only, so a fifth "d" is read afresh as the day number.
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
            case 'm':
                v = date.month();
                break;
            case 'h':
                v = time.hour();
                break;
            case 'n':
                v = time.minute();
                break;
            default:
                v = time.second();
                break;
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
            // Consumes the whole run, unlike the paired letters, so "zzzzz" still prints one
            // value. For 7 ms "z" gives "7" and longer runs "007".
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
