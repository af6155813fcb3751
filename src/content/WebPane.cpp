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
// machine's, or by opening a session or a document at an address of the page's choosing; and
// those that only mean something inside a browser. None of them leaves, asked or not: a user
// cannot tell from a dialog what such an address would do. First local files and the browser's
// own documents (browsers keep these in themselves).
const QSet<QString> kSchemesKeptIn { u"file"_s, u"javascript"_s, u"vbscript"_s, u"data"_s,
    u"blob"_s, u"filesystem"_s, u"view-source"_s, u"about"_s, u"chrome"_s, u"devtools"_s, u"jar"_s,
    u"mhtml"_s,
    // Windows: the shell's places, help and troubleshooters that run code, searches of the disk,
    // Office's command channel, installers, the settings and the sign-in screens, the game bar,
    // packaged programs' files.
    u"shell"_s, u"ms-msdt"_s, u"search-ms"_s, u"search"_s, u"ms-search"_s, u"ms-officecmd"_s,
    u"ms-appinstaller"_s, u"hcp"_s, u"ms-help"_s, u"ms-its"_s, u"its"_s, u"mk"_s, u"res"_s,
    u"ie.http"_s, u"vnd.ms.radio"_s, u"disk"_s, u"disks"_s, u"afp"_s, u"ms-settings"_s, u"ms-cxh"_s,
    u"ms-cxh-full"_s, u"ms-gamingoverlay"_s, u"ms-appx"_s, u"ms-appx-web"_s, u"ms-appdata"_s,
    // Office and other document programs, which open a document from any address, a share's
    // included ("ms-word:ofe|u|https://host/doc.docx", "|" written as "%7C").
    u"ms-word"_s, u"ms-excel"_s, u"ms-powerpoint"_s, u"ms-visio"_s, u"ms-access"_s, u"ms-project"_s,
    u"ms-publisher"_s, u"ms-spd"_s, u"ms-infopath"_s, u"ms-officeapp"_s, u"onenote"_s,
    u"vnd.libreoffice.command"_s,
    // Terminals and remote sessions to a host of the page's choosing (a login name may begin
    // with "-" and be read as an option).
    u"ssh"_s, u"telnet"_s, u"rlogin"_s, u"tn3270"_s, u"x-man-page"_s, u"vnc"_s, u"rdp"_s,
    u"ms-rd"_s,
    // Linux desktops: the file manager's places, as root too, its searches, the help viewers,
    // installers, the settings.
    u"admin"_s, u"trash"_s, u"recent"_s, u"computer"_s, u"applications"_s, u"filenamesearch"_s,
    u"baloosearch"_s, u"ghelp"_s, u"help"_s, u"man"_s, u"info"_s, u"apt"_s, u"appstream"_s,
    u"snap"_s, u"desktop"_s, u"remote"_s, u"network"_s, u"dns-sd"_s, u"burn"_s, u"locate"_s,
    u"tags"_s, u"timeline"_s, u"activities"_s, u"programs"_s, u"recentlyused"_s,
    u"systemsettings"_s, u"settings"_s,
    // Archives, opened as folders of the file manager's.
    u"archive"_s, u"tar"_s, u"zip"_s, u"krarc"_s,
    // Devices: phones, cameras, discs, Bluetooth.
    u"mtp"_s, u"afc"_s, u"gphoto2"_s, u"camera"_s, u"cdda"_s, u"audiocd"_s, u"bluetooth"_s,
    u"obex"_s, u"kdeconnect"_s,
    // Remote shares and servers, which the file manager opens as if they were local folders.
    u"smb"_s, u"nfs"_s, u"sftp"_s, u"fish"_s, u"dav"_s, u"davs"_s, u"webdav"_s, u"webdavs"_s,
    u"ftp"_s, u"ftps"_s, u"ftpes"_s, u"ftpis"_s, u"nntp"_s, u"google-drive"_s, u"gdrive"_s,
    u"onedrive"_s, u"wsdd"_s,
    // Programs fetched and run: Java Web Start.
    u"jnlp"_s, u"jnlps"_s };

// Addresses that browsers hand over without asking: the web, and mail and news, whose programs
// open a message to write or a group to read.
const QSet<QString> kSchemesHandedOverAtOnce { u"http"_s, u"https"_s, u"mailto"_s, u"news"_s,
    u"snews"_s };

// A message to write that comes with a file of this machine's attached, which mail programs
// have honoured ("mailto:a@b?attach=/home/u/.ssh/id_rsa"): a page has no business with that.
bool attachesAFile(const QString &mailAddress)
{
    const QString query = mailAddress.section(u'?', 1);
    for (const QString &field : query.split(u'&')) {
        const QString name
            = QUrl::fromPercentEncoding(field.section(u'=', 0, 0).toUtf8()).trimmed().toLower();
        if (name == u"attach"_s || name == u"attachment"_s)
            return true;
    }
    return false;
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

bool isErrorPageAddress(const QString &reportedUrl)
{
    return isLocalPage(reportedUrl, ErrorPageUrl());
}

QString leadingScheme(const QString &address)
{
    // As the text itself begins: the opener reads the text, not what QUrl makes of it.
    static const QRegularExpression scheme(u"^([A-Za-z][A-Za-z0-9+.-]+):"_s);
    return scheme.match(address).captured(1).toLower();
}

HandOver handOverRule(const QString &address)
{
    const QString scheme = leadingScheme(address);
    if (scheme.isEmpty() || kSchemesKeptIn.contains(scheme) || isProgramScheme(scheme))
        return HandOver::Never;
    // Another program's handler takes the address into its command line, where a space or a
    // double quote would start an argument of the page's choosing. Browsers' parsers escape those
    // in the links they write; an address that still holds one is not handed over.
    static const QRegularExpression splitsACommandLine(u"[^!#-;=?-\\[\\]_a-z~]"_s);
    const bool web = scheme == u"http"_s || scheme == u"https"_s;
    if (!web && address.contains(splitsACommandLine))
        return HandOver::Never;
    if (address.size() > kMaxHandedOverAddressLength) {
        qCWarning(clientLog, "an address of %lld characters was not opened (at most %lld)",
            static_cast<long long>(address.size()),
            static_cast<long long>(kMaxHandedOverAddressLength));
        return HandOver::Never;
    }
    if (scheme == u"mailto"_s && attachesAFile(address))
        return HandOver::Never;
    return kSchemesHandedOverAtOnce.contains(scheme) ? HandOver::AtOnce : HandOver::AskFirst;
}

QString refreshedFrameAddress()
{
    return FrameUrl + CacheStamp();
}
