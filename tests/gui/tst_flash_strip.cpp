// The banner strip: Ruffle playing the demo site's movie, alone in a window of a known colour and
// in the main window; pixels read back from the X screen.
#include "GuiTest.h"
#include "TestSupport.h"
#include "UnitMain.h"
#include "X11Probe.h"
#include "components/TRzBmpButton.h"
#include "components/TsEdit.h"
#include "components/TsfFlashPlayer.h"
#include "content/SiteAddresses.h"

#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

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
        QVERIFY(probe_.isConnected());
        BuildSiteAddresses();
        QVERIFY2(QFileInfo::exists(TsfFlashPlayer::defaultPlayerFolder() + u"/ruffle.js"_s),
            "Ruffle is not in the build tree; scripts/setup installs it");
    }

    void cleanup()
    {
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
        // The block moves: several looks at it find it in several places.
        QSet<int> positions;
        for (int look = 0; look < 8; ++look) {
            positions.insert(blockPosition(grabStrip(strip)));
            pause(130);
        }
        positions.remove(-1);
        QVERIFY2(
            positions.size() >= 3, qPrintable(u"block seen at %1 places"_s.arg(positions.size())));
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
        pause(500);
        QCOMPARE(bannerRequests().size(), before + 1);

        // The comparison is exact: another case is another address.
        const QString otherCase = QString(FlashUrl).replace(u".swf"_s, u".SWF"_s);
        strip->setMovie(otherCase);
        QVERIFY(waitFor([&] { return bannerRequests().size() == before + 2; }));
        QCOMPARE(bannerRequests().last(), u"GET /mini_web/flash.php?ext=.SWF 200"_s);
        QCOMPARE(strip->Movie(), otherCase);
    }

    void failedMovieLeavesTheStripEmpty_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("not found") << BaseUrl + u"test/status/404"_s;
        QTest::newRow("server error") << BaseUrl + u"test/status/500"_s;
        QTest::newRow("a web page, not a movie") << BaseUrl + u"index.html"_s;
        QTest::newRow("refused") << u"http://127.0.0.1:18574/banner.swf"_s;
    }
    void failedMovieLeavesTheStripEmpty()
    {
        QFETCH(QString, address);
        TsfFlashPlayer *strip = showStripAlone();
        strip->setMovie(address);
        strip->Play();
        QVERIFY(waitForState(strip, State::Failed));
        const qsizetype requests = site_.log().size();
        pause(1500); // long enough for any message of the player's to appear, or a retry
        QVERIFY(allPixelsAre(grabStrip(strip), kHostColour));
        QCOMPARE(site_.log().size(), requests);

        // The next movie plays again.
        strip->setMovie(FlashUrl);
        QVERIFY(waitForState(strip, State::Playing));
    }

    void withoutRuffleTheStripStaysEmptyAndSilent()
    {
        QTemporaryDir noPlayer;
        TsfFlashPlayer *strip = showStripAlone(noPlayer.path());
        const qsizetype before = bannerRequests().size();
        strip->setMovie(FlashUrl);
        strip->Play();
        pause(1500);
        QCOMPARE(strip->playerState(), State::NoPlayer);
        QVERIFY(strip->findChild<QWebEngineView *>() == nullptr);
        QCOMPARE(bannerRequests().size(), before);
        QVERIFY(allPixelsAre(grabStrip(strip), kHostColour));
    }

    // --- in the main window

    void bannerLoadsAtTheFirstPaintNotAtCreation()
    {
        const qsizetype before = bannerRequests().size();
        form_ = std::make_unique<TFormMain>(browser_);
        pause(1000);
        QCOMPARE(form_->sfFlashPlayer1->Movie(), QString());
        QCOMPARE(bannerRequests().size(), before);

        showForm();
        QVERIFY(waitForState(form_->sfFlashPlayer1, State::Playing));
        QCOMPARE(form_->sfFlashPlayer1->Movie(), FlashUrl);
        QCOMPARE(form_->sfFlashPlayer1->geometry(), QRect(210, 0, 280, 20));
        QCOMPARE(bannerRequests().mid(before),
            QStringList { u"GET /mini_web/flash.php?ext=.swf 200"_s });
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
        form_->HideToTray();
        pause(300);
        form_->ShowMainPanel();
        for (int i = 0; i < 10; ++i)
            form_->clientArea()->repaint();
        pause(1000);

        QVERIFY2(paints >= 12, qPrintable(u"%1 paints"_s.arg(paints)));
        QCOMPARE(bannerRequests().size(), requests);
        QCOMPARE(form_->sfFlashPlayer1->playerState(), State::Playing);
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

        // Both go out at once; the site may see them in either order.
        QVERIFY(waitFor([&] { return bannerRequests().size() >= before + 2; }));
        pause(1500);
        QStringList requests = bannerRequests().mid(before);
        requests.sort();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0], u"GET /mini_web/flash.php?ext=.swf 200"_s);
        QVERIFY2(requests[1].startsWith(u"GET /mini_web/flash.php?ext=.swf&_="_s),
            qPrintable(requests[1]));
        QVERIFY(waitForState(form_->sfFlashPlayer1, State::Playing));
        // Later paints load nothing.
        for (int i = 0; i < 5; ++i)
            form_->clientArea()->repaint();
        pause(500);
        QCOMPARE(bannerRequests().size(), before + 2);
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
        pause(1000);
        QCOMPARE(browser_.opened, QStringList { BaseUrl + u"promo/"_s });
    }

    void withoutRuffleThePaneAndSearchStillWork()
    {
        QTemporaryDir noPlayer;
        form_ = std::make_unique<TFormMain>(browser_);
        form_->sfFlashPlayer1->setPlayerFolder(noPlayer.path());
        const qsizetype frames = site_.log().filter(u"GET /mini_web/frame.html"_s).size();
        showForm();
        QVERIFY(waitFor(
            [&] { return site_.log().filter(u"GET /mini_web/frame.html"_s).size() > frames; }));
        pause(1000);
        const QColor background = form_->palette().color(QPalette::Window);
        QVERIFY(allPixelsAre(grabStrip(form_->sfFlashPlayer1), background));
        // No message: the desktop manages no window of ours but the main one.
        for (X11Probe::Window window : probe_.clientList()) {
            if (probe_.pid(window) == QCoreApplication::applicationPid())
                QCOMPARE(probe_.name(window), form_->windowTitle());
        }

        form_->sEditSearch->setText(u"hat"_s);
        QTest::mouseClick(form_->RzBmpButtonSearch, Qt::LeftButton);
        QCOMPARE(browser_.opened, QStringList { BaseUrl + u"sell/search.php?kw=hat"_s });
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

    TsfFlashPlayer *showStripAlone(const QString &playerFolder = {})
    {
        host_ = std::make_unique<QWidget>();
        host_->setAutoFillBackground(true);
        QPalette palette = host_->palette();
        palette.setColor(QPalette::Window, kHostColour);
        host_->setPalette(palette);
        host_->resize(320, 60);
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

    static bool waitForState(TsfFlashPlayer *strip, State state)
    {
        // Ruffle's first start compiles its code: allow for a slow machine.
        return waitFor([&] { return strip->playerState() == state; }, 30000);
    }

    QStringList bannerRequests() const
    {
        return site_.log().filter(QRegularExpression(u"^GET /mini_web/flash\\.php"_s));
    }

    const QColor kHostColour { 200, 40, 160 };
    DemoSite site_;
    X11Probe probe_;
    RecordingBrowser browser_;
    std::unique_ptr<QWidget> host_;
    std::unique_ptr<TFormMain> form_;
};

ZANDREL_GUI_TEST_MAIN(TestFlashStrip)
#include "tst_flash_strip.moc"
