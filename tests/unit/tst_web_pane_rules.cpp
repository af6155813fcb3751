// What the web pane does after its events, and which addresses may leave for the default
// browser: the rules alone, without a display or an engine.
#include "content/SiteAddresses.h"
#include "content/WebPane.h"

#include <QCoreApplication>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

using Next = std::optional<QString>;
// Qt Test carries column values in QVariant, so the types used as columns are declared to the
// meta-type system.
Q_DECLARE_METATYPE(Next)
Q_DECLARE_METATYPE(NavigationFailure)

class TestWebPaneRules : public QObject {
    Q_OBJECT
private slots:

    // An empty Next means that the pane stays where it is. Only the loading page leads on, to the
    // mini page; if the mini page led on as well, it would load itself again after each
    // completion.
    void afterDocumentComplete_data()
    {
        QTest::addColumn<QString>("completed");
        QTest::addColumn<Next>("next");
        const Next mini = FrameUrl;
        // The rule looks for "/Res/loading.html" inside the address, so the unresolved ".." and
        // whatever comes before it make no difference.
        QTest::newRow("the loading page, installed")
            << u"file:///opt/zandrel-mini/bin/../Res/loading.html"_s << mini;
        QTest::newRow("the loading page on a Windows drive")
            << u"file:///C:/App/bin/../Res/loading.html"_s << mini;
        // The name is found in the query too, so this site address also leads on to the mini page.
        QTest::newRow("an address that holds the name anywhere")
            << BaseUrl + u"x?back=/Res/loading.html"_s << mini;
        QTest::newRow("the mini page") << FrameUrl << Next();
        QTest::newRow("the refreshed mini page") << FrameUrl + u"&_=14:05:09"_s << Next();
        QTest::newRow("the error page") << u"file:///opt/zandrel-mini/Res/error.html"_s << Next();
        QTest::newRow("another case: the test is exact")
            << u"file:///opt/zandrel-mini/res/Loading.html"_s << Next();
        QTest::newRow("the name without its folder")
            << u"file:///opt/zandrel-mini/loading.html"_s << Next();
    }
    void afterDocumentComplete()
    {
        QFETCH(QString, completed);
        QFETCH(Next, next);
        QCOMPARE(addressAfterDocumentComplete(completed), next);
    }

    // A failed page is replaced by the error page, unless the error page itself is what failed:
    // loading it again could fail again, without end.
    void afterNavigationError_data()
    {
        QTest::addColumn<QString>("failed");
        QTest::addColumn<NavigationFailure>("failure");
        QTest::addColumn<Next>("next");
        // ErrorPageUrl() is a plain path while a failure is reported as a file address, so the
        // comparison has to bring the two to one form.
        const QUrl errorPage = QUrl::fromLocalFile(ErrorPageUrl());
        const Next toErrorPage = ErrorPageUrl();
        const auto failed = NavigationFailure::Failed;
        QTest::newRow("the mini page") << FrameUrl << failed << toErrorPage;
        QTest::newRow("the loading page")
            << QUrl::fromLocalFile(LoadingPageUrl()).toString() << failed << toErrorPage;
        QTest::newRow("a refused server") << u"http://127.0.0.1:1/"_s << failed << toErrorPage;
        QTest::newRow("the error page itself, as it was asked for")
            << errorPage.toString() << failed << Next();
        // With its ".." resolved, the address differs in text from the one asked for but names the
        // same file, and must still be recognised.
        QTest::newRow("the error page itself, its path cleaned")
            << errorPage.adjusted(QUrl::NormalizePathSegments).toString() << failed << Next();
        // A lost renderer says nothing against the page, so here even the error page is loaded
        // again.
        QTest::newRow("the error page, its renderer gone")
            << errorPage.toString() << NavigationFailure::RendererGone << toErrorPage;
        // The whole path counts, not the file name: an error.html in another folder is an ordinary
        // failed page.
        QTest::newRow("another file named error.html")
            << u"file:///tmp/Res/error.html"_s << failed << toErrorPage;
        QTest::newRow("the error page's name on the site")
            << BaseUrl + u"Res/error.html"_s << failed << toErrorPage;
    }
    void afterNavigationError()
    {
        QFETCH(QString, failed);
        QFETCH(NavigationFailure, failure);
        QFETCH(Next, next);
        QCOMPARE(addressAfterNavigationError(failed, failure), next);
    }

