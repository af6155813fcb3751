// A small test runner for the Windows module's tests, which run under Wine where no test
// library of the host is available: named cases, checks that report where they failed, and a
// deadline for conditions.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace check {

struct Case {
    const char *name;
    void (*run)();
};

inline std::vector<Case> &cases()
{
    static std::vector<Case> all;
    return all;
}

inline int &failures()
{
    static int count = 0;
    return count;
}

struct Registration {
    Registration(const char *name, void (*run)()) { cases().push_back({ name, run }); }
};

inline void fail(const char *file, int line, const std::string &what)
{
    std::printf("  FAIL %s:%d: %s\n", file, line, what.c_str());
    std::fflush(stdout);
    ++failures();
}

// Everything that must happen gets a minute: a slow machine under load still passes, and a
// passing run never waits it out. (A run that breaks the code on purpose may shorten it with
// ZANDREL_CHECK_DEADLINE_MS, to see its failures sooner.)
inline const DWORD kDeadlineMs = [] {
    wchar_t text[16] = {};
    if (GetEnvironmentVariableW(L"ZANDREL_CHECK_DEADLINE_MS", text, 16))
        return static_cast<DWORD>(std::wcstoul(text, nullptr, 10));
    return DWORD { 60'000 };
}();

// Waits for `condition`, running this thread's messages meanwhile.
inline bool waitFor(const std::function<bool()> &condition, DWORD deadlineMs = kDeadlineMs)
{
    const ULONGLONG end = GetTickCount64() + deadlineMs;
    for (;;) {
        if (condition())
            return true;
        if (GetTickCount64() >= end)
            return false;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

// A crash ends the run with a line and code 3, instead of waiting in the system's crash dialog
// (Wine's debugger) until the test's time is up.
inline LONG WINAPI reportCrash(EXCEPTION_POINTERS *exception)
{
    std::printf("  CRASH: exception 0x%lx\n", exception->ExceptionRecord->ExceptionCode);
    std::fflush(stdout);
    ExitProcess(3);
}

// Runs the case named in argv[1], or every case.
inline int runCases(int argc, char **argv)
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(&reportCrash);
    int run = 0;
    for (const Case &one : cases()) {
        if (argc > 1 && std::string(argv[1]) != one.name)
            continue;
        std::printf("%s\n", one.name);
        std::fflush(stdout);
        const int before = failures();
        one.run();
        std::printf("  %s\n", failures() == before ? "PASS" : "FAILED");
        ++run;
    }
    if (run == 0) {
        std::printf("no case named %s\n", argc > 1 ? argv[1] : "");
        return 2;
    }
    return failures() == 0 ? 0 : 1;
}

} // namespace check

#define CHECK_CASE(name)                                                                           \
    static void name();                                                                            \
    static const check::Registration name##Registration(#name, &name);                             \
    static void name()

#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition))                                                                          \
            check::fail(__FILE__, __LINE__, #condition);                                           \
    } while (0)

#define CHECK_EQ(actual, expected)                                                                 \
    do {                                                                                           \
        const auto &actualValue = (actual);                                                        \
        const auto &expectedValue = (expected);                                                    \
        if (!(actualValue == expectedValue))                                                       \
            check::fail(__FILE__, __LINE__,                                                        \
                std::string(#actual " == " #expected ", got ") + check::describe(actualValue)      \
                    + " instead of " + check::describe(expectedValue));                            \
    } while (0)

namespace check {

inline std::string describe(const std::wstring &text)
{
    std::string out = "\"";
    for (wchar_t unit : text) {
        if (unit >= 0x20 && unit < 0x7f) {
            out += static_cast<char>(unit);
        } else {
            char escaped[16];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(unit));
            out += escaped;
        }
    }
    return out + "\"";
}
inline std::string describe(const std::string &text)
{
    return "\"" + text + "\"";
}
inline std::string describe(const wchar_t *text)
{
    return text ? describe(std::wstring(text)) : std::string("null");
}
inline std::string describe(bool value)
{
    return value ? "true" : "false";
}
template<typename T> std::string describe(const T &value)
{
    if constexpr (std::is_pointer_v<T>) {
        char text[32];
        std::snprintf(text, sizeof text, "%p", static_cast<const void *>(value));
        return text;
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        char text[32];
        std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
        return text;
    } else {
        return "(value)";
    }
}

} // namespace check
