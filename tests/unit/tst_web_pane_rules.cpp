// What the web pane does after its events, which addresses may leave for other programs and
// how, and when a crashed page is loaded again: the rules alone, without a display or an engine.
#include "content/CrashReloads.h"
#include "content/SiteAddresses.h"
#include "content/WebPane.h"

#include <QCoreApplication>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

using Next = std::optional<QString>;
// QtTest keeps each table cell by its metatype, and both this alias and HandOver serve as column
// types below. A column, the cells streamed into it and the QFETCH that reads it must name exactly
// the same type, or the test stops on the mismatch.
Q_DECLARE_METATYPE(Next)
Q_DECLARE_METATYPE(HandOver)

class TestWebPaneRules : public QObject {
    Q_OBJECT
private slots:

    // An empty Next means that nothing is to be loaded after the completed address. The rows fix a
    // plain text search for "/Res/loading.html": the ".." in a path is not resolved first, and
    // letter case counts.
    void afterDocumentComplete_data()
    {
        QTest::addColumn<QString>("completed");
        QTest::addColumn<Next>("next");
        // Held as a Next, not a QString, because a cell is stored under the type it is streamed as
        // and no conversion to the column's type takes place.
        const Next mini = FrameUrl;
        QTest::newRow("the loading page, installed")
            << u"file:///opt/zandrel-mini/bin/../Res/loading.html"_s << mini;
        QTest::newRow("the loading page on a Windows drive")
            << u"file:///C:/App/bin/../Res/loading.html"_s << mini;
        // The name sits in the query here, not in the path, and still counts. A rule that looked
        // only at the path's end would fail this row.
        QTest::newRow("an address that holds the name anywhere")
            << BaseUrl + u"x?back=/Res/loading.html"_s << mini;
        QTest::newRow("the mini page") << FrameUrl << Next();
        // With or without its stamp, the mini page must give no next address; otherwise finishing
        // it would name it again as the page to load.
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

    // Addresses are kept as text rather than QUrl, so that malformed ones reach the rule
    // unaltered. Web, mail and news schemes go at once, a well-formed scheme outside the kept-in
    // ones asks first, and whatever is kept in or badly written gets Never.
    void addressesLeaveByTheirSchemesRule_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<HandOver>("rule");
        const HandOver atOnce = HandOver::AtOnce, ask = HandOver::AskFirst, never = HandOver::Never;
        QTest::newRow("http") << u"http://www.zandrel.example/a?b=c#d"_s << atOnce;
        QTest::newRow("https") << u"https://www.mirvoss.example/"_s << atOnce;
        QTest::newRow("scheme in capitals") << u"HTTPS://WWW.ZANDREL.EXAMPLE/"_s << atOnce;
        // Web addresses are let off the rule on spaces: this one still leaves at once, while a
        // space in a tencent address further down gives Never.
        QTest::newRow("a web address with a space, as before")
            << u"http://www.zandrel.example/a b"_s << atOnce;
        QTest::newRow("mailto") << u"mailto:help@zandrel.example?subject=%E4%BD%A0"_s << atOnce;
        QTest::newRow("news") << u"news:comp.lang.c++"_s << atOnce;
        QTest::newRow("snews") << u"snews://news.zandrel.example/zandrel.help"_s << atOnce;
        QTest::newRow("QQ") << u"tencent://message/?uin=10001&Site=zandrel&Menu=yes"_s << ask;
        QTest::newRow("another messenger") << u"skype:zandrel.help?chat"_s << ask;
        QTest::newRow("a scheme with + . -") << u"web+zandrel.x-y:item/1"_s << ask;
        QTest::newRow("a game launcher") << u"steam://run/10"_s << ask;
        // Each address doubles as its row's name, so a failure shows which one got out. Pipes are
        // written %7C on purpose: a raw pipe is refused under any rule of its own, as a later row
        // shows, and the row would then no longer test the scheme.
        for (const char *kept : { "file:///etc/passwd", "FILE:///C:/Windows/win.ini",
                 "javascript:alert(1)", "vbscript:msgbox(1)", "data:text/html,%3Cb%3Ex",
                 "view-source:http://www.zandrel.example/", "blob:http://a/1",
                 "filesystem:http://a/", "ms-msdt:/id%20PCWDiagnostic",
                 "search-ms:query=x&crumb=location:%5C%5Cevil%5Cs", "search:query=x",
                 "ms-officecmd:%7B%7D", "shell:startup", "hcp://system/x",
                 "ms-its:mhtml:file://c:/x.mht", "admin:///etc/shadow", "about:blank",
                 "smb://evil.example/share/run.desktop", "ftp://ftp.zandrel.example/",
                 "jnlp://evil.example/app.jnlp", "apt:hello", "filenamesearch:?search=x",
                 "zandrel-strip://player/strip.html", "qrc:/skin/skin.png",
                 // Terminals and sessions to a host of the page's choosing.
                 "ssh://root@evil.example", "telnet://-lroot@evil.example", "rlogin://evil.example",
                 "SSH://root@evil.example", "vnc://evil.example", "rdp://evil.example",
                 // Local places, archives, devices and settings, as file managers open them.
                 "archive:///etc/shadow", "tar:///home/user/a.tar/", "zip:///tmp/a.zip",
                 "desktop:/", "network:///", "dns-sd://local/", "remote:/", "mtp://phone/",
                 "trash:///", "systemsettings:", "settings:network", "kdeconnect://pair",
                 "ftpes://evil.example/", "onedrive://x/", "wsdd://", "snap:hello",
                 // Windows: settings, sign-in screens, the game bar, packaged programs' files,
                 // and Office opening a document from anywhere.
                 "ms-settings:privacy", "ms-cxh://setaddlocalonly", "ms-cxh-full://0",
                 "ms-gamingoverlay:", "ms-appx:///x", "ms-word:ofe%7Cu%7Chttp://evil.example/d",
                 "ms-excel:ofv%7Cu%7Chttp://evil.example/x.xlsx", "ms-powerpoint:ofe%7Cu%7Cx" })
            QTest::newRow(kept) << QString::fromLatin1(kept) << never;
        // Written so as to look like something else.
        QTest::newRow("a kept-in scheme in mixed case") << u"Ms-Settings:privacy"_s << never;
        QTest::newRow("a control character first") << u"\x01file:///etc/passwd"_s << never;
        QTest::newRow("a tab in the scheme") << u"fi\tle:///etc/passwd"_s << never;
        // %65 stands for the letter e, so decoding would turn this into file. A percent sign
        // cannot be part of a scheme, and the answer has to be Never whether or not the text is
        // decoded.
        QTest::newRow("an escape in the scheme") << u"fil%65:///etc/passwd"_s << never;
        // A message that attaches a file of this machine's.
        QTest::newRow("mailto attaching a file")
            << u"mailto:a@zandrel.example?attach=/home/u/.ssh/id_rsa"_s << never;
        QTest::newRow("mailto attaching, in capitals, after another field")
            << u"mailto:a@zandrel.example?subject=x&ATTACHMENT=%2Fetc%2Fpasswd"_s << never;
        // %61 is the letter a, so the field's name reads attach once decoded. Names therefore have
        // to be compared after decoding, not as they are written.
        QTest::newRow("mailto attaching, the name escaped")
            << u"mailto:a@zandrel.example?att%61ch=/etc/passwd"_s << never;
        // Only field names count. Here attach and attachment are the values of subject and body,
        // and refusing them would stop ordinary messages.
        QTest::newRow("mailto whose text mentions attach")
            << u"mailto:a@zandrel.example?subject=attach&body=attachment"_s << atOnce;
        // What a handler would read as more than the address.
        QTest::newRow("a space") << u"tencent://message/?uin=1 --run=x"_s << never;
        QTest::newRow("a quote") << u"tencent://message/?uin=1\" --run=x"_s << never;
        QTest::newRow("a line break") << u"mailto:a@zandrel.example%0A\nx"_s << never;
        QTest::newRow("a pipe") << u"tencent://message/?uin=1|calc"_s << never;
        // The same character as %E4%BD%A0 in the mailto row above, which leaves at once. It is the
        // raw form that is refused, not the character.
        QTest::newRow("a character outside ASCII") << u"mailto:\u4F60@zandrel.example"_s << never;
        // Not an address at all.
        QTest::newRow("a Windows path") << u"C:\\Windows\\System32\\calc.exe"_s << never;
        QTest::newRow("a drive, forward slashes") << u"c:/Windows/System32/calc.exe"_s << never;
        QTest::newRow("a network path") << u"\\\\evil\\share\\run.exe"_s << never;
        QTest::newRow("a path") << u"/usr/bin/xterm"_s << never;
        QTest::newRow("an option") << u"--help"_s << never;
        QTest::newRow("a space before the scheme") << u" tencent://message/?uin=1"_s << never;
        QTest::newRow("empty") << QString() << never;
        // The filler makes up the difference to the bound: this start is 30 characters long, so
        // the bound less 30 more gives an address of exactly the longest length, which still
        // passes. One more character turns the answer into Never.
        const QString start = u"http://www.zandrel.example/?q="_s;
        QTest::newRow("at the length bound")
            << start + QString(kMaxHandedOverAddressLength - start.size(), u'a') << atOnce;
        QTest::newRow("one character beyond it")
            << start + QString(kMaxHandedOverAddressLength - start.size() + 1, u'a') << never;
        // The same bound for an address that asks first: beyond it the answer is Never, with no
        // question to the user.
        const QString qq = u"tencent://message/?uin="_s;
        QTest::newRow("another program's address at it")
            << qq + QString(kMaxHandedOverAddressLength - qq.size(), u'1') << ask;
        QTest::newRow("another program's address beyond it")
            << qq + QString(kMaxHandedOverAddressLength - qq.size() + 1, u'1') << never;
    }
    void addressesLeaveByTheirSchemesRule()
    {
        QFETCH(QString, address);
        QFETCH(HandOver, rule);
        QCOMPARE(handOverRule(address), rule);
    }

