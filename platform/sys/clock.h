#pragma once
#include <QDateTime>

namespace sys
{

// Local time for document numbers, log rows and dates. Tests fix it.
class Clock
{
  public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static void set(const QDateTime &fixed); // an invalid value returns to the real clock
    static void advance(qint64 milliseconds);
    static bool isFixed();
};

} // namespace sys
