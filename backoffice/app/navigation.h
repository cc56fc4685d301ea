#pragma once
#include "common/errors.h"
#include <QString>

class QWidget;

// The one place that knows which window each main-window button opens.
namespace nav
{

// Checks the right of the operator `operatorId` (the main window's) for the button
// (rights::allowed) and opens its window modally over the main window; refuses with a hint
// when the right is missing, and says so when the button's window is not part of this build
// yet.
void openTask(QWidget *mainWindow, const QString &operatorId, const QString &button);

// Whether the button has a window to open in this build.
bool hasWindow(const QString &button);

// The hint shown for a button whose window is not part of this build yet.
using shop::notAvailableText;

} // namespace nav
