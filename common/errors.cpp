/*
 * Composes the texts of error messages in layers: a prefix style and a code make the head, and the
 * wrappers below add line breaks, a request and the support address from the settings.
 */
#include "common/errors.h"
#include "platform/sys/settings.h"

namespace shop
{

QString errorPrefix(ErrorPrefix prefix)
{
    switch (prefix) {
    case ErrorPrefix::English:
        return QStringLiteral("Error Code: ");
    case ErrorPrefix::EnglishNoColon:
        return QStringLiteral("Error Code ");
    case ErrorPrefix::FullWidth:
        return QStringLiteral("错误号：");
    case ErrorPrefix::ColonBlank:
        return QStringLiteral("错误号: ");
    case ErrorPrefix::Colon:
        return QStringLiteral("错误号:");
    case ErrorPrefix::CodeColonBlank:
        return QStringLiteral("错误码: ");
    }
    // Reached for a value without a case above; errorCode then gives just "0x" and the code.
    return {};
}

QString errorCode(ErrorPrefix prefix, const QString &code)
{
    // The code is joined as text, not converted: "1F" with Colon gives "错误号:0x1F".
    return errorPrefix(prefix) + QStringLiteral("0x") + code;
}

QString supportAddress()
{
    return sys::Settings::value(sys::Settings::SupportAddress);
}

// Nothing is inserted between the parts, so spacing or punctuation around the address must come
// from request and tail.
QString withSupport(const QString &head, const char *breaks, const QString &request, const QString &tail)
{
    return head + QLatin1String(breaks) + request + supportAddress() + tail;
}

QString retryOrSendText(const QString &head)
{
    return withSupport(head, TwoLineBreaks, QStringLiteral("请重试或将错误号发送至: "));
}

QString softwareErrorText(const QString &head)
{
    return withSupport(head, CrLfCrLf, QStringLiteral("软件发生错误，请重试或将错误号发送至"),
                       QStringLiteral("！\r\n对此我们深表歉意。"));
}

QString notAvailableText(const QString &caption)
{
    return QStringLiteral("“%1”窗口在本版本中尚未提供，暂时无法打开。").arg(caption);
}

} // namespace shop
