/*
 * Restacks a window by naming the upper one as SetWindowPos's insert-after window, and picks
 * restacking out of the WM_WINDOWPOSCHANGED messages.
 */
#include "platform/win32/StackBelow.h"

#include <windows.h>

namespace win32 {

void placeBelow(WindowHandle lower, WindowHandle window)
{
    SetWindowPos(static_cast<HWND>(lower), static_cast<HWND>(window), 0, 0, 0, 0,
        SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

bool isStackingChangeOf(const void *message, WindowHandle window)
{
    const auto *msg = static_cast<const MSG *>(message);
    if (msg->hwnd != static_cast<HWND>(window) || msg->message != WM_WINDOWPOSCHANGED)
        return false;
    const auto *position = reinterpret_cast<const WINDOWPOS *>(msg->lParam);
    // A mere move or resize carries SWP_NOZORDER, so only a clear flag counts.
    return position && !(position->flags & SWP_NOZORDER);
}

} // namespace win32