    void addressesForOtherProgramsLeaveLocalOnesStay_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("http") << u"http://www.zandrel.example/a?b=c#d"_s << true;
        QTest::newRow("https") << u"https://www.mirvoss.example/"_s << true;
        // Schemes are compared without regard to case, as the FILE: row below shows for one that
        // stays.
        QTest::newRow("scheme in capitals") << u"HTTPS://WWW.ZANDREL.EXAMPLE/"_s << true;
        // Web addresses may hold a space, while in a tencent: address further down the same
        // character keeps it from leaving.
        QTest::newRow("a web address with a space, as before")
            << u"http://www.zandrel.example/a b"_s << true;
        QTest::newRow("mailto") << u"mailto:help@zandrel.example?subject=%E4%BD%A0"_s << true;
        QTest::newRow("QQ") << u"tencent://message/?uin=10001&Site=zandrel&Menu=yes"_s << true;
        QTest::newRow("another messenger") << u"skype:zandrel.help?chat"_s << true;
        // Plus, dot and hyphen are legal in a scheme's name, and a scheme that is not among those
        // kept back leaves.
        QTest::newRow("a scheme with + . -") << u"web+zandrel.x-y:item/1"_s << true;
        for (const char *kept : { "file:///etc/passwd", "FILE:///C:/Windows/win.ini",
                 "javascript:alert(1)", "vbscript:msgbox(1)", "data:text/html,%3Cb%3Ex",
                 "view-source:http://www.zandrel.example/", "blob:http://a/1",
                 "filesystem:http://a/", "ms-msdt:/id%20PCWDiagnostic",
                 "search-ms:query=x&crumb=location:%5C%5Cevil%5Cs", "search:query=x",
                 "ms-officecmd:%7B%7D", "shell:startup", "hcp://system/x",
                 "ms-its:mhtml:file://c:/x.mht", "admin:///etc/shadow", "about:blank",
                 "smb://evil.example/share/run.desktop", "ftp://ftp.zandrel.example/",
                 "jnlp://evil.example/app.jnlp", "apt:hello", "filenamesearch:?search=x",
                 "zandrel-strip://player/strip.html", "qrc:/skin/skin.png" })
            QTest::newRow(kept) << QString::fromLatin1(kept) << false;
        // What a handler would read as more than the address.
        QTest::newRow("a space") << u"tencent://message/?uin=1 --run=x"_s << false;
        // A handler is often started through a command line with the address in quotes; a quote in
        // the address would end it there and turn the rest into further arguments.
        QTest::newRow("a quote") << u"tencent://message/?uin=1\" --run=x"_s << false;
        QTest::newRow("a line break") << u"mailto:a@zandrel.example%0A\nx"_s << false;
        QTest::newRow("a pipe") << u"tencent://message/?uin=1|calc"_s << false;
        // The mailto row above carries this same character as %E4%BD%A0 and leaves; written raw,
        // it stays.
        QTest::newRow("a character outside ASCII") << u"mailto:\u4F60@zandrel.example"_s << false;
        // Not an address at all.
        QTest::newRow("a Windows path") << u"C:\\Windows\\System32\\calc.exe"_s << false;
        // A drive letter with its colon has the form of a one-letter scheme and must not pass for
        // one.
        QTest::newRow("a drive, forward slashes") << u"c:/Windows/System32/calc.exe"_s << false;
        QTest::newRow("a network path") << u"\\\\evil\\share\\run.exe"_s << false;
        QTest::newRow("a path") << u"/usr/bin/xterm"_s << false;
        QTest::newRow("an option") << u"--help"_s << false;
        QTest::newRow("a space before the scheme") << u" tencent://message/?uin=1"_s << false;
        QTest::newRow("empty") << QString() << false;
        const QString start = u"http://www.zandrel.example/?q="_s;
        // The start is 30 characters long, so the filling is the bound less 30 and the address is
        // exactly as long as allowed. The next row adds one.
        QTest::newRow("at the length bound")
            << start + QString(kMaxHandedOverAddressLength - start.size(), u'a') << true;
        QTest::newRow("one character beyond it")
            << start + QString(kMaxHandedOverAddressLength - start.size() + 1, u'a') << false;
        const QString qq = u"tencent://message/?uin="_s;
        // The bound holds for other programs' addresses as well as for web ones.
        QTest::newRow("another program's address beyond it")
            << qq + QString(kMaxHandedOverAddressLength - qq.size() + 1, u'1') << false;
    }
    void addressesForOtherProgramsLeaveLocalOnesStay()
    {
        QFETCH(QString, address);
        QFETCH(bool, leaves);
        QCOMPARE(mayOpenInDefaultBrowser(address), leaves);
    }

    void aRefreshFetchesTheMiniPageWithANewStamp()
    {
        const QString refreshed = refreshedFrameAddress();
        QVERIFY2(refreshed.startsWith(FrameUrl + u"&_="_s), qPrintable(refreshed));
        // The two stamps are made at different moments and may show different seconds, so their
        // lengths are compared and not their text.
        QCOMPARE(refreshed.size(), FrameUrl.size() + CacheStamp().size());
    }
};

// The local page paths start from the program's folder, which needs the application object created
// here.
QTEST_GUILESS_MAIN(TestWebPaneRules)
#include "tst_web_pane_rules.moc"
