// The Windows calls of bringShownWindowToFront, replaceable so that a test can see each call's
// arguments and their order.
#pragma once

#include <windows.h>

namespace win32 {

struct ForegroundCalls {
    BOOL(WINAPI *isIconic)(HWND) = nullptr;
    BOOL(WINAPI *showWindow)(HWND, int) = nullptr;
    DWORD(WINAPI *getCurrentThreadId)() = nullptr;
    HWND(WINAPI *getForegroundWindow)() = nullptr;
    DWORD(WINAPI *getWindowThreadProcessId)(HWND, LPDWORD) = nullptr;
    BOOL(WINAPI *attachThreadInput)(DWORD, DWORD, BOOL) = nullptr;
    BOOL(WINAPI *setForegroundWindow)(HWND) = nullptr;
    HWND(WINAPI *setFocus)(HWND) = nullptr;
    void(WINAPI *switchToThisWindow)(HWND, BOOL) = nullptr; // null where User32.dll lacks it
};

// The real calls.
ForegroundCalls systemForegroundCalls();

// The calls bringShownWindowToFront makes; returns the previous set.
ForegroundCalls useForegroundCalls(const ForegroundCalls &calls);

} // namespace win32
