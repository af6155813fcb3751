// Any text as a Windows time picture (a user may type any into the regional settings): no fault,
// and what comes out is what the picture says.
#include "platform/win32/TimeFormatPicture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Two bytes a UTF-16 unit, as the settings hold it.
    std::wstring picture;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        picture += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    const auto pieces = win32::piecesOfTimePicture(picture);
    if (!pieces) {
        if (picture.find_first_of(L"hH") != std::wstring::npos
            && picture.find(L'\'') == std::wstring::npos)
            std::abort(); // an hour outside quotes was missed
        return 0;
    }
    if (picture.find(pieces->twelveHour ? L'h' : L'H') == std::wstring::npos)
        std::abort(); // the clock named by a letter the picture lacks
    if (pieces->leadingZeroHour
        && picture.find(pieces->twelveHour ? L"hh" : L"HH") == std::wstring::npos)
        std::abort(); // a leading zero the picture does not ask for
    if (pieces->separator && picture.find(*pieces->separator) == std::wstring::npos)
        std::abort(); // a separator that is not in the picture
    return 0;
}
