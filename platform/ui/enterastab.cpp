#include "platform/ui/enterastab.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace ui
{

namespace
{
bool takesTabFocus(const QWidget *w, const QWidget *window)
{
    // A widget with a focus proxy is reached through its proxy, which is in the chain too.
    return w->window() == window && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() &&
           w->isVisibleTo(window) && w->isEnabled();
}

// Enter or Return without modifiers other than Shift (and the keypad's).
bool isPlainEnter(const QKeyEvent *key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    return (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
}

// Walks the window's focus chain from `widget` as Tab (or Shift+Tab) does. (Sending a Tab
// key instead would step through the sections of a date edit rather than leave it.)
void focusNextControl(QWidget *widget, bool back)
{
    QWidget *window = widget->window();
    QWidget *next = widget;
    do {
        next = back ? next->previousInFocusChain() : next->nextInFocusChain();
    } while (next != widget && !takesTabFocus(next, window));
    if (next != widget)
        next->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

class EnterMovesFocus : public QObject
{
  public:
    explicit EnterMovesFocus(QWidget *control) : QObject(control) { setObjectName(Name); }
    static constexpr const char *Name = "enterMovesFocus";

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !isPlainEnter(static_cast<QKeyEvent *>(event)))
            return false;
        focusNextControl(static_cast<QWidget *>(watched),
                         static_cast<QKeyEvent *>(event)->modifiers() & Qt::ShiftModifier);
        return true;
    }
};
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
    if (!isPlainEnter(key))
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
    focusNextControl(widget, key->modifiers() & Qt::ShiftModifier);
    return true;
}

void installEnterAsTab(QWidget *window)
{
    if (window && !window->findChild<EnterAsTab *>(QString(), Qt::FindDirectChildrenOnly))
        new EnterAsTab(window);
}

void moveFocusOnEnter(QWidget *control)
{
    if (control && !control->findChild<QObject *>(QLatin1String(EnterMovesFocus::Name), Qt::FindDirectChildrenOnly))
        control->installEventFilter(new EnterMovesFocus(control));
}

} // namespace ui
