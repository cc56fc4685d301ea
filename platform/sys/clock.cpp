/*
 * Gives the time from one shared fixed value while that is valid, else from the system clock;
 * advance() does nothing while the real clock runs.
 */
#include "platform/sys/clock.h"

namespace sys
{

namespace
{
QDateTime &fixedTime()
{
    static QDateTime t;
    return t;
}
} // namespace

QDateTime Clock::now()
{
    const QDateTime &t = fixedTime();
    return t.isValid() ? t : QDateTime::currentDateTime();
}

void Clock::set(const QDateTime &fixed)
{
    fixedTime() = fixed;
}

void Clock::advance(qint64 milliseconds)
{
    if (fixedTime().isValid())
        fixedTime() = fixedTime().addMSecs(milliseconds);
}

bool Clock::isFixed()
{
    return fixedTime().isValid();
}

} // namespace sys
