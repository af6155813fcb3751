/*
 * Brings the main window to the front through a replaceable table of Windows calls. The table is
 * one static, filled with the system's functions on first use, and a replacement serves every
 * later request until the next one. Input is shared with the foreground thread before the
 * foreground and focus calls, and separated again last.
 */
#include "platform/win32/ForegroundRequest.h"

#include "platform/win32/ForegroundCalls.h"

namespace win32 {
namespace {

ForegroundCalls &currentCalls()
{
    static ForegroundCalls calls = systemForegroundCalls();
    return calls;
}

} // namespace

ForegroundCalls systemForegroundCalls()
{
    ForegroundCalls calls;
    calls.isIconic = &IsIconic;
    calls.showWindow = &ShowWindow;
    calls.getCurrentThreadId = &GetCurrentThreadId;
    calls.getForegroundWindow = &GetForegroundWindow;
    calls.getWindowThreadProcessId = &GetWindowThreadProcessId;
    calls.attachThreadInput = &AttachThreadInput;
    calls.setForegroundWindow = &SetForegroundWindow;
    calls.setFocus = &SetFocus;
    // Not in every SDK's import library, so taken from the system library by name.
    if (HMODULE user32 = GetModuleHandleW(L"User32.dll"))
        calls.switchToThisWindow = reinterpret_cast<void(WINAPI *)(HWND, BOOL)>(
            reinterpret_cast<void *>(GetProcAddress(user32, "SwitchToThisWindow")));
    return calls;
}

ForegroundCalls useForegroundCalls(const ForegroundCalls &calls)
{
    // A copy taken before the assignment, so the caller can pass it back to reinstate the earlier
    // set.
    const ForegroundCalls previous = currentCalls();
    currentCalls() = calls;
    return previous;
}

void bringShownWindowToFront(WindowHandle applicationWindow, WindowHandle mainWindow,
    const std::function<void()> &setWindowStateNormal)
{
    const ForegroundCalls &calls = currentCalls();
    const auto main = static_cast<HWND>(mainWindow);
    // Only the application window is tested; a minimized main window is restored by step 5.
    if (applicationWindow && calls.isIconic(static_cast<HWND>(applicationWindow))) {
        // The callback may be empty; the native restore follows either way.
        if (setWindowStateNormal)
            setWindowStateNormal();
        calls.showWindow(main, SW_RESTORE);
    }
    const DWORD thisThread = calls.getCurrentThreadId();
    // Kept because the calls below can change the foreground window, and the detach must name the
    // same thread as the attach. With no foreground window the id is 0: the attach fails, and the
    // remaining calls are still made.
    const DWORD foregroundThread
        = calls.getWindowThreadProcessId(calls.getForegroundWindow(), nullptr);
    calls.attachThreadInput(foregroundThread, thisThread, TRUE);
    calls.setForegroundWindow(main);
    calls.setFocus(main);
    if (calls.switchToThisWindow)
        calls.switchToThisWindow(main, TRUE);
    calls.attachThreadInput(foregroundThread, thisThread, FALSE);
}

} // namespace win32
