#pragma once
#include <QHash>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace shop
{
struct SaveResult;
}

// The keys and saves of the till's windows (their controls come from platform/ui/form_parts.h).
namespace till::form
{

// The keys of a till dialog: Esc closes it (reject()), Enter in one of the boxes of `enter` runs
// that box's action.
void installDialogKeys(QDialog *dialog, const QHash<QWidget *, std::function<void()>> &enter);

// Shows a save that failed over its window: a failed step's text as a plain message, any other
// database failure its own message in an error box. A refusal is the window's to show (each
// has its own box): nothing is shown for it. True when the save failed.
bool showFailure(QWidget *window, const shop::SaveResult &result);

// Runs a save of a window that reports nothing but its failure (shop::runWrite) and shows that
// failure as showFailure does. False when it failed.
bool attemptSave(QWidget *window, const std::function<void()> &save);

} // namespace till::form
