#include "platform/win32/InstanceWindow.h"

#include "platform/win32/HandOffCalls.h"
#include "platform/win32/RegionalTimeFormatWin32.h"

#include <windows.h>

#include <cwchar>

namespace win32 {
namespace {

struct TakenOver {
    HWND window = nullptr;
    std::function<void()> restoreRequested;
    std::function<void()> sessionEnding;
} takenOver;

// Set on the window when a request comes before the client proper took the window over, so that
// the request is not lost if something runs the message loop early. A window property, since the
// front program and the client proper each have their own copy of this module.
constexpr wchar_t kRestorePendingProperty[] = L"ZandrelRestorePending";

// The procedure until the client proper takes the window over.
LRESULT CALLBACK markWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kRestoreRequestMessage) {
        SetPropW(window, kRestorePendingProperty, reinterpret_cast<HANDLE>(1));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool isRegionalSettingsChange(LPARAM lParam)
{
    const auto *area = reinterpret_cast<const wchar_t *>(lParam);
    return area && std::wcscmp(area, L"intl") == 0;
}

LRESULT CALLBACK clientWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kRestoreRequestMessage:
        // wParam and lParam are not read: any values ask for the same restore.
        if (takenOver.restoreRequested)
            takenOver.restoreRequested();
        return 0;
    case WM_QUERYENDSESSION:
        // Consent, after ending the client; the message is not passed on.
        if (takenOver.sessionEnding)
            takenOver.sessionEnding();
        return TRUE;
    case WM_SETTINGCHANGE:
        if (isRegionalSettingsChange(lParam))
            rereadUserTimeFormat();
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HandOffCalls &handOffCalls()
{
    static HandOffCalls calls { &GetWindowThreadProcessId, &AllowSetForegroundWindow,
        &PostMessageW };
    return calls;
}

// The class name as the window-creation field holds it: the text, then zero units to the end.
struct ClassNameBlock {
    wchar_t units[kClassNameUnits] = {};
    explicit ClassNameBlock(std::wstring_view name) { name.copy(units, kClassNameUnits - 1); }
};

} // namespace

WindowHandle findRunningCopy(std::wstring_view className)
{
    const ClassNameBlock block(className);
    return FindWindowW(block.units, nullptr);
}

void postRestoreRequest(WindowHandle runningCopy)
{
    const HandOffCalls &calls = handOffCalls();
    const auto window = static_cast<HWND>(runningCopy);
    DWORD process = 0;
    calls.getWindowThreadProcessId(window, &process);
    // Windows lets only the foreground process hand the foreground on; without this the running
    // copy's SetForegroundWindow would only flash its taskbar button.
    if (process != 0)
        calls.allowSetForegroundWindow(process);
    // Not waited for and not examined: a lost request is not retried.
    calls.postMessage(window, kRestoreRequestMessage, 0, 0);
}

HandOffCalls useHandOffCalls(const HandOffCalls &calls)
{
    const HandOffCalls previous = handOffCalls();
    handOffCalls() = calls;
    return previous;
}

WindowHandle createInstanceWindow(std::wstring_view className, std::string &error)
{
    const ClassNameBlock block(className);
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = markWindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = block.units;
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        error = "cannot register the window class (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    // A tool window that is never shown: it has no taskbar button, hidden or not.
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, block.units, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
        nullptr, windowClass.hInstance, nullptr);
    if (!window)
        error = "cannot create the window (error " + std::to_string(GetLastError()) + ")";
    return window;
}

WindowHandle instanceWindowOfThisProcess(std::wstring_view className)
{
    const ClassNameBlock block(className);
    for (HWND window = FindWindowExW(nullptr, nullptr, block.units, nullptr); window;
         window = FindWindowExW(nullptr, window, block.units, nullptr)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId())
            return window;
    }
    return nullptr;
}

void takeOverInstanceWindow(WindowHandle window, std::function<void()> restoreRequested)
{
    takenOver.window = static_cast<HWND>(window);
    takenOver.restoreRequested = std::move(restoreRequested);
    SetWindowLongPtrW(
        takenOver.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&clientWindowProcedure));
    if (RemovePropW(takenOver.window, kRestorePendingProperty) && takenOver.restoreRequested)
        takenOver.restoreRequested();
}

void onSessionEnding(std::function<void()> handler)
{
    takenOver.sessionEnding = std::move(handler);
}

WindowHandle applicationWindow()
{
    return takenOver.window;
}

void closeInstanceWindow()
{
    if (takenOver.window)
        DestroyWindow(takenOver.window);
    takenOver.window = nullptr;
    takenOver.restoreRequested = {};
    takenOver.sessionEnding = {};
}

std::wstring wideFromUtf8(std::string_view text)
{
    const int length = static_cast<int>(text.size());
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units > 0 ? units : 0), L'\0');
    if (units > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), units);
    return wide;
}

} // namespace win32
