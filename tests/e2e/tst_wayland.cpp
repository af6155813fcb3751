// The real client as a native Wayland client under Debian's weston: its own frame, moved by its
// title bar, minimised on close where there is no notification area, brought back by a second
// copy, and quiet about what Wayland does not let a client do.
#include "MenuCaptions.h"
#include "SkinnedFrame.h"
#include "TestSupport.h"
#include "X11Probe.h"
#include "content/SiteAddresses.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace test_support;

namespace {

const QSize kClientArea(700, 425);

QSize mainWindowSize()
{
    const QMargins frame = skinnedFrame(true);
    return kClientArea.grownBy(frame);
}

} // namespace

class TestWayland : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        session_ = std::make_unique<ClientSession>();
        site_ = std::make_unique<DemoSite>();
        desktop_ = std::make_unique<WaylandDesktop>();
        QVERIFY(site_->start());
        QVERIFY(desktop_->start(session_->runtimeDir()));
        desktop_->admit(*session_);
        probe_ = std::make_unique<X11Probe>(desktop_->display());
        QVERIFY(probe_->isConnected());
        QVERIFY(parkPointer());
        QVERIFY(waitFor([&] {
            return !(background_ = steady(QRect(QPoint(0, 0), WaylandDesktop::kOutputSize)))
                        .isNull();
        }));
        // weston's pointer is where the X pointer is: drawn in its corner, nowhere else.
        QImage desktop(WaylandDesktop::kOutputSize, QImage::Format_RGB32);
        desktop.fill(WaylandDesktop::kBackground);
        QVERIFY2(differences(desktop, false).isEmpty() && !differences(desktop, true).isEmpty(),
            "weston's pointer is not where the X pointer is");

        client_ = std::make_unique<Client>(*session_);
        QVERIFY(client_->start());
        QVERIFY(waitFor([&] { return (window_ = windowArea()).size() == mainWindowSize(); }));
    }
    void cleanup()
    {
        if (QTest::currentTestFailed() && probe_)
            screen().save(artifactsDir() + u"/wayland-"_s
                + QString::fromLatin1(QTest::currentTestFunction()) + u"-failed.png"_s);
        client_.reset();
        probe_.reset();
        desktop_.reset();
        site_.reset();
        session_.reset();
    }

    void theWindowShowsWithItsOwnFrameAndNothingOfTheCompositors()
    {
        // The size of our frame around the client area: no title bar of Qt's or weston's.
        QCOMPARE(window_.size(), mainWindowSize());
        QVERIFY(waitFor([&] { return site_->log().contains(served(site_pages::kMiniPage)); }));
        QVERIFY(waitFor([&] { return pageDrawn(); })); // saved for a look once it is
        screen().save(artifactsDir() + u"/wayland-main-window.png"_s);
        QVERIFY(client_->isRunning());
        QVERIFY2(quiet(), output_.constData());
    }

    void draggingTheTitleBarMovesTheWindow()
    {
        const QPoint bar
            = window_.topLeft() + QPoint(window_.width() / 2, skinnedFrame(true).top() / 2);
        QVERIFY(drag(bar, QPoint(10, -10)));
        QVERIFY(waitFor([&] { return windowArea() == window_.translated(60, -60); }));
        QVERIFY2(quiet(), output_.constData());
    }

    void draggingTheAboutWindowsTitleBarMovesIt()
    {
        QVERIFY(waitFor([&] { return site_->log().contains(served(site_pages::kMiniPage)); }));
        QVERIFY(waitFor([&] { return pageDrawn(); }));
        QVERIFY(choose(u"关于我们"_s));
        // The About window is where its picture is, at the top of its client area.
        QPoint picture;
        QVERIFY(waitFor([&] { return !(picture = aboutPicture()).isNull(); }));
        const QPoint bar = picture + QPoint(140, -skinnedFrame(false).top() / 2);
        QVERIFY(drag(bar, QPoint(-10, 10)));
        QVERIFY(waitFor([&] { return aboutPicture() == picture + QPoint(-60, 60); }));
        QVERIFY2(quiet(), output_.constData());
    }

    void closingMinimisesAndASecondCopyBringsTheWindowBack()
    {
        // No notification area here (none over D-Bus; Qt's own icon is an X11 window).
        QVERIFY(click(closeButton()));
        QVERIFY(waitFor([&] { return windowArea().isEmpty(); }));
        QVERIFY(client_->isRunning());

        QCOMPARE(runCopyToEnd(*session_), 0);
        QVERIFY(waitFor([&] { return windowArea().size() == mainWindowSize(); }));
        QVERIFY(client_->isRunning());
        QVERIFY2(quiet(), output_.constData());
    }

    // Wayland lets no client keep itself above others: the item still ticks and unticks.
    void stayOnTopTicksAndUnticksQuietly()
    {
        QVERIFY(waitFor([&] { return site_->log().contains(served(site_pages::kMiniPage)); }));
        // The item's check column: under the first item's image, one item lower.
        QImage columns[3];
        for (QImage &column : columns) {
            QImage menu;
            QVERIFY(choose(u"置于最前"_s, &menu));
            const std::optional<QPoint> image = findImage(menu, menuImage());
            QVERIFY(image);
            column = menu.copy(QRect(*image + QPoint(-3, 17), QSize(22, 22)));
            QVERIFY(waitFor([&] { return !menuShown(screen().copy(menuArea())); }));
        }
        QVERIFY(columns[0] != columns[1]); // ticked
        QCOMPARE(columns[2], columns[0]); // unticked
        QVERIFY2(quiet(), output_.constData());
    }

