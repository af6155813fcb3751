// The Windows platform module on Wine: its calls' exact arguments through seams, and the real
// protocol between real processes: the cross-built front program (zandrel-mini.exe) with a
// stand-in client proper (client_stand_in.cpp) beside it.
#include "Check.h"

#include "platform/FpuControl.h"
#include "platform/win32/ForegroundCalls.h"
#include "platform/win32/ForegroundRequest.h"
#include "platform/win32/HandOffCalls.h"
#include "platform/win32/InstanceWindow.h"
#include "platform/win32/ProcessEnd.h"
#include "platform/win32/RegionalTimeFormatWin32.h"
#include "platform/win32/ShellCalls.h"
#include "platform/win32/ShellCallsSeam.h"
#include "platform/win32/StayOnTop.h"
#include "platform/win32/TimeFormatPicture.h"
#include "site_config.h"

#include <psapi.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// The tests find the running copy's instance window by this class name, and one case registers a
// class of the same name itself. It comes from the site configuration, so it follows a change
// there.
const std::wstring kClassName = win32::wideFromUtf8(site_config::kInstanceName);

// Returns the folder with its closing separator, so callers append a file name directly. With no
// separator in the path, npos + 1 wraps to 0 and the result is empty, which makes the names
// relative.
std::wstring folderOfThisProgram()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

std::wstring environment(const wchar_t *name)
{
    wchar_t value[MAX_PATH * 2] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH * 2);
    // An unset variable gives length 0 and so an empty string, which the caller checks for.
    return std::wstring(value, length);
}

