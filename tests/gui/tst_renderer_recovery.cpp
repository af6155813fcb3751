// Renderers that crash or are killed (a fault, the system's out-of-memory killer, a user's kill)
// in the main window: the pane's page and the banner come back by themselves, a few times a
// minute at most. The real engine against the demo site; the renderers are the engine's own
// processes, ended as the system would end them.
#include "GuiTest.h"
#include "TestSupport.h"
#include "UnitMain.h"
#include "components/TEmbeddedWB.h"
#include "components/TsfFlashPlayer.h"
#include "content/CrashReloads.h"
#include "content/SiteAddresses.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace test_support;
using State = TsfFlashPlayer::PlayerState;

class TestRendererRecovery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(site_.start()); }

    void init()
    {
        form_ = std::make_unique<TFormMain>(browser_);
        completed_ = std::make_unique<CompletedDocuments>(form_->EmbeddedWB1);
        form_->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        QVERIFY(completed_->waitUntil([](const QString &url) { return url == FrameUrl; }));
        QVERIFY(waitFor([&] { return strip()->playerState() == State::Playing; }));
    }
    void cleanup()
    {
        completed_.reset();
        form_.reset();
    }

    void aDeadPaneRendererIsReplacedWithNoClick_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("a crash (SIGSEGV)") << SIGSEGV;
        QTest::newRow("killed (SIGKILL, as the out-of-memory killer does)") << SIGKILL;
    }
    void aDeadPaneRendererIsReplacedWithNoClick()
    {
        QFETCH(int, signal);
        const QString page = BaseUrl + u"promo/"_s; // a page the user went to in the pane
        form_->EmbeddedWB1->Navigate(page);
        QVERIFY(completed_->waitUntil([&](const QString &url) { return url == page; }));
        const qsizetype served = site_.log().count(u"GET /promo/ 200"_s);
        const qint64 renderer = paneRenderer();
        completed_->clear();
        QVERIFY(renderer > 0);
        QCOMPARE(::kill(pid_t(renderer), signal), 0);
        // The same page again, in a new renderer, fetched anew; no error page on the way.
        QVERIFY(completed_->waitUntil([&](const QString &url) { return url == page; }));
        QVERIFY(paneRenderer() > 0 && paneRenderer() != renderer);
        QCOMPARE(site_.log().count(u"GET /promo/ 200"_s), served + 1);
        QVERIFY(!completed_->any([](const QString &url) { return isErrorPage(url); }));
        QCOMPARE(browser_.opened, QStringList());
    }

    void aDeadBannerRendererIsReplacedWithNoClick_data()
    {
        aDeadPaneRendererIsReplacedWithNoClick_data();
    }
    void aDeadBannerRendererIsReplacedWithNoClick()
    {
        QFETCH(int, signal);
        const qsizetype banners = bannerRequests();
        const qint64 renderer = stripRenderer();
        const qint64 paneRendererBefore = paneRenderer();
        QVERIFY(renderer > 0 && renderer != paneRendererBefore);
        completed_->clear();
        QCOMPARE(::kill(pid_t(renderer), signal), 0);
        QVERIFY(waitFor([&] { return stripRenderer() != renderer; }));
        // The player and its movie again, and the banner moving.
        QVERIFY(waitFor([&] { return strip()->playerState() == State::Playing; }));
        QVERIFY(stripRenderer() > 0 && stripRenderer() != renderer);
        QVERIFY(bannerRequests() > banners);
        QVERIFY(bannerMoves());
        // The pane was never touched.
        QCOMPARE(paneRenderer(), paneRendererBefore);
        QVERIFY(completed_->isEmpty());
    }

    // A page that takes all the memory its renderer may have, at every load.
    void aPageThatCrashesAtEveryLoadEndsOnTheErrorPage()
    {
        const QString page = BaseUrl + u"test/eat-memory.html"_s;
        const QString request = u"GET /test/eat-memory.html 200"_s;
        const qsizetype served = site_.log().count(request);
        QSignalSpy failures(form_->EmbeddedWB1, &TEmbeddedWB::NavigateError);
        QElapsedTimer crashing;
        crashing.start();
        form_->EmbeddedWB1->Navigate(page);
        // Loaded once, and again after each of the minute's crashes: then the error page.
        QVERIFY(completed_->waitUntil([](const QString &url) { return isErrorPage(url); }));
        // (The minute's reloads are counted on the real clock: the loop is well inside it.)
        qInfo("%d loads, each crashing, in %.1f s", 1 + CrashCount::kMostInAMinute,
            crashing.elapsed() / 1000.0);
        QCOMPARE(site_.log().count(request) - served, 1 + CrashCount::kMostInAMinute);
        // Each crash told once, as a crash: the load it took with it is no failure of its own.
        QCOMPARE(failures.size(), 1 + CrashCount::kMostInAMinute);
        for (const QList<QVariant> &failure : std::as_const(failures))
            QCOMPARE(failure.at(1).value<LoadFailure>(), LoadFailure::RendererCrashed);
        // And there it stays, the page not asked for again.
        pause(3000);
        QCOMPARE(site_.log().count(request) - served, 1 + CrashCount::kMostInAMinute);
        QVERIFY(isErrorPage(form_->EmbeddedWB1->url().toString()));
        // A refresh works from there, and the count starts again.
        form_->RefreshWebPane();
        QVERIFY(completed_->waitUntil(
            [](const QString &url) { return url.startsWith(FrameUrl + u"&"_s); }));
        const qint64 renderer = paneRenderer();
        completed_->clear();
        QCOMPARE(::kill(pid_t(renderer), SIGSEGV), 0);
        QVERIFY(completed_->waitUntil(
            [](const QString &url) { return url.startsWith(FrameUrl + u"&"_s); }));
    }

    void aBannerWhoseRendererDiesAgainAndAgainStaysEmpty()
    {
        QElapsedTimer crashing;
        crashing.start();
        for (int crash = 0; crash <= CrashCount::kMostInAMinute; ++crash) {
            QVERIFY(waitFor([&] { return strip()->playerState() == State::Playing; }));
            const qint64 renderer = stripRenderer();
            QCOMPARE(::kill(pid_t(renderer), SIGSEGV), 0);
            QVERIFY(waitFor([&] { return stripRenderer() != renderer; }));
        }
        QVERIFY(waitFor([&] { return strip()->playerState() == State::Failed; }));
        qInfo("%d crashes of the playing banner in %.1f s", 1 + CrashCount::kMostInAMinute,
            crashing.elapsed() / 1000.0);
        const qsizetype banners = bannerRequests();
        pause(3000);
        QCOMPARE(strip()->playerState(), State::Failed);
        QCOMPARE(stripRenderer(), 0);
        QCOMPARE(bannerRequests(), banners);
        QVERIFY(stripIsEmpty());
        // The refresh brings it back.
        form_->RefreshFlashStrip();
        QVERIFY(waitFor([&] { return strip()->playerState() == State::Playing; }));
        QVERIFY(bannerMoves());
    }

    // The renderers the pane ends itself, stuck in a page's endless loop, are no crashes.
    void renderersThePaneEndsAreNotCounted()
    {
        const QString loop = BaseUrl + u"test/loop.html"_s;
        for (int stuck = 0; stuck <= CrashCount::kMostInAMinute; ++stuck) {
            completed_->clear();
            form_->EmbeddedWB1->Navigate(loop);
            QVERIFY(completed_->waitUntil([&](const QString &url) { return url == loop; }));
            QVERIFY(waitFor([&] {
                QVariant answer;
                return !runScript(form_->EmbeddedWB1->page(), u"1"_s, answer, 1000);
            }));
        }
        completed_->clear();
        form_->EmbeddedWB1->Navigate(FrameUrl); // ends the last stuck renderer
        QVERIFY(completed_->waitUntil([](const QString &url) { return url == FrameUrl; }));
        completed_->clear();
        QCOMPARE(::kill(pid_t(paneRenderer()), SIGKILL), 0);
        QVERIFY(completed_->waitUntil([](const QString &url) { return url == FrameUrl; }));
        QVERIFY(!completed_->any([](const QString &url) { return isErrorPage(url); }));
    }

    // A hidden window spends nothing on its dead renderers until it is shown again.
    void whileHiddenTheyComeBackWhenShown()
    {
        form_->HideToTray();
        QVERIFY(waitFor([&] { return !form_->isVisible(); }));
        const qsizetype frames = site_.log().filter(u"/mini_web/frame.html"_s).size();
        const qsizetype banners = bannerRequests();
        completed_->clear();
        QCOMPARE(::kill(pid_t(paneRenderer()), SIGKILL), 0);
        QCOMPARE(::kill(pid_t(stripRenderer()), SIGKILL), 0);
        QVERIFY(waitFor([&] { return paneRenderer() == 0 && stripRenderer() == 0; }));
        pause(3000);
        QCOMPARE(site_.log().filter(u"/mini_web/frame.html"_s).size(), frames);
        QCOMPARE(bannerRequests(), banners);
        QVERIFY(completed_->isEmpty());
        form_->ShowMainPanel();
        QVERIFY(completed_->waitUntil([](const QString &url) { return url == FrameUrl; }));
        QVERIFY(waitFor([&] { return strip()->playerState() == State::Playing; }));
        QVERIFY(bannerMoves());
    }

