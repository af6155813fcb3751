// The About window in-process, on a real display with a window manager.
#include "GuiTest.h"
#include "SkinnedFrame.h"
#include "TestSupport.h"
#include "UnitAbout.h"
#include "UnitMain.h"
#include "X11Probe.h"
#include "components/Artwork.h"
#include "components/TRzBackground.h"
#include "components/TsLabel.h"
#include "components/TsWebLabel.h"
#include "content/SiteAddresses.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QWindow>

using namespace Qt::StringLiterals;
using namespace test_support;

class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The recorder lives as long as the test object, so addresses opened in an earlier test or
        // data row would count in this one.
        browser_.opened.clear();
        main_ = std::make_unique<TFormMain>(browser_);
        // It is given a pointer to the main window, so it is made second and destroyed first in
        // cleanup().
        about_ = std::make_unique<TFormAbout>(browser_, main_.get());
        main_->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    }
    void cleanup()
    {
        // Runs after a failed test too: a gesture that broke off between press and release must
        // not leave a button held on the display for the next test.
        releasePointerButtons();
        about_.reset();
        main_.reset();
    }

    void createdHiddenWithItsTexts()
    {
        QVERIFY(!about_->isVisible());
        QCOMPARE(about_->windowTitle(), u"关于我们"_s);
        QCOMPARE(about_->clientArea()->size(), QSize(438, 271));
        QCOMPARE(about_->sLabelVersion->text(), u"版本:1.0.0"_s);
        QCOMPARE(about_->sWebLabel1->text(), SiteHomeText());
        QCOMPARE(about_->sWebLabel1->URL(), SiteHomeText());
        QVERIFY(!about_->sLabel1->text().isEmpty());
        QCOMPARE(about_->sLabel1->pos(), QPoint(136, 192));
        QCOMPARE(about_->sWebLabel1->pos(), QPoint(168, 214));
        QCOMPARE(about_->sLabelVersion->pos(), QPoint(200, 238));
        QVERIFY(!about_->sWebLabel1->font().underline());
    }

    void oneWindowAboveTheMainWindowWithoutATaskbarEntry()
    {
        about_->showAbout();
        // Asking twice must show the same window again; the count by title and process below would
        // find a second one.
        about_->showAbout();
        QVERIFY(QTest::qWaitForWindowExposed(about_.get()));
        X11Probe x11;
        const auto windows = x11.windowsNamed(u"关于我们"_s, QCoreApplication::applicationPid());
        QCOMPARE(windows.size(), 1);
        X11Probe::Window window = windows.first();
        QCOMPARE(x11.transientFor(window), X11Probe::Window(main_->windowHandle()->winId()));
        QVERIFY(x11.windowTypes(window).contains(u"_NET_WM_WINDOW_TYPE_DIALOG"_s));
        // The window manager sets the state some time after the window is exposed, hence the wait.
        QVERIFY(waitFor([&] { return x11.netWmState(window).contains(u"_NET_WM_STATE_ABOVE"_s); }));
        QVERIFY(x11.netWmState(window).contains(u"_NET_WM_STATE_SKIP_TASKBAR"_s));
        // Hidden and shown again, it still has none.
        about_->close();
        // The old window must be gone from the screen first, or the checks after showing it again
        // could be met by its earlier state.
        QVERIFY(waitFor([&] { return !x11.isViewable(window); }));
        about_->showAbout();
        QVERIFY(QTest::qWaitForWindowExposed(about_.get()));
        window = X11Probe::Window(about_->windowHandle()->winId()); // Qt may have made a new one
        QVERIFY(waitFor([&] { return x11.wmState(window) == 1; }));
        QVERIFY(waitFor(
            [&] { return x11.netWmState(window).contains(u"_NET_WM_STATE_SKIP_TASKBAR"_s); }));
        // Bringing the main window forward leaves the About window above it.
        main_->activateWindow();
        main_->raise();
        QVERIFY(waitFor([&] {
            const auto order = x11.stackingOrder();
            // A later place in the list is higher on the screen. If the About window is missing
            // its index is -1, which is greater than no index, so the wait goes on.
            return order.indexOf(window)
                > order.indexOf(X11Probe::Window(main_->windowHandle()->winId()));
        }));
        QImage screen = x11.grabScreen();
        screen.save(artifactsDir() + u"/about.png"_s);
    }

    void centredFirstThenWhereItWasLeft()
    {
        about_->showAbout();
        QVERIFY(QTest::qWaitForWindowExposed(about_.get()));
        const QRect area = about_->screen()->availableGeometry();
        // Only the horizontal centre is checked, with 12 pixels of tolerance.
        QVERIFY(qAbs(about_->geometry().center().x() - area.center().x()) <= 12);
        about_->move(60, 70);
        // The move goes through the window manager; closing before it has taken effect would leave
        // the wrong place to come back to.
        QVERIFY(waitFor([&] { return about_->pos() == QPoint(60, 70); }));
        const QPoint left = about_->pos();
        about_->close();
        QVERIFY(waitFor([&] { return !about_->isVisible(); }));
        about_->showAbout();
        QVERIFY(QTest::qWaitForWindowExposed(about_.get()));
        QVERIFY(waitFor([&] { return about_->pos() == left; }));
    }

    void pictureStaysCentred_data()
    {
        QTest::addColumn<QSize>("size");
        // Half the difference between the client area and the picture, which these rows fix at 436
        // x 269. For 641 x 400 that is 205 / 2 = 102 and 131 / 2 = 65; for 301 x 200 it is -135 /
        // 2 = -67 and -69 / 2 = -34, where rounding down would give -68 and -35.
        QTest::addColumn<QPoint>("origin"); // of the picture, rounded toward zero
        QTest::addColumn<QPoint>("bannerAt");
        QTest::addColumn<QPoint>("lowerAt");
        // Points just outside the picture. Enlarged, it covers x 102 to 537 and y 65 to 333, so
        // 101, 538 and 334 are the first pixels beyond its left, right and bottom edges.
        QTest::addColumn<QList<QPoint>>("gradientAt");
        QTest::newRow("design size")
            << QSize(438, 271) << QPoint(1, 1) << QPoint(219, 2) << QPoint(11, 261)
            << QList<QPoint> { { 0, 135 }, { 437, 135 }, { 219, 270 } };
        QTest::newRow("enlarged") << QSize(641, 400) << QPoint(102, 65) << QPoint(320, 66)
                                  << QPoint(112, 325)
                                  << QList<QPoint> { { 101, 200 }, { 538, 200 }, { 320, 334 },
                                         { 5, 5 } };
        // Cropped about its centre: the gradient is nowhere to be seen.
        QTest::newRow("shrunk below the picture")
            << QSize(301, 200) << QPoint(-67, -34) << QPoint(150, 100) << QPoint(150, 150)
            << QList<QPoint> {};
    }
    void pictureStaysCentred()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, origin);
        QFETCH(QPoint, bannerAt);
        QFETCH(QPoint, lowerAt);
        QFETCH(QList<QPoint>, gradientAt);
        about_->showAbout();
        // The window's size includes the skin's frame, so the frame is added to leave exactly
        // `size` for the client area.
        about_->resize(size.grownBy(skinnedFrame(false)));
        QVERIFY(waitFor([&] { return about_->RzBackground1->size() == size; }));
        const QImage picture
            = artwork::aboutPicture().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(TRzBackground::imageOrigin(size, picture.size()), origin);

        // QImage's comparison also compares formats, so both images are brought to the same one.
        const QImage shown
            = about_->RzBackground1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), size);
        // Where the picture falls, it is shown pixel for pixel.
        const QRect visible = QRect(origin, picture.size()) & QRect(QPoint(0, 0), size);
        // Moves the visible part from client to picture coordinates: with the origin at (-67,
        // -34), the client's (0, 0) is the picture's (67, 34).
        QVERIFY(shown.copy(visible) == picture.copy(visible.translated(-origin)));
        const QColor banner = shown.pixelColor(bannerAt);
        QVERIFY2(banner.blue() > 150 && banner.red() < 100, qPrintable(banner.name()));
        QCOMPARE(shown.pixelColor(lowerAt), QColor(250, 252, 252));
        // Around it, the gradient alone.
        TRzBackground gradientOnly;
        // The reference is a background with no picture set, given the window's own two colours
        // and the same size, so that its pixels can be compared point by point.
        gradientOnly.setGradient(
            about_->palette().color(QPalette::Link), about_->palette().color(QPalette::Highlight));
        gradientOnly.resize(size);
        const QImage gradient = gradientOnly.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (const QPoint &point : gradientAt) {
            // Guards the table: a point under the picture would say nothing about the gradient.
            QVERIFY(!visible.contains(point));
            QCOMPARE(shown.pixelColor(point), gradient.pixelColor(point));
        }
        // With no gradient points to compare, the picture must cover the whole client area
        // instead.
        if (gradientAt.isEmpty())
            QCOMPARE(visible, QRect(QPoint(0, 0), size));
        // The labels keep their design position whatever the window's size; they do not follow the
        // centred picture.
        QCOMPARE(about_->sWebLabel1->pos(), QPoint(168, 214));
    }

    void linkOpensOnThePressOnceForADoubleClick_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("opens");
        // Each gesture at a place of its own on the link: a press near the last one and soon
        // after it would be taken for the second press of a double-click.
        QTest::addColumn<int>("x");
        QTest::newRow("click") << u"click"_s << 1 << 10;
        QTest::newRow("double-click") << u"double"_s << 1 << 30;
        QTest::newRow("press, release elsewhere") << u"drag off"_s << 1 << 50;
        QTest::newRow("two separate clicks") << u"two"_s << 2 << 70;
    }
    void linkOpensOnThePressOnceForADoubleClick()
    {
        QFETCH(QString, gesture);
        QFETCH(int, opens);
        QFETCH(int, x);
        about_->showAbout();
        QVERIFY(QTest::qWaitForWindowExposed(about_.get()));
        // The furthest row presses at x = 70, so the link has to be wider than 80 pixels for every
        // press to land on it.
        QVERIFY(about_->sWebLabel1->width() > x + 10);
        const QPoint on = about_->sWebLabel1->mapToGlobal(QPoint(x, 8));
        const QStringList moveOn { u"mousemove"_s, QString::number(on.x()),
            QString::number(on.y()) };
        QCOMPARE(QProcess::execute(u"xdotool"_s, moveOn), 0);
        // The skin's hot text colour under the pointer.
        const QColor hover = formSkin().color(u"HotFontColor"_s);
        // The colour change shows that the label has seen the pointer arrive, so the presses that
        // follow find it there.
        QVERIFY(waitFor(
            [&] { return about_->sWebLabel1->palette().color(QPalette::WindowText) == hover; }));
        // The 80 ms between the clicks of "double" make them one double-click, and the full second
        // in "two" keeps them apart. "drag off" releases in the screen's corner, so only the press
        // can have opened the link.
        QStringList actions;
        if (gesture == u"click")
            actions = { u"click"_s, u"1"_s };
        else if (gesture == u"double")
            actions = { u"click"_s, u"--repeat"_s, u"2"_s, u"--delay"_s, u"80"_s, u"1"_s };
        else if (gesture == u"drag off")
            actions = { u"mousedown"_s, u"1"_s, u"mousemove"_s, u"--sync"_s, u"0"_s, u"0"_s,
                u"mouseup"_s, u"1"_s };
        else
            actions = { u"click"_s, u"1"_s, u"sleep"_s, u"1"_s, u"click"_s, u"1"_s };
        QCOMPARE(QProcess::execute(u"xdotool"_s, actions), 0);
        // This waits for enough openings, not for the exact number: one too many could still be on
        // its way, and is caught by the comparison at the end.
        QVERIFY(waitFor([&] { return browser_.opened.size() >= opens; }));
        // The pointer's leaving and coming back, after the gesture: once the label has seen
        // both, it has handled every press before them.
        const QColor normal = formSkin().color(u"FontColor"_s);
        const auto linkColour
            = [&] { return about_->sWebLabel1->palette().color(QPalette::WindowText); };
        // The place differs from the (0, 0) where "drag off" ends, so there is a real motion for
        // --sync to wait for in that row as well.
        QVERIFY(xdotool({ u"mousemove"_s, u"--sync"_s, u"3"_s, u"3"_s }));
        QVERIFY(waitFor([&] { return linkColour() == normal; }));
        QCOMPARE(QProcess::execute(u"xdotool"_s, moveOn), 0);
        QVERIFY(waitFor([&] { return linkColour() == hover; }));
        // The list must hold the address exactly `opens` times, so a surplus opening fails here as
        // much as a wrong address.
        QCOMPARE(browser_.opened, QStringList(opens, SiteHomeText()));
        QVERIFY(!SiteHomeText().endsWith(u'/'));
    }

    // Without a mouse: the link has the keyboard once the window is shown, and Tab keeps it
    // there; Enter or Space opens it once however long it is held; Escape hides the window as
    // its close box does.
    void theLinkIsUsedFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("opens");
        QTest::newRow("Return") << int(Qt::Key_Return) << 1;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << 1;
        QTest::newRow("Space") << int(Qt::Key_Space) << 1;
        // The counterpart of the other rows: a key that does not activate the link must open
        // nothing.
        QTest::newRow("a letter") << int(Qt::Key_A) << 0;
    }
    void theLinkIsUsedFromTheKeyboard()
    {
        QFETCH(int, key);
        QFETCH(int, opens);
        about_->showAbout();
        // Being exposed is not enough here, since the application has a focus widget only while
        // one of its windows is active.
        QVERIFY(QTest::qWaitForWindowActive(about_.get()));
        QVERIFY(waitFor([&] { return QApplication::focusWidget() == about_->sWebLabel1; }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), about_->sWebLabel1);
        // Events are built by hand because a held key needs presses marked as auto-repeat.
        // sendEvent() returns once the event has been handled, so the openings can be compared
        // without waiting.
        const auto held = [&](QEvent::Type type, bool repeated) {
            QKeyEvent event(type, key, Qt::NoModifier, {}, repeated);
            QApplication::sendEvent(about_->sWebLabel1, &event);
        };
        // One real press, two repeats and the release: a link that acted on repeats would open
        // three times.
        held(QEvent::KeyPress, false);
        held(QEvent::KeyPress, true);
        held(QEvent::KeyPress, true);
        held(QEvent::KeyRelease, false);
        QCOMPARE(browser_.opened, QStringList(opens, SiteHomeText()));
        QTest::keyClick(about_->sWebLabel1, Qt::Key_Escape);
        QVERIFY(!about_->isVisible());
        // Escape must hide the About window alone.
        QVERIFY(main_->isVisible());
    }

private:
    // Declared before the windows that are given it, so it is destroyed after them.
    RecordingBrowser browser_;
    std::unique_ptr<TFormMain> main_;
    std::unique_ptr<TFormAbout> about_;
};

// Supplies a main() that prepares the web engine before the QApplication exists, which the main
// window's page needs.
ZANDREL_GUI_TEST_MAIN(TestAbout)
#include "tst_about.moc"