std::string readFile(const std::wstring &path)
{
    // Binary mode keeps line ends as they were written, which the exact comparisons with "\n" rely
    // on. A file that does not exist yet reads as an empty string, so callers can poll for one
    // that another process is about to write.
    std::ifstream file(path.c_str(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A plain top-level window of this test, for the foreground and stacking checks.
HWND makeTestWindow(const wchar_t *className = L"ZandrelTestWindow")
{
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    // The result is ignored on purpose: a second call in the same process finds the class already
    // registered, and the window is then made from that one. The window starts hidden, as its
    // style lacks WS_VISIBLE.
    RegisterClassExW(&windowClass);
    return CreateWindowExW(0, className, L"test window", WS_OVERLAPPEDWINDOW, 400, 300, 300, 200,
        nullptr, nullptr, windowClass.hInstance, nullptr);
}

// A copy of the client (the real front program) started by the test; ended with the test.
class Copy {
public:
    // `arguments`: what follows the program's name on its command line.
    explicit Copy(const std::wstring &arguments = {})
    {
        const std::wstring program = folderOfThisProgram() + L"zandrel-mini.exe";
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        // The quotes keep a folder name with spaces within the first argument. The string is not
        // const because CreateProcessW may write into the command line buffer it is given.
        std::wstring commandLine = L"\"" + program + L"\"";
        if (!arguments.empty())
            commandLine += L" " + arguments;
        started_ = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
            nullptr, nullptr, &startup, &process_);
    }
    ~Copy()
    {
        if (!started_)
            return;
        // Exit code 99 marks a copy that the test ended, apart from the codes 0 and 2 that the
        // cases expect of a copy ending by itself.
        if (running())
            TerminateProcess(process_.hProcess, 99);
        // TerminateProcess returns before the process is gone. Waiting here keeps its windows from
        // being found by the next case, which would take them for a running copy. The wait must
        // come before the handle is closed.
        WaitForSingleObject(process_.hProcess, check::kDeadlineMs);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }
    // The object owns two process handles; a copied object would close them a second time.
    Copy(const Copy &) = delete;
    Copy &operator=(const Copy &) = delete;

    bool started() const { return started_; }
    DWORD id() const { return process_.dwProcessId; }
    // A process handle is signalled once its process has ended, so a wait of zero milliseconds is
    // a poll: WAIT_TIMEOUT means still running. With no process the wait fails instead, which
    // counts as not running.
    bool running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }
    bool endsWithin(DWORD ms) const
    {
        return check::waitFor([this] { return !running(); }, ms);
    }
    // Meaningful only after the process has ended; a running one reports STILL_ACTIVE (259). Call
    // endsWithin() or running() first.
    DWORD exitCode() const
    {
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION process_ = {};
    bool started_ = false;
};

// The log of the stand-in client proper, fresh for each case.
struct StandInLog {
    std::wstring path = folderOfThisProgram() + L"stand-in.log";
    StandInLog()
    {
        // Counts are taken over the whole file, so lines left by an earlier case would be added to
        // this one's.
        DeleteFileW(path.c_str());
        // A child process inherits the environment as it is when the child is created, so the log
        // object must exist before any Copy that is to write to it.
        SetEnvironmentVariableW(L"ZANDREL_STAND_IN_LOG", path.c_str());
    }
    std::string text() const { return readFile(path); }
    // Counts log lines that end in `line`. The space before and the newline after make it match up
    // to the line's end: "started" is found in "x started\n" but not in "x started late\n" or "x
    // restarted\n".
    int count(const std::string &line) const
    {
        const std::string all = text();
        int found = 0;
        for (std::size_t at = all.find(" " + line + "\n"); at != std::string::npos;
             at = all.find(" " + line + "\n", at + 1))
            ++found;
        return found;
    }
};

// Walks the top-level windows of the class, each search going on from the window before, and
// returns the first one owned by the process, or null. The owner must be compared because several
// processes can have windows of the same class.
HWND windowOfProcess(const wchar_t *className, DWORD process)
{
    for (HWND window = FindWindowExW(nullptr, nullptr, className, nullptr); window;
         window = FindWindowExW(nullptr, window, className, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == process)
            return window;
    }
    return nullptr;
}

// A first copy, running with its main window shown.
struct RunningCopy {
    // The order of these members matters. The log is built first, so that the copy inherits its
    // path, and destroyed last, after the copy has been ended.
    StandInLog log;
    Copy copy;
    HWND instanceWindow = nullptr;
    HWND mainWindow = nullptr;
    bool ready = false;
    RunningCopy()
    {
        // Both windows and the log line are needed: the cases post to one window, watch the other
        // and count lines from a known start. The handles found stay in the members. When the copy
        // does not start or the time runs out, `ready` stays false, so each case checks it first.
        ready = copy.started() && check::waitFor([this] {
            instanceWindow = windowOfProcess(kClassName.c_str(), copy.id());
            mainWindow = windowOfProcess(L"ZandrelStandInMain", copy.id());
            return instanceWindow && mainWindow && log.count("started") == 1;
        });
    }
};

// The foreground as Windows sees it, brought to this test's window.
bool bringTestWindowToFront(HWND window)
{
    ShowWindow(window, SW_SHOWNORMAL);
    // Windows may refuse or delay a change of foreground, so the request is repeated until
    // GetForegroundWindow confirms it, and the return value of SetForegroundWindow is not relied
    // on.
    return check::waitFor([window] {
        SetForegroundWindow(window);
        return GetForegroundWindow() == window;
    });
}

} // namespace

CHECK_CASE(timePicturesGiveTheirPieces)
{
    struct Row {
        const wchar_t *picture;
        bool hasHour, twelveHour, leadingZero;
        wchar_t separator; // 0: none in the picture
        bool designatorFirst;
    };
    // The separator is what stands directly after the hour: in "HH'h'mm'm'ss's'" it is the quoted
    // h, and in "HHmmss" there is none. One t counts as a designator just as tt does. A picture
    // without an hour, such as "mm:ss", must give no pieces at all.
    const Row rows[] = {
        { L"HH:mm:ss", true, false, true, L':', false },
        { L"H:mm:ss", true, false, false, L':', false },
        { L"h:mm:ss tt", true, true, false, L':', false },
        { L"hh:mm:ss tt", true, true, true, L':', false },
        { L"tt h:mm:ss", true, true, false, L':', true },
        { L"tt hh.mm.ss", true, true, true, L'.', true },
        { L"H.mm.ss", true, false, false, L'.', false },
        { L"HH'h'mm'm'ss's'", true, false, true, L'h', false },
        { L"t h:mm", true, true, false, L':', true },
        { L"HHmmss", true, false, true, 0, false },
        { L"mm:ss", false, false, false, 0, false },
        { L"", false, false, false, 0, false },
    };
    for (const Row &row : rows) {
        const auto pieces = win32::piecesOfTimePicture(row.picture);
        CHECK_EQ(pieces.has_value(), row.hasHour);
        // Without pieces there is nothing to dereference, and for a row without an hour the
        // remaining columns mean nothing.
        if (!pieces || !row.hasHour)
            continue;
        CHECK_EQ(pieces->twelveHour, row.twelveHour);
        CHECK_EQ(pieces->leadingZeroHour, row.leadingZero);
        // A missing separator becomes 0, the table's mark for none, so both cases fit one
        // comparison.
        CHECK_EQ(pieces->separator.value_or(0), row.separator);
        CHECK_EQ(pieces->designatorFirst, row.designatorFirst);
    }
}

CHECK_CASE(localesGiveTheirTimeFormats)
{
    // From Wine's own locale data (taken from Unicode's CLDR). Windows itself has some other
    // texts: its ko-KR designators are \uc624\uc804 and \uc624\ud6c4, Wine's are AM and PM.
    struct Row {
        const wchar_t *locale;
        win32::TimeFormat expected;
    };
    // The last row is a locale name that does not exist: it must give the same values as a
    // default-constructed TimeFormat.
    const Row rows[] = {
        { L"en-US", { true, false, L':', L"AM", L"PM", false } },
        { L"de-DE", { false, true, L':', L"AM", L"PM", false } },
        { L"zh-CN", { false, true, L':', L"\u4e0a\u5348", L"\u4e0b\u5348", false } },
        { L"ja-JP", { false, false, L':', L"\u5348\u524d", L"\u5348\u5f8c", false } },
        { L"ko-KR", { true, false, L':', L"AM", L"PM", true } },
        { L"ar-SA", { true, false, L':', L"\u0635", L"\u0645", false } },
        { L"fi-FI", { false, false, L'.', L"ap.", L"ip.", false } },
        { L"xx-NOT-A-LOCALE", {} },
    };
    for (const Row &row : rows) {
        const win32::TimeFormat format = win32::timeFormatOfLocale(row.locale);
        // Names the row, so that a failed check below can be traced to its locale.
        std::printf("  %ls\n", row.locale);
        CHECK_EQ(format.twelveHour, row.expected.twelveHour);
        CHECK_EQ(format.leadingZeroHour, row.expected.leadingZeroHour);
        CHECK_EQ(
            static_cast<unsigned>(format.separator), static_cast<unsigned>(row.expected.separator));
        CHECK_EQ(format.amDesignator, row.expected.amDesignator);
        CHECK_EQ(format.pmDesignator, row.expected.pmDesignator);
        CHECK_EQ(format.designatorFirst, row.expected.designatorFirst);
    }
}

CHECK_CASE(regionalSettingsChangeIsPickedUp)
{
    // The running copy's window, made here: the change reaches it as the shell's broadcast does.
    std::string error;
    const win32::WindowHandle window = win32::createInstanceWindow(L"ZandrelSettingsTest", error);
    CHECK(window != nullptr);
    win32::takeOverInstanceWindow(window, {});

    // The regional settings belong to the user and outlast this process, so the two values changed
    // below are saved here and written back at the end.
    wchar_t savedPicture[80] = {}, savedAm[80] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, savedPicture, 80);
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_S1159, savedAm, 80);
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, L"HH:mm:ss");
    // lParam names the area that changed; "intl" stands for the regional settings. SendMessageW
    // returns only after the window has handled the message, so the format can be checked on the
    // next line without waiting.
    SendMessageW(static_cast<HWND>(window), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
    CHECK_EQ(win32::userTimeFormat().twelveHour, false);
    CHECK_EQ(win32::userTimeFormat().leadingZeroHour, true);

    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, L"tt h.mm.ss");
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_S1159, L"vorm.");
    // Another area's change leaves the format as it was read.
    SendMessageW(
        static_cast<HWND>(window), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"));
    // The stored picture is by now "tt h.mm.ss", a twelve-hour one, yet the answer is still the
    // earlier one: the format is kept between calls and read again for "intl" only.
    CHECK_EQ(win32::userTimeFormat().twelveHour, false);
    DWORD_PTR answer = 0;
    // This time the message goes to every top-level window, as a real change does. The timeout and
    // SMTO_ABORTIFHUNG keep another program's hanging window from blocking the test.
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"),
        SMTO_ABORTIFHUNG, 5000, &answer);
    const win32::TimeFormat changed = win32::userTimeFormat();
    // From "tt h.mm.ss": tt with h gives twelve hours, the single h no leading zero, the full stop
    // the separator, and tt before the hour the leading designator.
    CHECK_EQ(changed.twelveHour, true);
    CHECK_EQ(changed.leadingZeroHour, false);
    CHECK_EQ(static_cast<unsigned>(changed.separator), static_cast<unsigned>(L'.'));
    CHECK_EQ(changed.designatorFirst, true);
    CHECK_EQ(changed.amDesignator, std::wstring(L"vorm."));

    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, savedPicture);
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_S1159, savedAm);
    win32::closeInstanceWindow();
}

