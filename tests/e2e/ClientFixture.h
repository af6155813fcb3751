// What the end-to-end tests share: a private desktop session and the demo site for each test,
// the real client started as a user starts it, and where its main window is on the screen.
#pragma once

#include "SkinnedFrame.h"
#include "TestSupport.h"
#include "X11Probe.h"
#include "content/SiteAddresses.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>

class ClientFixture {
protected:
    static inline const QString kCaption = QStringLiteral("Zandrel迷你版");

    // For each test: a new session and a fresh demo site.
    bool setUp()
    {
        session_ = std::make_unique<test_support::ClientSession>();
        site_ = std::make_unique<test_support::DemoSite>();
        return site_->start() && x11_.isConnected();
    }
    void tearDown()
    {
        test_support::releasePointerButtons();
        client_.reset();
        site_.reset();
        session_.reset();
    }

    // Starts the client (the front program, as a user does) and waits for its main window.
    bool startClient(const QString &program = test_support::frontProgram())
    {
        client_ = std::make_unique<test_support::Client>(*session_, program);
        if (!client_->start() || !test_support::waitFor([&] { return mainWindowShown(); })) {
            qWarning("%s", client_->output().constData());
            return false;
        }
        return true;
    }

    // The set-up of a screen reader's tests: an accessibility bus, the client speaking to it, and
    // the mini page served.
    bool startClientOnAccessibilityBus(std::unique_ptr<test_support::AccessibilityBus> &bus)
    {
        bus = std::make_unique<test_support::AccessibilityBus>();
        if (!bus->start() || !setUp())
            return false;
        bus->admit(*session_);
        return startClient() && test_support::waitFor([&] {
            return site_->log().contains(test_support::served(site_pages::kMiniPage));
        });
    }

    // Looks the main window up again (Qt makes a new native window at the first hide after the
    // stay-on-top setting changed): true when it is on screen in its normal state.
    bool mainWindowShown()
    {
        return (main_ = x11_.shownWindowNamed(kCaption, client_->pid())) != 0;
    }

    // The client's main window on a display of the test's own, once it is there in its normal
    // state; 0 if it never is.
    static X11Probe::Window normalMainWindow(X11Probe &x11, const test_support::Client &client)
    {
        X11Probe::Window window = 0;
        const bool shown = test_support::waitFor([&] {
            const auto found = x11.managedWindowsNamed(kCaption, client.pid());
            window = found.isEmpty() ? 0 : found.first();
            return window && x11.wmState(window) == 1;
        });
        return shown ? window : 0;
    }

    // The X11 tray icon's centre once the tray has stopped laying it out: an icon of the previous
    // client that goes away, or the tray growing, moves it after it was embedded.
    QPoint trayIconCentre()
    {
        QRect place;
        QElapsedTimer unchangedFor;
        const bool found = test_support::waitFor([&] {
            const QList<X11Probe::Window> icons = x11_.trayIconsOf(client_->pid());
            const QRect now = icons.isEmpty() ? QRect() : x11_.geometry(icons.first());
            if (now != place || !now.isValid()) {
                place = now;
                unchangedFor.start();
            }
            return place.isValid() && unchangedFor.elapsed() >= 300;
        });
        return found ? place.center() : QPoint();
    }

    // The client area in screen coordinates: the window less its own frame and title bar.
    QRect clientArea()
    {
        return x11_.geometry(main_).marginsRemoved(test_support::skinnedFrame(true));
    }
    // A point given in window coordinates, on the screen.
    QPoint inWindow(QPoint point) { return x11_.geometry(main_).topLeft() + point; }

    X11Probe x11_;
    std::unique_ptr<test_support::ClientSession> session_;
    std::unique_ptr<test_support::DemoSite> site_;
    std::unique_ptr<test_support::Client> client_;
    X11Probe::Window main_ = 0;
};
