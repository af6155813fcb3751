// Any text in the search box: the address stays within its bound, is escaped as the site expects,
// and names the text's start cut after the last whole character that fits; and any bytes come
// back whole from their escaped form.
#include "content/SiteAddresses.h"
#include "content/SiteSearch.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The site's address, as the client is built with it for the demo site.
QString BuiltInBaseUrl()
{
    return QStringLiteral("http://127.0.0.1:18573/");
}

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    std::abort(); // only upper-case hex digits are written
}

// The site's reading of a kw parameter.
QByteArray decoded(QByteArrayView keyword)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < keyword.size(); ++i) {
        const char c = keyword[i];
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%') {
            if (i + 2 >= keyword.size())
                std::abort(); // a cut escape
            bytes += char(hexValue(keyword[i + 1]) * 16 + hexValue(keyword[i + 2]));
            i += 2;
        } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
            || QByteArrayView("!$'()*-._@").contains(c)) {
            bytes += c;
        } else {
            std::abort(); // a byte that should have been escaped
        }
    }
    return bytes;
}

// UTF-8 as the client converts: a lone surrogate becomes U+FFFD.
QByteArray utf8Of(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text.toUtf8();
}

bool startsCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (decoded(EncodeSearchKeyword(bytes)) != bytes)
        std::abort(); // bytes lost or changed by the escaping

    // Two bytes a UTF-16 unit, as the search box holds its text.
    QString text;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text += QChar(char16_t(data[i] | (data[i + 1] << 8)));
    // Half the texts are repeated past the bound, as a paste would be, so that the cut is
    // tried as often as the rest.
    if (!text.isEmpty() && (data[0] & 1))
        text = text.repeated(1 + kMaxSearchAddressLength / text.size());
    const QString address = searchAddress(text);
    const QString prefix = BaseUrl + site_pages::kSearch;
    if (address.size() > kMaxSearchAddressLength || !address.startsWith(prefix))
        std::abort();
    const QByteArray keyword = decoded(address.mid(prefix.size()).toLatin1());
    const QByteArray whole = utf8Of(text);
    if (!whole.startsWith(keyword))
        std::abort(); // not the text's start
    if (keyword.size() < whole.size()) {
        if (!startsCharacter(whole[keyword.size()]))
            std::abort(); // cut inside a character
        // The next whole character would not have fitted.
        qsizetype next = keyword.size() + 1;
        while (next < whole.size() && !startsCharacter(whole[next]))
            ++next;
        if (prefix.size() + EncodeSearchKeyword(whole.left(next)).size() <= kMaxSearchAddressLength)
            std::abort(); // cut shorter than it had to be
    }
    return 0;
}
