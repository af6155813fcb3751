// The About window in-process, on a real display with a window manager.
#include "GuiTest.h"
#include "SkinnedFrame.h"
#include "TestSupport.h"
#include "UnitAbout.h"
#include "UnitMain.h"
#include "X11Probe.h"
#include "components/TRzBackground.h"
#include "components/TsLabel.h"
#include "components/TsWebLabel.h"
#include "content/SiteAddresses.h"

#include <QProcess>
#include <QWindow>

using namespace Qt::StringLiterals;
using namespace test_support;

class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        browser_.opened.clear();
        main_ = std::make_unique<TFormMain>(browser_);
        about_ = std::make_unique<TFormAbout>(browser_, main_.get());
        main_->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    }
    void cleanup()
    {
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
        about_->showAbout();
        QVERIFY(QTest::qWaitForWindowExposed(about_.get()));
        X11Probe x11;
        const auto windows = x11.windowsNamed(u"关于我们"_s, QCoreApplication::applicationPid());
        QCOMPARE(windows.size(), 1);
        X11Probe::Window window = windows.first();
        QCOMPARE(x11.transientFor(window), X11Probe::Window(main_->windowHandle()->winId()));
        QVERIFY(x11.windowTypes(window).contains(u"_NET_WM_WINDOW_TYPE_DIALOG"_s));
        QVERIFY(waitFor([&] { return x11.netWmState(window).contains(u"_NET_WM_STATE_ABOVE"_s); }));
        QVERIFY(x11.netWmState(window).contains(u"_NET_WM_STATE_SKIP_TASKBAR"_s));
        // Hidden and shown again, it still has none.
        about_->close();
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
        QVERIFY(qAbs(about_->geometry().center().x() - area.center().x()) <= 12);
        about_->move(60, 70);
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
        QTest::newRow("design size") << QSize(438, 271);
        QTest::newRow("enlarged") << QSize(641, 400);
        QTest::newRow("shrunk below the picture") << QSize(301, 200);
    }
    void pictureStaysCentred()
    {
        QFETCH(QSize, size);
        about_->showAbout();
        about_->resize(size.grownBy(skinnedFrame(false)));
        QVERIFY(waitFor([&] { return about_->RzBackground1->size() == size; }));
        const QPoint origin = TRzBackground::imageOrigin(size, QSize(436, 269));
        QCOMPARE(origin, QPoint((size.width() - 436) / 2, (size.height() - 269) / 2));
        const QImage shown = about_->RzBackground1->grab().toImage();
        // Banner blue at the picture's top row; near-white in its lower part; the labels stay put.
        const QPoint bannerPoint = origin + QPoint(218, 1);
        if (QRect(QPoint(0, 0), size).contains(bannerPoint))
            QCOMPARE(shown.pixelColor(bannerPoint).blue() > 150, true);
        const QPoint lowerPoint = origin + QPoint(10, 260);
        if (QRect(QPoint(0, 0), size).contains(lowerPoint))
            QCOMPARE(shown.pixelColor(lowerPoint), QColor(250, 252, 252));
        if (origin.x() > 0)
            QVERIFY(shown.pixelColor(origin.x() - 1, size.height() / 2)
                != QColor(250, 252, 252)); // gradient
        QCOMPARE(about_->sWebLabel1->pos(), QPoint(168, 214));
    }

    void linkOpensOnThePressOnceForADoubleClick_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("opens");
        QTest::newRow("click") << u"click"_s << 1;
        QTest::newRow("double-click") << u"double"_s << 1;
        QTest::newRow("press, release elsewhere") << u"drag off"_s << 1;
        QTest::newRow("two separate clicks") << u"two"_s << 2;
    }
    void linkOpensOnThePressOnceForADoubleClick()
    {
        QFETCH(QString, gesture);
        QFETCH(int, opens);
        about_->showAbout();
        QVERIFY(QTest::qWaitForWindowExposed(about_.get()));
        const QPoint on = about_->sWebLabel1->mapToGlobal(QPoint(10, 8));
        const QStringList moveOn { u"mousemove"_s, QString::number(on.x()),
            QString::number(on.y()) };
        QCOMPARE(QProcess::execute(u"xdotool"_s, moveOn), 0);
        // The skin's hot text colour under the pointer.
        const QColor hover = formSkin().color(u"HotFontColor"_s);
        QVERIFY(waitFor(
            [&] { return about_->sWebLabel1->palette().color(QPalette::WindowText) == hover; }));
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
        QVERIFY(waitFor([&] { return browser_.opened.size() >= opens; }));
        pause(300); // a second open would come at once
        QCOMPARE(browser_.opened, QStringList(opens, SiteHomeText()));
        QVERIFY(!SiteHomeText().endsWith(u'/'));
    }

private:
    RecordingBrowser browser_;
    std::unique_ptr<TFormMain> main_;
    std::unique_ptr<TFormAbout> about_;
};

ZANDREL_GUI_TEST_MAIN(TestAbout)
#include "tst_about.moc"
