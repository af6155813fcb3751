// The banner strip: Ruffle playing the demo site's movie, alone in a window of a known colour and
// in the main window; pixels read back from the X screen.
#include "BannerMovie.h"
#include "GuiTest.h"
#include "TestSupport.h"
#include "UnitMain.h"
#include "X11Probe.h"
#include "components/TEmbeddedWB.h"
#include "components/TRzBmpButton.h"
#include "components/TsEdit.h"
#include "components/TsfFlashPlayer.h"
#include "content/NewWindowGate.h"
#include "content/SiteAddresses.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>

using namespace Qt::StringLiterals;
using namespace test_support;
using State = TsfFlashPlayer::PlayerState;

namespace {

// The demo banner's pieces, in strip pixels.
const QColor kLabelColour(0, 102, 153);
const QPoint kInsideLabel(60, 10);
constexpr int kBlockRow = 10;
constexpr int kTrackLeft = 124;
// A row the movie never draws on right of the label: the window behind shows through there.
const QPoint kAlwaysClear(200, 1);
// The strip's first pause before it fetches again a movie that the network failed, in the tests
// that wait for it: short, so that they need not wait out the real one.
constexpr int kRetryPauseMs = 1000;

bool isOrange(QRgb pixel)
{
    return qRed(pixel) > 230 && qGreen(pixel) > 100 && qGreen(pixel) < 160 && qBlue(pixel) < 40;
}

// The left edge of the moving block, or -1 when it is not to be seen.
int blockPosition(const QImage &strip)
{
    for (int x = kTrackLeft; x < strip.width(); ++x) {
        if (isOrange(strip.pixel(x, kBlockRow)))
            return x;
    }
    return -1;
}

// The frame of the demo banner's loop that shows the block at `left`, or -1.
int frameWithBlockAt(int left)
{
    for (int frame = 0; frame < banner::kFrameCount; ++frame) {
        if (banner::blockLeft(frame) == left)
            return frame;
    }
    return -1;
}

// The largest difference of one colour channel between two pictures of the same size.
int largestDifference(const QImage &one, const QImage &other)
{
    int largest = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y), b = other.pixel(x, y);
            largest = std::max({ largest, std::abs(qRed(a) - qRed(b)),
                std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)) });
        }
    }
    return largest;
}

bool allPixelsAre(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != colour.rgb())
                return false;
        }
    }
    return true;
}

} // namespace

