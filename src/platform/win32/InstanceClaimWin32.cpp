// The Windows instance protocol: the running copy is the owner of a window of the base address's
// class. Copies started in the same instant are kept apart by a per-session lock around the
// search and the window's creation; older copies, which know only the window, see the same.
#include "platform/InstanceClaim.h"

#include "platform/win32/InstanceWindow.h"
#include "site_config.h"

#include <windows.h>

namespace instance {
namespace {

// Long enough for any copy to search and create its window, short enough that a hung holder
// cannot keep the client from starting.
constexpr DWORD kLockWaitMs = 10'000;

class StartLock {
public:
    explicit StartLock(const std::wstring &className)
        // "Local\": one lock per session, as window classes are per desktop. A backslash is the
        // one character an object name cannot hold.
        : lock_(CreateMutexW(nullptr, FALSE, lockName(className).c_str()))
    {
        if (lock_) {
            const DWORD waited = WaitForSingleObject(lock_, kLockWaitMs);
            // An abandoned lock (its holder died) is ours all the same.
            held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
        }
    }
    ~StartLock()
    {
        if (held_)
            ReleaseMutex(lock_);
        if (lock_)
            CloseHandle(lock_);
    }
    StartLock(const StartLock &) = delete;
    StartLock &operator=(const StartLock &) = delete;

private:
    static std::wstring lockName(std::wstring name)
    {
        for (wchar_t &unit : name)
            if (unit == L'\\')
                unit = L'/';
        return L"Local\\zandrel-mini-start " + name;
    }

    HANDLE lock_;
    bool held_ = false;
};

} // namespace

Claim claimOrHandOff(std::string_view instanceName, std::string_view)
{
    // The request's text is for other platforms: here the message itself is the request.
    const std::wstring className = win32::wideFromUtf8(instanceName);
    const StartLock lock(className);
    if (win32::WindowHandle running = win32::findRunningCopy(className)) {
        win32::postRestoreRequest(running);
        return { Outcome::HandedOff, kNoChannel, {} };
    }
    std::string error;
    win32::WindowHandle window = win32::createInstanceWindow(className, error);
    if (!window)
        return { Outcome::NoChannel, kNoChannel, error };
    return { Outcome::Claimed, reinterpret_cast<ChannelHandle>(window), {} };
}

void releaseClaim(ChannelHandle)
{
    // The instance window goes with the process, and leaves nothing behind.
}

std::optional<Claim> adoptHandedDownClaim()
{
    // The front program made the window in this process before it loaded the client proper.
    win32::WindowHandle window
        = win32::instanceWindowOfThisProcess(win32::wideFromUtf8(site_config::kInstanceName));
    if (!window)
        return std::nullopt;
    return Claim { Outcome::Claimed, reinterpret_cast<ChannelHandle>(window), {} };
}

} // namespace instance
