#include "content/WebPane.h"

#include "content/ProgramSchemes.h"
#include "content/SiteAddresses.h"
#include "platform/ClientLog.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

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

// Schemes whose addresses the desktop would answer by running or showing something of this
// machine's, or that only mean something inside a browser; browsers keep them in as well. First
// local files and the browser's own documents.
const QSet<QString> kSchemesKeptIn { u"file"_s, u"javascript"_s, u"vbscript"_s, u"data"_s,
    u"blob"_s, u"filesystem"_s, u"view-source"_s, u"about"_s, u"chrome"_s, u"devtools"_s, u"jar"_s,
    u"mhtml"_s,
    // Windows: the shell's places, help and troubleshooters that run code, searches of the disk,
    // Office's command channel, installers.
    u"shell"_s, u"ms-msdt"_s, u"search-ms"_s, u"search"_s, u"ms-search"_s, u"ms-officecmd"_s,
    u"ms-appinstaller"_s, u"hcp"_s, u"ms-help"_s, u"ms-its"_s, u"its"_s, u"mk"_s, u"res"_s,
    u"ie.http"_s, u"vnd.ms.radio"_s, u"disk"_s, u"disks"_s, u"afp"_s,
    // Linux desktops: the file manager's places, as root too, its searches, the help viewers,
    // installers.
    u"admin"_s, u"trash"_s, u"recent"_s, u"computer"_s, u"applications"_s, u"filenamesearch"_s,
    u"baloosearch"_s, u"ghelp"_s, u"help"_s, u"man"_s, u"info"_s, u"apt"_s, u"appstream"_s,
    // Remote shares and servers, which the file manager opens as if they were local folders.
    u"smb"_s, u"nfs"_s, u"sftp"_s, u"fish"_s, u"dav"_s, u"davs"_s, u"webdav"_s, u"webdavs"_s,
    u"ftp"_s, u"ftps"_s, u"nntp"_s,
    // Programs fetched and run: Java Web Start.
    u"jnlp"_s, u"jnlps"_s };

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
    if (failure == NavigationFailure::Failed && isErrorPageAddress(failedUrl))
        return std::nullopt;
    return ErrorPageUrl();
}

bool isErrorPageAddress(const QString &reportedUrl)
{
    return isLocalPage(reportedUrl, ErrorPageUrl());
}

bool mayOpenInDefaultBrowser(const QString &address)
{
    // The scheme as the text itself begins: the opener reads the text, not what QUrl makes of it.
    static const QRegularExpression leadingScheme(u"^([A-Za-z][A-Za-z0-9+.-]*):"_s);
    const QRegularExpressionMatch scheme = leadingScheme.match(address);
    // A one-letter scheme is a Windows drive ("C:"): a path, not a link.
    if (!scheme.hasMatch() || scheme.capturedLength(1) < 2)
        return false;
    const QString name = scheme.captured(1).toLower();
    if (kSchemesKeptIn.contains(name) || isProgramScheme(name))
        return false;
    // Another program's handler takes the address into its command line, where a space or a
    // double quote would start an argument of the page's choosing. Browsers' parsers escape those
    // in the links they write; an address that still holds one is not handed over.
    static const QRegularExpression splitsACommandLine(u"[^!#-;=?-\\[\\]_a-z~]"_s);
    if (name != u"http"_s && name != u"https"_s && address.contains(splitsACommandLine))
        return false;
    if (address.size() > kMaxHandedOverAddressLength) {
        qCWarning(clientLog, "an address of %lld characters was not opened (at most %lld)",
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
