#include "platform/DefaultBrowser.h"

#include "platform/win32-qt/NativeWindow.h"
#include "platform/win32/InstanceWindow.h"
#include "platform/win32/ShellCalls.h"

namespace {

// The shell's own calls, with the client's address text as it is (no QUrl in between).
class WindowsShell final : public DefaultBrowser {
public:
    void open(const QString &address) override
    {
        win32::openInDefaultBrowser(nativeWindow(mainWindow()), address.toStdWString());
    }
    void openLink(const QString &address) override
    {
        win32::openAboutLink(win32::applicationWindow(), address.toStdWString());
    }
};

} // namespace

std::unique_ptr<DefaultBrowser> makeDesktopDefaultBrowser()
{
    return std::make_unique<WindowsShell>();
}
