#pragma once
#include <QString>
#include <optional>

#include "platform/ui/msg.h"

class QMessageBox;

namespace testing
{

// The text of the button that gives `answer`: 确定, 是, 否, 取消.
QString buttonText(ui::Answer answer);

// Presses the button of the real box whose text is `text`, as a click on it does. False when
// the box has no such button (nothing is pressed).
bool pressButton(QMessageBox &box, const QString &text);

// Presses the button that says `answer` on the box: the button of that text, or where the box
// has none, the one of the same sense (是 for 确定, 否 for 取消, and back). Without an answer,
// the button that goes on (确定 or 是). A box with neither fails the running test.
void pressAnswer(QMessageBox &box, const ui::Shown &shown, std::optional<ui::Answer> answer);

} // namespace testing
