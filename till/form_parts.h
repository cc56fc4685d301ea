#pragma once
#include <QHash>
#include <QString>
#include <functional>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

// The controls of the till's windows, made with the object names that tests find them by.
namespace till::form
{

QLabel *label(QWidget *parent, const char *name, const QString &text = {});
// A button that Enter does not press: Enter belongs to the window's keys.
QPushButton *button(QWidget *parent, const char *name, const QString &text);

// The keys of a till dialog: Esc closes it (reject()), Enter in one of the boxes of `enter` runs
// that box's action.
void installDialogKeys(QDialog *dialog, const QHash<QWidget *, std::function<void()>> &enter);

// Runs a save of a window: a failed step shows its text as a plain message, any other database
// failure its own message in an error box. False when it failed.
bool attemptSave(QWidget *window, const std::function<void()> &save);

} // namespace till::form
