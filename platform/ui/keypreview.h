#pragma once
#include <QHash>
#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace ui
{

// Lets a window see the keys meant for any of its controls before the control does (a
// form's key preview): the handler gets every key press and release delivered to the
// focused control of the window, and consumes it by returning true. Keys of other windows,
// a dialog opened over this one included, are not its business.
class KeyPreview : public QObject
{
    Q_OBJECT
  public:
    using Handler = std::function<bool(QWidget *focus, QKeyEvent *key)>;
    // Lives as long as the window.
    KeyPreview(QWidget *window, Handler handler);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QWidget *m_window;
    Handler m_handler;
};

// The window's function keys: each key pressed anywhere in the window runs its action and goes
// no further. Lives as long as the window.
void installFunctionKeys(QWidget *window, const QHash<int, std::function<void()>> &keys);

} // namespace ui
