#include "content/WebPane.h"

#include "components/TEmbeddedWB.h"
#include "content/SiteAddresses.h"

using namespace Qt::StringLiterals;

std::optional<QString> addressAfterDocumentComplete(const QString &completedUrl)
{
    if (completedUrl.contains(u"/Res/loading.html"_s))
        return FrameUrl;
    return std::nullopt;
}

std::optional<QString> addressAfterNavigationError(const QString &failedUrl, int statusCode)
{
    const QUrl errorPage
        = TEmbeddedWB::urlForAddress(ErrorPageUrl).adjusted(QUrl::NormalizePathSegments);
    const QUrl failed = QUrl(failedUrl).adjusted(QUrl::NormalizePathSegments);
    if (failed == errorPage && statusCode != TEmbeddedWB::kRendererGone)
        return std::nullopt;
    return ErrorPageUrl;
}

bool mayOpenInDefaultBrowser(const QString &address)
{
    const QString scheme = QUrl(address, QUrl::TolerantMode).scheme().toLower();
    return scheme == u"http"_s || scheme == u"https"_s || scheme == u"mailto"_s;
}

void RefreshWebPane(TEmbeddedWB &pane)
{
    pane.Navigate(FrameUrl + CacheStamp());
}