    // The scheme comes back in lower case, or empty where the text does not begin with one. A
    // single letter before the colon counts as a drive, and a leading space is not trimmed away.
    void theSchemeIsTheTextsOwn_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("scheme");
        QTest::newRow("lower case") << u"tencent://message/"_s << u"tencent"_s;
        QTest::newRow("capitals") << u"TenCent:x"_s << u"tencent"_s;
        QTest::newRow("with + . -") << u"web+a.b-c:x"_s << u"web+a.b-c"_s;
        QTest::newRow("a drive letter") << u"c:/x"_s << QString();
        QTest::newRow("a leading space") << u" tencent:x"_s << QString();
        QTest::newRow("a digit first") << u"1tencent:x"_s << QString();
        QTest::newRow("no colon") << u"tencent"_s << QString();
    }
    void theSchemeIsTheTextsOwn()
    {
        QFETCH(QString, address);
        QFETCH(QString, scheme);
        QCOMPARE(leadingScheme(address), scheme);
    }

    // At most three reloads in any minute; the user's refresh starts the count again.
    void crashedPagesAreReloadedAFewTimesAMinute_data()
    {
        QTest::addColumn<QList<qint64>>("crashes"); // ms; -1: the user refreshes
        QTest::addColumn<QList<bool>>("reloaded");
        QTest::newRow("one crash") << QList<qint64> { 0 } << QList<bool> { true };
        QTest::newRow("a crash loop stops at three") << QList<qint64> { 0, 100, 200, 300,
            400 } << QList<bool> { true, true, true, false, false };
        // Reloads at 0, 100 and 200 fill the minute, so 59'999 is refused. At 60'000 the first is
        // exactly a minute old and drops out, leaving room for one. The refused crash must not
        // count, or 100, 200 and 59'999 would block it. At 60'050 the three from 100, 200 and
        // 60'000 still stand.
        QTest::newRow("a minute after the first, one more") << QList<qint64> { 0, 100, 200, 59'999,
            60'000, 60'050 } << QList<bool> { true, true, true, false, true, false };
        QTest::newRow("crashes a minute apart, every one") << QList<qint64> { 0, 60'000, 120'000,
            180'000, 240'000 } << QList<bool> { true, true, true, true, true };
        QTest::newRow("a refresh starts again") << QList<qint64> { 0, 10, 20, 30, -1, 40, 50, 60,
            70 } << QList<bool> { true, true, true, false, true, true, true, false };
    }
    // Times are handed in, so no row has to wait. A refresh gives no answer, which is why the last
    // row has nine entries in crashes but eight in reloaded.
    void crashedPagesAreReloadedAFewTimesAMinute()
    {
        QFETCH(QList<qint64>, crashes);
        QFETCH(QList<bool>, reloaded);
        CrashCount reloads;
        QList<bool> answers;
        for (qint64 at : crashes) {
            if (at < 0)
                reloads.reset();
            else
                answers.append(reloads.reloadAfterCrash(at));
        }
        QCOMPARE(answers, reloaded);
    }

    // Crashes while hidden wait for the window; what is due comes as one signal or the other.
    void crashReloadsWaitForTheWindow_data()
    {
        QTest::addColumn<QString>("steps"); // c: a crash, h: hidden, s: shown, r: the user reloads
        QTest::addColumn<QString>("told"); // R: reloadDue, T: tooManyCrashes
        QTest::newRow("shown: at once") << u"c"_s << u"R"_s;
        QTest::newRow("hidden: once shown") << u"hcs"_s << u"R"_s;
        QTest::newRow("hidden, two crashes: one reload") << u"hccs"_s << u"R"_s;
        // The first showing uses up the waiting reload, so hiding and showing the window again
        // must not signal it a second time.
        QTest::newRow("hidden, shown and hidden again: one reload") << u"hcshs"_s << u"R"_s;
        QTest::newRow("hidden, the user reloads meanwhile: none") << u"hcrs"_s << QString();
        QTest::newRow("past the minute's reloads") << u"cccc"_s << u"RRRT"_s;
        // Three crashes while shown use up the minute's reloads. The fourth, while hidden, stays
        // silent until the window is shown, and then tells of too many crashes instead of a
        // reload.
        QTest::newRow("past them while hidden: told once shown") << u"ccchcs"_s << u"RRRT"_s;
    }
    // A new CrashReloads counts as shown, as the row "c" needs. No event loop runs between the
    // steps and the comparison, so the signals have to be emitted within the calls themselves. The
    // crashes carry no times; the steps simply follow each other well within a minute.
    void crashReloadsWaitForTheWindow()
    {
        QFETCH(QString, steps);
        QFETCH(QString, told);
        CrashReloads reloads;
        QString heard;
        connect(&reloads, &CrashReloads::reloadDue, this, [&] { heard += u'R'; });
        connect(&reloads, &CrashReloads::tooManyCrashes, this, [&] { heard += u'T'; });
        for (const QChar step : std::as_const(steps)) {
            if (step == u'c')
                reloads.crashed();
            else if (step == u'h' || step == u's')
                reloads.setShown(step == u's');
            else
                reloads.reset();
        }
        QCOMPARE(heard, told);
    }

    // With no address shown yet, the mini page is the one to load.
    void aCrashedPaneLoadsWhatItShowed()
    {
        QCOMPARE(addressToReloadAfterCrash(BaseUrl + u"promo/"_s), BaseUrl + u"promo/"_s);
        QCOMPARE(addressToReloadAfterCrash(QString()), FrameUrl);
    }

    // The stamp changes with time, so only the start and the length are compared. The second
    // CacheStamp() call may give another value but must be as long, and its length includes the
    // "&_=".
    void aRefreshFetchesTheMiniPageWithANewStamp()
    {
        const QString refreshed = refreshedFrameAddress();
        QVERIFY2(refreshed.startsWith(FrameUrl + u"&_="_s), qPrintable(refreshed));
        QCOMPARE(refreshed.size(), FrameUrl.size() + CacheStamp().size());
    }
};

QTEST_GUILESS_MAIN(TestWebPaneRules)
#include "tst_web_pane_rules.moc"
