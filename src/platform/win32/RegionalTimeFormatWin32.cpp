/*
 * Reads a locale's time settings through GetLocaleInfoEx into a TimeFormat, and holds the user's
 * own in a function-local static. The first userTimeFormat call fills it and rereadUserTimeFormat
 * overwrites it in place, so a reference handed out earlier then shows the new values.
 * readUserTimeFormat and timeFormatOfLocale go past that cache.
 */
#include "platform/win32/RegionalTimeFormatWin32.h"

#include "platform/win32/TimeFormatPicture.h"

#include <windows.h>

#include <optional>

namespace win32 {
namespace {

std::optional<std::wstring> localeText(const wchar_t *locale, LCTYPE item)
{
    wchar_t text[LOCALE_NAME_MAX_LENGTH * 2] = {};
    // The count includes the terminating zero: "AM" gives 3 and yields two characters. A failed
    // read gives 0 and an empty setting 1; for both, the caller keeps the value it has.
    const int units = GetLocaleInfoEx(locale, item, text, static_cast<int>(std::size(text)));
    if (units <= 1) // nothing, or only the terminating zero
        return std::nullopt;
    return std::wstring(text, static_cast<std::size_t>(units - 1));
}

TimeFormat readTimeFormat(const wchar_t *locale)
{
    TimeFormat format;
    if (auto am = localeText(locale, LOCALE_S1159))
        format.amDesignator = *am;
    if (auto pm = localeText(locale, LOCALE_S2359))
        format.pmDesignator = *pm;
    // The picture is what Windows itself formats with, also after a user changed it; the older
    // single settings are read where it says nothing.
    const std::optional<std::wstring> picture = localeText(locale, LOCALE_STIMEFORMAT);
    const std::optional<TimePicturePieces> pieces
        = picture ? piecesOfTimePicture(*picture) : std::nullopt;
    if (pieces) {
        format.twelveHour = pieces->twelveHour;
        format.leadingZeroHour = pieces->leadingZeroHour;
        format.designatorFirst = pieces->designatorFirst;
    } else {
        if (auto clock = localeText(locale, LOCALE_ITIME))
            format.twelveHour = *clock == L"0";
        if (auto zero = localeText(locale, LOCALE_ITLZERO))
            format.leadingZeroHour = *zero == L"1";
        if (auto place = localeText(locale, LOCALE_ITIMEMARKPOSN))
            format.designatorFirst = *place == L"1";
    }
    // Decided apart from the other pieces: "HHmm" has an hour but no separator, so LOCALE_STIME is
    // asked for that alone. localeText never returns empty text, so front() has a character to
    // take.
    if (pieces && pieces->separator)
        format.separator = *pieces->separator;
    else if (auto separator = localeText(locale, LOCALE_STIME))
        format.separator = separator->front();
    return format;
}

std::optional<TimeFormat> &cachedUserFormat()
{
    static std::optional<TimeFormat> format;
    return format;
}

} // namespace

TimeFormat readUserTimeFormat()
{
    return readTimeFormat(LOCALE_NAME_USER_DEFAULT);
}

const TimeFormat &userTimeFormat()
{
    if (!cachedUserFormat())
        rereadUserTimeFormat();
    return *cachedUserFormat();
}

void rereadUserTimeFormat()
{
    cachedUserFormat() = readUserTimeFormat();
}

TimeFormat timeFormatOfLocale(std::wstring_view localeName)
{
    // A view need not end in a zero, which the calls below rely on, hence the copy.
    const std::wstring name(localeName);
    if (!IsValidLocaleName(name.c_str()))
        return {};
    return readTimeFormat(name.c_str());
}

} // namespace win32
