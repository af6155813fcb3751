// The Windows calls of postRestoreRequest, replaceable so that a test can see each call's
// arguments and their order (Wine does not enforce the foreground rules they are for).
#pragma once

#include <windows.h>

namespace win32 {

struct HandOffCalls {
    DWORD(WINAPI *getWindowThreadProcessId)(HWND, LPDWORD) = nullptr;
    BOOL(WINAPI *allowSetForegroundWindow)(DWORD) = nullptr;
    BOOL(WINAPI *postMessage)(HWND, UINT, WPARAM, LPARAM) = nullptr;
};

// The calls postRestoreRequest makes; returns the previous set.
HandOffCalls useHandOffCalls(const HandOffCalls &calls);

} // namespace win32
