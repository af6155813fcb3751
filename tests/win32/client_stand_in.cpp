// zandrel-mini-client.dll for the tests: the client proper's Windows side without Qt. It adopts
// the instance window the front program made, shows a main window, and answers requests with
// the module's calls, as the client's main window does: hidden, it is shown and focused (the
// main panel); shown, it is brought to the front. Each step is written to the log named by
// ZANDREL_STAND_IN_LOG, one line at a time.
#include "platform/InstanceClaim.h"
#include "platform/win32/ForegroundRequest.h"
#include "platform/win32/InstanceWindow.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

HWND mainWindow = nullptr;

void log(const char *line)
{
    wchar_t path[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"ZANDREL_STAND_IN_LOG", path, MAX_PATH))
        return;
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const std::string text = std::to_string(GetCurrentProcessId()) + " " + line + "\n";
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

void restoreRequested()
{
    if (!IsWindowVisible(mainWindow)) {
        log("restore hidden");
        ShowWindow(mainWindow, SW_SHOWNORMAL);
        SetForegroundWindow(mainWindow);
        SetFocus(mainWindow);
        return;
    }
    win32::bringShownWindowToFront(win32::applicationWindow(), mainWindow, [] {
        if (IsIconic(mainWindow))
            ShowWindow(mainWindow, SW_SHOWNORMAL);
    });
    log("restore shown"); // after the steps, detach included
}

LRESULT CALLBACK mainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

extern "C" __declspec(dllexport) int zandrel_run_client(int argc, char **argv)
{
    // What the front program passes on for Qt, after the program's name.
    std::string options;
    for (int i = 1; i < argc; ++i)
        options += std::string(" ") + argv[i];
    if (!options.empty())
        log(("options" + options).c_str());
    const std::optional<instance::Claim> claim = instance::adoptHandedDownClaim();
    if (!claim) {
        log("no instance window");
        return 3;
    }
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = mainWindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ZandrelStandInMain";
    RegisterClassExW(&windowClass);
    mainWindow = CreateWindowExW(0, windowClass.lpszClassName, L"stand-in main window",
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 100, 100, 300, 200, nullptr,
        nullptr, windowClass.hInstance, nullptr);
    win32::takeOverInstanceWindow(
        reinterpret_cast<win32::WindowHandle>(claim->channel), &restoreRequested);
    win32::onSessionEnding([] {
        log("session ending");
        PostQuitMessage(0);
    });
    ShowWindow(mainWindow, SW_SHOWNORMAL);
    log("started");

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    log("ended");
    return static_cast<int>(message.wParam);
}
