// The web pane in the main window: the real engine against the demo site.
#include "GuiTest.h"
#include "TestSupport.h"
#include "UnitMain.h"
#include "X11Probe.h"
#include "components/OtherProgramQuestion.h"
#include "components/TEmbeddedWB.h"
#include "components/TsTitleBar.h"
#include "content/NetworkRetry.h"
#include "content/SiteAddresses.h"
#include "platform/SchemeChoices.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;
using namespace test_support;

namespace {

bool isErrorPage(const QUrl &url)
{
    return url.isLocalFile() && url.path().endsWith(u"/Res/error.html"_s);
}

// Calls `watch` with every event of the application's objects, while it lives.
class EventWatch : public QObject {
public:
    explicit EventWatch(std::function<void(QObject *, QEvent *)> watch) : watch_(std::move(watch))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        watch_(watched, event);
        return false;
    }

private:
    std::function<void(QObject *, QEvent *)> watch_;
};

// Stands at the desktop's own door for one scheme: what the engine would hand to the desktop's
// URL opener comes here instead.
class DesktopOpenerWatch : public QObject {
    Q_OBJECT
public:
    explicit DesktopOpenerWatch(const QString &scheme) : scheme_(scheme)
    {
        QDesktopServices::setUrlHandler(scheme_, this, "open");
    }
    ~DesktopOpenerWatch() override { QDesktopServices::unsetUrlHandler(scheme_); }
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }

private:
    QString scheme_;
};

} // namespace

