// The user's regional time format on Windows (the user locale's settings), reduced to the pieces
// the cache stamp needs.
#pragma once

#include <string>
#include <string_view>

namespace win32 {

struct TimeFormat {
    bool twelveHour = false;
    bool leadingZeroHour = true;
    wchar_t separator = L':';
    std::wstring amDesignator = L"am";
    std::wstring pmDesignator = L"pm";
    bool designatorFirst = false;

    friend bool operator==(const TimeFormat &, const TimeFormat &) = default;
};

// The user locale's format, read now.
TimeFormat readUserTimeFormat();

// The user locale's format as the client holds it: read at the first call and again after each
// announced change of the regional settings (WM_SETTINGCHANGE "intl" to the instance window).
// GUI thread only.
const TimeFormat &userTimeFormat();
void rereadUserTimeFormat();

// The format of the named locale ("de-DE"); the fall-backs where it cannot be read.
TimeFormat timeFormatOfLocale(std::wstring_view localeName);

} // namespace win32
