#include "content/WebPane.h"

#include "content/SiteAddresses.h"

#include <QDir>
#include <QUrl>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Whether the engine's address of a document is that local page file, however the path is
// written (the program's folder is reached through "..").
bool isLocalPage(const QString &reportedUrl, const QString &pagePath)
{
    const QUrl reported(reportedUrl);
    return reported.isLocalFile()
        && QDir::cleanPath(reported.toLocalFile())
        == QDir::cleanPath(QDir::fromNativeSeparators(pagePath));
}

} // namespace

std::optional<QString> addressAfterDocumentComplete(const QString &completedUrl)
{
    // The engine reports local pages as file URLs: forward slashes on every system.
    const QString loadingPage = u'/' + localPagePath(kLoadingPageName, u'/');
    if (completedUrl.contains(loadingPage))
        return FrameUrl;
    return std::nullopt;
}

std::optional<QString> addressAfterNavigationError(
    const QString &failedUrl, NavigationFailure failure)
{
    if (failure == NavigationFailure::Failed && isLocalPage(failedUrl, ErrorPageUrl))
        return std::nullopt;
    return ErrorPageUrl;
}

bool mayOpenInDefaultBrowser(const QString &address)
{
    const QString scheme = QUrl(address, QUrl::TolerantMode).scheme().toLower();
    if (scheme != u"http"_s && scheme != u"https"_s && scheme != u"mailto"_s)
        return false;
    if (address.size() > kMaxHandedOverAddressLength) {
        std::fprintf(stderr,
            "zandrel-mini: an address of %lld characters was not opened (at most %lld)\n",
            static_cast<long long>(address.size()),
            static_cast<long long>(kMaxHandedOverAddressLength));
        return false;
    }
    return true;
}

QString refreshedFrameAddress()
{
    return FrameUrl + CacheStamp();
}
