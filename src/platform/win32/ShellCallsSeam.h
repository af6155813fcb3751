// The shell's ShellExecuteW, replaceable so that a test can see the exact arguments.
#pragma once

#include <windows.h>

namespace win32 {

using ShellExecuteFunction = HINSTANCE(WINAPI *)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);

// The function the shell calls go through; returns the previous one.
ShellExecuteFunction useShellExecute(ShellExecuteFunction function);

} // namespace win32
