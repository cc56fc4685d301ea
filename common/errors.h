#pragma once
#include <QString>

namespace shop
{

// The prefixes that stand before "0x" and a step's code in the error texts.
enum class ErrorPrefix {
    English,        // "Error Code: "
    EnglishNoColon, // "Error Code "
    FullWidth,      // "错误号：" (full-width colon, no blank)
    ColonBlank,     // "错误号: "
    Colon,          // "错误号:"
    CodeColonBlank, // "错误码: "
};

QString errorPrefix(ErrorPrefix prefix);
// prefix + "0x" + code, e.g. errorCode(ErrorPrefix::FullWidth, "070002") = "错误号：0x070002".
QString errorCode(ErrorPrefix prefix, const QString &code);

// The support contact that error texts ask the user to send the code to (setting
// SupportAddress of shop.ini; empty when not set).
QString supportAddress();

// Line breaks that separate a code from the request after it. Each window's texts say which.
inline constexpr const char *TwoLineBreaks = "\n\n";
inline constexpr const char *CrLfCrLf = "\r\n\r\n";
inline constexpr const char *LfCrLfCr = "\n\r\n\r";

// head + breaks + request + the support address + tail: the shape of every error text that
// names the support contact, e.g.
//   withSupport("错误号：0016", TwoLineBreaks, "资源释放异常，请与", "联系，由此带来的不便我们深表抱歉！")
//   withSupport(errorCode(ErrorPrefix::ColonBlank, "076909"), LfCrLfCr, "请重试或将错误号发送至 ")
QString withSupport(const QString &head, const char *breaks, const QString &request, const QString &tail = {});

// The most common request: head, two line breaks, "请重试或将错误号发送至: " and the address.
QString retryOrSendText(const QString &head);

// The text of the line dialogs' failures: head, "\r\n\r\n", "软件发生错误，请重试或将错误号发送至",
// the address, "！", "\r\n", "对此我们深表歉意。".
QString softwareErrorText(const QString &head);

// What a key, button or menu entry says while the window it opens is not in this version.
QString notAvailableText(const QString &caption);

} // namespace shop
