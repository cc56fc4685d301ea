#pragma once
#include <QObject>

class QWidget;

namespace ui
{

// Enter (or Return) in a control of the window moves the focus to the next control, as Tab
// does; Shift+Enter moves back. Exceptions: on a push button Enter clicks it, multi-line
// edits and grids keep Enter for themselves, and a control with the property
// "enterAsTab" set to false is left alone (e.g. a scan field whose Enter means "add").
class EnterAsTab : public QObject
{
    Q_OBJECT
  public:
    explicit EnterAsTab(QWidget *window);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QWidget *m_window;
};

// Installs Enter-as-Tab on a window; the filter lives as long as the window.
void installEnterAsTab(QWidget *window);

// Enter in this one control moves the focus to the next control of its window (Shift+Enter
// back), whatever kind it is: for a remark box that is one line in the form it stands for,
// though it shows stored remarks of several lines. The window needs no Enter-as-Tab.
void moveFocusOnEnter(QWidget *control);

} // namespace ui
