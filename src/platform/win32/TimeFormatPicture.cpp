/*
 * Walks the picture once, left to right: the first run of h or H settles the clock and its leading
 * zero, and the first character between it and the next field is the separator. "tt hh.mm.ss"
 * gives twelve-hour, leading zero, designator first and '.'.
 */
#include "platform/win32/TimeFormatPicture.h"

namespace win32 {

std::optional<TimePicturePieces> piecesOfTimePicture(std::wstring_view picture)
{
    TimePicturePieces pieces;
    bool hourFound = false;
    bool designatorFound = false;
    bool separatorOpen = false; // between the hour and the next field
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const wchar_t c = picture[i];
        std::size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c)
            ++run;
        if (c == L'\'') {
            // Quoted literal text; '' inside it is a quote.
            std::size_t end = i + 1;
            while (end < picture.size() && picture[end] != L'\'')
                ++end;
            // In "HH'h'mm" the quoted h becomes the separator and is not read as an hour; an empty
            // pair of quotes supplies nothing.
            if (separatorOpen && !pieces.separator && end > i + 1)
                pieces.separator = picture[i + 1];
            i = end;
            continue;
        }
        if (c == L'h' || c == L'H') {
            if (!hourFound) {
                hourFound = true;
                pieces.twelveHour = c == L'h';
                pieces.leadingZeroHour = run >= 2;
                pieces.designatorFirst = designatorFound;
                separatorOpen = true;
            }
        } else if (c == L'm' || c == L's' || c == L't') {
            if (c == L't')
                designatorFound = true;
            // Closes the gap even if it held nothing, so "HHmm:ss" does not take the later colon.
            separatorOpen = false;
        } else {
            if (separatorOpen && !pieces.separator)
                pieces.separator = c;
            run = 1;
        }
        // The loop's own step adds the last one, so a run such as "hh" is passed as a whole.
        i += run - 1;
    }
    if (!hourFound)
        return std::nullopt;
    return pieces;
}

} // namespace win32
