#include "platform/ui/enterastab.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace ui {

namespace {
bool takesTabFocus(const QWidget *w, const QWidget *window)
{
    // A widget with a focus proxy is reached through its proxy, which is in the chain too.
    return w->window() == window && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() &&
           w->isVisibleTo(window) && w->isEnabled();
}
} // namespace

EnterAsTab::EnterAsTab(QWidget *window) : QObject(window), m_window(window)
{
    // Key events go to the focused control, not to the window, so the filter watches the
    // application and acts only on the focused control of its own window.
    qApp->installEventFilter(this);
}

bool EnterAsTab::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (mods != Qt::NoModifier)
        return false;
    // Only the first delivery, to the focused control itself: an Enter that a control
    // ignored and passed on to its parents is not ours.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget != QApplication::focusWidget() || widget->window() != m_window)
        return false;
    if (widget->property("enterAsTab").isValid() && !widget->property("enterAsTab").toBool())
        return false;
    if (qobject_cast<QTextEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget) ||
        qobject_cast<QAbstractItemView *>(widget))
        return false;
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        if (button->isEnabled())
            button->click();
        return true;
    }
    // Walk the window's focus chain as Tab does. (Sending a Tab key instead would step
    // through the sections of a date edit rather than leave it.)
    const bool back = key->modifiers() & Qt::ShiftModifier;
    QWidget *next = widget;
    do {
        next = back ? next->previousInFocusChain() : next->nextInFocusChain();
    } while (next != widget && !takesTabFocus(next, m_window));
    if (next != widget)
        next->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

void installEnterAsTab(QWidget *window)
{
    if (window && !window->findChild<EnterAsTab *>(QString(), Qt::FindDirectChildrenOnly))
        new EnterAsTab(window);
}

} // namespace ui