CHECK_CASE(controlWordMasksZeroDivideOnly)
{
    // The low six bits of the x87 control word mask one exception each. All six are set here, so
    // the inexact division below leaves its flag pending without a fault.
    fpu::setControlWord(0x037F);
    // A pending exception (precision, from an inexact division) that the mask step clears.
    volatile long double one = 1.0L, three = 3.0L;
    // The volatile operands keep the division at run time; folded by the compiler, it would leave
    // no flag in the FPU. One third has no exact binary form, hence the precision exception.
    volatile long double third = one / three;
    (void)third;
    CHECK(fpu::pendingExceptions() != 0);
    fpu::maskZeroDivideException(0x1332);
    // Bit 2 is the zero-divide mask: 0x1332 | 0x0004 = 0x1336. The other bits must come through
    // unchanged, so invalid operation (bit 0) and overflow (bit 3) stay unmasked.
    CHECK_EQ(fpu::controlWord() & ~0x0040u, 0x1336u); // bit 6 is reserved and always reads set
    CHECK_EQ(fpu::pendingExceptions(), 0u);
    // Masked now: a division by zero gives infinity instead of a fault.
    volatile long double zero = 0.0L;
    volatile long double infinite = one / zero;
    CHECK(infinite > 1.0L);
    // The control word belongs to the thread, so the cases that run later would otherwise
    // calculate with this one's.
    fpu::setControlWord(fpu::runTimeDefaultWord());
}

namespace {

// Keeps each string argument twice. The pointer tells a null argument from a zero-length string,
// and the text is a copy, since the caller's string may be gone when the checks run. The pointers
// are therefore only compared with null, not read.
struct ShellCallSeen {
    HWND owner = nullptr;
    const wchar_t *verb = nullptr, *file = nullptr, *parameters = nullptr, *directory = nullptr;
    std::wstring verbText, fileText, parametersText, directoryText;
    INT show = -1;
    int calls = 0;
} shellCallSeen;

HINSTANCE WINAPI recordShellCall(
    HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT show)
{
    ShellCallSeen &seen = shellCallSeen;
    // Clears what an earlier call left, so that no check can pass on old values.
    seen = {};
    seen.owner = owner;
    seen.verb = verb;
    seen.file = file;
    seen.parameters = parameters;
    seen.directory = directory;
    seen.verbText = verb ? verb : L"";
    seen.fileText = file ? file : L"";
    seen.parametersText = parameters ? parameters : L"";
    seen.directoryText = directory ? directory : L"";
    seen.show = show;
    seen.calls = 1;
    // ShellExecuteW reports success by a value greater than 32, so 42 tells the module that the
    // call worked.
    return reinterpret_cast<HINSTANCE>(42);
}

} // namespace

