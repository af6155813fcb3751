#include "platform/win32/ShellCalls.h"

#include "platform/win32/ShellCallsSeam.h"

#include <objbase.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <cwchar>

namespace win32 {
namespace {

ShellExecuteFunction &shellExecute()
{
    static ShellExecuteFunction function = &ShellExecuteW;
    return function;
}

// The shell may hand the call to a COM extension, which wants a single-threaded apartment. Where
// the thread already has one (Qt makes it so), this only counts up.
void enterApartment()
{
    thread_local const bool entered = [] {
        const HRESULT result
            = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        return SUCCEEDED(result);
    }();
    (void)entered;
}

} // namespace

ShellExecuteFunction useShellExecute(ShellExecuteFunction function)
{
    const ShellExecuteFunction previous = shellExecute();
    shellExecute() = function;
    return previous;
}

void openInDefaultBrowser(WindowHandle owner, const std::wstring &address)
{
    enterApartment();
    shellExecute()(static_cast<HWND>(owner), L"", address.c_str(), L"", L"", SW_SHOWNORMAL);
}

void openAboutLink(WindowHandle applicationWindow, const std::wstring &url)
{
    enterApartment();
    shellExecute()(static_cast<HWND>(applicationWindow), L"open", url.c_str(), nullptr, nullptr,
        SW_SHOWDEFAULT);
}

std::wstring schemeHandlerName(const std::wstring &scheme)
{
    // The user's choice for the scheme (Windows 8 and later) or the class registered for it;
    // first its length, then the name.
    const ASSOCF flags = ASSOCF_IS_PROTOCOL | ASSOCF_NOTRUNCATE;
    DWORD size = 0;
    if (AssocQueryStringW(flags, ASSOCSTR_FRIENDLYAPPNAME, scheme.c_str(), L"open", nullptr, &size)
            != S_FALSE
        || size == 0)
        return {};
    std::wstring name(size, L'\0');
    if (AssocQueryStringW(
            flags, ASSOCSTR_FRIENDLYAPPNAME, scheme.c_str(), L"open", name.data(), &size)
        != S_OK)
        return {};
    name.resize(wcsnlen(name.c_str(), name.size()));
    return name;
}

} // namespace win32
