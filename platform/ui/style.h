#pragma once

class QApplication;

namespace ui
{

// The house look, applied once at start: the Fusion style with a light slate and aqua
// palette and style sheet, and the Chinese and Windows font names the windows use
// ("黑体", "宋体", "Tahoma") mapped to the installed Noto CJK fonts.
void applyStyle(QApplication &app);

// The style sheet applyStyle() sets (for tests and for windows that restyle a part).
const char *styleSheet();

} // namespace ui
