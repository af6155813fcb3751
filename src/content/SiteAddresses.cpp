#include "content/SiteAddresses.h"

#include "content/TimeFormat.h"
#include "site_config.h"

#include <QCoreApplication>
#include <QDir>

QString BaseUrl;
QString FrameUrl;
QString FlashUrl;
QString ResRoot;
QString ErrorPageUrl;
QString LoadingPageUrl;

using namespace Qt::StringLiterals;

namespace {

QString fromLiteral(const char16_t *text)
{
    return QString::fromUtf16(text);
}

} // namespace

QString BuiltInBaseUrl()
{
    return fromLiteral(site_config::kBaseUrl);
}

QString SiteHomeText()
{
    return QString::fromUtf16(site_config::kBaseUrl, qsizetype(site_config::kBaseUrlLength - 1));
}

QString PartnerSiteAUrl()
{
    return fromLiteral(site_config::kPartnerSiteAUrl);
}

QString PartnerSiteBUrl()
{
    return fromLiteral(site_config::kPartnerSiteBUrl);
}

QString MainWindowClassName()
{
    return BuiltInBaseUrl();
}

QString resRootFor(const QString &executableDir)
{
    const QString dir = QDir::toNativeSeparators(executableDir);
    const QChar separator = QDir::separator();
    return (dir.endsWith(separator) ? dir : dir + separator) + u".."_s + separator;
}

QString localPagePath(const QString &pageName, QChar separator)
{
    return kLocalPagesFolder + separator + pageName;
}

void BuildSiteAddresses()
{
    // Built once; constant from then on (every window made later reads the same set).
    static bool built = false;
    if (built)
        return;
    built = true;
    const QChar separator = QDir::separator();
    BaseUrl = BuiltInBaseUrl();
    FrameUrl = BaseUrl + u"mini_web/frame.html?"_s;
    FlashUrl = BaseUrl + u"mini_web/flash.php?ext=.swf"_s;
    ResRoot = resRootFor(QCoreApplication::applicationDirPath());
    ErrorPageUrl = ResRoot + localPagePath(kErrorPageName, separator);
    LoadingPageUrl = ResRoot + localPagePath(kLoadingPageName, separator);
}

QString CacheStamp()
{
    return u"&_="_s + formatTimeOfDay(currentUserTimeFormat(), QTime::currentTime());
}
