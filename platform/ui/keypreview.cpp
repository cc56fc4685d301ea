#include "platform/ui/keypreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace ui
{

KeyPreview::KeyPreview(QWidget *window, Handler handler)
    : QObject(window), m_window(window), m_handler(std::move(handler))
{
    // Key events go to the focused control, not to the window.
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    // Only the first delivery, to the focused control itself: a key that the control
    // ignored and passed on to its parents was seen already.
    auto *focus = qobject_cast<QWidget *>(watched);
    if (!focus || focus != QApplication::focusWidget() || focus->window() != m_window)
        return false;
    return m_handler(focus, static_cast<QKeyEvent *>(event));
}

void installFunctionKeys(QWidget *window, const QHash<int, std::function<void()>> &keys)
{
    new KeyPreview(window, [keys](QWidget *, QKeyEvent *key) {
        const auto action = keys.constFind(key->key());
        if (action == keys.constEnd())
            return false;
        if (key->type() == QEvent::KeyPress)
            (*action)();
        return true;
    });
}

} // namespace ui
