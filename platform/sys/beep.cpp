/*
 * Sounds the application's beep unless a hook is set; setting an empty function brings the sound
 * back.
 */
#include "platform/sys/beep.h"

#include <QApplication>

namespace sys
{

namespace
{
std::function<void()> &hook()
{
    static std::function<void()> h;
    return h;
}
} // namespace

void setBeepHook(std::function<void()> h)
{
    hook() = std::move(h);
}

void beep()
{
    if (hook())
        hook()();
    else
        QApplication::beep();
}

} // namespace sys