CHECK_CASE(shellCallsPassTheExactArguments)
{
    // From here until the previous function is put back, the module's shell calls end in the
    // recorder and nothing is opened. The window handles below are therefore made-up numbers that
    // only have to arrive unchanged.
    const win32::ShellExecuteFunction previous = win32::useShellExecute(&recordShellCall);
    const auto owner = reinterpret_cast<win32::WindowHandle>(0x1234);
    // The escapes, among them %7E for a character that needs none, show whether the address is
    // passed on without being decoded or encoded again.
    const std::wstring address = L"http://127.0.0.1:9/sell/search.php?kw=%E4%BD%A0%7E";

    win32::openInDefaultBrowser(owner, address);
    CHECK_EQ(shellCallSeen.calls, 1);
    CHECK_EQ(static_cast<void *>(shellCallSeen.owner), owner);
    // Zero-length strings, not null pointers.
    CHECK(shellCallSeen.verb != nullptr && shellCallSeen.verbText.empty());
    CHECK(shellCallSeen.parameters != nullptr && shellCallSeen.parametersText.empty());
    CHECK(shellCallSeen.directory != nullptr && shellCallSeen.directoryText.empty());
    CHECK_EQ(shellCallSeen.fileText, address);
    CHECK_EQ(shellCallSeen.show, SW_SHOWNORMAL);

    const auto application = reinterpret_cast<win32::WindowHandle>(0x5678);
    // The About link is called differently from a search address: the verb is "open", parameters
    // and directory are null rather than zero-length, and the show command is SW_SHOWDEFAULT.
    win32::openAboutLink(application, L"https://www.zandrel.example");
    CHECK_EQ(static_cast<void *>(shellCallSeen.owner), application);
    CHECK_EQ(shellCallSeen.verbText, std::wstring(L"open"));
    CHECK_EQ(shellCallSeen.fileText, std::wstring(L"https://www.zandrel.example"));
    CHECK(shellCallSeen.parameters == nullptr);
    CHECK(shellCallSeen.directory == nullptr);
    CHECK_EQ(shellCallSeen.show, SW_SHOWDEFAULT);

    win32::useShellExecute(previous);
}

CHECK_CASE(shellCallReachesTheDefaultBrowser)
{
    // Wine hands web addresses to the Linux desktop's opener, and the test's opener hands them
    // to a recording stand-in for the browser (the runner's ZANDREL_BROWSER_RECORD).
    const std::wstring record = environment(L"ZANDREL_BROWSER_RECORD_WINDOWS");
    CHECK(!record.empty());
    DeleteFileW(record.c_str());
    const HWND owner = makeTestWindow();
    // A search address as the client makes it. (Wine's own opener, not the module, decodes
    // escapes of unreserved characters such as %7E; Windows hands them on as they are.)
    const std::string address
        = "http://127.0.0.1:9/sell/search.php?kw=%E4%BD%A0%E5%A5%BD+%26%3D%25";
    // The address is plain ASCII, so widening it character by character gives the same text.
    win32::openInDefaultBrowser(owner, std::wstring(address.begin(), address.end()));
    // Another process writes the record, so the file may be missing or half written at first. The
    // newline shows that the line is complete.
    CHECK(check::waitFor([&] { return readFile(record).find('\n') != std::string::npos; }));
    CHECK_EQ(readFile(record), address + "\n");
    // The About link's own call, with the verb "open", goes the same way. (Wine's opener adds
    // "/" to an address without a path, so this one has a path.)
    win32::openAboutLink(owner, L"http://127.0.0.1:9/home");
    // The first line takes address.size() + 1 characters with its newline, so anything beyond that
    // comes from the second call.
    CHECK(check::waitFor([&] { return readFile(record).size() > address.size() + 1; }));
    CHECK_EQ(readFile(record), address + "\n" + "http://127.0.0.1:9/home\n");
    DestroyWindow(owner);
}

// A scheme registered as programs register theirs: the shell names the program that would open
// it. (In the classes of HKEY_CLASSES_ROOT itself: Wine's view of them does not take in the
// user's own, as Windows's does.)
CHECK_CASE(schemeHandlerIsNamedAsTheShellNamesIt)
{
    const std::wstring scheme = L"zandrel-test-chat";
    const std::wstring &key = scheme;
    // Removes what an interrupted run may have left; otherwise the check for "none registered"
    // would find the old handler.
    RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
    CHECK(win32::schemeHandlerName(scheme).empty()); // none registered yet
    const auto setValue = [](HKEY under, const std::wstring &subkey, const wchar_t *name,
                              const std::wstring &value) {
        // The size of a REG_SZ value is given in bytes and includes the closing null: an empty
        // string takes (0 + 1) * 2 = 2 bytes.
        return RegSetKeyValueW(under, subkey.c_str(), name, REG_SZ, value.c_str(),
                   DWORD((value.size() + 1) * sizeof(wchar_t)))
            == ERROR_SUCCESS;
    };
    // Writes the three values that make a class a link scheme: its default value, an empty "URL
    // Protocol" value that marks it as a scheme, and the open command. A null name means a key's
    // default value. In the command, "%1" is where the shell puts the address, and the quotes
    // allow for spaces in the path.
    const auto registerProgram = [&](const std::wstring &program) {
        return setValue(HKEY_CLASSES_ROOT, key, nullptr, L"URL:Zandrel Chat")
            && setValue(HKEY_CLASSES_ROOT, key, L"URL Protocol", L"")
            && setValue(HKEY_CLASSES_ROOT, key + L"\\shell\\open\\command", nullptr,
                L"\"" + program + L"\" \"%1\"");
    };
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    CHECK(registerProgram(folderOfThisProgram() + L"described_program.exe"));
    const std::wstring described = win32::schemeHandlerName(scheme);
    // A program without a description of its own is named by its file.
    CHECK(registerProgram(self));
    const std::wstring undescribed = win32::schemeHandlerName(scheme);
    // The key is removed before the two results are checked, so the scheme does not stay
    // registered whatever they are.
    RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
    // This is the program's description, not its file name, which would give "described_program".
    // The second program falls back to its file name without the extension.
    CHECK(described == L"Zandrel Chat");
    CHECK(undescribed == L"tst_win32_module");
}

