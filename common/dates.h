#pragma once
#include <QString>

class QDate;

namespace shop
{

// Bounds for comparing a date-time text column ("yyyy-mm-dd hh:nn:ss") with a range of days,
// so that the range holds the whole of its last day: col >= dayStart(from) AND col <= dayEnd(to).
// A column that holds a date alone ("yyyy-mm-dd") sorts before dayStart of its own day:
// compare such a column with the plain date text instead.
QString dayStart(const QDate &day); // "yyyy-mm-dd 00:00:00"
QString dayEnd(const QDate &day);   // "yyyy-mm-dd 23:59:59"

} // namespace shop
