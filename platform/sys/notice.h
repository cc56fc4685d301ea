#pragma once
#include <QString>
#include <functional>

// A notice from a unit that shows no windows (the data layer, the data modules) to the person at
// the program. The message boxes of platform/ui show it in every program that shows boxes (that
// unit sets the shower); without a shower the text goes to the log.
namespace sys
{

enum class Notice {
    Information, // a box captioned "提示" without a parent
    Error,       // a box captioned "错误" over the active window
};

void notify(Notice kind, const QString &text);
void setNoticeShower(std::function<void(Notice kind, const QString &text)> show);

} // namespace sys
