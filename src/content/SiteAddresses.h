// The client's fixed set of addresses: the site, the pages it embeds, the related sites and the
// two local pages installed with the client.
#pragma once

#include <QString>

// The site's pages that the client embeds or opens, below BaseUrl: the one table of them, for the
// client and its tests.
namespace site_pages {
inline const QString kMiniPage = QStringLiteral("mini_web/frame.html?");
inline const QString kBanner = QStringLiteral("mini_web/flash.php?ext=.swf");
inline const QString kSearch = QStringLiteral("sell/search.php?kw=");
inline const QString kLogin = QStringLiteral("member/login.php");
inline const QString kRegister = QStringLiteral("member/register.php");
inline const QString kFeedback = QStringLiteral("feedback/");
} // namespace site_pages

QString BuiltInBaseUrl();

// The site's addresses, known when the program is built.
inline const QString BaseUrl = BuiltInBaseUrl();
inline const QString FrameUrl = BaseUrl + site_pages::kMiniPage;
inline const QString FlashUrl = BaseUrl + site_pages::kBanner;

// The local pages, installed with the program: their paths are worked out from the program's
// folder when first asked (the application object must exist by then), and kept.
const QString &ResRoot();
const QString &ErrorPageUrl();
const QString &LoadingPageUrl();

// Works the local pages' paths out now, while the main window is made; a later call changes
// nothing.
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
// The main window's class name, by which copies of the client find each other: BaseUrl's text.
QString MainWindowClassName();

// The folder of the local pages for an executable in `executableDir`: that folder, a separator
// and "..", joined as text and not normalised.
QString resRootFor(const QString &executableDir);

// "&_=" and the current local time of day in the user's regional time format. Appended to
// FrameUrl or FlashUrl on a refresh; a new one each call.
QString CacheStamp();
