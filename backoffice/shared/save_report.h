#pragma once

class QWidget;

namespace shop
{
struct SaveResult;
}

namespace lists
{

// Shows a save of the back office that failed in the database over `window`: a failed step's
// text, or the engine's message, in an error box. A refusal is the window's to show (each has
// its own box and focus): nothing is shown for it. True when the save failed.
bool showSaveFailure(QWidget *window, const shop::SaveResult &result);

} // namespace lists
