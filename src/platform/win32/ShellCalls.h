// The two shell calls that open an address outside the client, and what the shell says of the
// program that would open one.
#pragma once

#include "platform/win32/Win32Types.h"

#include <string>

namespace win32 {

// OpenInDefaultBrowser: ShellExecuteW(owner, L"", address, L"", L"", SW_SHOWNORMAL); the three
// empty strings are zero-length strings, not null pointers. The result is not examined.
void openInDefaultBrowser(WindowHandle owner, const std::wstring &address);

// The About window's link: ShellExecuteW(applicationWindow, L"open", url, nullptr, nullptr,
// SW_SHOWDEFAULT). The result is not examined.
void openAboutLink(WindowHandle applicationWindow, const std::wstring &url);

// The name of the program registered to open addresses of `scheme` ("tencent"), as the shell
// shows it (its friendly name: the program's description); empty when none is registered.
std::wstring schemeHandlerName(const std::wstring &scheme);

} // namespace win32