class TestFlashStrip : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(site_.start());
        // A site that takes the connection and never answers.
        QVERIFY(stallingSite_.listen(QHostAddress::LocalHost));
        connect(&stallingSite_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *held = stallingSite_.nextPendingConnection()) {
                held->setParent(&stallingSite_);
                ++stalledConnections_;
            }
        });
        QVERIFY(probe_.isConnected());
        QVERIFY2(QFileInfo::exists(TsfFlashPlayer::defaultPlayerFolder() + u"/ruffle.js"_s),
            "Ruffle is not in the build tree; scripts/setup installs it");
    }

    void cleanup()
    {
        QVERIFY(site_.request(u"/test/banner/plain"_s));
        form_.reset();
        host_.reset();
        browser_.opened.clear();
    }

    // --- the component alone, over a window of a colour of its own

    void playsTheMovieOverTheWindowsBackground()
    {
        TsfFlashPlayer *strip = showStripAlone();
        strip->setMovie(FlashUrl);
        strip->Play();
        QVERIFY(waitForState(strip, State::Playing));

        QVERIFY(
            waitFor([&] { return grabStrip(strip).pixel(kInsideLabel) == kLabelColour.rgb(); }));
        const QImage shown = grabStrip(strip);
        QCOMPARE(QColor(shown.pixel(kAlwaysClear)), kHostColour);
        QVERIFY(blockMoves(strip));
    }

    // The strip paints the player's pixels itself: they must be what the engine draws for the
    // same frame, translucent ones and partly covered edges included. Also run at twice the
    // size (QT_SCALE_FACTOR=2, gui.tst_flash_strip_at_2x).
    void drawsWhatTheEngineDrawsForTheSameFrame()
    {
        TsfFlashPlayer *strip = playAlone(u"still"_s);
        QVERIFY(strip);
        // The engine's own drawing: the same movie and player settings on a page it shows.
        QWidget referenceHost;
        paintInHostColour(&referenceHost);
        referenceHost.setGeometry(host_->geometry().translated(0, host_->height() + 40));
        auto *reference = new QWebEngineView(&referenceHost);
        reference->setPage(new QuietPage(reference));
        reference->page()->setBackgroundColor(Qt::transparent);
        reference->setGeometry(strip->geometry());
        reference->load(QUrl(BaseUrl + u"test/banner.html"_s));
        referenceHost.show();
        QVERIFY(QTest::qWaitForWindowExposed(&referenceHost));

        const int ratio = qRound(strip->devicePixelRatioF());
        // White at half its strength over nothing but the window, and the block's left edge.
        const QPoint inVeil((banner::kVeilRight - 5) * ratio, 2 * ratio);
        const QPoint blockEdge(banner::kTrackLeft * ratio, 10 * ratio);
        const auto shown = [&](QWidget *widget) {
            const QImage image = screenPixels(widget);
            return image.pixel(kInsideLabel * ratio) != kHostColour.rgb()
                && image.pixel(inVeil) != kHostColour.rgb();
        };
        QVERIFY(waitFor([&] { return shown(strip) && shown(reference); }));
        const QImage ours = screenPixels(strip);
        const QImage engines = screenPixels(reference);
        QCOMPARE(ours.size(), QSize(280, 20) * ratio);
        QCOMPARE(engines.size(), ours.size());
        // Colours may differ by a step where the page's colours are read back without their
        // premultiplied alpha.
        QVERIFY2(largestDifference(ours, engines) <= 2,
            qPrintable(u"differs by %1"_s.arg(largestDifference(ours, engines))));
        // Translucent and partly covered pixels are there to compare: neither the window's
        // colour nor the shape's.
        for (const QPoint at : { inVeil, blockEdge }) {
            const QColor colour = ours.pixel(at);
            QVERIFY2(
                colour != kHostColour && colour != QColor(Qt::white) && colour != QColor(0xff8000),
                qPrintable(colour.name()));
        }
    }

    // The frames shown are the movie's, at its rate: each one once, none left out, none late.
    void framesShownMatchTheMoviesRate_data()
    {
        QTest::addColumn<QString>("banner");
        QTest::addColumn<int>("rate");
        QTest::newRow("12 a second") << u"12fps"_s << 12;
        QTest::newRow("24 a second") << u"plain"_s << 24;
        QTest::newRow("60 a second") << u"60fps"_s << 60;
        // Ticked seldom while it rests; once it moves again, every frame.
        QTest::newRow("moving again after a rest") << u"pausing"_s << 24;
    }
    void framesShownMatchTheMoviesRate()
    {
        QFETCH(QString, banner);
        QFETCH(int, rate);
        TsfFlashPlayer *strip = playAlone(banner);
        QVERIFY(strip);
        QVERIFY(
            waitFor([&] { return grabStrip(strip).pixel(kInsideLabel) == kLabelColour.rgb(); }));

        // The loop's frames each show the block at a place of its own: the place tells the frame.
        FrameWatch watch(strip);
        const int loops = banner == u"pausing" ? 2 : 4;
        const int loopFrames
            = banner::kFrameCount + (banner == u"pausing" ? banner::kPauseFrames : 0);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(waitFor([&] { return clock.elapsed() * rate >= 1000 * loops * loopFrames; }));
        const QList<int> frames = watch.frames();
        QVERIFY2(frames.size() > 2, qPrintable(u"%1 frames"_s.arg(frames.size())));
        // How far the movie went, from frame to frame shown.
        int advanced = 0;
        for (qsizetype i = 1; i < frames.size(); ++i)
            advanced += (frames[i] - frames[i - 1] + banner::kFrameCount) % banner::kFrameCount;
        const double seconds = watch.seconds();
        const QString figures
            = u"%1 frames shown, %2 frames played in %3 s"_s.arg(frames.size() - 1)
                  .arg(advanced)
                  .arg(seconds, 0, 'f', 2);
        // The pausing movie's first frame after its rest may come a few frames late.
        const double shownShare = double(frames.size() - 1) / advanced;
        QVERIFY2(shownShare >= (banner == u"pausing" ? 0.85 : 0.9), qPrintable(figures));
        if (banner != u"pausing") {
            const double playedRate = advanced / seconds;
            QVERIFY2(playedRate >= 0.8 * rate && playedRate <= 1.1 * rate, qPrintable(figures));
        }
    }

    // Hidden with its window (in the tray, minimised), the strip's page runs nothing, and the
    // movie goes on where it stopped once the strip shows again.
    void restsWhileHiddenAndGoesOnWhereItStopped()
    {
        TsfFlashPlayer *strip = playAlone(u"12fps"_s);
        QVERIFY(strip);
        QWebEnginePage *page = countAnimationFrames(strip);
        QVERIFY(waitFor([&] { return animationFrames(page) > 3; }));
        int before = -1;
        QVERIFY(waitFor(
            [&] { return (before = frameWithBlockAt(blockPosition(grabStrip(strip)))) >= 0; }));

        host_->hide();
        const int framesWhenHidden = animationFrames(page);
        pause(1500); // 18 of the movie's frames
        QCOMPARE(animationFrames(page), framesWhenHidden);

        host_->show();
        QVERIFY(QTest::qWaitForWindowExposed(host_.get()));
        QVERIFY(waitFor([&] { return animationFrames(page) > framesWhenHidden; }));
        int after = -1;
        QVERIFY(waitFor(
            [&] { return (after = frameWithBlockAt(blockPosition(grabStrip(strip)))) >= 0; }));
        // A few frames on at most: those of the moments before the hiding and after the showing.
        const int advanced = (after - before + banner::kFrameCount) % banner::kFrameCount;
        QVERIFY2(advanced <= 6, qPrintable(u"from frame %1 to %2"_s.arg(before).arg(after)));
    }

    // A movie that does not change is ticked a few times a second; the pointer on the strip
    // brings back a tick a frame, for the movie's buttons to answer at once.
    void aStillMovieIsTickedSeldomUntilThePointerComes()
    {
        TsfFlashPlayer *strip = playAlone(u"still"_s);
        QVERIFY(strip);
        QWebEnginePage *page = countAnimationFrames(strip);
        pause(2000); // quiet for a second, and then some
        QVERIFY2(animationFramesPerSecond(page) <= 10, "a still movie ticked at its frame rate");

        QVERIFY(pointAt(strip, kAlwaysClear));
        QVERIFY(waitFor([&] { return animationFramesPerSecond(page, 500) >= 18; }));
        QVERIFY(pointAt(nullptr, {}));
    }

    // The movie's pointer shapes show where the user sees the movie: a hand over its link (the
    // demo banner's link is all of it).
    void showsTheMoviesPointerShapes()
    {
        TsfFlashPlayer *strip = playAlone();
        QVERIFY(strip);
        QVERIFY(
            waitFor([&] { return grabStrip(strip).pixel(kInsideLabel) == kLabelColour.rgb(); }));
        QCOMPARE(strip->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(pointAt(strip, kInsideLabel));
        QVERIFY(waitFor([&] { return strip->cursor().shape() == Qt::PointingHandCursor; }));
        QVERIFY(pointAt(nullptr, {}));
    }

    // An open audio output costs a process of the engine's and a few per cent of a core for as
    // long as the movie plays, even in silence: only a movie that can sound gets one.
    void opensAnAudioOutputOnlyForAMovieThatCanSound_data()
    {
        QTest::addColumn<QString>("banner");
        QTest::addColumn<bool>("sounds");
        QTest::newRow("the demo banner, silent") << u"plain"_s << false;
        QTest::newRow("the demo banner with a tone") << u"sounding"_s << true;
    }
    void opensAnAudioOutputOnlyForAMovieThatCanSound()
    {
        QFETCH(QString, banner);
        QFETCH(bool, sounds);
        // An output that an earlier movie of this process opened ends after its page.
        QVERIFY2(waitFor([] { return !audioServiceRuns(); }, 90000), "an earlier output stays");
        TsfFlashPlayer *strip = playAlone(banner);
        QVERIFY(strip);
        if (sounds) {
            QVERIFY(waitFor([] { return audioServiceRuns(); }));
        } else {
            pause(3000); // must not happen: the output opens as the player starts
            QVERIFY(!audioServiceRuns());
        }
        QVERIFY(blockMoves(strip)); // it plays either way
        if (sounds) {
            // A silent movie in its place closes the output, and the service ends after it.
            QVERIFY(site_.request(u"/test/banner/plain"_s));
            strip->setMovie(FlashUrl + u"&silent"_s);
            strip->Play();
            QVERIFY2(waitFor([] { return !audioServiceRuns(); }, 60000), "the output stays");
            QCOMPARE(strip->playerState(), State::Playing);
        }
    }

    void loadsOnlyWhenTheAddressChanges()
    {
        TsfFlashPlayer *strip = showStripAlone();
        const qsizetype before = bannerRequests().size();
        strip->setMovie(FlashUrl);
        for (int i = 0; i < 20; ++i) {
            strip->setMovie(FlashUrl);
            strip->Play();
        }
        QVERIFY(waitForState(strip, State::Playing));
        QCOMPARE(bannerRequestsUntilSentinel(strip, before),
            QStringList { served(site_pages::kBanner) });

        // The comparison is exact: another case is another address.
        const QString otherCase = QString(FlashUrl).replace(u".swf"_s, u".SWF"_s);
        const qsizetype beforeOther = bannerRequests().size();
        strip->setMovie(otherCase);
        QCOMPARE(strip->Movie(), otherCase);
        QVERIFY(waitFor([&] { return bannerRequests().size() > beforeOther; }));
        QCOMPARE(bannerRequestsUntilSentinel(strip, beforeOther),
            QStringList { u"GET /mini_web/flash.php?ext=.SWF 200"_s });
    }

    void failedMovieLeavesTheStripEmpty_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("not found") << BaseUrl + u"test/status/404"_s;
        QTest::newRow("server error") << BaseUrl + u"test/status/500"_s;
        QTest::newRow("a web page, not a movie") << BaseUrl + u"index.html"_s;
        QTest::newRow("refused") << u"http://127.0.0.1:18574/banner.swf"_s;
        QTest::newRow("never answered")
            << u"http://127.0.0.1:%1/banner.swf"_s.arg(stallingSite_.serverPort());
    }
    void failedMovieLeavesTheStripEmpty()
    {
        QFETCH(QString, address);
        TsfFlashPlayer *strip = showStripAlone();
        // A short bound, so that the test need not wait out the real one (the pane's test does).
        strip->setAnswerTimeout(1000);
        const bool siteAnswers = address.startsWith(BaseUrl);
        if (siteAnswers)
            strip->setRetryPause(kRetryPauseMs); // waited out below
        const qsizetype requests = site_.log().size();
        strip->setMovie(address);
        strip->Play();
        if (qstrcmp(QTest::currentDataTag(), "never answered") == 0) {
            // While it waits, the strip runs no player.
            QVERIFY(waitForState(strip, State::Loading));
            QVERIFY(waitFor([&] { return stalledConnections_ > 0; }));
            QCOMPARE(playersInPage(strip), 0);
        }
        // The site's silence ends like the pane's: after the same bound, as a failure.
        QVERIFY(waitForState(strip, State::Failed));
        // Nothing of the player is left running.
        QCOMPARE(playersInPage(strip), 0);
        // No message of the player's, once its page has seen to the failure: the window's own
        // colour shows through.
        QVERIFY(playerPageAnswers(strip));
        QVERIFY(waitFor([&] { return allPixelsAre(grabStrip(strip), kHostColour); }));

        // What the site answered is not tried again: nothing more is fetched from it, well past
        // the retry's first pause. Then the next movie plays again.
        if (siteAnswers) {
            QTest::qWait(2 * kRetryPauseMs);
            QCOMPARE(site_.log().size(), requests + 1);
        }
        strip->setMovie(FlashUrl);
        QVERIFY(waitForState(strip, State::Playing));
        QCOMPARE(playersInPage(strip), 1);
        const QStringList asked = site_.log().mid(requests);
        QCOMPARE(asked.size(), siteAnswers ? 2 : 1);
        QCOMPARE(asked.last(), served(site_pages::kBanner));
    }

    void aMovieTheNetworkFailedPlaysOnceTheSiteIsBack()
    {
        site_.stop();
        TsfFlashPlayer *strip = showStripAlone();
        strip->setRetryPause(kRetryPauseMs);
        strip->setMovie(FlashUrl);
        strip->Play();
        QVERIFY(waitForState(strip, State::Failed));
        QVERIFY(site_.start());
        // With no refresh and no paint: within the retry's first pauses.
        QVERIFY(waitFor([&] { return strip->playerState() == State::Playing; },
            3 * kRetryPauseMs + kDeadlineMs));
        QVERIFY(blockMoves(strip));
    }

    // What a movie showed goes with it when the next one fails.
    void aFailedMovieLeavesNothingOfTheOneBefore()
    {
        TsfFlashPlayer *strip = showStripAlone();
        strip->setMovie(FlashUrl);
        strip->Play();
        QVERIFY(
            waitFor([&] { return grabStrip(strip).pixel(kInsideLabel) == kLabelColour.rgb(); }));
        strip->setMovie(BaseUrl + u"test/status/404"_s);
        QVERIFY(waitForState(strip, State::Failed));
        QVERIFY(waitFor([&] { return allPixelsAre(grabStrip(strip), kHostColour); }));
        // And it stays so.
        pause(500);
        QVERIFY(allPixelsAre(grabStrip(strip), kHostColour));
    }

    void withoutRuffleTheStripStaysEmptyAndSilent()
    {
        QTemporaryDir noPlayer;
        TsfFlashPlayer *strip = showStripAlone(noPlayer.path());
        const qsizetype before = bannerRequests().size();
        strip->setMovie(FlashUrl);
        strip->Play();
        QCOMPARE(strip->playerState(), State::NoPlayer);
        QVERIFY(strip->findChild<QWebEnginePage *>() == nullptr);
        // A request of the test's own, made after: the strip's would have reached the site first.
        QVERIFY(site_.request(u"/test/sentinel"_s));
        QCOMPARE(bannerRequests().size(), before);
        QVERIFY(allPixelsAre(grabStrip(strip), kHostColour));
    }

    // --- in the main window

    void bannerLoadsAtTheFirstPaintNotAtCreation()
    {
        const qsizetype before = bannerRequests().size();
        const qsizetype frames = frameRequests().size();
        form_ = std::make_unique<TFormMain>(browser_);
        // The pane goes on to the mini page without being shown; the banner, asked for at
        // creation, would have come before that.
        QVERIFY(waitFor([&] { return frameRequests().size() > frames; }));
        QCOMPARE(form_->sfFlashPlayer1->Movie(), QString());
        QCOMPARE(bannerRequests().size(), before);

        showForm();
        QVERIFY(waitForState(form_->sfFlashPlayer1, State::Playing));
        QCOMPARE(form_->sfFlashPlayer1->Movie(), FlashUrl);
        QCOMPARE(form_->sfFlashPlayer1->geometry(), QRect(210, 0, 280, 20));
        QCOMPARE(bannerRequests().mid(before), QStringList { served(site_pages::kBanner) });
    }

    void repaintsDoNotReloadTheBanner()
    {
        form_ = std::make_unique<TFormMain>(browser_);
        showForm();
        QVERIFY(waitForState(form_->sfFlashPlayer1, State::Playing));
        const qsizetype requests = bannerRequests().size();
        int paints = 0;
        PaintCounter counter(form_->clientArea(), paints);

        QWidget cover;
        cover.setGeometry(form_->frameGeometry());
        cover.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cover));
        cover.hide();
        const auto window = X11Probe::Window(form_->windowHandle()->winId());
        form_->HideToTray();
        // Hidden as the window manager sees it (withdrawn), before it is shown again.
        QVERIFY(waitFor([&] { return !probe_.isViewable(window) && probe_.wmState(window) == 0; }));
        form_->ShowMainPanel();
        QVERIFY(waitFor([&] { return probe_.isViewable(window) && paints > 0; }));
        for (int i = 0; i < 10; ++i)
            form_->clientArea()->repaint();
        QVERIFY2(waitFor([&] { return paints >= 12; }), qPrintable(u"%1 paints"_s.arg(paints)));
        QCOMPARE(bannerRequestsUntilSentinel(form_->sfFlashPlayer1, requests), QStringList());
    }

    void refreshLoadsTheStampedBannerThenTheNextPaintThePlainOne()
    {
        form_ = std::make_unique<TFormMain>(browser_);
        showForm();
        QVERIFY(waitForState(form_->sfFlashPlayer1, State::Playing));
        const qsizetype before = bannerRequests().size();

        form_->RefreshFlashStrip();
        const QString stamped = form_->sfFlashPlayer1->Movie();
        QVERIFY2(stamped.startsWith(FlashUrl + u"&_="_s), qPrintable(stamped));
        form_->clientArea()->repaint();
        QCOMPARE(form_->sfFlashPlayer1->Movie(), FlashUrl);
        QVERIFY(waitForState(form_->sfFlashPlayer1, State::Playing));
        // Later paints load nothing.
        for (int i = 0; i < 5; ++i)
            form_->clientArea()->repaint();

        // Both went out at once; the site may have seen them in either order.
        QStringList requests = bannerRequestsUntilSentinel(form_->sfFlashPlayer1, before);
        requests.sort();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0], served(site_pages::kBanner));
        QVERIFY2(requests[1].startsWith(u"GET /"_s + site_pages::kBanner + u"&_="_s),
            qPrintable(requests[1]));
    }

    void clickOnTheBannerOpensItsLinkInTheDefaultBrowser()
    {
        form_ = std::make_unique<TFormMain>(browser_);
        showForm();
        QVERIFY(waitForState(form_->sfFlashPlayer1, State::Playing));
        QVERIFY(waitFor([&] {
            return grabStrip(form_->sfFlashPlayer1).pixel(kInsideLabel) == kLabelColour.rgb();
        }));
        const QPoint target = form_->sfFlashPlayer1->mapToGlobal(kInsideLabel);
        QVERIFY(clickAt(target));
        QVERIFY(waitFor([&] { return !browser_.opened.isEmpty(); }));
        // Once the player's page has answered a later script, it has sent all it would.
        QVERIFY(playerPageAnswers(form_->sfFlashPlayer1));
        QCOMPARE(browser_.opened, QStringList { BaseUrl + u"promo/"_s });
    }

    void theBannerOpensNothingWithoutAClick_data()
    {
        QTest::addColumn<bool>("hostileMovie");
        // What a movie's getURL does, in a loop: run as a script in the player's page.
        QTest::newRow("getURL calls from the player's page") << false;
        // A real movie that calls getURL(address, "_blank") in every frame, 24 a second.
        QTest::newRow("a movie that opens a window every frame") << true;
    }
    void theBannerOpensNothingWithoutAClick()
    {
        QFETCH(bool, hostileMovie);
        if (hostileMovie)
            QVERIFY(site_.request(u"/test/banner/hostile"_s));
        form_ = std::make_unique<TFormMain>(browser_);
        showForm();
        TsfFlashPlayer *strip = form_->sfFlashPlayer1;
        QVERIFY(waitForState(strip, State::Playing));
        if (hostileMovie) {
            // The movie has run a few frames, and each frame's call, once its block has been
            // seen in several places.
            QSet<int> positions;
            QVERIFY(waitFor([&] {
                if (const int at = blockPosition(grabStrip(strip)); at >= 0)
                    positions.insert(at);
                return positions.size() >= 3;
            }));
        } else {
            auto *page = strip->findChild<QWebEnginePage *>();
            QVERIFY(page);
            QVariant answer;
            // Addresses of the site itself: the strip's page is not on the site.
            const QString promo = BaseUrl + u"promo/"_s;
            QVERIFY(runScript(page,
                u"for (let i = 0; i < 50; i++) window.open('%1?window' + i, '_blank');"
                " location.href = '%1?navigation'; 1"_s.arg(promo),
                answer));
        }
        QVERIFY(playerPageAnswers(strip));
        QCOMPARE(browser_.opened, QStringList());

        // A click opens one window. The plain movie's is its link; the hostile movie's frames
        // call as often as its button, and whichever comes first is the one.
        QVERIFY(
            waitFor([&] { return grabStrip(strip).pixel(kInsideLabel) == kLabelColour.rgb(); }));
        QVERIFY(clickAt(strip->mapToGlobal(kInsideLabel)));
        QVERIFY(waitFor([&] { return !browser_.opened.isEmpty(); }));
        if (hostileMovie) {
            // Whatever the movie calls while the click still counts, and after.
            pause(int(NewWindowGate::kGestureLifetimeMs) + 1000);
            QVERIFY(playerPageAnswers(strip));
            QCOMPARE(browser_.opened.size(), 1);
            QVERIFY2(browser_.opened.first().startsWith(BaseUrl + u"promo/"_s),
                qPrintable(browser_.opened.first()));
        } else {
            QVERIFY(playerPageAnswers(strip));
            QCOMPARE(browser_.opened, QStringList { BaseUrl + u"promo/"_s });
        }
    }

    void withoutRuffleThePaneAndSearchStillWork()
    {
        QTemporaryDir noPlayer;
        form_ = std::make_unique<TFormMain>(browser_);
        form_->sfFlashPlayer1->setPlayerFolder(noPlayer.path());
        QSignalSpy completed(form_->EmbeddedWB1, &TEmbeddedWB::DocumentComplete);
        showForm();
        // The mini page, shown after everything the start set going.
        QVERIFY(waitFor([&] {
            return std::any_of(completed.begin(), completed.end(),
                [](const QList<QVariant> &event) { return event.at(0).toString() == FrameUrl; });
        }));
        const QColor background = form_->palette().color(QPalette::Window);
        QVERIFY(
            waitFor([&] { return allPixelsAre(grabStrip(form_->sfFlashPlayer1), background); }));
        // No message: the desktop manages no window of ours but the main one.
        for (X11Probe::Window window : probe_.clientList()) {
            if (probe_.pid(window) == QCoreApplication::applicationPid())
                QCOMPARE(probe_.name(window), form_->windowTitle());
        }

        form_->sEditSearch->setText(u"hat"_s);
        QTest::mouseClick(form_->RzBmpButtonSearch, Qt::LeftButton);
        QCOMPARE(browser_.opened, QStringList { BaseUrl + site_pages::kSearch + u"hat"_s });
    }

