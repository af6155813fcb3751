// The pieces of a Windows time-format picture ("h:mm:ss tt", "tt hh.mm.ss", "HH:mm:ss") that the
// cache stamp is made of. Plain C++: it runs (and is tested) anywhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win32 {

struct TimePicturePieces {
    bool twelveHour = false;
    bool leadingZeroHour = false;
    std::optional<wchar_t> separator; // the first character between the hour and the minutes
    bool designatorFirst = false; // the designator ("t" or "tt") stands before the hour

    friend bool operator==(const TimePicturePieces &, const TimePicturePieces &) = default;
};

// The pieces, or none when the picture has no hour.
std::optional<TimePicturePieces> piecesOfTimePicture(std::wstring_view picture);

} // namespace win32
