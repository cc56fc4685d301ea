#pragma once
#include <QString>

class QDateTime;

namespace shop
{

// Formats a local time with the pattern letters used for document numbers, log rows and
// dates throughout the suite (they are not Qt's: "mm" is the month and "nn" the minute):
//   yyyy / yy    year with four / two digits
//   mm / m       month, two digits / no leading zero
//   dd / d       day, two digits / no leading zero
//   ddd / dddd   short / long weekday name of the system's locale
//   hh / h       hour 0-23, two digits / no leading zero
//   nn / n       minute, two digits / no leading zero
//   ss / s       second, two digits / no leading zero
//   z            milliseconds without leading zeros (1 to 3 digits)
//   zzzz         milliseconds, always three digits (so do "zz" and "zzz")
// Every other character is copied as it is ("-", ":", " ", "年"...). Letters are lower case.
QString formatDateTime(const QDateTime &t, const QString &pattern);

// The first moment after `t` at which formatDateTime(·, pattern) may give another text: the
// start of the next millisecond, second, minute, hour, day, month or year, after the finest
// of them that the pattern shows ("yyyymmddhhnnss": the next whole second). Every moment
// before it shows the same text as `t`. An invalid QDateTime when the pattern shows no part of
// the time at all (its text never changes).
QDateTime nextPatternChange(const QDateTime &t, const QString &pattern);

} // namespace shop
