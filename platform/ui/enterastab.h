#pragma once
#include <QObject>

class QWidget;

namespace ui {

// Enter (or Return) in a control of the window moves the focus to the next control, as Tab
// does; Shift+Enter moves back. Exceptions: on a push button Enter clicks it, multi-line
// edits and grids keep Enter for themselves, and a control with the property
// "enterAsTab" set to false is left alone (e.g. a scan field whose Enter means "add").
class EnterAsTab : public QObject {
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

} // namespace ui