CHECK_CASE(endingAProcessEndsItAtOnce)
{
    // A program that would wait ten minutes: this test's own, asked to wait.
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // main() answers --wait by sleeping instead of running the cases.
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --wait";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started = {};
    CHECK(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
        &startup, &started));
    // Here the timeout is the wanted result: the process must still be running before it is ended,
    // or the checks below would prove nothing.
    CHECK_EQ(WaitForSingleObject(started.hProcess, 200), DWORD(WAIT_TIMEOUT));
    CHECK(win32::endProcessNow(started.dwProcessId));
    CHECK_EQ(WaitForSingleObject(started.hProcess, check::kDeadlineMs), DWORD(WAIT_OBJECT_0));
    DWORD exitCode = 0;
    // The open handle keeps the process object, and with it the exit code, after the process has
    // ended. Code 1 is the one endProcessNow gives; the clean-up below uses 2, so the two cannot
    // be confused.
    CHECK(GetExitCodeProcess(started.hProcess, &exitCode));
    CHECK_EQ(exitCode, DWORD(1));
    TerminateProcess(started.hProcess, 2); // when a check above failed, it would still wait
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
}

CHECK_CASE(stayOnTopChangesTheExistingWindow)
{
    const HWND window = makeTestWindow();
    ShowWindow(window, SW_SHOWNORMAL);
    // Reads the style from the window at each call, so the answer is what Windows holds and not
    // what was asked for.
    const auto topmost
        = [window] { return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
    CHECK(!topmost());
    win32::setStayOnTop(window, true);
    CHECK(topmost());
    CHECK(IsWindow(window)); // the same window: not re-created
    win32::setStayOnTop(window, false);
    CHECK(!topmost());
    DestroyWindow(window);
}

namespace {

// The recording functions are passed as plain function pointers and cannot capture anything, so
// they write to this global list. Two cases share it, and each clears it before its own calls.
std::vector<std::string> callsSeen;
bool applicationWindowIconic = false;

std::string handle(HWND window)
{
    return std::to_string(reinterpret_cast<std::uintptr_t>(window));
}

// Makes a set of calls that only note their arguments and give fixed answers: 7 is the calling
// thread, 300 the foreground window and 9 that window's thread. These numbers come back in the
// later calls, which shows that each answer is passed on to the right place.
win32::ForegroundCalls recordingCalls()
{
    win32::ForegroundCalls calls;
    calls.isIconic = [](HWND window) WINAPI -> BOOL {
        callsSeen.push_back("IsIconic " + handle(window));
        return applicationWindowIconic;
    };
    calls.showWindow = [](HWND window, int show) WINAPI -> BOOL {
        callsSeen.push_back("ShowWindow " + handle(window) + " " + std::to_string(show));
        return TRUE;
    };
    calls.getCurrentThreadId = []() WINAPI -> DWORD {
        callsSeen.push_back("GetCurrentThreadId");
        return 7;
    };
    calls.getForegroundWindow = []() WINAPI -> HWND {
        callsSeen.push_back("GetForegroundWindow");
        return reinterpret_cast<HWND>(300);
    };
    calls.getWindowThreadProcessId = [](HWND window, LPDWORD process) WINAPI -> DWORD {
        // Notes whether a place for the process id was passed, since the expected call asks for
        // the thread only.
        callsSeen.push_back(
            "GetWindowThreadProcessId " + handle(window) + (process ? " process" : " null"));
        return 9;
    };
    calls.attachThreadInput = [](DWORD from, DWORD to, BOOL attach) WINAPI -> BOOL {
        callsSeen.push_back("AttachThreadInput " + std::to_string(from) + " " + std::to_string(to)
            + " " + std::to_string(attach));
        return TRUE;
    };
    calls.setForegroundWindow = [](HWND window) WINAPI -> BOOL {
        callsSeen.push_back("SetForegroundWindow " + handle(window));
        return TRUE;
    };
    calls.setFocus = [](HWND window) WINAPI -> HWND {
        callsSeen.push_back("SetFocus " + handle(window));
        return nullptr;
    };
    calls.switchToThisWindow = [](HWND window, BOOL altTab) WINAPI {
        callsSeen.push_back("SwitchToThisWindow " + handle(window) + " " + std::to_string(altTab));
    };
    return calls;
}

} // namespace

CHECK_CASE(restoreStepsRunInOrder)
{
    // SwitchToThisWindow is found in User32.dll by name.
    CHECK(win32::systemForegroundCalls().switchToThisWindow != nullptr);

    const win32::ForegroundCalls previous = win32::useForegroundCalls(recordingCalls());
    const auto application = reinterpret_cast<win32::WindowHandle>(100);
    const auto main = reinterpret_cast<win32::WindowHandle>(200);
    for (const bool iconic : { false, true }) {
        applicationWindowIconic = iconic;
        callsSeen.clear();
        // The callback stands for the application's own change of window state. Its entry in the
        // same list shows when it runs in relation to the system calls, and that it runs only for
        // a minimized window.
        win32::bringShownWindowToFront(
            application, main, [] { callsSeen.push_back("WindowState wsNormal"); });
        std::vector<std::string> expected = { "IsIconic 100" };
        // 9 is SW_RESTORE. It goes to the main window (200), while the minimized state is asked of
        // the application window (100).
        if (iconic)
            expected.insert(expected.end(), { "WindowState wsNormal", "ShowWindow 200 9" });
        // The foreground window's thread (9) is attached to the caller's (7) before the foreground
        // and focus calls, and detached as the very last step. Left attached, the two threads
        // would go on sharing their input state.
        expected.insert(expected.end(),
            { "GetCurrentThreadId", "GetForegroundWindow", "GetWindowThreadProcessId 300 null",
                "AttachThreadInput 9 7 1", "SetForegroundWindow 200", "SetFocus 200",
                "SwitchToThisWindow 200 1", "AttachThreadInput 9 7 0" });
        std::printf("  application window %s\n", iconic ? "minimized" : "not minimized");
        CHECK_EQ(callsSeen.size(), expected.size());
        // The shorter length bounds the loop: when the sizes differ, that check has already
        // reported it, and indexing past an end must not follow.
        for (std::size_t i = 0; i < std::min(callsSeen.size(), expected.size()); ++i)
            CHECK_EQ(callsSeen[i], expected[i]);
    }
    win32::useForegroundCalls(previous);
}

CHECK_CASE(handOffLetsTheRunningCopyTakeTheForeground)
{
    win32::HandOffCalls recording;
    recording.getWindowThreadProcessId = [](HWND window, LPDWORD process) WINAPI -> DWORD {
        callsSeen.push_back("GetWindowThreadProcessId " + handle(window));
        // The made-up process id 4242 has to come back in the AllowSetForegroundWindow call, which
        // proves that the right is given to the window's owner.
        if (process)
            *process = 4242;
        return 9;
    };
    recording.allowSetForegroundWindow = [](DWORD process) WINAPI -> BOOL {
        callsSeen.push_back("AllowSetForegroundWindow " + std::to_string(process));
        return TRUE;
    };
    recording.postMessage
        = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) WINAPI -> BOOL {
        callsSeen.push_back("PostMessageW " + handle(window) + " " + std::to_string(message) + " "
            + std::to_string(wParam) + " " + std::to_string(lParam));
        return TRUE;
    };
    const win32::HandOffCalls previous = win32::useHandOffCalls(recording);
    callsSeen.clear();
    win32::postRestoreRequest(reinterpret_cast<win32::WindowHandle>(300));
    // The permission must come before the message: the running copy may handle the message at
    // once, and Windows could then refuse it the foreground. 5120 is 0x1400, written as a number
    // here so that a change of the message's value fails this case.
    const std::vector<std::string> expected = { "GetWindowThreadProcessId 300",
        "AllowSetForegroundWindow 4242", "PostMessageW 300 5120 0 0" };
    CHECK_EQ(callsSeen.size(), expected.size());
    for (std::size_t i = 0; i < std::min(callsSeen.size(), expected.size()); ++i)
        CHECK_EQ(callsSeen[i], expected[i]);
    win32::useHandOffCalls(previous);
}

