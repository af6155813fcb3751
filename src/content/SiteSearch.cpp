#include "content/SiteSearch.h"

#include "content/SiteAddresses.h"

#include <array>

namespace {

constexpr std::array<bool, 256> keptBytes()
{
    std::array<bool, 256> kept {};
    for (int c = 'A'; c <= 'Z'; ++c)
        kept[std::size_t(c)] = true;
    for (int c = 'a'; c <= 'z'; ++c)
        kept[std::size_t(c)] = true;
    for (int c = '0'; c <= '9'; ++c)
        kept[std::size_t(c)] = true;
    for (char c : { '!', '$', '\'', '(', ')', '*', '-', '.', '_', '@' })
        kept[std::size_t(static_cast<unsigned char>(c))] = true;
    return kept;
}

constexpr std::array<bool, 256> kKept = keptBytes();
constexpr char kHexDigits[] = "0123456789ABCDEF";

// UTF-16 to UTF-8 as the standard conversion does it: a surrogate pair becomes one four-byte
// sequence and a lone surrogate the replacement character U+FFFD. (QStringEncoder of Qt 6.4 drops a
// lone low surrogate without a trace.)
QByteArray toUtf8(QStringView text)
{
    QByteArray utf8;
    utf8.reserve(text.size() * 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text[i].unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(char16_t(code), text[++i].unicode());
        else if (QChar::isSurrogate(code))
            code = QChar::ReplacementCharacter;
        if (code < 0x80) {
            utf8 += char(code);
        } else if (code < 0x800) {
            utf8 += char(0xC0 | (code >> 6));
            utf8 += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            utf8 += char(0xE0 | (code >> 12));
            utf8 += char(0x80 | ((code >> 6) & 0x3F));
            utf8 += char(0x80 | (code & 0x3F));
        } else {
            utf8 += char(0xF0 | (code >> 18));
            utf8 += char(0x80 | ((code >> 12) & 0x3F));
            utf8 += char(0x80 | ((code >> 6) & 0x3F));
            utf8 += char(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

} // namespace

QByteArray EncodeSearchKeyword(QByteArrayView utf8)
{
    // Three bytes out for each byte in is the most any input needs.
    QByteArray encoded(utf8.size() * 3, Qt::Uninitialized);
    char *out = encoded.data();
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (kKept[byte]) {
            *out++ = c;
        } else if (byte == ' ') {
            *out++ = '+';
        } else {
            *out++ = '%';
            *out++ = kHexDigits[byte >> 4];
            *out++ = kHexDigits[byte & 0x0F];
        }
    }
    encoded.truncate(out - encoded.constData());
    return encoded;
}

QString searchAddress(const QString &text)
{
    const QString prefix = BaseUrl + site_pages::kSearch;
    const qsizetype room = kMaxSearchAddressLength - prefix.size();
    // No character takes more than 12 encoded characters (four bytes, three each): only the
    // text's start that can fit is converted at all, however much was pasted.
    const QStringView considered = QStringView(text).left(room);
    QByteArray keyword = EncodeSearchKeyword(toUtf8(considered));
    if (keyword.size() > room) {
        qsizetype cut = room;
        // Not inside an escape ("%XY")...
        if (keyword[cut - 1] == '%')
            cut -= 1;
        else if (keyword[cut - 2] == '%')
            cut -= 2;
        // ...nor inside a character: the escapes of its continuation bytes (80 to BF) go with
        // its first byte.
        while (cut > 0 && keyword[cut] == '%' && QByteArrayView("89AB").contains(keyword[cut + 1]))
            cut -= 3;
        keyword.truncate(cut);
    }
    return prefix + QString::fromLatin1(keyword);
}
