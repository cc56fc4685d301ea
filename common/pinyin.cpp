#include "common/pinyin.h"

#include <QByteArray>
#include <QStringView>
#include <array>
#include <cerrno>
#include <iconv.h>

namespace shop
{

namespace
{

// Zone/position ranges (zone × 100 + position) of the first-level GB2312 characters, which
// are ordered by pinyin, per initial A to Z. I, U and V hold nothing.
struct Range {
    int first;
    int last;
};
constexpr std::array<Range, 26> PinyinInitialRanges{{
    {1601, 1636}, {1637, 1832}, {1833, 2077}, {2078, 2273}, {2274, 2301}, {2302, 2432}, {2433, 2593},
    {2594, 2786}, {9999, 0},    {2787, 3105}, {3106, 3211}, {3212, 3471}, {3472, 3634}, {3635, 3722},
    {3723, 3729}, {3730, 3857}, {3858, 4026}, {4027, 4085}, {4086, 4389}, {4390, 4557}, {9999, 0},
    {9999, 0},    {4558, 4683}, {4684, 4924}, {4925, 5248}, {5249, 5589},
}};

// A UTF-8 to GBK converter for the length of one call.
class GbkEncoder
{
  public:
    GbkEncoder() : m_cd(iconv_open("GBK", "UTF-8")) {}
    ~GbkEncoder()
    {
        if (valid())
            iconv_close(m_cd);
    }
    GbkEncoder(const GbkEncoder &) = delete;
    GbkEncoder &operator=(const GbkEncoder &) = delete;
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // The GBK bytes of one character; empty when GBK has no such character.
    QByteArray encode(QStringView character)
    {
        QByteArray in = character.toUtf8();
        char out[8];
        char *inPtr = in.data();
        size_t inLeft = size_t(in.size());
        char *outPtr = out;
        size_t outLeft = sizeof out;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr); // reset the state
        const size_t r = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // Failure, or a substitute for a character GBK cannot represent (r > 0): no bytes.
        if (r != 0 || inLeft != 0)
            return {};
        return QByteArray(out, int(outPtr - out));
    }

  private:
    iconv_t m_cd;
};

} // namespace

QString GetPinyinInitials(const QString &text)
{
    QString code;
    if (text.isEmpty())
        return code;
    GbkEncoder gbk;
    qsizetype i = 0;
    while (i < text.size()) {
        // One character: a surrogate pair counts as one.
        const qsizetype len =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const QStringView character = QStringView(text).mid(i, len);
        i += len;

        const QByteArray bytes = gbk.valid() ? gbk.encode(character) : QByteArray();
        const int b1 = bytes.size() >= 1 ? uchar(bytes.at(0)) : 0;
        const int b2 = bytes.size() >= 2 ? uchar(bytes.at(1)) : 0;
        if (b1 < 0xA0 || b2 < 0xA0) {
            code += character;
            continue;
        }
        const int n = (b1 - 160) * 100 + (b2 - 160);
        for (int letter = 0; letter < 26; ++letter) {
            if (PinyinInitialRanges[letter].first <= n && n <= PinyinInitialRanges[letter].last) {
                code += QChar(u'A' + letter);
                break;
            }
        }
    }
    return code;
}

} // namespace shop