private:
    QImage screen() { return probe_->grab(QRect(QPoint(0, 0), WaylandDesktop::kOutputSize)); }

    // What a part of the screen shows once it has stopped changing; null while it changes.
    QImage steady(const QRect &area)
    {
        const QImage first = screen().copy(area);
        pause(300);
        return screen().copy(area) == first ? first : QImage();
    }

    // Where the screen differs from the empty desktop: the client's windows (the pointer is
    // parked in a corner that is left out).
    QRect windowArea() { return differences(background_, false); }
    // Where the screen differs from `from`, in the parked pointer's corner or outside it.
    QRect differences(const QImage &from, bool inParkedPointer)
    {
        const QImage now = screen();
        QRect area;
        for (int y = 0; y < now.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(now.constScanLine(y));
            const auto *was = reinterpret_cast<const QRgb *>(from.constScanLine(y));
            for (int x = 0; x < now.width(); ++x) {
                if (((row[x] ^ was[x]) & 0xFFFFFF) != 0
                    && parkedPointer().contains(x, y) == inParkedPointer)
                    area |= QRect(x, y, 1, 1);
            }
        }
        return area;
    }

    static QRect parkedPointer()
    {
        const QSize output = WaylandDesktop::kOutputSize;
        return QRect(output.width() - 60, output.height() - 60, 60, 60);
    }
    bool parkPointer()
    {
        const QPoint corner = parkedPointer().topLeft() + QPoint(20, 20);
        return input({ u"mousemove"_s, QString::number(corner.x()), QString::number(corner.y()) });
    }

    // The desktop's pointer and keyboard: those of the display weston draws into.
    bool input(const QStringList &arguments) const
    {
        return xdotool(arguments, desktop_->display());
    }

    bool click(QPoint at)
    {
        const bool clicked = input({ u"mousemove"_s, QString::number(at.x()),
            QString::number(at.y()), u"click"_s, u"1"_s });
        return parkPointer() && clicked;
    }

    QPoint closeButton() const
    {
        const CaptionRow row = captionRow(window_.size(), true);
        return window_.topLeft()
            + QPoint(row.minimizeLeft + row.buttonWidth * 3 / 2, row.top + row.buttonHeight / 2);
    }
    QPoint moreButton() const
    {
        const CaptionRow row = captionRow(window_.size(), true);
        return window_.topLeft() + row.moreButtonCentre();
    }

    // A press on `from`, six motions of `step`, and the release.
    bool drag(QPoint from, QPoint step)
    {
        if (!input({ u"mousemove"_s, QString::number(from.x()), QString::number(from.y()),
                u"mousedown"_s, u"1"_s }))
            return false;
        for (int i = 1; i <= 6; ++i) {
            const QPoint at = from + step * i;
            if (!input({ u"mousemove"_s, QString::number(at.x()), QString::number(at.y()) }))
                return false;
            pause(50); // a drag is a sequence of motions, not one jump
        }
        return input({ u"mouseup"_s, u"1"_s }) && parkPointer();
    }

    // Whether the more menu is open in `area`, a picture of where it opens: its first item's
    // image is there. (The place also shows parts of the window, whose colours change as it
    // loses and gains the focus.)
    static bool menuShown(const QImage &area) { return findImage(area, menuImage()).has_value(); }
    static QImage menuImage() { return QImage(u":/artwork/refresh-menu-image.png"_s); }
    QRect menuArea() const { return QRect(moreButton() + QPoint(-13, 9), QSize(160, 200)); }

    // Chooses the item `label` of the more menu with the keyboard. The menu opens on the press,
    // and takes the keyboard once it is on screen; `shown` gets the open menu's place.
    bool choose(const QString &label, QImage *shown = nullptr)
    {
        QImage menu;
        if (!click(moreButton()) || !waitFor([&] {
                menu = steady(menuArea());
                return !menu.isNull() && menuShown(menu);
            }))
            return false;
        if (shown)
            *shown = menu;
        const QStringList keys = menus::keysTo(menus::kMore, label);
        return !keys.isEmpty() && input(keys);
    }

    // Where the About window's picture is on the screen, pixel for pixel (its rows above the
    // labels drawn over it); null where it is not.
    QPoint aboutPicture()
    {
        const QImage picture = QImage(u":/artwork/about-picture.bmp"_s).copy(0, 0, 436, 150);
        return findImage(screen(), picture).value_or(QPoint());
    }

    // Whether the mini page is on screen: its blue headings are.
    bool pageDrawn()
    {
        const QImage page
            = screen().copy(window_.marginsRemoved(skinnedFrame(true)).adjusted(0, 60, 0, 0));
        int blue = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QColor pixel = page.pixelColor(x, y);
                blue += pixel.blue() > pixel.red() + 80;
            }
        }
        return blue > 2000;
    }

    // Nothing on the terminal about what Wayland does not let a client do.
    bool quiet()
    {
        output_ += client_->output();
        for (const QByteArray &line : output_.split('\n')) {
            if (line.contains("qpa") || line.contains("ayland") || line.contains("No such signal"))
                return false;
        }
        return true;
    }

    std::unique_ptr<ClientSession> session_;
    std::unique_ptr<DemoSite> site_;
    std::unique_ptr<WaylandDesktop> desktop_;
    std::unique_ptr<X11Probe> probe_;
    std::unique_ptr<Client> client_;
    QImage background_;
    QRect window_;
    QByteArray output_;
};

QTEST_GUILESS_MAIN(TestWayland)
#include "tst_wayland.moc"
