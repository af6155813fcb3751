// The real client on screens scaled as a desktop's scaling setting scales them (QT_SCALE_FACTOR):
// the same layout in logical pixels at 1x, 1.25x, 1.5x and 2x, and at 2x the images' own 2x
// drawings on screen, pixel for pixel, where a 1x image blown up would be blurred.
#include "ClientFixture.h"
#include "content/SiteAddresses.h"

#include "components/Artwork.h"

#include <QTest>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;
using namespace test_support;

namespace {

const QSize kClientArea(700, 425);
// Where the search row's controls stand in the client area, in logical pixels.
const QRect kSearchBox(540, 0, 100, 22);
const QRect kSearchButton(639, 0, 21, 22);
const QColor kSearchButtonRim(40, 104, 176);
const QRect kRefreshButton(669, 0, 22, 22);

// How closely `drawing` is found in `area`: the least mean difference per channel at any place
// in the area, the drawing laid over the colour the area shows at that place's corner (where
// the drawings here are transparent, or their plain ground).
double bestMatch(const QImage &area, const QImage &drawing)
{
    const QImage shown = area.convertToFormat(QImage::Format_RGB32);
    const QImage wanted = drawing.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double best = 255;
    for (int top = 0; top + wanted.height() <= shown.height(); ++top) {
        for (int left = 0; left + wanted.width() <= shown.width(); ++left) {
            const QRgb ground = shown.pixel(left, top);
            qint64 difference = 0;
            for (int y = 0; y < wanted.height(); ++y) {
                for (int x = 0; x < wanted.width(); ++x) {
                    const QRgb w = wanted.pixel(x, y);
                    const int clear = 255 - qAlpha(w);
                    const QRgb a = shown.pixel(left + x, top + y);
                    difference += qAbs(qRed(a) - (qRed(w) + qRed(ground) * clear / 255))
                        + qAbs(qGreen(a) - (qGreen(w) + qGreen(ground) * clear / 255))
                        + qAbs(qBlue(a) - (qBlue(w) + qBlue(ground) * clear / 255));
                }
            }
            best = qMin(best, double(difference) / (3.0 * wanted.width() * wanted.height()));
        }
    }
    return best;
}

// An image of the artwork at `scale`, the way it would be drawn from its 2x or its 1x drawing.
QImage fittedFrom(const QString &fileName, int drawnAt, qreal scale)
{
    const QImage one(u":/artwork/"_s + fileName);
    const QSize device(
        int(std::lround(one.width() * scale)), int(std::lround(one.height() * scale)));
    return QImage(u":/artwork/"_s + artwork::atScale(fileName, drawnAt))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QRect scaled(const QRect &logical, qreal scale)
{
    const auto at = [scale](int v) { return int(std::lround(v * scale)); };
    return QRect(QPoint(at(logical.left()), at(logical.top())),
        QPoint(at(logical.right() + 1) - 1, at(logical.bottom() + 1) - 1));
}

bool near(QColor a, QColor b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

class TestHighDensity : public QObject, protected ClientFixture {
    Q_OBJECT
private slots:
    void init() { QVERIFY(setUp()); }
    void cleanup()
    {
        if (QTest::currentTestFailed() && desktop_)
            X11Probe(desktop_->display())
                .grabScreen()
                .save(artifactsDir() + u"/high-density-"_s
                    + QString::fromLatin1(QTest::currentTestFunction()) + u"-failed.png"_s);
        client_.reset();
        screen_.reset();
        desktop_.reset();
        tearDown();
    }

    void theLayoutStaysTheSameInLogicalPixels_data()
    {
        QTest::addColumn<qreal>("scale");
        for (qreal scale : { 1.0, 1.25, 1.5, 2.0 })
            QTest::addRow("%g", scale) << scale;
    }
    void theLayoutStaysTheSameInLogicalPixels()
    {
        QFETCH(qreal, scale);
        QVERIFY(startAt(scale));
        const QRect window = screen_->geometry(window_);
        const QSize logical = kClientArea.grownBy(skinnedFrame(true));
        QVERIFY2(qAbs(window.width() - logical.width() * scale) <= 1
                && qAbs(window.height() - logical.height() * scale) <= 1,
            qPrintable(u"%1 x %2"_s.arg(window.width()).arg(window.height())));
        QVERIFY(waitFor([&] { return site_->log().contains(served(site_pages::kMiniPage)); }));

        const QPoint client = clientOrigin(window, scale);
        QImage shown;
        QVERIFY(waitFor([&] {
            shown = screen_->grab(window);
            return pageDrawn(shown, scale);
        }));
        const auto onScreen = [&](const QRect &logicalRect) {
            return scaled(logicalRect, scale).translated(client - window.topLeft());
        };

        // The search button: its rim's blue covers the place of 21 x 22 logical pixels.
        const QRect row = onScreen(QRect(0, 0, kClientArea.width(), 30));
        QRect rim;
        for (int y = row.top(); y <= row.bottom(); ++y) {
            for (int x = row.left(); x <= row.right(); ++x) {
                if (near(shown.pixelColor(x, y), kSearchButtonRim, 12))
                    rim |= QRect(x, y, 1, 1);
            }
        }
        const QRect button = onScreen(kSearchButton);
        QVERIFY2(qAbs(rim.left() - button.left()) <= 1 && qAbs(rim.top() - button.top()) <= 1
                && qAbs(rim.right() - button.right()) <= 1
                && qAbs(rim.bottom() - button.bottom()) <= 1,
            qPrintable(u"rim at %1,%2 %3 x %4"_s.arg(rim.x())
                           .arg(rim.y())
                           .arg(rim.width())
                           .arg(rim.height())));

        // The search box keeps its whole frame (its right side lies under the button): the
        // middle of each side in one colour, not the white inside.
        const QRect box = onScreen(kSearchBox);
        const QColor top = shown.pixelColor(box.center().x(), box.top());
        const QColor bottom = shown.pixelColor(box.center().x(), box.bottom());
        const QColor left = shown.pixelColor(box.left(), box.center().y());
        const QColor inside = shown.pixelColor(box.center());
        QCOMPARE(inside, QColor(Qt::white));
        QVERIFY2(bottom != inside && top == bottom && left == bottom,
            qPrintable(u"top %1 left %2 bottom %3"_s.arg(top.name(), left.name(), bottom.name())));

        shown.save(artifactsDir() + u"/main-window-at-%1x.png"_s.arg(scale));
    }

    // Between 1x and 2x the images on screen are the 2x drawings made smaller, not the 1x ones
    // made larger: the bitmap buttons, and the first menu item's image once the menu is open.
    void betweenOneAndTwoTheTwoXDrawingsAreShownSmaller_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::newRow("1.25") << 1.25;
        QTest::newRow("1.5") << 1.5;
    }
    void betweenOneAndTwoTheTwoXDrawingsAreShownSmaller()
    {
        QFETCH(qreal, scale);
        QVERIFY(startAt(scale));
        const QRect window = screen_->geometry(window_);
        const QPoint client = clientOrigin(window, scale);
        const auto looksDrawnFromTwoX = [&](const QRect &logicalPlace, const QString &fileName) {
            const QImage area = screen_->grab(
                scaled(logicalPlace, scale).translated(client).adjusted(-3, -3, 3, 3));
            const double fromTwo = bestMatch(area, fittedFrom(fileName, 2, scale));
            const double fromOne = bestMatch(area, fittedFrom(fileName, 1, scale));
            return fromTwo < 4 && fromTwo < fromOne;
        };
        QVERIFY(waitFor([&] { return looksDrawnFromTwoX(kSearchButton, u"search-button.png"_s); }));
        QVERIFY(looksDrawnFromTwoX(kRefreshButton, u"refresh-button.png"_s));

        // The more menu opens under its button; its first item's image is near the menu's
        // left edge.
        const QSize logicalWindow = kClientArea.grownBy(skinnedFrame(true));
        const CaptionRow row = captionRow(logicalWindow, true);
        const QPoint more = row.moreButtonCentre();
        QVERIFY(xdotool(
            { u"mousemove"_s, QString::number(window.left() + std::lround(more.x() * scale)),
                QString::number(window.top() + std::lround(more.y() * scale)), u"click"_s, u"1"_s },
            desktop_->display()));
        const QRect imageColumn
            = QRect(more + QPoint(-40, 10), QSize(80, 40))
                  .translated(-skinnedFrame(true).left(), -skinnedFrame(true).top());
        QVERIFY(
            waitFor([&] { return looksDrawnFromTwoX(imageColumn, u"refresh-menu-image.png"_s); }));
    }

    // At 2x each image of the title bar and the search row is on screen as its 2x drawing, and
    // where twice its place at 1x is.
    void theTwoXDrawingsStandAtTwiceTheirPlaces_data()
    {
        QTest::addColumn<QString>("fileName");
        for (const char *name : { "title.png", "login-glyph.png", "register-glyph.png",
                 "more-glyph.png", "search-button.png", "refresh-button.png" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void theTwoXDrawingsStandAtTwiceTheirPlaces()
    {
        QFETCH(QString, fileName);
        const QImage one(u":/artwork/"_s + fileName);
        const QImage two(u":/artwork/"_s + artwork::atScale(fileName, 2));
        QCOMPARE(two.size(), one.size() * 2);

        std::optional<QPoint> atOneX;
        QVERIFY(startAt(1));
        QVERIFY2(waitFor([&] { return (atOneX = findInWindow(one)).has_value(); }),
            "the 1x image is not on screen at 1x");
        client_.reset();
        screen_.reset();
        desktop_.reset();

        std::optional<QPoint> atTwoX;
        QVERIFY(startAt(2));
        QVERIFY2(waitFor([&] { return (atTwoX = findInWindow(two)).has_value(); }),
            "the 2x drawing is not on screen at 2x");
        QCOMPARE(*atTwoX, *atOneX * 2);
    }

private:
    // The client on a desktop of its own, big enough for the window at 2x, scaled by `scale`;
    // the pointer in a corner, away from the window.
    bool startAt(qreal scale)
    {
        desktop_ = std::make_unique<VirtualDesktop>();
        if (!desktop_->start({ 1600, 1100 }) || !desktop_->startWindowManagerWithoutTray())
            return false;
        screen_ = std::make_unique<X11Probe>(desktop_->display());
        if (!screen_->isConnected()
            || !xdotool({ u"mousemove"_s, u"0"_s, u"1099"_s }, desktop_->display()))
            return false;
        session_->setDisplay(desktop_->display());
        session_->setVariable(u"QT_SCALE_FACTOR"_s, QString::number(scale));
        client_ = std::make_unique<Client>(*session_);
        return client_->start() && (window_ = normalMainWindow(*screen_, *client_)) != 0;
    }

    // Where the client area begins on the screen, for the main window at `window`.
    static QPoint clientOrigin(const QRect &window, qreal scale)
    {
        const QMargins frame = skinnedFrame(true);
        return window.topLeft()
            + QPoint(int(std::lround(frame.left() * scale)), int(std::lround(frame.top() * scale)));
    }

    std::optional<QPoint> findInWindow(const QImage &image)
    {
        return findImage(screen_->grab(screen_->geometry(window_)), image);
    }

    // Whether the mini page is drawn in `window`, a picture of the main window: its blue
    // headings are.
    static bool pageDrawn(const QImage &window, qreal scale)
    {
        const QImage page = window.copy(
            scaled(QRect(QPoint(0, 60) + QPoint(0, skinnedFrame(true).top()), kClientArea), scale));
        int blue = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QColor pixel = page.pixelColor(x, y);
                blue += pixel.blue() > pixel.red() + 80;
            }
        }
        return blue > 2000 * scale * scale;
    }

    std::unique_ptr<VirtualDesktop> desktop_;
    std::unique_ptr<X11Probe> screen_;
    X11Probe::Window window_ = 0;
};

QTEST_GUILESS_MAIN(TestHighDensity)
#include "tst_high_density.moc"