namespace {

// Runs a copy under the debugger interface, which reports every library the process loads,
// until it ends. Returns the libraries' names, in lower case.
std::vector<std::wstring> librariesLoadedByACopy(DWORD &exitCode)
{
    const std::wstring program = folderOfThisProgram() + L"zandrel-mini.exe";
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    std::vector<std::wstring> libraries;
    // When the process cannot be created, the list is empty and `exitCode` keeps the caller's
    // value; the caller starts it at 99, so that shows as a failure.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
            DEBUG_ONLY_THIS_PROCESS, nullptr, nullptr, &startup, &process))
        return libraries;
    const ULONGLONG end = GetTickCount64() + check::kDeadlineMs;
    DEBUG_EVENT event = {};
    // Ends at the deadline, or as soon as a whole second passes without an event, so a copy that
    // hangs cannot hold up the run.
    while (GetTickCount64() < end && WaitForDebugEvent(&event, 1000)) {
        if (event.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT) {
            wchar_t path[MAX_PATH] = {};
            // The event brings an open file handle, and the name is taken from that. The path
            // comes back in full, so only the part after the last separator is kept.
            if (GetFinalPathNameByHandleW(event.u.LoadDll.hFile, path, MAX_PATH, 0)) {
                std::wstring name(path);
                name = name.substr(name.find_last_of(L"\\/") + 1);
                std::transform(name.begin(), name.end(), name.begin(), ::towlower);
                libraries.push_back(name);
            }
            // The debugger owns the file handle that comes with this event and has to close it;
            // the same holds for the process creation event below.
            if (event.u.LoadDll.hFile)
                CloseHandle(event.u.LoadDll.hFile);
        }
        if (event.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT && event.u.CreateProcessInfo.hFile)
            CloseHandle(event.u.CreateProcessInfo.hFile);
        const bool ended = event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT;
        if (ended)
            exitCode = event.u.ExitProcess.dwExitCode;
        // The process stands still after each event until it is continued. That includes the exit
        // event, so the loop is left only after this call; otherwise the process could not finish
        // ending.
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, DBG_CONTINUE);
        if (ended)
            break;
    }
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return libraries;
}

} // namespace

