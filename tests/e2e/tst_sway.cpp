// The real client under sway, a wlroots compositor that offers activation and ignores requests to
// minimise. With its window covered by another program's, a second copy started from a shell and
// a click on the panel's icon ask the compositor to activate the window, and the compositor's
// policy decides (sway's default marks the window urgent; "focus" gives it the focus): neither
// request comes with a token from a launcher, and no input of the user's reached the client.
// A window that stays on screen after a close goes on drawing.
#include "SkinnedFrame.h"
#include "StatusNotifierHost.h"
#include "SwayDesktop.h"
#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace test_support;

namespace {

const QString kAppId = QStringLiteral(ZANDREL_TEST_APP_ID);

// The page's text: dark pixels in the middle band of the window, where the mini page's lists are.
bool showsThePage(const QImage &screen, const QRect &window)
{
    const QRect band(window.left(), window.top() + window.height() * 35 / 100, window.width(),
        window.height() / 4);
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x) {
            if (qGray(screen.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

// The banner strip's pixels (280 x 20 at the client area's top, 210 pixels in).
QImage banner(const QImage &screen, const QRect &window)
{
    const QMargins frame = skinnedFrame(true);
    return screen.copy(
        QRect(window.topLeft() + QPoint(frame.left() + 210, frame.top()), QSize(280, 20)));
}

} // namespace

class TestSway : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        client_.reset();
        panel_.reset();
        sway_.reset();
        site_.reset();
        session_.reset();
    }

    void aCoveredWindowIsActivatedAsTheCompositorsPolicySays_data()
    {
        QTest::addColumn<QString>("policy");
        QTest::addColumn<bool>("fromThePanel");
        QTest::addColumn<bool>("focused");
        QTest::newRow("a second copy, sway's default") << u"urgent"_s << false << false;
        QTest::newRow("a second copy, focus allowed") << u"focus"_s << false << true;
        QTest::newRow("the panel's icon, sway's default") << u"urgent"_s << true << false;
    }
    void aCoveredWindowIsActivatedAsTheCompositorsPolicySays()
    {
        QFETCH(QString, policy);
        QFETCH(bool, fromThePanel);
        QFETCH(bool, focused);
        // waybar's part: a panel on the session bus that gives no activation token.
        QVERIFY(startClient(policy, true));
        QVERIFY(sway_->openOtherWindow());
        const auto covered = sway_->view(kAppId);
        QVERIFY(covered && !covered->focused && !covered->urgent);

        if (fromThePanel) {
            QVERIFY(waitFor([&] { return !panel_->items().isEmpty(); }));
            QVERIFY(panel_->callItem(u"Activate"_s));
        } else {
            QCOMPARE(runCopyToEnd(*session_), 0);
        }
        QVERIFY(waitFor([&] {
            const auto window = sway_->view(kAppId);
            return window && (focused ? window->focused : window->urgent);
        }));
        QVERIFY(client_->isRunning());
    }

    // No notification area: closing asks to minimise, which sway ignores.
    void aWindowLeftOnScreenAfterACloseGoesOnDrawing()
    {
        QVERIFY(startClient(u"urgent"_s, false));
        QRect window;
        QVERIFY(waitFor([&] {
            const auto view = sway_->view(kAppId);
            return view && showsThePage(sway_->grab(), window = view->rect);
        }));
        QVERIFY(sway_->close(kAppId));
        // Still there (sway does not minimise), and still drawn: for the next seconds the banner
        // moves on and the page stays in each frame (a window whose contents Qt took for
        // minimised goes blank at its next repaint, which the banner brings at once).
        QImage previous = sway_->grab();
        int bannerMoves = 0;
        QDeadlineTimer watched(5000);
        while (!watched.hasExpired()) {
            QTest::qWait(250);
            const auto view = sway_->view(kAppId);
            QVERIFY(view);
            QCOMPARE(view->rect, window);
            const QImage shown = sway_->grab();
            if (!showsThePage(shown, window))
                shown.save(artifactsDir() + u"/sway-after-close-failed.png"_s);
            QVERIFY(showsThePage(shown, window));
            bannerMoves += banner(shown, window) != banner(previous, window);
            previous = shown;
        }
        QVERIFY(bannerMoves > 0);
        QVERIFY(client_->isRunning());
    }

private:
    bool startClient(const QString &policy, bool withPanel)
    {
        session_ = std::make_unique<ClientSession>();
        site_ = std::make_unique<DemoSite>();
        sway_ = std::make_unique<SwayDesktop>(policy);
        if (!site_->start() || !sway_->start())
            return false;
        sway_->admit(*session_);
        if (withPanel) {
            panel_ = std::make_unique<StatusNotifierHost>();
            if (!panel_->start())
                return false;
            session_->setVariable(u"DBUS_SESSION_BUS_ADDRESS"_s, panel_->busAddress());
        }
        client_ = std::make_unique<Client>(*session_);
        return client_->start() && waitFor([&] {
            const auto window = sway_->view(kAppId);
            return window && window->focused;
        });
    }

    std::unique_ptr<ClientSession> session_;
    std::unique_ptr<DemoSite> site_;
    std::unique_ptr<SwayDesktop> sway_;
    std::unique_ptr<StatusNotifierHost> panel_;
    std::unique_ptr<Client> client_;
};

QTEST_GUILESS_MAIN(TestSway)
#include "tst_sway.moc"
