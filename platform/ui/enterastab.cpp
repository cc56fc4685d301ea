#include "platform/ui/enterastab.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace ui {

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
    const bool back = key->modifiers() & Qt::ShiftModifier;
    QKeyEvent tab(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &tab);
    return true;
}

void installEnterAsTab(QWidget *window)
{
    if (window && !window->findChild<EnterAsTab *>(QString(), Qt::FindDirectChildrenOnly))
        new EnterAsTab(window);
}

} // namespace ui
