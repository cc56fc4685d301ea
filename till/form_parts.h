#pragma once
#include <QHash>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

// The keys and saves of the till's windows (their controls come from platform/ui/form_parts.h).
namespace till::form
{

// The keys of a till dialog: Esc closes it (reject()), Enter in one of the boxes of `enter` runs
// that box's action.
void installDialogKeys(QDialog *dialog, const QHash<QWidget *, std::function<void()>> &enter);

// Runs a save of a window: a failed step shows its text as a plain message, any other database
// failure its own message in an error box. False when it failed.
bool attemptSave(QWidget *window, const std::function<void()> &save);

} // namespace till::form
