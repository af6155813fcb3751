// The client's fixed set of addresses: the site, the pages it embeds, the related sites and the
// two local pages installed with the client.
#pragma once

#include <QString>

// Built once by BuildSiteAddresses while the main window is created (a later call changes
// nothing); constant afterwards.
extern QString BaseUrl;
extern QString FrameUrl;
extern QString FlashUrl;
extern QString ResRoot;
extern QString ErrorPageUrl;
extern QString LoadingPageUrl;

void BuildSiteAddresses();

// The local pages: a folder of this name beside the program's folder holds them.
inline const QString kLocalPagesFolder = QStringLiteral("Res");
inline const QString kLoadingPageName = QStringLiteral("loading.html");
inline const QString kErrorPageName = QStringLiteral("error.html");
// A local page's place below ResRoot: its folder and name, joined by `separator`.
QString localPagePath(const QString &pageName, QChar separator);

// The built-in constants.
QString SiteHomeText(); // BaseUrl without its final "/"
QString PartnerSiteAUrl();
QString PartnerSiteBUrl();
QString BuiltInBaseUrl();
// The main window's class name, by which copies of the client find each other: BaseUrl's text.
QString MainWindowClassName();

// The folder of the local pages for an executable in `executableDir`: that folder, a separator
// and "..", joined as text and not normalised.
QString resRootFor(const QString &executableDir);

// "&_=" and the current local time of day in the user's regional time format. Appended to
// FrameUrl or FlashUrl on a refresh; a new one each call.
QString CacheStamp();