CHECK_CASE(secondCopyHandsOverBeforeLoadingAnyGuiLibrary)
{
    RunningCopy first;
    CHECK(first.ready);
    DWORD exitCode = 99;
    const std::vector<std::wstring> libraries = librariesLoadedByACopy(exitCode);
    CHECK_EQ(exitCode, 0u);
    CHECK(!libraries.empty()); // the debugger saw the system libraries at least
    for (const std::wstring &library : libraries) {
        std::printf("  loaded %ls\n", library.c_str());
        CHECK(library != L"zandrel-mini-client.dll");
        // rfind with position 0 can match only at the start, so this rejects names that begin with
        // "qt". The names are in lower case by then.
        CHECK(library.rfind(L"qt", 0) != 0);
    }
    // The request is posted, not sent: the second copy can be gone before the first has handled
    // it, hence the wait.
    CHECK(check::waitFor([&] { return first.log.count("restore shown") == 1; }));
    CHECK_EQ(first.log.count("started"), 1); // the second copy ran no client
    CHECK(first.copy.running());
}

// The command line is answered before any hand-over, and Qt's options go on to the client.
CHECK_CASE(theCommandLineIsAnsweredBeforeAnyHandOver)
{
    RunningCopy first;
    CHECK(first.ready);
    for (const auto &[arguments, exitCode] :
        { std::pair<const wchar_t *, DWORD> { L"--version", 0 }, { L"-h", 0 }, { L"--bogus", 2 },
            { L"-platform", 2 } }) {
        // Each of these copies must end by itself although a copy is already running: 0 for the
        // questions, 2 for an unknown option and for -platform without its value.
        Copy asked(arguments);
        CHECK(asked.endsWithin(check::kDeadlineMs));
        CHECK_EQ(asked.exitCode(), exitCode);
    }
    // The first request the running copy hears is that of a plain copy started after.
    Copy plain;
    CHECK(plain.endsWithin(check::kDeadlineMs) && plain.exitCode() == 0);
    // Adding both counts accepts the request whether it found the main window shown or hidden.
    CHECK(check::waitFor(
        [&] { return first.log.count("restore shown") + first.log.count("restore hidden") == 1; }));
}

CHECK_CASE(qtsOptionsReachTheClientProper)
{
    StandInLog log;
    Copy copy(L"--platform=windows -style fusion");
    CHECK(check::waitFor([&] { return log.count("started") == 1; }));
    // The options arrive in one form: "--platform=windows" is logged as "-platform windows". This
    // is read without a further wait, so the options line has to be in the log by the time
    // "started" is.
    CHECK_EQ(log.count("options -platform windows -style fusion"), 1);
}

CHECK_CASE(requestShowsTheHiddenWindowInFront)
{
    RunningCopy first;
    CHECK(first.ready);
    const HWND other = makeTestWindow();
    // Any wParam and lParam: the same request.
    for (const auto &[wParam, lParam] : { std::pair<WPARAM, LPARAM> { 0, 0 }, { 7, -1 } }) {
        ShowWindow(first.mainWindow, SW_HIDE);
        // Another window must be in front first, so that the main window's coming forward can only
        // be due to the request.
        CHECK(bringTestWindowToFront(other));
        CHECK(!IsWindowVisible(first.mainWindow));
        PostMessageW(first.instanceWindow, win32::kRestoreRequestMessage, wParam, lParam);
        CHECK(check::waitFor([&] {
            return IsWindowVisible(first.mainWindow) && GetForegroundWindow() == first.mainWindow;
        }));
    }
    // A second copy's request does the same.
    ShowWindow(first.mainWindow, SW_HIDE);
    CHECK(bringTestWindowToFront(other));
    Copy second;
    CHECK(second.endsWithin(check::kDeadlineMs) && second.exitCode() == 0);
    CHECK(check::waitFor([&] {
        return IsWindowVisible(first.mainWindow) && GetForegroundWindow() == first.mainWindow;
    }));
    // Two posted messages and one from the second copy. The log tells the state in which a request
    // found the window, so all three count as hidden.
    CHECK_EQ(first.log.count("restore hidden"), 3);
    DestroyWindow(other);
}

CHECK_CASE(requestBringsTheShownWindowToTheFront)
{
    RunningCopy first;
    CHECK(first.ready);
    const HWND other = makeTestWindow();
    for (const auto &[wParam, lParam] : { std::pair<WPARAM, LPARAM> { 0, 0 }, { 1, 0x1400 } }) {
        CHECK(bringTestWindowToFront(other));
        // The window is covered, not hidden, so the request takes the path for a shown window.
        CHECK(IsWindowVisible(first.mainWindow));
        PostMessageW(first.instanceWindow, win32::kRestoreRequestMessage, wParam, lParam);
        CHECK(check::waitFor([&] { return GetForegroundWindow() == first.mainWindow; }));
    }
    CHECK(bringTestWindowToFront(other));
    Copy second;
    CHECK(second.endsWithin(check::kDeadlineMs) && second.exitCode() == 0);
    CHECK(check::waitFor([&] { return GetForegroundWindow() == first.mainWindow; }));
    // The foreground can change before the log line is written, so the count is waited for
    // separately. Three is two posted messages and the second copy's request.
    CHECK(check::waitFor([&] { return first.log.count("restore shown") == 3; }));
    DestroyWindow(other);
}

