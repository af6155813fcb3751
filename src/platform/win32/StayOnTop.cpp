/*
 * Switches a window between the topmost and the ordinary z-order band.
 */
#include "platform/win32/StayOnTop.h"

#include <windows.h>

namespace win32 {

// The header gives the flags as a bare number; a mismatch stops the build here.
static_assert(kStayOnTopFlags == (SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER));

void setStayOnTop(WindowHandle window, bool stayOnTop)
{
    // The result is not examined.
    SetWindowPos(static_cast<HWND>(window), stayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
        kStayOnTopFlags);
}

} // namespace win32
