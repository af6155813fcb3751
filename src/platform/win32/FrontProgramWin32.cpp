// On Windows the client proper is a library that the front program loads into its own process,
// once this copy has claimed the instance window: the window has to belong to the process that
// runs the message loop, and a second copy must not load any GUI library.
#include "platform/FrontProgram.h"

#include "platform/win32/InstanceWindow.h"
#include "site_config.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace instance {
namespace {

// The library beside this program, by its full path, so that no other folder is searched for it.
std::wstring clientLibraryPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length
            = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    path.resize(path.find_last_of(L"\\/") + 1);
    return path + win32::wideFromUtf8(site_config::kClientLibraryFile);
}

} // namespace

int runClientProper(const Claim &, const std::vector<std::string> &qtArguments)
{
    // The client proper finds the claimed window itself: it is this process's own.
    const std::wstring library = clientLibraryPath();
    // Its Qt libraries are searched beside it first.
    HMODULE client = LoadLibraryExW(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!client) {
        std::fprintf(
            stderr, "zandrel-mini: cannot load %ls (error %lu)\n", library.c_str(), GetLastError());
        return 127;
    }
    using ClientEntry = int (*)(int, char **);
    const auto run = reinterpret_cast<ClientEntry>(
        reinterpret_cast<void *>(GetProcAddress(client, "zandrel_run_client")));
    if (!run) {
        std::fprintf(stderr, "zandrel-mini: %ls has no entry point\n", library.c_str());
        return 127;
    }
    // Qt's options after the program's name, as Qt reads a command line.
    std::string program = "zandrel-mini";
    std::vector<char *> argv { program.data() };
    std::vector<std::string> arguments = qtArguments;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return run(static_cast<int>(argv.size() - 1), argv.data());
}

} // namespace instance
