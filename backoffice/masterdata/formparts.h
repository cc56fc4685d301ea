#pragma once
#include <QString>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// Small builders for the entry dialogs: every control gets its object name.
namespace masterdata::form
{

QLineEdit *edit(QWidget *parent, const char *name, const QString &text = {});
QPlainTextEdit *memo(QWidget *parent, const char *name);
QCheckBox *check(QWidget *parent, const char *name, const QString &text);
QPushButton *button(QWidget *parent, const char *name, const QString &text);
QLabel *label(QWidget *parent, const char *name, const QString &text);
// Adds "caption" and its box as one row of a grid layout.
void row(QGridLayout *grid, int row, const QString &caption, QWidget *box);

} // namespace masterdata::form
