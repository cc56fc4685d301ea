/*
 * Processes events until the window is exposed and has been sent a paint event, then ends the
 * process at once with the given code, running no destructors or exit handlers.
 */
#include "platform/ui/first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

namespace ui
{

void exitOncePainted(QWidget &window, int code)
{
    struct PaintSpy : QObject {
        bool seen = false;
        bool eventFilter(QObject *, QEvent *e) override
        {
            seen = seen || e->type() == QEvent::Paint;
            return false;
        }
    } spy;
    window.installEventFilter(&spy);
    while (!(window.windowHandle() && window.windowHandle()->isExposed() && spy.seen))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::_Exit(code);
}

} // namespace ui
