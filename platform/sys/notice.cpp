/*
 * Passes a notice to the one function shared by the process, or while none is set to qWarning(),
 * which gets the text without its kind.
 */
#include "platform/sys/notice.h"

namespace sys
{

namespace
{
std::function<void(Notice, const QString &)> &shower()
{
    static std::function<void(Notice, const QString &)> show;
    return show;
}
} // namespace

void notify(Notice kind, const QString &text)
{
    if (shower())
        shower()(kind, text);
    else
        qWarning("%s", qPrintable(text));
}

void setNoticeShower(std::function<void(Notice kind, const QString &text)> show)
{
    shower() = std::move(show);
}

} // namespace sys
