// Bringing the shown main window to the front for another copy's restore request, with the
// Windows calls in the order the client has always made them.
#pragma once

#include "platform/win32/Win32Types.h"

#include <functional>

namespace win32 {

// 1. If the application window is minimized: setWindowStateNormal, then ShowWindow(SW_RESTORE)
//    of the main window. 2. Attach this thread's input to the foreground window's thread.
// 3. SetForegroundWindow. 4. SetFocus. 5. SwitchToThisWindow(TRUE), imported by name from
// User32.dll. 6. Detach from the thread kept in 2. No result is examined.
void bringShownWindowToFront(WindowHandle applicationWindow, WindowHandle mainWindow,
    const std::function<void()> &setWindowStateNormal);

} // namespace win32
