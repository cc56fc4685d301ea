#pragma once
#include <QString>
#include <initializer_list>

class QCheckBox;
class QDialog;
class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QWidget;

// Small builders for the windows and entry dialogs of both programs: every control gets its
// object name, which the tests find it by.
namespace ui::form
{

QLineEdit *edit(QWidget *parent, const char *name, const QString &text = {});
// A password box: what is typed shows as "*".
QLineEdit *passwordEdit(QWidget *parent, const char *name);
QPlainTextEdit *memo(QWidget *parent, const char *name);
QCheckBox *check(QWidget *parent, const char *name, const QString &text);
// A button that Enter does not press (not auto-default): Enter belongs to the window's boxes
// and keys.
QPushButton *button(QWidget *parent, const char *name, const QString &text);
// The "..." button beside a box that opens a picker: as narrow as its caption allows, and no
// narrower (the caption is shown whole whatever the style's padding).
QPushButton *pickerButton(QWidget *parent, const char *name);
// A label; without a name (nullptr) it keeps none.
QLabel *label(QWidget *parent, const char *name, const QString &text = {});
// Adds "caption" and its box as one row of a grid layout.
void row(QGridLayout *grid, int row, const QString &caption, QWidget *box);
// A picture button of a list window's top panel: no caption, a standard icon
// (QStyle::StandardPixmap) and a tip.
QPushButton *pictureButton(QWidget *parent, const char *name, int standardPixmap, const QString &tip);
// A status bar without a size grip.
QStatusBar *statusBar(QWidget *parent, const char *name);

// A row of buttons: `left` at the left edge, `right` pushed to the right edge.
QLayout *buttonRow(std::initializer_list<QWidget *> right);
QLayout *buttonRow(std::initializer_list<QWidget *> left, std::initializer_list<QWidget *> right);

// Lays out an entry dialog and fixes its size, at least `minWidth` wide. The fields (`body`,
// a grid) stand above the buttons, which keep to the right; the status bar runs along the
// bottom edge, outside the margins.
void layOut(QDialog *dialog, QLayout *body, std::initializer_list<QWidget *> buttons, QStatusBar *status, int minWidth);
// The same for an entry dialog whose fields stand in a group box and that has no status bar.
void layOut(QDialog *dialog, QWidget *group, std::initializer_list<QWidget *> buttons, int minWidth);

} // namespace ui::form
