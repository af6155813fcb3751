// Keeping a window above the others, on the existing window (it is not re-created).
#pragma once

#include "platform/win32/Win32Types.h"

namespace win32 {

// SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER
inline constexpr unsigned kStayOnTopFlags = 0x0213;

// SetWindowPos(window, HWND_TOPMOST or HWND_NOTOPMOST, 0, 0, 0, 0, kStayOnTopFlags).
void setStayOnTop(WindowHandle window, bool stayOnTop);

} // namespace win32