private:
    class PaintCounter : public QObject {
    public:
        PaintCounter(QWidget *watched, int &count) : count_(count)
        {
            watched->installEventFilter(this);
        }
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++count_;
            return false;
        }

    private:
        int &count_;
    };

    // A page whose messages to the console go nowhere.
    class QuietPage : public QWebEnginePage {
    public:
        using QWebEnginePage::QWebEnginePage;

    protected:
        void javaScriptConsoleMessage(
            JavaScriptConsoleMessageLevel, const QString &, int, const QString &) override
        {
        }
    };

    // Records the frames the strip shows, by the place of the demo banner's block in each.
    class FrameWatch : public QObject {
    public:
        explicit FrameWatch(TsfFlashPlayer *strip) : strip_(strip)
        {
            clock_.start();
            strip->installEventFilter(this);
        }
        // Each frame shown, in order, as its frame in the banner's loop.
        QList<int> frames() const { return frames_; }
        double seconds() const { return (lastMs_ - firstMs_) / 1000.0; }

    protected:
        bool eventFilter(QObject *, QEvent *event) override
        {
            // Looked at once the paint is done, before the next frame can come.
            if (event->type() == QEvent::Paint && !looking_)
                QMetaObject::invokeMethod(this, &FrameWatch::look, Qt::QueuedConnection);
            return false;
        }

    private:
        void look()
        {
            looking_ = true;
            const int frame = frameWithBlockAt(blockPosition(strip_->grab().toImage()));
            looking_ = false;
            if (frame < 0 || (!frames_.isEmpty() && frames_.last() == frame))
                return;
            if (frames_.isEmpty())
                firstMs_ = clock_.elapsed();
            lastMs_ = clock_.elapsed();
            frames_.append(frame);
        }

        TsfFlashPlayer *strip_;
        QElapsedTimer clock_;
        QList<int> frames_;
        qint64 firstMs_ = 0;
        qint64 lastMs_ = 0;
        bool looking_ = false;
    };

    // The demo site's banner of that kind, played by a strip alone; null when it does not play.
    TsfFlashPlayer *playAlone(const QString &banner = u"plain"_s)
    {
        if (!site_.request(u"/test/banner/"_s + banner))
            return nullptr;
        TsfFlashPlayer *strip = showStripAlone();
        strip->setMovie(FlashUrl);
        strip->Play();
        return waitForState(strip, State::Playing) ? strip : nullptr;
    }

    // The real pointer to a point of `strip`, or out of the way (null).
    static bool pointAt(TsfFlashPlayer *strip, QPoint inStrip)
    {
        const QPoint at = strip ? strip->mapToGlobal(inStrip) : QPoint(0, 0);
        return xdotool({ u"mousemove"_s, QString::number(at.x()), QString::number(at.y()) });
    }

    // The strip's page, from now on counting its animation frames, which drive the player.
    static QWebEnginePage *countAnimationFrames(TsfFlashPlayer *strip)
    {
        auto *page = strip->findChild<QWebEnginePage *>();
        QVariant answer;
        if (!page
            || !runScript(page,
                u"window.animationFrameCount = 0;"
                " (function count() { ++window.animationFrameCount; requestAnimationFrame(count); })(); 1"_s,
                answer))
            return nullptr;
        return page;
    }
    static int animationFrames(QWebEnginePage *page)
    {
        QVariant answer;
        return page && runScript(page, u"window.animationFrameCount"_s, answer) ? answer.toInt()
                                                                                : -1;
    }
    static double animationFramesPerSecond(QWebEnginePage *page, int ms = 1000)
    {
        const int before = animationFrames(page);
        QElapsedTimer clock;
        clock.start();
        pause(ms);
        return (animationFrames(page) - before) * 1000.0 / double(clock.elapsed());
    }

    void paintInHostColour(QWidget *host) const
    {
        host->setAutoFillBackground(true);
        QPalette palette = host->palette();
        palette.setColor(QPalette::Window, kHostColour);
        host->setPalette(palette);
        host->resize(320, 60);
    }

    // What the screen shows of `widget`, in the screen's own pixels: the window's place as the X
    // server has it (in logical pixels it may be rounded by half a pixel), the widget's in the
    // window scaled.
    QImage screenPixels(QWidget *widget)
    {
        const qreal ratio = widget->devicePixelRatioF();
        const QRect window = probe_.geometry(X11Probe::Window(widget->window()->winId()));
        const QPoint inWindow = widget->mapTo(widget->window(), QPoint(0, 0)) * ratio;
        return probe_.grab(QRect(window.topLeft() + inWindow, widget->size() * ratio));
    }

    TsfFlashPlayer *showStripAlone(const QString &playerFolder = {})
    {
        host_ = std::make_unique<QWidget>();
        paintInHostColour(host_.get());
        auto *strip = new TsfFlashPlayer(host_.get());
        if (!playerFolder.isEmpty())
            strip->setPlayerFolder(playerFolder);
        strip->setLeft(20);
        strip->setTop(20);
        strip->setWidth(280);
        strip->setHeight(20);
        host_->show();
        if (!QTest::qWaitForWindowExposed(host_.get()))
            qWarning("the strip's window was not shown");
        return strip;
    }

    void showForm()
    {
        form_->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }

    QImage grabStrip(TsfFlashPlayer *strip)
    {
        return probe_.grab(QRect(strip->mapToGlobal(QPoint(0, 0)), strip->size()));
    }

    // The moving block is found at several places.
    bool blockMoves(TsfFlashPlayer *strip)
    {
        QSet<int> positions;
        const bool moves = waitFor([&] {
            if (const int at = blockPosition(grabStrip(strip)); at >= 0)
                positions.insert(at);
            return positions.size() >= 3;
        });
        if (!moves)
            qWarning("block seen at %lld places", qlonglong(positions.size()));
        return moves;
    }

    // The engine's audio service, started below this process for an open output.
    static bool audioServiceRuns()
    {
        for (qint64 pid : processTree(QCoreApplication::applicationPid())) {
            QFile commandLine(u"/proc/%1/cmdline"_s.arg(pid));
            if (commandLine.open(QIODevice::ReadOnly)
                && commandLine.readAll().contains("--utility-sub-type=audio.mojom.AudioService"))
                return true;
        }
        return false;
    }

    static bool waitForState(TsfFlashPlayer *strip, State state)
    {
        return waitFor([&] { return strip->playerState() == state; });
    }

    QStringList bannerRequests() const
    {
        return site_.log().filter(QRegularExpression(u"^GET /mini_web/flash\\.php"_s));
    }
    QStringList frameRequests() const
    {
        return site_.log().filter(QRegularExpression(u"^GET /mini_web/frame\\.html"_s));
    }

    // The banner requests from the `from`-th on that reached the site before a later movie's:
    // the strip is given one more movie, which it asks for after anything it asked for earlier.
    QStringList bannerRequestsUntilSentinel(TsfFlashPlayer *strip, qsizetype from)
    {
        const QString sentinel = FlashUrl + u"&sentinel="_s + QString::number(++sentinels_);
        const QString sentinelRequest = u"GET "_s
            + QUrl(sentinel).toString(QUrl::RemoveScheme | QUrl::RemoveAuthority) + u" 200"_s;
        strip->setMovie(sentinel);
        if (!waitFor([&] { return bannerRequests().mid(from).contains(sentinelRequest); }))
            return { u"no request for the sentinel movie"_s };
        QStringList asked = bannerRequests().mid(from);
        return asked.mid(0, asked.indexOf(sentinelRequest));
    }

    // Whether the player's page answers a script: it has then sent everything it sent before.
    static bool playerPageAnswers(TsfFlashPlayer *strip)
    {
        auto *page = strip->findChild<QWebEnginePage *>();
        QVariant answer;
        return page && runScript(page, u"1"_s, answer);
    }

    // Ruffle's elements in the player's page, -1 when the page does not answer.
    static int playersInPage(TsfFlashPlayer *strip)
    {
        auto *page = strip->findChild<QWebEnginePage *>();
        QVariant answer;
        const QString count = u"[...document.querySelectorAll('*')]"
                              u".filter(e => e.tagName.startsWith('RUFFLE')).length"_s;
        return page && runScript(page, count, answer) ? answer.toInt() : -1;
    }

    const QColor kHostColour { 200, 40, 160 };
    QTcpServer stallingSite_;
    int stalledConnections_ = 0;
    DemoSite site_;
    X11Probe probe_;
    RecordingBrowser browser_;
    std::unique_ptr<QWidget> host_;
    std::unique_ptr<TFormMain> form_;
    int sentinels_ = 0;
};

ZANDREL_GUI_TEST_MAIN(TestFlashStrip)
#include "tst_flash_strip.moc"