private:
    static bool isErrorPage(const QString &url) { return url.endsWith(u"/Res/error.html"_s); }

    TsfFlashPlayer *strip() const { return form_->sfFlashPlayer1; }
    qint64 paneRenderer() const { return form_->EmbeddedWB1->page()->renderProcessPid(); }
    qint64 stripRenderer() const
    {
        const auto *view = strip()->findChild<QWebEngineView *>();
        return view ? view->page()->renderProcessPid() : 0;
    }

    qsizetype bannerRequests() const
    {
        return site_.log().filter(u"GET /mini_web/flash.php"_s).size();
    }

    // The strip's pixels change, as the demo site's banner moves.
    bool bannerMoves()
    {
        const QImage first = strip()->grab().toImage();
        return waitFor([&] { return strip()->grab().toImage() != first && !stripIsEmpty(); });
    }
    bool stripIsEmpty() const
    {
        // Nothing of the movie's: the strip paints nothing over the window's background.
        QImage painted(strip()->size(), QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        strip()->render(&painted, QPoint(), QRegion(), QWidget::RenderFlags());
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x)
                if (qAlpha(painted.pixel(x, y)) != 0)
                    return false;
        return true;
    }

    DemoSite site_;
    RecordingBrowser browser_;
    std::unique_ptr<TFormMain> form_;
    std::unique_ptr<CompletedDocuments> completed_;
};

int main(int argc, char **argv)
{
    // A small heap for the pages' scripts, so that the page that eats memory runs out of it at
    // once (the engine's renderers otherwise have gigabytes).
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--js-flags=--max-old-space-size=64");
    const WebEngineSetup webEngine = prepareWebEngine();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    webEngine.finish();
    TestRendererRecovery test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_renderer_recovery.moc"
