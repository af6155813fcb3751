#include "platform/DefaultBrowser.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

class DesktopDefaultBrowser final : public DefaultBrowser {
public:
    void open(const QString &address) override
    {
        // The result is not examined: the client reports nothing of the shell's work.
        QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
    }
};

} // namespace

std::unique_ptr<DefaultBrowser> makeDesktopDefaultBrowser()
{
    return std::make_unique<DesktopDefaultBrowser>();
}