class TestWebPane : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(site_.start());
        // The system's word on the network, before the first failure asks for it.
        QVERIFY(networkManager_.start());
        // No desktop of the machine's says which program opens a link (its own tools would ask
        // its own records), and none of its launchers counts: only the test's own folders do.
        for (const char *variable : { "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                 "GNOME_DESKTOP_SESSION_ID" })
            qunsetenv(variable);
        qputenv("XDG_DATA_DIRS", QFile::encodeName(noSystemFolders_.path()));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(noSystemFolders_.path()));
    }

    void init()
    {
        // The user's own folders, new for each case: no choice remembered, no launcher known.
        userFolders_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(userFolders_->filePath(u"config"_s)));
        qputenv("XDG_DATA_HOME", QFile::encodeName(userFolders_->filePath(u"data"_s)));
        browser_.opened.clear();
        form_ = std::make_unique<TFormMain>(browser_);
        completed_
            = std::make_unique<QSignalSpy>(form_->EmbeddedWB1, &TEmbeddedWB::DocumentComplete);
        failures_ = 0;
        connect(form_->EmbeddedWB1, &TEmbeddedWB::NavigateError, this, [this] { ++failures_; });
        form_->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        QVERIFY(waitForCompleted(FrameUrl));
    }
    void cleanup()
    {
        releasePointerButtons();
        networkManager_.setState(FakeNetworkManager::kConnectedGlobal); // whatever a case left
        completed_.reset();
        form_.reset();
        userFolders_.reset();
    }

    void startShowsTheLoadingPageThenTheMiniPage()
    {
        QCOMPARE(completed_->size(), 2);
        QVERIFY(completed_->at(0).at(0).toString().endsWith(u"/Res/loading.html"_s));
        QCOMPARE(completed_->at(1).at(0).toString(), FrameUrl);
        QVERIFY(frameRequests().size() >= 1);
        QCOMPARE(frameRequests().last(), served(site_pages::kMiniPage));
        QCOMPARE(failures_, 0);
    }

    void returningToTheLoadingPageLeadsOnAgain()
    {
        const qsizetype before = frameRequests().size();
        completed_->clear();
        form_->EmbeddedWB1->triggerPageAction(QWebEnginePage::Back);
        QVERIFY(waitForCompleted(FrameUrl));
        QVERIFY(completed_->at(0).at(0).toString().endsWith(u"/Res/loading.html"_s));
        QCOMPARE(frameRequests().size(), before + 1);
    }

    void refreshFetchesTheStampedMiniPage()
    {
        completed_->clear();
        form_->RefreshWebPane();
        QVERIFY(waitFor([&] { return !completed_->isEmpty(); }));
        const QString loaded = completed_->last().at(0).toString();
        QVERIFY2(loaded.startsWith(FrameUrl + u"&_="_s), qPrintable(loaded));
        // The stamp is sent as it is (the engine escapes only what a URL cannot hold).
        QVERIFY2(frameRequests().last().contains(
                     QRegularExpression(u"^GET /mini_web/frame\\.html\\?&_=\\S+ 200$"_s)),
            qPrintable(frameRequests().last()));
        // Completion of the mini page itself leads nowhere.
        QCOMPARE(form_->EmbeddedWB1->url().toString(), loaded);
    }

    void failedNavigationShowsTheErrorPage_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("connection refused") << u"http://127.0.0.1:18574/"_s;
        QTest::newRow("HTTP 404") << BaseUrl + u"test/status/404"_s;
        QTest::newRow("HTTP 500") << BaseUrl + u"test/status/500"_s;
        QTest::newRow("HTTP 503") << BaseUrl + u"test/status/503"_s;
        QTest::newRow("missing local file") << u"/nonexistent/page.html"_s;
        QTest::newRow("frame refused") << BaseUrl + u"test/frame-refused.html"_s;
    }
    void failedNavigationShowsTheErrorPage()
    {
        QFETCH(QString, address);
        form_->EmbeddedWB1->Navigate(address);
        QVERIFY(waitFor([&] { return isErrorPage(form_->EmbeddedWB1->url()); }));
        QVERIFY(waitForCompletedWhere(
            [](const QString &url) { return url.endsWith(u"/Res/error.html"_s); }));
        // A refresh brings the mini page back.
        form_->RefreshWebPane();
        QVERIFY(waitForCompletedWhere([](const QString &url) { return url.startsWith(FrameUrl); }));
    }

    void goodFramesAreNotFailures()
    {
        form_->EmbeddedWB1->Navigate(BaseUrl + u"test/frame-ok.html"_s);
        QVERIFY(waitForCompleted(BaseUrl + u"test/frame-ok.html"_s));
        QVERIFY(waitFor([&] { return site_.log().contains(u"GET /feedback/ 200"_s); }));
        form_->RefreshWebPane(); // a later event to be sure nothing came in between
        QVERIFY(waitForCompletedWhere(
            [](const QString &url) { return url.startsWith(FrameUrl + u"&"_s); }));
        QCOMPARE(failures_, 0);
    }

    void navigationReplacedByANewerOneIsNoFailure_data()
    {
        QTest::addColumn<QString>("replacedBy");
        QTest::newRow("the pane's refresh") << u"refresh"_s;
        QTest::newRow("the page's own next page") << u"page"_s;
    }
    void navigationReplacedByANewerOneIsNoFailure()
    {
        QFETCH(QString, replacedBy);
        QVariant answer;
        QVERIFY(runScript(u"location.href = '/test/slow/2000'; 0"_s, answer));
        QVERIFY(waitFor([&] { return form_->EmbeddedWB1->page()->isLoading(); }));
        completed_->clear();
        if (replacedBy == u"refresh") {
            form_->RefreshWebPane();
            QVERIFY(waitForCompletedWhere(
                [&](const QString &url) { return url.startsWith(FrameUrl + u"&"_s); }));
        } else {
            QVERIFY(runScript(u"location.href = '/feedback/'; 0"_s, answer));
            QVERIFY(waitForCompleted(BaseUrl + site_pages::kFeedback));
        }
        // Past the moment the replaced page arrived: the site has sent it, and the pane has
        // answered a script since.
        QVERIFY(waitFor([&] { return site_.log().contains(u"GET /test/slow/2000 200"_s); }));
        QVERIFY(runScript(u"1"_s, answer));
        QCOMPARE(failures_, 0);
        QVERIFY(!isErrorPage(form_->EmbeddedWB1->url()));
    }

    void newWindowsGoToTheDefaultBrowser_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QStringList>("opened");
        const QString login = BaseUrl + site_pages::kLogin;
        const QString registerPage = BaseUrl + site_pages::kRegister;
        QTest::newRow("click on a target=_blank link")
            << u"click"_s << u"blank"_s << QStringList { login };
        QTest::newRow("click on a window.open button")
            << u"click"_s << u"open"_s << QStringList { registerPage };
        QTest::newRow("click on a mailto button")
            << u"click"_s << u"mailto"_s << QStringList { u"mailto:help@zandrel.example"_s };
        // Only what the user clicked goes out, one window a click.
        QTest::newRow("window.open from a script, no click: dropped")
            << u"script"_s << u"openFromScript('%1')"_s.arg(registerPage) << QStringList {};
        QTest::newRow("mailto from a script, no click: dropped")
            << u"script"_s << u"openFromScript('mailto:help@zandrel.example')"_s << QStringList {};
        QTest::newRow("a thousand windows from one click: the first")
            << u"click"_s << u"flood"_s << QStringList { BaseUrl + u"promo/?0"_s };
        QTest::newRow("a thousand windows from a script: none")
            << u"script"_s << u"floodFromScript()"_s << QStringList {};
        QTest::newRow("a thousand windows while the page loads: none")
            << u"load"_s << QString() << QStringList {};
        QTest::newRow("local file: dropped") << u"click"_s << u"file"_s << QStringList {};
        // Links to other programs, in a new window or in the pane, leave as a browser lets them.
        const QString evil = u"zandrel-evil://run"_s;
        QTest::newRow("another program's scheme, a new window")
            << u"click"_s << u"custom"_s << QStringList { evil };
        QTest::newRow("another program's scheme, a link in the pane")
            << u"click"_s << u"scheme-link"_s << QStringList { evil };
        QTest::newRow("a QQ link in the pane")
            << u"click"_s << u"qq-link"_s
            << QStringList { u"tencent://message/?uin=10001&Site=zandrel&Menu=yes"_s };
        QTest::newRow("a QQ link in the pane, as the page wrote it")
            << u"click"_s << u"qq-escaped-link"_s
            << QStringList { u"tencent://message/?uin=10004%7E&Site=%7ezandrel"_s };
        QTest::newRow("a mailto link in the pane")
            << u"click"_s << u"mailto-link"_s
            << QStringList { u"mailto:help@zandrel.example?subject=%E8%AE%A2%E5%8D%95"_s };
        QTest::newRow("a QQ address from the script of a click")
            << u"click"_s << u"qq-script"_s << QStringList { u"tencent://message/?uin=10002"_s };
        QTest::newRow("a QQ address from a script, no click: dropped")
            << u"script"_s << u"goFromScript('tencent://message/?uin=10003')"_s << QStringList {};
        for (const char *kept : { "file-link", "msdt-link", "search-ms-link" })
            QTest::addRow("%s: dropped", kept)
                << u"click"_s << QString::fromLatin1(kept) << QStringList {};
    }
    void newWindowsGoToTheDefaultBrowser()
    {
        QFETCH(QString, how);
        QFETCH(QString, what);
        QFETCH(QStringList, opened);
        const QString popupPage
            = BaseUrl + u"test/popup.html"_s + (how == u"load" ? u"?flood"_s : u""_s);
        // A short bound on navigations: one that a link to another program started and left
        // open would fail the pane within the test.
        form_->EmbeddedWB1->setCommitTimeout(1000);
        form_->EmbeddedWB1->Navigate(popupPage);
        QVERIFY(waitForCompleted(popupPage));
        // The engine's own way out for addresses it does not know (were it to take it).
        DesktopOpenerWatch desktopOpener(u"zandrel-evil"_s);
        // The user has let these programs' links go before: they leave without a question.
        scheme_choices::remember(u"zandrel-evil"_s, true);
        scheme_choices::remember(u"tencent"_s, true);
        QVariant answer;
        if (how == u"click")
            QVERIFY(clickAndWaitForIt(what));
        else if (how == u"script")
            QVERIFY(runScript(what, answer));
        // A later click on a link: once it is through, an earlier request would be too.
        const std::optional<QStringList> before = openedBeforeLaterLink();
        QVERIFY(before);
        QCOMPARE(*before, opened);
        QCOMPARE(desktopOpener.opened, QList<QUrl>());
        if (how == u"click")
            QTest::qWait(2 * form_->EmbeddedWB1->commitTimeout()); // past the bound
        QCOMPARE(failures_, 0);
        QCOMPARE(form_->EmbeddedWB1->url().toString(), popupPage); // the pane keeps its page
        QCOMPARE(visibleWindows(), 1);
    }

    void aFloodOfLinksToOtherProgramsFromOneClickOpensOne()
    {
        const QString popupPage = BaseUrl + u"test/popup.html"_s;
        form_->EmbeddedWB1->Navigate(popupPage);
        QVERIFY(waitForCompleted(popupPage));
        scheme_choices::remember(u"tencent"_s, true); // QQ's links need no question
        QVERIFY(clickAndWaitForIt(u"qq-flood"_s));
        QVERIFY(waitFor([&] {
            QVariant done;
            return runScript(u"window.floodDone === true"_s, done) && done.toBool();
        }));
        const std::optional<QStringList> before = openedBeforeLaterLink();
        QVERIFY(before);
        QCOMPARE(before->filter(QRegularExpression(u"^tencent:"_s)).size(), 1);
    }

    // Clicked for real in the pane: never handed over, handed over at once, or asked about first.
    void linksToOtherProgramsGoByTheirSchemesRule_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("element"); // a link in the pane, or one to a new window
        QTest::addColumn<QString>("rule");
        // (file: is left out: the engine itself keeps such links in, before any rule of ours.)
        for (const char *address :
            { "ssh://root@evil.example", "telnet://-lroot@evil.example", "rlogin://evil.example",
                "archive:///etc/shadow", "tar:///home/a.tar/", "desktop:/", "network:///",
                "dns-sd://local/", "remote:/", "mtp://phone/",
                "systemsettings:", "settings:network", "ms-settings:privacy", "ms-cxh-full://0",
                "ms-gamingoverlay:", "ms-appx:///x", "ms-word:ofe%7Cu%7Chttp://evil.example/d.docx",
                "smb://evil.example/share", "mailto:a@zandrel.example?attach=/home/u/.ssh/id_rsa" })
            QTest::addRow("%s: never", address)
                << QString::fromLatin1(address) << u"link"_s << u"never"_s;
        QTest::newRow("mailto: at once")
            << u"mailto:help@zandrel.example?subject=%E8%AE%A2%E5%8D%95"_s << u"link"_s
            << u"at once"_s;
        QTest::newRow("news: at once") << u"news:zandrel.help"_s << u"link"_s << u"at once"_s;
        QTest::newRow("snews: at once")
            << u"snews://news.zandrel.example/zandrel.help"_s << u"link"_s << u"at once"_s;
        QTest::newRow("a web page in a new window: at once")
            << BaseUrl + u"promo/?asked=no"_s << u"blank-link"_s << u"at once"_s;
        QTest::newRow("QQ: asked")
            << u"tencent://message/?uin=10001&Site=zandrel&Menu=yes"_s << u"link"_s << u"asked"_s;
        QTest::newRow("QQ in a new window: asked")
            << u"tencent://message/?uin=10002"_s << u"blank-link"_s << u"asked"_s;
        QTest::newRow("a game launcher: asked") << u"steam://run/10"_s << u"link"_s << u"asked"_s;
        QTest::newRow("a scheme of no program here: asked")
            << u"zandrel-evil://run"_s << u"link"_s << u"asked"_s;
    }
    void linksToOtherProgramsGoByTheirSchemesRule()
    {
        QFETCH(QString, address);
        QFETCH(QString, element);
        QFETCH(QString, rule);
        openOtherProgramsPage(address);
        QVERIFY(clickAndWaitForIt(element));
        if (rule == u"asked") {
            OtherProgramQuestion *question = waitForQuestion();
            QVERIFY(question);
            QCOMPARE(question->address(), address);
            QCOMPARE(browser_.opened, QStringList()); // nothing goes before the answer
            QVERIFY(pressInQuestion(question, u"Escape"_s));
            QVERIFY(waitFor([&] { return !form_->otherProgramQuestion(); }));
        }
        // Through to the end: a later link goes, so no question holds the window.
        const std::optional<QStringList> before = openedBeforeLaterLink();
        QVERIFY(before);
        QCOMPARE(form_->otherProgramQuestion(), nullptr);
        QCOMPARE(*before, rule == u"at once" ? QStringList { address } : QStringList());
        QCOMPARE(failures_, 0);
        QVERIFY(
            form_->EmbeddedWB1->url().toString().startsWith(BaseUrl + u"test/other-programs"_s));
    }

    void theUsersAnswerDecides_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("remember");
        QTest::addColumn<bool>("opened");
        QTest::newRow("Enter opens") << u"Return"_s << false << true;
        QTest::newRow("a click on 打开 opens") << u"click 打开"_s << false << true;
        QTest::newRow("a click on 取消 keeps it in") << u"click 取消"_s << false << false;
        QTest::newRow("Escape keeps it in") << u"Escape"_s << false << false;
        QTest::newRow("the close box keeps it in") << u"close box"_s << false << false;
        QTest::newRow("remembered: open") << u"Return"_s << true << true;
        QTest::newRow("remembered: keep in") << u"click 取消"_s << true << false;
        QTest::newRow("closing the window answers no, not remembered")
            << u"close the window"_s << true << false;
    }
    void theUsersAnswerDecides()
    {
        QFETCH(QString, answer);
        QFETCH(bool, remember);
        QFETCH(bool, opened);
        const QString qq = u"tencent://message/?uin=10001&Site=zandrel&Menu=yes"_s;
        openOtherProgramsPage(qq);
        QVERIFY(clickAndWaitForIt(u"link"_s));
        OtherProgramQuestion *question = waitForQuestion();
        QVERIFY(question);
        // What it shows: the program (none here), the kind of link, the address.
        const QString shown = visibleTexts(question).join(u'\n');
        QVERIFY2(shown.contains(u"要用其他程序打开这个链接吗？"_s), qPrintable(shown));
        QVERIFY2(shown.contains(u"\ntencent\n"_s), qPrintable(shown));
        // The address, its middle given way to fit.
        QVERIFY2(
            shown.contains(QRegularExpression(u"\ntencent://message/\\?uin=1.*….*Menu=yes\n"_s)),
            qPrintable(shown));
        QCOMPARE(question->openButton()->text(), u"打开"_s);
        QCOMPARE(question->cancelButton()->text(), u"取消"_s);
        QCOMPARE(question->rememberBox()->text(), u"记住我的选择"_s);
        QVERIFY(question->openButton()->isDefault());
        if (remember) {
            QVERIFY(clickOn(question->rememberBox()));
            QVERIFY(waitFor([&] { return question->rememberBox()->isChecked(); }));
        }
        if (answer.startsWith(u"click "_s)) {
            QVERIFY(clickOn(
                answer.endsWith(u"打开"_s) ? question->openButton() : question->cancelButton()));
        } else if (answer == u"close box") {
            auto *titleBar = question->findChild<TsTitleBar *>();
            QVERIFY(titleBar && titleBar->closeButton());
            QVERIFY(clickOn(titleBar->closeButton()));
        } else if (answer == u"close the window") {
            form_->HideToTray();
        } else {
            QVERIFY(pressInQuestion(question, answer));
        }
        QVERIFY(waitFor([&] { return !form_->otherProgramQuestion(); }));
        if (!form_->isVisible())
            form_->ShowMainPanel();
        std::optional<QStringList> before = openedBeforeLaterLink();
        QVERIFY(before);
        QCOMPARE(*before, opened ? QStringList { qq } : QStringList());

        // What is kept for the next link of its kind, in the user's config folder.
        const QString kept
            = QSettings(userFolders_->filePath(u"config/zandrel-mini/other-programs.ini"_s),
                QSettings::IniFormat)
                  .value(u"OtherPrograms/tencent"_s)
                  .toString();
        const bool remembered = remember && answer != u"close the window";
        QCOMPARE(kept, remembered ? (opened ? u"open"_s : u"keep-in"_s) : QString());
        browser_.opened.clear();
        QVERIFY(clickAndWaitForIt(u"link"_s));
        if (remembered) {
            before = openedBeforeLaterLink();
            QVERIFY(before);
            QCOMPARE(form_->otherProgramQuestion(), nullptr);
            QCOMPARE(*before, opened ? QStringList { qq } : QStringList());
        } else {
            QVERIFY(waitForQuestion()); // asked again
        }
    }

    // Input meant for the page (a key held down, the second click of a double click) reaches
    // the question as it shows: it answers nothing until the question can be read.
    void theQuestionTakesNoAnswerAsItShows()
    {
        const QString qq = u"tencent://message/?uin=10001"_s;
        openOtherProgramsPage(qq);
        bool shownArmed = true;
        EventWatch atShow([&](QObject *watched, QEvent *event) {
            auto *question = qobject_cast<OtherProgramQuestion *>(watched);
            if (!question || event->type() != QEvent::Show)
                return;
            shownArmed = question->openButton()->isEnabled();
            QTest::keyClick(question, Qt::Key_Return);
            QTest::mouseClick(question->openButton(), Qt::LeftButton);
        });
        QVERIFY(clickAndWaitForIt(u"link"_s));
        OtherProgramQuestion *question = waitForQuestion();
        QVERIFY(question);
        QVERIFY(!shownArmed);
        QVERIFY(question->openButton()->hasFocus()); // and from now on, Enter opens
        QVERIFY(pressInQuestion(question, u"Escape"_s));
        QVERIFY(waitFor([&] { return !form_->otherProgramQuestion(); }));
        const std::optional<QStringList> before = openedBeforeLaterLink();
        QVERIFY(before);
        QCOMPARE(*before, QStringList());
    }

    // The program the desktop names for the scheme: its launcher's name in the user's language.
    void theQuestionNamesTheDesktopsProgram_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QString>("heading");
        QTest::newRow("zh_CN") << "zh_CN.UTF-8"_ba << true << u"要用“众聊”打开这个链接吗？"_s;
        QTest::newRow("en_US") << "en_US.UTF-8"_ba << true
                               << u"要用“Zandrel Chat”打开这个链接吗？"_s;
        QTest::newRow("no program for it")
            << "zh_CN.UTF-8"_ba << false << u"要用其他程序打开这个链接吗？"_s;
    }
    void theQuestionNamesTheDesktopsProgram()
    {
        QFETCH(QByteArray, locale);
        QFETCH(bool, registered);
        QFETCH(QString, heading);
        if (registered) {
            QVERIFY(writeFile(userFolders_->filePath(u"data/applications/zandrel-chat.desktop"_s),
                "[Desktop Entry]\nType=Application\nName=Zandrel Chat\nName[zh_CN]=众聊\n"
                "Exec=true %u\nMimeType=x-scheme-handler/zandrel-chat;\n"));
            QVERIFY(writeFile(userFolders_->filePath(u"config/mimeapps.list"_s),
                "[Default Applications]\nx-scheme-handler/zandrel-chat=zandrel-chat.desktop\n"));
        }
        const QByteArray language = qgetenv("LANGUAGE");
        qputenv("LANGUAGE", locale);
        const auto restore = qScopeGuard([&] { qputenv("LANGUAGE", language); });
        openOtherProgramsPage(u"zandrel-chat:room/7"_s);
        QVERIFY(clickAndWaitForIt(u"link"_s));
        OtherProgramQuestion *question = waitForQuestion();
        QVERIFY(question);
        QVERIFY(QTest::qWaitForWindowExposed(question));
        QVERIFY2(visibleTexts(question).contains(heading),
            qPrintable(visibleTexts(question).join(u'\n')));
        saveScreenshot(u"other-program-question-%1"_s.arg(
            QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')));
        QVERIFY(pressInQuestion(question, u"Escape"_s));
        QVERIFY(waitFor([&] { return !form_->otherProgramQuestion(); }));
        QCOMPARE(browser_.opened, QStringList());
    }

    // The desktop is slow to say which program opens the link, and the question goes before it
    // has shown: with the window, or with the whole client. Nothing is asked or opened after it.
    void aQuestionGoesWhileTheDesktopIsAsked_data()
    {
        QTest::addColumn<bool>("clientEnds");
        QTest::newRow("the window is closed") << false;
        QTest::newRow("the client ends") << true;
    }
    void aQuestionGoesWhileTheDesktopIsAsked()
    {
        QFETCH(bool, clientEnds);
        // An xdg-mime that never answers, first on the path.
        const QString slowTools = userFolders_->filePath(u"slow-tools"_s);
        QVERIFY(writeFile(slowTools + u"/xdg-mime"_s, "#!/bin/sh\nexec sleep 600\n"));
        QVERIFY(QFile::setPermissions(slowTools + u"/xdg-mime"_s,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(slowTools) + ':' + path);
        const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
        QTest::failOnWarning(QRegularExpression(u"QProcess"_s));
        openOtherProgramsPage(u"tencent://message/?uin=1"_s);
        QVERIFY(clickAndWaitForIt(u"link"_s));
        QVERIFY(waitFor([&] { return form_->otherProgramQuestion() != nullptr; }));
        const QPointer<OtherProgramQuestion> question = form_->otherProgramQuestion();
        const auto slowToolRuns = [] {
            return QProcess::execute(u"pgrep"_s, { u"-f"_s, u"^sleep 600$"_s }) == 0;
        };
        QVERIFY(waitFor(slowToolRuns));
        QVERIFY(!question->isVisible());
        if (clientEnds) {
            completed_.reset();
            form_.reset();
            QVERIFY(waitFor([&] { return !question; }));
        } else {
            form_->HideToTray();
            QVERIFY(waitFor([&] { return !question; }));
            form_->ShowMainPanel();
            const std::optional<QStringList> before = openedBeforeLaterLink();
            QVERIFY(before);
            QCOMPARE(*before, QStringList());
            QCOMPARE(form_->findChildren<OtherProgramQuestion *>(), {});
        }
        QCOMPARE(browser_.opened.filter(u"tencent"_s), QStringList());
        // The slow tool is ended with its question.
        QVERIFY(waitFor([&] { return !slowToolRuns(); }));
    }

    // A question holds the one address it shows: others that come meanwhile add none.
    void oneQuestionAtATime()
    {
        const QString first = u"tencent://message/?uin=1"_s;
        openOtherProgramsPage(first);
        QVERIFY(clickAndWaitForIt(u"flood"_s)); // twenty of it from one click
        OtherProgramQuestion *question = waitForQuestion();
        QVERIFY(question);
        QVERIFY(waitFor([&] {
            QVariant done;
            return runScript(u"window.floodDone === true"_s, done) && done.toBool();
        }));
        // Requests that do not come from the pane's engine: the banner's, a new window's.
        form_->OpenInDefaultBrowser(u"tencent://message/?uin=2"_s);
        form_->OpenInDefaultBrowser(u"zandrel-second://two"_s);
        // A click on another such link in the window: the question keeps the window's input.
        const std::optional<QPoint> second = elementCentre(u"second"_s);
        QVERIFY(second);
        const QPoint onScreen = form_->EmbeddedWB1->mapToGlobal(*second);
        QVERIFY(!question->frameGeometry().contains(onScreen));
        QVERIFY(clickAt(onScreen));
        // Input comes in order: once a click after it has reached the question, the click on the
        // link has been dealt with.
        QVERIFY(clickOn(question->rememberBox()));
        QVERIFY(waitFor([&] { return question->rememberBox()->isChecked(); }));
        QCOMPARE(form_->findChildren<OtherProgramQuestion *>().size(), 1);
        QCOMPARE(form_->otherProgramQuestion(), question);
        QCOMPARE(question->address(), first);
        QVERIFY(clickOn(question->openButton()));
        QVERIFY(waitFor([&] { return !form_->otherProgramQuestion(); }));
        const std::optional<QStringList> before = openedBeforeLaterLink();
        QVERIFY(before);
        QCOMPARE(*before, QStringList { first });
    }

    void linksGoToTheBrowserAsThePageWroteThem_data()
    {
        QTest::addColumn<QString>("element"); // a link, or a button whose script opens an address
        QTest::addColumn<bool>("inFrame");
        // Empty: the address as the page's parser writes it; "-": nothing.
        QTest::addColumn<QString>("opened");
        for (bool inFrame : { false, true }) {
            const QString where = inFrame ? u" in a frame"_s : QString();
            for (const char *id : { "bad-escape", "lower-case-escapes", "two-hashes",
                     "ipv6-with-ipv4", "tilde-escape", "space-in-host", "dot-host",
                     "empty-punycode", "open-bad-escape", "open-two-hashes", "open-space-in-host",
                     "open-long", "forging" })
                QTest::addRow("%s%s", id, qPrintable(where))
                    << QString::fromLatin1(id) << inFrame << QString();
            // The link's address is not the one asked for: the script's goes on.
            QTest::addRow("a link whose script opens another address%s", qPrintable(where))
                << u"scripted"_s << inFrame << BaseUrl + u"promo/?scripted"_s;
            // Beyond what every desktop's opener takes.
            QTest::addRow("open-too-long%s", qPrintable(where))
                << u"open-too-long"_s << inFrame << u"-"_s;
            // Nothing of the page's tells the form's address: the engine's own goes on.
            QTest::addRow("a link whose script sends a form to a new window%s", qPrintable(where))
                << u"form-link"_s << inFrame << BaseUrl + u"promo/?form=1"_s;
        }
    }
    void linksGoToTheBrowserAsThePageWroteThem()
    {
        QFETCH(QString, element);
        QFETCH(bool, inFrame);
        QFETCH(QString, opened);
        const QString page
            = BaseUrl + (inFrame ? u"test/odd-links-framed.html"_s : u"test/odd-links.html"_s);
        form_->EmbeddedWB1->Navigate(page);
        QVERIFY(waitForCompleted(page));
        const QString scope = inFrame ? u"document.getElementById('frame')"_s : QString();
        QVERIFY(waitFor([&] {
            QVariant ready;
            return runScript(documentOf(scope) + u".readyState"_s, ready)
                && ready.toString() == u"complete";
        }));
        // The address as the page's own parser writes it.
        QVariant written;
        QVERIFY(runScript(u"(() => { const e = %1.getElementById('%2');"
                          " return new URL(e.getAttribute('href') || e.dataset.href,"
                          " %1.baseURI).href; })()"_s.arg(documentOf(scope), element),
            written));
        QVERIFY(clickAndWaitForIt(element, scope));
        const std::optional<QStringList> before = openedBeforeLaterLink(scope);
        QVERIFY(before);
        QStringList expected;
        if (opened != u"-")
            expected.append(opened.isEmpty() ? written.toString() : opened);
        QCOMPARE(*before, expected);
    }

    void pageDialogsShowNothingAndAreDismissed()
    {
        const QString page = BaseUrl + u"test/dialogs.html"_s;
        form_->EmbeddedWB1->Navigate(page);
        QVERIFY(waitForCompleted(page));
        // Any dialog box that shows up is written down and closed, so that the test goes on.
        QStringList dialogsShown;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && qobject_cast<QDialog *>(window)) {
                    dialogsShown << window->windowTitle();
                    window->close();
                }
            }
        });
        closer.start(50);
        QVariant answer;
        for (const QString &button : { u"alert"_s, u"confirm"_s, u"prompt"_s, u"unload"_s })
            QVERIFY(clickAndWaitForIt(button));
        QVERIFY(waitFor([&] {
            return runScript(u"JSON.stringify(results)"_s, answer)
                && answer.toString().contains(u"unload"_s);
        }));
        QCOMPARE(
            answer.toString(), uR"({"alert":true,"confirm":false,"prompt":null,"unload":true})"_s);
        // The page asks to be kept: the refresh leaves it all the same.
        form_->RefreshWebPane();
        QVERIFY(waitForCompletedWhere(
            [](const QString &url) { return url.startsWith(FrameUrl + u"&"_s); }));
        QCOMPARE(dialogsShown, QStringList());
        QCOMPARE(visibleWindows(), 1);
    }

    void sitePagesReachNoInternalScheme()
    {
        const QString page = BaseUrl + u"test/internal.html"_s;
        form_->EmbeddedWB1->Navigate(page);
        QVERIFY(waitForCompleted(page));
        QVariant answer;
        QVERIFY(waitFor([&] {
            return runScript(u"results.resource || ''"_s, answer) && !answer.toString().isEmpty();
        }));
        QCOMPARE(answer.toString(), u"refused"_s); // the program's own picture
        // Links to the program's resources and to the banner's page fail as a missing page does:
        // the error page, not a blank pane.
        for (const QString &link : { u"qrc-link"_s, u"player-link"_s }) {
            completed_->clear();
            form_->EmbeddedWB1->Navigate(page);
            QVERIFY(waitForCompleted(page));
            QVERIFY(clickElement(link));
            QVERIFY(waitForCompletedWhere(
                [](const QString &url) { return url.endsWith(u"/Res/error.html"_s); }));
        }
        QCOMPARE(browser_.opened, QStringList());
    }

    void aStalledSiteGivesTheErrorPageInTime()
    {
        // A site that takes the connection and never answers.
        QTcpServer stalledSite;
        QVERIFY(stalledSite.listen(QHostAddress::LocalHost));
        QList<QTcpSocket *> held;
        connect(&stalledSite, &QTcpServer::newConnection, this,
            [&] { held << stalledSite.nextPendingConnection(); });
        const QString stalled
            = u"http://127.0.0.1:%1/"_s.arg(stalledSite.serverPort()) + site_pages::kMiniPage;
        QElapsedTimer waited;
        waited.start();
        form_->EmbeddedWB1->Navigate(stalled);
        QVERIFY(waitForCompletedWhere(
            [](const QString &url) { return url.endsWith(u"/Res/error.html"_s); }));
        qInfo("error page after %.1f s", waited.elapsed() / 1000.0);
        QVERIFY(waited.elapsed() >= TEmbeddedWB::kCommitTimeoutMs);
        QVERIFY(!held.isEmpty()); // the pane did reach the site
        // The refresh works from there as ever.
        form_->RefreshWebPane();
        QVERIFY(waitForCompletedWhere(
            [](const QString &url) { return url.startsWith(FrameUrl + u"&"_s); }));
    }

    void aPageThatHasArrivedIsKeptThoughAPartOfItStalls()
    {
        QTcpServer stalledSite;
        QVERIFY(stalledSite.listen(QHostAddress::LocalHost));
        QElapsedTimer held;
        connect(&stalledSite, &QTcpServer::newConnection, this, [&] {
            stalledSite.nextPendingConnection();
            held.start();
        });
        // A short bound, so that the test need not wait out the real one.
        form_->EmbeddedWB1->setCommitTimeout(1000);
        const QString page
            = BaseUrl + u"test/stalled-part.html?port=%1"_s.arg(stalledSite.serverPort());
        form_->EmbeddedWB1->Navigate(page);
        // The page has arrived, while its picture keeps it loading well past the bound.
        QVariant answer;
        QVERIFY(waitFor(
            [&] { return runScript(u"window.arrived === true"_s, answer) && answer.toBool(); }));
        QVERIFY(waitFor([&] {
            return held.isValid() && held.elapsed() > 3 * form_->EmbeddedWB1->commitTimeout();
        }));
        QVERIFY(form_->EmbeddedWB1->page()->isLoading());
        QCOMPARE(failures_, 0);
        QCOMPARE(form_->EmbeddedWB1->url().toString(), page);
    }

    void aPageStuckInAnEndlessLoopIsLeftByOneRefresh()
    {
        const QString page = BaseUrl + u"test/loop.html"_s;
        form_->EmbeddedWB1->Navigate(page);
        QVERIFY(waitForCompleted(page));
        // The page's renderer no longer answers.
        QVERIFY(waitFor([&] {
            QVariant answer;
            return !::runScript(form_->EmbeddedWB1->page(), u"1"_s, answer, 1000);
        }));
        const qint64 stuckRenderer = form_->EmbeddedWB1->page()->renderProcessPid();
        QVERIFY(stuckRenderer > 0);
        QElapsedTimer waited;
        waited.start();
        completed_->clear();
        failures_ = 0;
        form_->RefreshWebPane();
        // The mini page comes with no error page before it and no second refresh.
        const auto miniPage = [](const QString &url) { return url.startsWith(FrameUrl + u"&"_s); };
        QVERIFY(waitForCompletedWhere([&](const QString &url) {
            return miniPage(url) || url.endsWith(u"/Res/error.html"_s);
        }));
        qInfo("mini page again after %.1f s", waited.elapsed() / 1000.0);
        QVERIFY(miniPage(completed_->constLast().at(0).toString()));
        QCOMPARE(failures_, 0);
        // The stuck renderer has gone, and its endless loop with it.
        QVERIFY(waitFor([&] { return !QFileInfo::exists(u"/proc/%1"_s.arg(stuckRenderer)); }));
        QVariant answer;
        QVERIFY(runScript(u"1 + 1"_s, answer));
        QCOMPARE(answer.toInt(), 2);
    }

    void aSiteThatGoesAwayAndComesBackReturnsWithNoClick()
    {
        QVERIFY(refreshWhileTheSiteIsAway());
        // Within the first pauses of the retry: a few seconds, then twice as many.
        QVERIFY(waitForCompletedWhere([](const QString &url) { return url == FrameUrl; },
            3 * NetworkRetry::kFirstPauseMs + kDeadlineMs));
        QCOMPARE(browser_.opened, QStringList());
    }

    // A retry asks the site first: one that fails again leaves the error page as it is, with
    // no new load of it for each pause.
    void aRetryThatFailsAgainLeavesTheErrorPageAsItIs()
    {
        site_.stop();
        completed_->clear();
        form_->RefreshWebPane();
        QVERIFY(waitForCompletedWhere([](const QString &url) { return isErrorPage(QUrl(url)); }));
        // Past the first two pauses, the second one's retry included.
        QTest::qWait(3 * NetworkRetry::kFirstPauseMs + 1000);
        QCOMPARE(completed_->size(), 1);
        QCOMPARE(failures_, 1);
        QVERIFY(site_.start());
        QVERIFY(waitForCompletedWhere([](const QString &url) { return url == FrameUrl; },
            4 * NetworkRetry::kFirstPauseMs + kDeadlineMs));
        QCOMPARE(failures_, 1);
    }

    // No timed retry while the system says there is no network: it comes with the network.
    void whileTheSystemSaysOfflineTheRetryWaitsForTheNetwork()
    {
        networkManager_.setState(FakeNetworkManager::kDisconnected);
        QVERIFY(refreshWhileTheSiteIsAway());
        QNetworkInformation *system = QNetworkInformation::instance();
        QVERIFY(system);
        QVERIFY(waitFor([&] {
            return system->reachability() == QNetworkInformation::Reachability::Disconnected;
        }));
        const qsizetype before = frameRequests().size();
        QTest::qWait(2 * NetworkRetry::kFirstPauseMs);
        QCOMPARE(frameRequests().size(), before);
        QVERIFY(isErrorPage(form_->EmbeddedWB1->url()));
        networkManager_.setState(FakeNetworkManager::kConnectedGlobal);
        // At once: well inside the next pause.
        QVERIFY(waitForCompletedWhere([](const QString &url) { return url == FrameUrl; }));
    }

    void aPageTheSiteServesIsNotTriedAgain()
    {
        const qsizetype before = frameRequests().size();
        const QString failing = BaseUrl + u"test/status/503"_s;
        form_->EmbeddedWB1->Navigate(failing);
        QVERIFY(waitForCompletedWhere(
            [](const QString &url) { return url.endsWith(u"/Res/error.html"_s); }));
        QTest::qWait(2 * NetworkRetry::kFirstPauseMs);
        QCOMPARE(frameRequests().size(), before);
        QVERIFY(isErrorPage(form_->EmbeddedWB1->url()));
    }

    void aHiddenWindowWaitsForTheWindowOrTheNetwork_data()
    {
        QTest::addColumn<bool>("networkComesBack");
        QTest::newRow("until it is shown") << false;
        QTest::newRow("until the system says the network is back") << true;
    }
    void aHiddenWindowWaitsForTheWindowOrTheNetwork()
    {
        QFETCH(bool, networkComesBack);
        form_->HideToTray();
        QVERIFY(refreshWhileTheSiteIsAway());
        const qsizetype before = frameRequests().size();
        // Well past the first pause: nothing is asked of the site while the window is hidden.
        QTest::qWait(2 * NetworkRetry::kFirstPauseMs);
        QCOMPARE(frameRequests().size(), before);
        QVERIFY(isErrorPage(form_->EmbeddedWB1->url()));
        if (networkComesBack) {
            // Through NetworkManager's own signals and Qt's backend for them.
            QNetworkInformation *system = QNetworkInformation::instance();
            QVERIFY(system);
            QCOMPARE(system->backendName(), u"networkmanager"_s);
            networkManager_.setState(FakeNetworkManager::kDisconnected);
            QVERIFY(waitFor([&] {
                return system->reachability() == QNetworkInformation::Reachability::Disconnected;
            }));
            QCOMPARE(frameRequests().size(), before);
            networkManager_.setState(FakeNetworkManager::kConnectedGlobal);
        } else
            form_->ShowMainPanel();
        QVERIFY(waitForCompletedWhere([](const QString &url) { return url == FrameUrl; }));
        QCOMPARE(form_->isVisible(), !networkComesBack);
    }

    void ctrlNIsSwallowedOthersGoOn()
    {
        const QString keysPage = BaseUrl + u"test/keys.html"_s;
        form_->EmbeddedWB1->Navigate(keysPage);
        QVERIFY(waitForCompleted(keysPage));
        QVERIFY(clickElement(u"box"_s));
        form_->activateWindow();
        QVERIFY(waitFor([&] { return form_->isActiveWindow(); }));
        // Real key presses through the display server, as a user types them.
        QCOMPARE(QProcess::execute(u"xdotool"_s,
                     { u"key"_s, u"--delay"_s, u"50"_s, u"ctrl+n"_s, u"ctrl+shift+n"_s,
                         u"ctrl+alt+n"_s, u"ctrl+m"_s, u"n"_s }),
            0);
        const QString keysScript
            = u"window.keys.filter(k => k.endsWith('n') || k.endsWith('m')).join(',')"_s;
        // The last key seen means all the earlier ones have been handled.
        QVariant keys;
        QVERIFY(waitFor(
            [&] { return runScript(keysScript, keys) && keys.toString().endsWith(u"n"_s); }));
        QCOMPARE(keys.toString(), u"CSn,CAn,Cm,n"_s);
    }

    void scriptErrorsShowNothingAndScriptsGoOn()
    {
        const QString page = BaseUrl + u"test/script-error.html"_s;
        form_->EmbeddedWB1->Navigate(page);
        QVERIFY(waitForCompleted(page));
        QVERIFY(waitFor([&] { return form_->EmbeddedWB1->title() == u"scripts-went-on"_s; }));
        QCOMPARE(failures_, 0);
        QCOMPARE(visibleWindows(), 1);
    }

    void noScrollBarsWhateverThePageSize()
    {
        const QString page = BaseUrl + u"test/tall.html"_s;
        form_->EmbeddedWB1->Navigate(page);
        QVERIFY(waitForCompleted(page));
        // Scroll bars would take their width and height out of the page's viewport, which the
        // page is taller and wider than.
        QVariant taken;
        QVERIFY(runScript(u"[window.innerWidth - document.documentElement.clientWidth,"
                          " window.innerHeight - document.documentElement.clientHeight,"
                          " document.documentElement.scrollHeight > window.innerHeight]"_s,
            taken));
        QCOMPARE(taken.toList(), QVariantList({ 0, 0, true }));
        QCOMPARE(form_->EmbeddedWB1->size(), QSize(700, 394));
    }

    void localPagesCannotReadOtherLocalFiles()
    {
        form_->EmbeddedWB1->Navigate(ErrorPageUrl());
        QVERIFY(waitForCompletedWhere(
            [](const QString &url) { return url.endsWith(u"/Res/error.html"_s); }));
        QVariant probe;
        QVERIFY(runScript(
            u"window.probe = 'pending'; fetch('file:///etc/hostname').then(r => r.text())"
            ".then(t => { window.probe = 'read'; }, e => { window.probe = 'refused'; }); 0"_s,
            probe));
        QVERIFY(waitFor([&] {
            return runScript(u"window.probe"_s, probe) && probe.toString() != u"pending"_s;
        }));
        QCOMPARE(probe.toString(), u"refused"_s);
    }

