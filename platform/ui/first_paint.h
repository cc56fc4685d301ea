#pragma once

class QWidget;

namespace ui
{

// Waits until `window` is on screen and painted, then ends the process at once with `code`
// (no destructors run). For measuring a program's start: the start ends when its first window
// is there to be seen.
[[noreturn]] void exitOncePainted(QWidget &window, int code);

} // namespace ui
