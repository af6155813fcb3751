// The running copy's mark on Windows: a hidden top-level window whose class name is the site's
// base address. Every copy of the client, older builds included, finds the running copy by that
// class name and posts it the restore request (message 0x1400, wParam 0, lParam 0).
#pragma once

#include "platform/win32/Win32Types.h"

#include <functional>
#include <string>
#include <string_view>

namespace win32 {

inline constexpr unsigned kRestoreRequestMessage = 0x1400; // WM_USER + 0x1000
inline constexpr unsigned kClassNameUnits = 64; // the class-name field, terminating zero included

// The running copy's window of that class, if there is one (of any program: a window of another
// program with the same class name is taken for the running copy).
WindowHandle findRunningCopy(std::wstring_view className);

// Posts the restore request to the running copy, after letting its process take the foreground
// (the requesting copy is the one the user just started, so it may hand that right on).
void postRestoreRequest(WindowHandle runningCopy);

// Creates this copy's window of the class: top-level, never shown, so never on the taskbar. It
// lives until this copy destroys it or ends. Returns nullptr, with the reason in `error`, when
// it cannot be made.
WindowHandle createInstanceWindow(std::wstring_view className, std::string &error);

// This process's own window of the class (made by the front program in this process), if any.
WindowHandle instanceWindowOfThisProcess(std::wstring_view className);

// Routes the window's messages to this module's copy of the window procedure (the front program
// and the client proper each link the module): 0x1400, with any wParam and lParam, to
// `restoreRequested`. A request that came in before is delivered at once. Every handler runs on
// the thread that made the window, from its message loop. (The shell's "TaskbarCreated" needs
// nothing here: Qt's tray icon adds itself again.)
void takeOverInstanceWindow(WindowHandle window, std::function<void()> restoreRequested);

// What WM_QUERYENDSESSION does before it is answered TRUE; an empty handler clears it.
void onSessionEnding(std::function<void()> handler);

// The window the module took over in this process (the client's hidden application window), or
// nullptr.
WindowHandle applicationWindow();

// Destroys the window, so that a copy started while this one ends starts afresh.
void closeInstanceWindow();

// UTF-16 text (a class name, a file name) from UTF-8.
std::wstring wideFromUtf8(std::string_view text);

} // namespace win32
