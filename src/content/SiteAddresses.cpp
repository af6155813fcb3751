/*
 * Turns the build's site constants into strings and works out the local pages' paths from the
 * program's folder. Those paths are kept in function-local statics, each filled at its first call;
 * asking for either page fills ResRoot on the way.
 */
#include "content/SiteAddresses.h"

#include "content/TimeFormat.h"
#include "site_config.h"

#include <QCoreApplication>
#include <QDir>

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
    // A folder that already ends in a separator, such as a drive's root, gets no second one;
    // "/opt/app/bin" gives "/opt/app/bin/../".
    return (dir.endsWith(separator) ? dir : dir + separator) + u".."_s + separator;
}

QString localPagePath(const QString &pageName, QChar separator)
{
    return kLocalPagesFolder + separator + pageName;
}

const QString &ResRoot()
{
    static const QString root = resRootFor(QCoreApplication::applicationDirPath());
    return root;
}

const QString &ErrorPageUrl()
{
    static const QString page = ResRoot() + localPagePath(kErrorPageName, QDir::separator());
    return page;
}

const QString &LoadingPageUrl()
{
    static const QString page = ResRoot() + localPagePath(kLoadingPageName, QDir::separator());
    return page;
}

void BuildSiteAddresses()
{
    // The results are dropped: the calls are made only to fill the statics.
    ErrorPageUrl();
    LoadingPageUrl();
}

QString CacheStamp()
{
    return u"&_="_s + formatTimeOfDay(currentUserTimeFormat(), QTime::currentTime());
}