CHECK_CASE(inputIsDetachedAfterARequest)
{
    RunningCopy first;
    CHECK(first.ready);
    // This test's window is the foreground one, so the request attaches to this thread.
    const HWND other = makeTestWindow();
    CHECK(bringTestWindowToFront(other));
    PostMessageW(first.instanceWindow, win32::kRestoreRequestMessage, 0, 0);
    CHECK(check::waitFor([&] { return GetForegroundWindow() == first.mainWindow; }));
    // The foreground changes before the threads are detached, so that alone does not show that the
    // request has been dealt with; the log line is waited for too.
    CHECK(check::waitFor([&] { return first.log.count("restore shown") == 1; }));
    // Attached threads share one keyboard focus: this thread would see the first copy's window
    // as its focus. Detached, it has none, the focus being another thread's.
    CHECK(GetFocus() == nullptr);
    DestroyWindow(other);
}

CHECK_CASE(windowOfAnotherProgramIsTakenForTheRunningCopy)
{
    StandInLog log;
    // This test's own window of the class: another program's, as far as the copy can tell.
    struct Received {
        int requests = 0;
    };
    // The window procedure below captures nothing, so its counter has to be static. It is reset
    // before use because a static keeps its value between runs of the case.
    static Received received;
    received = {};
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc
        = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) WINAPI -> LRESULT {
        // Counts only the form that postRestoreRequest sends, with both parameters zero.
        if (message == win32::kRestoreRequestMessage && wParam == 0 && lParam == 0)
            ++received.requests;
        return DefWindowProcW(window, message, wParam, lParam);
    };
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName.c_str();
    CHECK(RegisterClassExW(&windowClass) != 0);
    const HWND impostor = CreateWindowExW(0, kClassName.c_str(), L"another program", WS_POPUP, 0, 0,
        10, 10, nullptr, nullptr, windowClass.hInstance, nullptr);
    CHECK(impostor != nullptr);
    Copy copy;
    // The copy finds a window of the class and does not ask who owns it, so it hands over, ends
    // with code 0 and starts no client.
    CHECK(copy.endsWithin(check::kDeadlineMs));
    CHECK_EQ(copy.exitCode(), 0u);
    // A posted message is counted only once this thread dispatches it, so the count is waited for
    // rather than read at once.
    CHECK(check::waitFor([] { return received.requests == 1; }));
    CHECK_EQ(log.count("started"), 0);
    // The window goes first, since a class cannot be unregistered while it has windows. Left in
    // place, it would be taken for a running copy by the cases that follow.
    DestroyWindow(impostor);
    UnregisterClassW(kClassName.c_str(), windowClass.hInstance);
}

CHECK_CASE(twentyCopiesAtOnceLeaveOne)
{
    StandInLog log;
    // A Copy can be neither copied nor moved, so the vector holds pointers, which it can move when
    // it grows.
    std::vector<std::unique_ptr<Copy>> copies;
    for (int i = 0; i < 20; ++i)
        copies.push_back(std::make_unique<Copy>());
    const auto stillRunning = [&] {
        return std::count_if(
            copies.begin(), copies.end(), [](const auto &copy) { return copy->running(); });
    };
    // Both conditions must hold at the same moment: nineteen copies have ended, and the one that
    // is left has started its client.
    CHECK(check::waitFor([&] { return stillRunning() == 1 && log.count("started") == 1; }));
    for (const auto &copy : copies) {
        if (!copy->running())
            CHECK_EQ(copy->exitCode(), 0u);
    }
    // Exactly one window of the class, the running copy's.
    int windows = 0;
    for (HWND window = FindWindowExW(nullptr, nullptr, kClassName.c_str(), nullptr); window;
         window = FindWindowExW(nullptr, window, kClassName.c_str(), nullptr))
        ++windows;
    CHECK_EQ(windows, 1);
    CHECK_EQ(log.count("started"), 1);
    // Each of the nineteen that ended must have left its request: 20 - 1 = 19. Either state of the
    // main window counts, as some requests may arrive before it is shown.
    CHECK(check::waitFor(
        [&] { return log.count("restore shown") + log.count("restore hidden") == 19; }));
}

CHECK_CASE(endOfSessionEndsTheClientWithCodeZero)
{
    RunningCopy first;
    CHECK(first.ready);
    DWORD_PTR answer = 0;
    // A result other than 0 means that the window replied in time; the reply itself is in
    // `answer`, where TRUE agrees to the end of the session.
    CHECK(SendMessageTimeoutW(first.instanceWindow, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL,
              check::kDeadlineMs, &answer)
        != 0);
    CHECK_EQ(answer, static_cast<DWORD_PTR>(TRUE));
    // No WM_ENDSESSION follows here, so the query alone must be enough to end the client.
    CHECK(first.copy.endsWithin(check::kDeadlineMs));
    CHECK_EQ(first.copy.exitCode(), 0u);
    CHECK_EQ(first.log.count("session ending"), 1);
}

int main(int argc, char **argv)
{
    // Checked before the cases run, so that the process started by the ending case only sleeps and
    // does not start the whole set again.
    if (argc == 2 && std::string(argv[1]) == "--wait") {
        Sleep(10 * 60 * 1000); // to be ended by endingAProcessEndsItAtOnce
        return 0;
    }
    return check::runCases(argc, argv);
}
