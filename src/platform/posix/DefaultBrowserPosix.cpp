#include "platform/DefaultBrowser.h"

#include "platform/ClientLog.h"

#include <QProcess>

namespace {

// xdg-open hands the address to the desktop's own opener, as QDesktopServices does. It is called
// directly because QDesktopServices goes through QUrl, which rewrites the text (%7E becomes "~"),
// and the default browser is to receive exactly the address the client made. The address is
// one argument of its own: no shell sees it.
class DesktopDefaultBrowser final : public DefaultBrowser {
public:
    void open(const QString &address) override
    {
        // The user is told nothing of the opener's work, as on Windows; a start that failed (no
        // xdg-open) is said on stderr, where it can be found.
        if (!QProcess::startDetached(QStringLiteral("xdg-open"), { address }))
            qCWarning(clientLog, "cannot start xdg-open, the desktop's opener of addresses");
    }
};

} // namespace

std::unique_ptr<DefaultBrowser> makeDesktopDefaultBrowser()
{
    return std::make_unique<DesktopDefaultBrowser>();
}
