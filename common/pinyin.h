#pragma once
#include <QString>

namespace shop
{

// The short code (jm) of a name: the upper-case initial of the pinyin of each first-level
// GB2312 character (笔记本 → BJB). Each character is encoded as GBK, whatever the system's
// locale: characters outside GB2312's double-byte area (ASCII, GBK-only characters, characters
// GBK cannot encode) are copied as they are; GB2312 symbols (full-width punctuation and
// digits) and second-level characters are dropped. An empty text gives an empty code.
QString GetPinyinInitials(const QString &text);

} // namespace shop

using shop::GetPinyinInitials;