private:
    void openOtherProgramsPage(const QString &address)
    {
        const QString page = BaseUrl + u"test/other-programs.html#"_s
            + QString::fromLatin1(QUrl::toPercentEncoding(address));
        form_->EmbeddedWB1->Navigate(page);
        QVERIFY(waitForCompleted(page));
    }

    // The question about a link to another program, once it is on screen and takes input.
    OtherProgramQuestion *waitForQuestion()
    {
        if (!waitFor([&] {
                const OtherProgramQuestion *question = form_->otherProgramQuestion();
                return question && question->isVisible() && question->openButton()->isEnabled();
            }))
            return nullptr;
        return form_->otherProgramQuestion();
    }

    // A real key press (xdotool's name for it) in the question, once it has the focus.
    static bool pressInQuestion(OtherProgramQuestion *question, const QString &key)
    {
        return waitFor([&] { return question->isActiveWindow(); }) && xdotool({ u"key"_s, key });
    }

    // Clicks the page's "later" link, to a new window, and waits until the default browser has
    // it: whatever the pane handed over before has arrived by then. What came besides it; none
    // when it never came.
    std::optional<QStringList> openedBeforeLaterLink(const QString &frame = {})
    {
        const QString later = BaseUrl + site_pages::kFeedback;
        if (!clickAndWaitForIt(u"later"_s, frame)
            || !waitFor([&] { return browser_.opened.contains(later); }))
            return std::nullopt;
        QStringList before = browser_.opened;
        before.removeOne(later);
        return before;
    }

    // The texts a window shows: its labels', buttons' and boxes'.
    static QStringList visibleTexts(QWidget *window)
    {
        QStringList texts;
        for (QLabel *label : window->findChildren<QLabel *>())
            texts << label->text();
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
            texts << button->text();
        return texts;
    }

    // A real click in the middle of `widget`.
    static bool clickOn(QWidget *widget)
    {
        return widget->isVisible() && clickAt(widget->mapToGlobal(widget->rect().center()));
    }

    static bool writeFile(const QString &path, const QByteArray &contents)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
    }

    static void saveScreenshot(const QString &name)
    {
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        screen.save(QDir(artifactsDir()).filePath(name + u".png"_s));
    }

    // Windows of this process that the window manager shows (the tray icon is not one).
    static int visibleWindows()
    {
        X11Probe x11;
        const QList<X11Probe::Window> managed = x11.clientList();
        return int(std::count_if(managed.begin(), managed.end(), [&](X11Probe::Window window) {
            return x11.pid(window) == QCoreApplication::applicationPid()
                && x11.wmState(window) == 1;
        }));
    }

    // The refresh finds no site and leaves the error page; then the site is back.
    bool refreshWhileTheSiteIsAway()
    {
        site_.stop();
        completed_->clear();
        form_->RefreshWebPane();
        return waitForCompletedWhere([](const QString &url) {
            return url.endsWith(u"/Res/error.html"_s);
        }) && site_.start();
    }

    QStringList frameRequests() const
    {
        // The retry's checks (HEAD) as well as the loads.
        return site_.log().filter(QRegularExpression(u"^(GET|HEAD) /mini_web/frame\\.html"_s));
    }

    bool waitForCompletedWhere(
        const std::function<bool(const QString &)> &wanted, int timeoutMs = kDeadlineMs)
    {
        return waitFor(
            [&] {
                for (const QList<QVariant> &event : *completed_) {
                    if (wanted(event.at(0).toString()))
                        return true;
                }
                return false;
            },
            timeoutMs);
    }
    bool waitForCompleted(const QString &url)
    {
        return waitForCompletedWhere([&](const QString &completed) { return completed == url; });
    }

    [[nodiscard]] bool runScript(const QString &script, QVariant &result)
    {
        return ::runScript(form_->EmbeddedWB1->page(), script, result);
    }

    // A real mouse click on the element with this id, where the page shows it.
    // Clicks the element and waits until the page has seen the click.
    // `frame`: a script expression of the same-origin frame the element is in; empty for the
    // page itself.
    static QString documentOf(const QString &frame)
    {
        return frame.isEmpty() ? u"document"_s : frame + u".contentDocument"_s;
    }

    bool clickAndWaitForIt(const QString &id, const QString &frame = {})
    {
        const QString window = frame.isEmpty() ? u"window"_s : frame + u".contentWindow"_s;
        QVariant answer;
        return clickElement(id, frame) && waitFor([&] {
            return runScript(window + u".lastClicked"_s, answer) && answer.toString() == id;
        });
    }

    // Where the element with this id is in the pane; none when the page does not tell.
    std::optional<QPoint> elementCentre(const QString &id, const QString &frame = {})
    {
        const QString frameBox
            = frame.isEmpty() ? u"{ left: 0, top: 0 }"_s : frame + u".getBoundingClientRect()"_s;
        QVariant answer;
        if (!runScript(
                u"(() => { const f = %1;"
                " const r = %2.getElementById('%3').getBoundingClientRect();"
                " return [f.left + r.left + r.width / 2, f.top + r.top + r.height / 2]; })()"_s.arg(
                    frameBox, documentOf(frame), id),
                answer))
            return std::nullopt;
        const QVariantList box = answer.toList();
        if (box.size() != 2)
            return std::nullopt;
        return QPoint(box.at(0).toInt(), box.at(1).toInt());
    }

    bool clickElement(const QString &id, const QString &frame = {})
    {
        const std::optional<QPoint> at = elementCentre(id, frame);
        QWidget *target = form_->EmbeddedWB1->focusProxy();
        if (!at || !target)
            return false;
        QVariant answer;
        // The engine drops clicks into a frame that has only just appeared (for 500 ms, against
        // click-jacking), and sends one there only once it knows the pointer is over that frame.
        if (!frame.isEmpty()) {
            if (!waitFor([&] {
                    return runScript(frame + u".contentWindow.performance.now()"_s, answer)
                        && answer.toDouble() > 1500;
                }))
                return false;
            QTest::mouseMove(target, *at);
            if (!waitFor([&] {
                    return runScript(frame + u".contentWindow.lastHovered"_s, answer)
                        && answer.toString() == id;
                }))
                return false;
        }
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, *at);
        return true;
    }

    DemoSite site_;
    FakeNetworkManager networkManager_;
    RecordingBrowser browser_;
    QTemporaryDir noSystemFolders_;
    std::unique_ptr<QTemporaryDir> userFolders_;
    std::unique_ptr<TFormMain> form_;
    std::unique_ptr<QSignalSpy> completed_;
    int failures_ = 0;
};

ZANDREL_GUI_TEST_MAIN(TestWebPane)
#include "tst_web_pane.moc"
