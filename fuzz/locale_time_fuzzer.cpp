// Any texts as a locale's time of day (anyone may build a locale with localedef): no fault, no
// endless expansion, and what comes out is what the texts say.
#include "platform/posix/LocaleTimeFormat.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Four texts, apart at each zero byte, as the C library hands them over.
    const QList<QByteArray> parts
        = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\0');
    const auto text
        = [&](qsizetype i) { return i < parts.size() ? QString::fromUtf8(parts[i]) : QString(); };
    const LocaleTimeTexts texts { text(0), text(1), text(2), text(3) };
    const std::optional<TimeFormatPieces> pieces = piecesOfLocaleTime(texts);
    if (!pieces)
        return 0;
    // The separator is the default, or a character the formats hold.
    if (pieces->separator != u':' && !texts.timeFormat.contains(pieces->separator)
        && !texts.twelveHourFormat.contains(pieces->separator))
        std::abort();
    // A 12-hour clock names the locale's own designators, where it has both.
    if (pieces->twelveHour && !texts.am.isEmpty() && !texts.pm.isEmpty()
        && pieces->amDesignator.compare(texts.am, Qt::CaseInsensitive) != 0)
        std::abort();
    if (!pieces->twelveHour && pieces->designatorFirst)
        std::abort();
    return 0;
}
