// The real program, started as a user starts it, on a desktop with a window manager and a tray.
#include "ClientFixture.h"
#include "UnitMain.h"
#include "content/SiteAddresses.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <csignal>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace test_support;

class TestStartupAndHandoff : public QObject, protected ClientFixture {
    Q_OBJECT
private slots:
    void init() { QVERIFY(setUp()); }
    void cleanup() { tearDown(); }

    void startsCentredWithTheMiniPageAndItsIcon()
    {
        QVERIFY(startClient());
        const QRect client = clientArea();
        QCOMPARE(client.size(), QSize(700, 425));
        const QPoint pane = client.topLeft() + TFormMain::kWebPaneBounds.topLeft();
        QCOMPARE(x11_.geometry(main_).size(), QSize(700, 425).grownBy(skinnedFrame(true)));
        QCOMPARE(x11_.name(main_), kCaption);
        QVERIFY(x11_.clientList().contains(main_)); // a taskbar entry
        QVERIFY(!x11_.trayIconsOf(client_->pid()).isEmpty());

        // From the loading page on to the mini page, by itself: the site is asked for it and
        // the pane (below the 30-pixel band) shows its light-blue navigation bar.
        QVERIFY(waitFor([&] { return site_->log().contains(served(site_pages::kMiniPage)); }));
        QVERIFY(waitFor([&] {
            const QImage bar = x11_.grab(QRect(pane, QSize(700, 20)));
            return !bar.isNull() && bar.pixelColor(350, 3) == QColor(0xea, 0xf2, 0xfb);
        }));
        // The banner plays in its strip, asked for once: its site-blue label box is there.
        const QRect strip(client.topLeft() + QPoint(210, 0), QSize(280, 20));
        QVERIFY(
            waitFor([&] { return x11_.grab(strip).pixelColor(60, 10) == QColor(0, 102, 153); }));
        QCOMPARE(site_->log().filter(asked(site_pages::kBanner)),
            QStringList { served(site_pages::kBanner) });
        const QImage screen = x11_.grabScreen();
        screen.save(artifactsDir() + u"/startup.png"_s);
        // Centred in the screen's work area (the task bar takes the bottom), give or take the
        // frame.
        QVERIFY2(qAbs(client.center().x() - screen.width() / 2) <= 10,
            qPrintable(QString::number(client.x())));
        QVERIFY2(client.top() > 0 && client.bottom() < screen.height() - 20,
            qPrintable(QString::number(client.y())));
    }

    void theEnginesStartReportShowsOnlyWhenAskedFor_data()
    {
        QTest::addColumn<QString>("rules"); // the user's QT_LOGGING_RULES, if any
        QTest::addColumn<bool>("shown");
        QTest::newRow("a normal start") << QString() << false;
        QTest::newRow("the user asks for it") << u"qt.webenginecontext.info=true"_s << true;
    }
    void theEnginesStartReportShowsOnlyWhenAskedFor()
    {
        QFETCH(QString, rules);
        QFETCH(bool, shown);
        if (!rules.isEmpty())
            session_->setVariable(u"QT_LOGGING_RULES"_s, rules);
        QVERIFY(startClient());
        // The report comes as the engine starts, before the pane asks the site for anything.
        QVERIFY(waitFor([&] { return site_->log().contains(served(site_pages::kMiniPage)); }));
        const QByteArray said = client_->output();
        QCOMPARE(said.contains("qt.webenginecontext"), shown);
        QCOMPARE(said.contains("Init Parameters"), shown);
    }

    void linkToANewWindowOpensInTheDefaultBrowser()
    {
        QVERIFY(startClient());
        const QRect client = clientArea();
        const QPoint pane = client.topLeft() + TFormMain::kWebPaneBounds.topLeft();
        QVERIFY(waitFor([&] {
            const QImage bar = x11_.grab(QRect(pane, QSize(700, 20)));
            return !bar.isNull() && bar.pixelColor(350, 3) == QColor(0xea, 0xf2, 0xfb);
        }));
        // "首页", the first link of the mini page's navigation bar, opens in a new window.
        const QPoint link = pane + QPoint(20, 12);
        QVERIFY(clickAt(link));
        QVERIFY(waitFor([&] { return !session_->openedAddresses().isEmpty(); }));
        QCOMPARE(session_->openedBeforeSentinel(), QStringList { baseUrl() });
        QCOMPARE(x11_.managedWindowsNamed(kCaption).size(), 1);
        QVERIFY(site_->log().filter(u"GET / "_s).isEmpty()); // the client itself did not go there
    }

    void searchOpensTheSitesSearchPageInTheDefaultBrowser()
    {
        QVERIFY(startClient());
        const QRect client = clientArea();
        const auto clickInClient = [&](QPoint point) { return clickAt(client.topLeft() + point); };
        QVERIFY(clickInClient({ 590, 11 })); // into the search box
        // Typed as a user types it. (Text outside the keyboard map, Chinese for one, xdotool cannot
        // type reliably into Xvfb; the encoding of such text is covered without the keyboard.)
        QCOMPARE(QProcess::execute(
                     u"xdotool"_s, { u"type"_s, u"--delay"_s, u"40"_s, u"it's A+B 100%~"_s }),
            0);
        QCOMPARE(QProcess::execute(u"xdotool"_s, { u"key"_s, u"Return"_s }), 0); // starts no search
        QVERIFY(clickInClient({ 649, 11 })); // the search button, twice
        QVERIFY(clickInClient({ 649, 11 }));
        const QString address = baseUrl() + site_pages::kSearch + u"it's+A%2BB+100%25%7E"_s;
        QVERIFY(waitFor([&] { return session_->openedAddresses().size() >= 2; }));
        QCOMPARE(session_->openedAddresses(), QStringList(2, address));

        // What the browser would show: the site's search page with the keyword decoded.
        QNetworkAccessManager network;
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(address)));
        QVERIFY(waitFor([&] { return reply->isFinished(); }));
        QVERIFY(QString::fromUtf8(reply->readAll())
                    .contains(u"<strong id=\"keyword\">it's A+B 100%~</strong>"_s));
        reply->deleteLater();
    }

    void closeRequestHidesToTheTray_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close button (delete-window message)") << u"message"_s;
        QTest::newRow("Alt+F4") << u"keys"_s;
    }
    void closeRequestHidesToTheTray()
    {
        QFETCH(QString, how);
        QVERIFY(startClient());
        if (how == u"message") {
            x11_.sendDeleteWindow(main_);
        } else {
            QVERIFY(waitFor([&] { return x11_.activeWindow() == main_; }));
            QCOMPARE(QProcess::execute(u"xdotool"_s, { u"key"_s, u"alt+F4"_s }), 0);
        }
        QVERIFY(waitFor([&] { return !x11_.isViewable(main_); }));
        QVERIFY(waitFor([&] { return !x11_.clientList().contains(main_); })); // no taskbar entry
        QVERIFY(client_->isRunning());
        QVERIFY(!x11_.trayIconsOf(client_->pid()).isEmpty());
    }

    void secondCopyBringsTheWindowBack_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("hidden in the tray") << u"hidden"_s;
        QTest::newRow("minimized") << u"minimized"_s;
        QTest::newRow("behind another window") << u"covered"_s;
    }
    void secondCopyBringsTheWindowBack()
    {
        QFETCH(QString, state);
        QVERIFY(startClient());
        QProcess cover;
        if (state == u"hidden") {
            x11_.sendDeleteWindow(main_);
            QVERIFY(waitFor([&] { return !x11_.isViewable(main_); }));
        } else if (state == u"minimized") {
            x11_.requestIconify(main_);
            QVERIFY(waitFor([&] { return x11_.wmState(main_) == 3; }));
        } else {
            cover.start(
                u"xmessage"_s, { u"-geometry"_s, u"1000x700+10+10"_s, u"covering window"_s });
            QVERIFY(waitFor([&] {
                return x11_.activeWindow() != main_ && x11_.activeWindow() != 0
                    && !x11_.isAboveAllOthers(main_);
            }));
        }

        QCOMPARE(runCopyToEnd(*session_), 0);

        QVERIFY(waitFor([&] { return x11_.isViewable(main_) && x11_.wmState(main_) == 1; }));
        QVERIFY(waitFor([&] { return x11_.activeWindow() == main_; }));
        QVERIFY(waitFor([&] { return x11_.isAboveAllOthers(main_); }));
        QVERIFY(!x11_.netWmState(main_).contains(u"_NET_WM_STATE_HIDDEN"_s));
        // The second copy made nothing of its own.
        QCOMPARE(x11_.managedWindowsNamed(kCaption).size(), 1);
        if (cover.state() != QProcess::NotRunning) {
            cover.kill();
            cover.waitForFinished();
        }
    }

    // Under a window manager with focus-stealing prevention a request gets the focus only with a
    // time no older than the user's last input elsewhere: the launcher's time, from the start-up
    // id it gave the second copy, or the time the request came, for a copy started from a
    // terminal. A launch older than that input is refused, as the window manager means it to be.
    void secondCopyRaisesTheWindowUnderFocusStealingPrevention_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("launch");
        QTest::addColumn<bool>("raised");
        QTest::newRow("covered, from a launcher") << u"covered"_s << u"launcher"_s << true;
        QTest::newRow("hidden, from a launcher") << u"hidden"_s << u"launcher"_s << true;
        QTest::newRow("covered, from a terminal") << u"covered"_s << u"terminal"_s << true;
        QTest::newRow("covered, launched before the user's last input elsewhere")
            << u"covered"_s << u"earlier launch"_s << false;
    }
    void secondCopyRaisesTheWindowUnderFocusStealingPrevention()
    {
        QFETCH(QString, state);
        QFETCH(QString, launch);
        QFETCH(bool, raised);
        VirtualDesktop desktop;
        QVERIFY(desktop.start());
        QVERIFY(desktop.startFocusStealingPreventingWindowManager());
        QVERIFY(desktop.startStandaloneTray());
        X11Probe x11(desktop.display());
        QVERIFY(x11.isConnected());
        session_->setDisplay(desktop.display());
        Client client(*session_);
        QVERIFY(client.start());
        const X11Probe::Window window = normalMainWindow(x11, client);
        QVERIFY(window);
        QVERIFY(waitFor([&] {
            return x11.activeWindow() == window && !x11.trayIconsOf(client.pid()).isEmpty();
        }));

        // The user turns to another program and works in it.
        QProcessEnvironment onDesktop = QProcessEnvironment::systemEnvironment();
        onDesktop.insert(u"DISPLAY"_s, desktop.display());
        QProcess other;
        other.setProcessEnvironment(onDesktop);
        other.start(u"xmessage"_s, { u"-geometry"_s, u"900x600+20+40"_s, u"another program"_s });
        const auto cleanUp = qScopeGuard([&] {
            other.kill();
            other.waitForFinished();
        });
        X11Probe::Window otherWindow = 0;
        QVERIFY(waitFor([&] {
            for (X11Probe::Window listed : x11.clientList()) {
                if (listed != window && x11.geometry(listed).height() >= 500)
                    otherWindow = listed;
            }
            return otherWindow != 0 && x11.isViewable(otherWindow);
        }));
        const QPoint inOther = x11.geometry(otherWindow).center();
        const std::uint32_t launchedEarlier = x11.serverTime(); // before the user's click
        QVERIFY(xdotool({ u"mousemove"_s, QString::number(inOther.x()),
                            QString::number(inOther.y()), u"click"_s, u"1"_s },
            desktop.display()));
        QVERIFY(waitFor([&] { return x11.activeWindow() == otherWindow; }));
        if (state == u"hidden") {
            x11.sendDeleteWindow(window);
            QVERIFY(waitFor([&] { return !x11.isViewable(window); }));
        }
        x11.setUserTime(otherWindow, x11.serverTime());
        // Once the window manager has answered a later request, it has read that input too.
        x11.requestState(otherWindow, "_NET_WM_STATE_SKIP_PAGER");
        QVERIFY(waitFor(
            [&] { return x11.netWmState(otherWindow).contains(u"_NET_WM_STATE_SKIP_PAGER"_s); }));

        const QString startupId = launch == u"terminal"
            ? QString()
            : u"zandrel-test-launcher-%1_TIME%2"_s.arg(QCoreApplication::applicationPid())
                  .arg(launch == u"launcher" ? x11.serverTime() : launchedEarlier);
        if (startupId.isEmpty())
            session_->removeVariable(u"DESKTOP_STARTUP_ID"_s);
        else
            session_->setVariable(u"DESKTOP_STARTUP_ID"_s, startupId);
        x11.watchStartupMessages();
        QCOMPARE(runCopyToEnd(*session_), 0);

        if (raised) {
            QVERIFY(
                waitFor([&] { return x11.isViewable(window) && x11.activeWindow() == window; }));
        } else {
            // Refused: the window manager marks the window as wanting attention instead.
            QVERIFY(waitFor([&] {
                return x11.netWmState(window).contains(u"_NET_WM_STATE_DEMANDS_ATTENTION"_s);
            }));
            QCOMPARE(x11.activeWindow(), otherWindow);
        }
        // The launcher's sequence ends, so that its busy pointer goes.
        if (!startupId.isEmpty()) {
            QVERIFY(waitFor([&] {
                return x11.startupMessages().contains(u"remove: ID=\"%1\""_s.arg(startupId));
            }));
        }
    }

    // The session manager asks every program to save itself for a checkpoint (a save while the
    // session goes on) as it does before a logout; only the logout ends the client, also where
    // closing the window only minimises it.
    void aCheckpointLeavesTheClientRunningAndLogoutEndsIt_data()
    {
        QTest::addColumn<bool>("notificationArea");
        QTest::newRow("with a notification area") << true;
        QTest::newRow("without one") << false;
    }
    void aCheckpointLeavesTheClientRunningAndLogoutEndsIt()
    {
        QFETCH(bool, notificationArea);
        VirtualDesktop desktop;
        QVERIFY(desktop.start());
        QVERIFY(desktop.startWindowManagerWithoutTray());
        if (notificationArea)
            QVERIFY(desktop.startStandaloneTray());
        X11Probe x11(desktop.display());
        QVERIFY(x11.isConnected());
        session_->setDisplay(desktop.display());

        QProcess manager;
        manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        manager.start(QStringLiteral(ZANDREL_TEST_SESSION_MANAGER), {});
        QStringList said;
        const auto hasSaid = [&](const QString &line, int times) {
            while (manager.canReadLine())
                said << QString::fromUtf8(manager.readLine().trimmed());
            return said.count(line) >= times;
        };
        QVERIFY(waitFor([&] {
            hasSaid({}, 0);
            return !said.isEmpty() || manager.state() == QProcess::NotRunning;
        }));
        QVERIFY2(said.value(0).startsWith(u"SESSION_MANAGER="_s), qPrintable(said.value(0)));
        session_->setVariable(u"SESSION_MANAGER"_s, said.value(0).mid(16));
        Client client(*session_);
        QVERIFY(client.start());
        QVERIFY(waitFor([&] {
            return x11.shownWindowNamed(kCaption, client.pid()) != 0
                && (!notificationArea || !x11.trayIconsOf(client.pid()).isEmpty());
        }));
        QVERIFY(waitFor([&] { return hasSaid(u"registered"_s, 1); }));

        manager.write("checkpoint\n");
        QVERIFY(waitFor([&] { return hasSaid(u"saved"_s, 1); }));
        // Still the running copy: a second one hands over to it and ends.
        QCOMPARE(runCopyToEnd(*session_), 0);
        QVERIFY(client.isRunning());
        QVERIFY(x11.shownWindowNamed(kCaption, client.pid()) != 0);

        manager.write("logout\n");
        QVERIFY(waitFor([&] { return hasSaid(u"saved"_s, 2); }));
        QVERIFY(client.waitForCleanExit());
        QVERIFY(waitFor([&] { return hasSaid(u"closed"_s, 1); }));
        manager.closeWriteChannel();
        QVERIFY(manager.waitForFinished());
    }

    // A desktop launcher sets XDG_RUNTIME_DIR, a bare terminal or a service may not: the copies
    // of one user find each other all the same, in the folder the user id names.
    void copiesMeetWhateverTheirRuntimeFolderVariable()
    {
        session_->removeVariable(u"ZANDREL_INSTANCE_DIR"_s);
        QVERIFY(startClient());
        x11_.sendDeleteWindow(main_);
        QVERIFY(waitFor([&] { return !x11_.isViewable(main_); }));

        session_->removeVariable(u"XDG_RUNTIME_DIR"_s);
        QCOMPARE(runCopyToEnd(*session_), 0);
        QVERIFY(waitFor([&] { return x11_.isViewable(main_) && x11_.wmState(main_) == 1; }));
        QCOMPARE(x11_.managedWindowsNamed(kCaption).size(), 1);
    }

    void copiesStartedTogetherLeaveOneRunning()
    {
        std::vector<std::unique_ptr<Client>> copies;
        for (int i = 0; i < 10; ++i)
            copies.push_back(std::make_unique<Client>(*session_));
        for (auto &copy : copies)
            QVERIFY(copy->start());
        // Nine hand over and end at once, all with code 0.
        QVERIFY(waitFor([&] {
            return std::count_if(copies.begin(), copies.end(), [](auto &c) {
                return !c->isRunning();
            }) >= 9;
        }));
        Client *running = nullptr;
        for (auto &copy : copies) {
            if (copy->isRunning()) {
                QVERIFY(!running);
                running = copy.get();
            } else {
                QVERIFY(copy->waitForCleanExit(0));
            }
        }
        QVERIFY(running);
        QVERIFY(
            waitFor([&] { return !x11_.managedWindowsNamed(kCaption, running->pid()).isEmpty(); }));
        // The others have all ended, so no other window can come.
        QCOMPARE(x11_.managedWindowsNamed(kCaption).size(), 1);
        QVERIFY(running->isRunning());
        running->terminate();
        QVERIFY(running->waitForCleanExit());
    }

    void startsAgainAfterBeingKilled()
    {
        QVERIFY(startClient());
        client_->kill();
        const QString socketDir = session_->runtimeDir();
        QVERIFY(
            !QDir(socketDir).entryList({ u"*.socket"_s }, QDir::System).isEmpty()); // left behind

        QVERIFY(startClient());
        QCOMPARE(runCopyToEnd(*session_), 0);
        QCOMPARE(x11_.managedWindowsNamed(kCaption).size(), 1);
        QVERIFY(client_->isRunning());
    }

    // The windows' X11 class is Latin-1, as the property is, and the launcher names it; the
    // name shown elsewhere stays the product's.
    void theWindowClassIsLatin1AndTheLaunchersOwn()
    {
        QVERIFY(startClient());
        QProcess xprop;
        xprop.start(u"xprop"_s, { u"-id"_s, QString::number(main_), u"WM_CLASS"_s });
        QVERIFY(xprop.waitForFinished(kDeadlineMs));
        QCOMPARE(QString::fromLatin1(xprop.readAllStandardOutput()).trimmed(),
            u"WM_CLASS(STRING) = \"zandrel-mini-gui\", \"Zandrel-mini\""_s);
        // Every window of the client's says the same: the tray icon's, the shadow's, the menus'.
        QStringList classes;
        for (X11Probe::Window window : x11_.allWindows()) {
            if (x11_.pid(window) == client_->pid() && x11_.hasProperty(window, "WM_CLASS"))
                classes << x11_.wmClass(window);
        }
        classes.removeDuplicates();
        QCOMPARE(classes, QStringList { u"zandrel-mini-gui/Zandrel-mini"_s });
        QFile launcher(QStringLiteral(ZANDREL_BUILD_DIR) + u"/desktop/"_s
            + QStringLiteral(ZANDREL_TEST_APP_ID) + u".desktop"_s);
        QVERIFY(launcher.open(QIODevice::ReadOnly));
        QVERIFY(launcher.readAll().contains("\nStartupWMClass=Zandrel-mini\n"));
        QCOMPARE(x11_.name(main_), kCaption);
    }

    // The command line, answered by the front program before any hand-over: a copy that runs
    // (hidden in the tray) is not touched, and no window comes.
    void theCommandLineIsAnsweredAsGnuProgramsDo_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out"); // its start, on stdout
        QTest::addColumn<QString>("err"); // all of it, on stderr
        const QString usage = u"Usage: zandrel-mini [OPTION]...\n"_s;
        const QString version = u"Zandrel迷你版 1.0.0\n"_s;
        const QString hint = u"Try 'zandrel-mini --help' for more information.\n"_s;
        QTest::newRow("--help") << QStringList { u"--help"_s } << 0 << usage << QString();
        QTest::newRow("-h") << QStringList { u"-h"_s } << 0 << usage << QString();
        QTest::newRow("--version") << QStringList { u"--version"_s } << 0 << version << QString();
        QTest::newRow("-v") << QStringList { u"-v"_s } << 0 << version << QString();
        QTest::newRow("after Qt's options")
            << QStringList { u"-style"_s, u"fusion"_s, u"-v"_s } << 0 << version << QString();
        QTest::newRow("an unknown option")
            << QStringList { u"--bogus"_s } << 2 << QString()
            << u"zandrel-mini: unrecognized option '--bogus'\n"_s + hint;
        QTest::newRow("an unknown short option")
            << QStringList { u"-x"_s } << 2 << QString()
            << u"zandrel-mini: unrecognized option '-x'\n"_s + hint;
        QTest::newRow("a file") << QStringList { u"page.html"_s } << 2 << QString()
                                << u"zandrel-mini: unexpected argument 'page.html'\n"_s + hint;
        QTest::newRow("Qt's option without its value")
            << QStringList { u"-platform"_s } << 2 << QString()
            << u"zandrel-mini: option '-platform' requires a value\n"_s + hint;
    }
    void theCommandLineIsAnsweredAsGnuProgramsDo()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        session_->setVariable(u"QT_LOGGING_RULES"_s, u"zandrel.instance.debug=true"_s);
        QVERIFY(startClient());
        x11_.sendDeleteWindow(main_);
        QVERIFY(waitFor([&] { return !x11_.isViewable(main_); }));
        Client copy(*session_);
        copy.process().setArguments(arguments);
        QVERIFY(copy.start());
        QVERIFY(copy.process().waitForFinished(kDeadlineMs));
        QCOMPARE(copy.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(copy.process().exitCode(), exitCode);
        const QString printed = QString::fromUtf8(copy.process().readAllStandardOutput());
        QVERIFY2(out.isEmpty() ? printed.isEmpty() : printed.startsWith(out), qPrintable(printed));
        QCOMPARE(QString::fromUtf8(copy.output()), err);
        // The running copy was asked for nothing: the first request it hears is that of a copy
        // started after, known by its token. (Requests are taken in turn.)
        session_->setVariable(u"DESKTOP_STARTUP_ID"_s, u"zandrel-later-copy_TIME0"_s);
        QCOMPARE(runCopyToEnd(*session_), 0);
        QString said;
        QVERIFY(waitFor([&] {
            said += QString::fromLocal8Bit(client_->output());
            return said.contains(u"zandrel-later-copy"_s);
        }));
        QVERIFY2(said.count(u"another copy asks"_s) == 1, qPrintable(said));
        QCOMPARE(x11_.managedWindowsNamed(kCaption).size(), 1);
    }

    // Qt's own options go on to the client proper, as it starts.
    void qtsOptionsReachTheClientProper()
    {
        client_ = std::make_unique<Client>(*session_);
        const QString display = session_->environment().value(u"DISPLAY"_s);
        client_->process().setArguments(
            { u"--platform=xcb"_s, u"-display"_s, display, u"-style"_s, u"fusion"_s });
        QVERIFY(client_->start());
        QVERIFY(waitFor([&] { return mainWindowShown(); }));
        // The client proper runs in the front program's process, with the options it was given.
        QFile commandLine(u"/proc/%1/cmdline"_s.arg(client_->pid()));
        QVERIFY(commandLine.open(QIODevice::ReadOnly));
        const QList<QByteArray> given = commandLine.readAll().split('\0');
        QVERIFY2(given.value(0).endsWith("/zandrel-mini-gui"), given.value(0).constData());
        QCOMPARE(given.mid(1, 6),
            (QList<QByteArray> {
                "-platform", "xcb", "-display", display.toLocal8Bit(), "-style", "fusion" }));
    }

    // Qt's own texts (its edit menus, the web engine's menus) in the user's language: the client
    // loads Qt's translations as it starts.
    void qtsOwnTextsFollowTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("loaded");
        QTest::newRow("zh_CN") << u"zh_CN.UTF-8"_s
                               << QStringList { u"qtbase_zh_CN.qm"_s, u"qtwebengine_zh_CN.qm"_s };
        // The web engine has no traditional Chinese: the client's own simplified Chinese.
        QTest::newRow("zh_TW") << u"zh_TW.UTF-8"_s
                               << QStringList { u"qtbase_zh_TW.qm"_s, u"qtwebengine_zh_CN.qm"_s };
        QTest::newRow("en_US") << u"en_US.UTF-8"_s
                               << QStringList { u"qtbase_en.qm"_s, u"qtwebengine_en.qm"_s };
        QTest::newRow("C") << u"C.UTF-8"_s << QStringList();
    }
    void qtsOwnTextsFollowTheUsersLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, loaded);
        session_->setVariable(u"LANG"_s, locale);
        session_->removeVariable(u"LANGUAGE"_s);
        session_->removeVariable(u"LC_ALL"_s);
        session_->removeVariable(u"LC_MESSAGES"_s);
        session_->setVariable(u"QT_LOGGING_RULES"_s, u"zandrel.client.debug=true"_s);
        QVERIFY(startClient());
        const QString said = QString::fromLocal8Bit(client_->output());
        QStringList found;
        for (const QString &line : said.split(u'\n')) {
            if (line.startsWith(u"zandrel.client: Qt's texts from "_s))
                found << QFileInfo(line.section(u' ', -1)).fileName();
        }
        QCOMPARE(found, loaded);
        if (loaded.isEmpty())
            QVERIFY2(said.contains(u"no translation of Qt's qt for"_s), qPrintable(said));
    }

    // With no X server and no Wayland compositor to show it on, the client says so and ends.
    void withoutADisplayItSaysSoAndEnds_data()
    {
        QTest::addColumn<QStringList>("variables"); // NAME=VALUE; NAME= removes it
        QTest::addColumn<QString>("said");
        const QString noServer = u":%1"_s.arg(unusedDisplayNumber());
        QTest::newRow("no X server at DISPLAY") << QStringList { u"DISPLAY="_s + noServer,
            u"WAYLAND_DISPLAY="_s } << u"zandrel-mini: cannot open display "_s + noServer;
        QTest::newRow("no DISPLAY at all") << QStringList { u"DISPLAY="_s,
            u"WAYLAND_DISPLAY="_s } << u"zandrel-mini: cannot open display (DISPLAY is not set)"_s;
        QTest::newRow("Wayland asked for, no compositor")
            << QStringList { u"QT_QPA_PLATFORM=wayland"_s, u"WAYLAND_DISPLAY=wayland-99"_s }
            << u"zandrel-mini: cannot connect to the Wayland display wayland-99"_s;
        QTest::newRow("a compositor named, none there, no X server")
            << QStringList { u"QT_QPA_PLATFORM="_s, u"XDG_SESSION_TYPE=tty"_s,
                   u"WAYLAND_DISPLAY=wayland-99"_s, u"DISPLAY="_s }
            << u"zandrel-mini: cannot connect to the Wayland display wayland-99, and cannot "
               "open display (DISPLAY is not set)"_s;
        QTest::newRow("a Wayland session with neither")
            << QStringList { u"QT_QPA_PLATFORM="_s, u"XDG_SESSION_TYPE=wayland"_s,
                   u"WAYLAND_DISPLAY=wayland-99"_s, u"DISPLAY="_s + noServer }
            << u"zandrel-mini: cannot connect to the Wayland display wayland-99, and cannot "
               "open display "_s
                + noServer;
    }
    void withoutADisplayItSaysSoAndEnds()
    {
        QFETCH(QStringList, variables);
        QFETCH(QString, said);
        const QProcessEnvironment desktop = session_->environment();
        setVariables(variables);
        Client client(*session_);
        QVERIFY(client.start());
        QVERIFY(client.process().waitForFinished(kDeadlineMs));
        QCOMPARE(client.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.process().exitCode(), 1);
        QCOMPARE(QString::fromLocal8Bit(client.output()), said + u'\n');
        // It held the channel for nothing: the next copy, on the desktop, starts as the first.
        QStringList restored;
        for (const QString &variable : std::as_const(variables)) {
            const QString name = variable.section(u'=', 0, 0);
            restored << name + u'=' + desktop.value(name);
        }
        setVariables(restored);
        QVERIFY(startClient());
    }

    void terminationEndsWithCodeZero_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void terminationEndsWithCodeZero()
    {
        QFETCH(int, signal);
        QVERIFY(startClient());
        ::kill(pid_t(client_->pid()), signal);
        QVERIFY(client_->waitForCleanExit());
    }

    // As it ends, the client leaves nothing of its channel in the instance folder.
    void endingLeavesNoChannelFilesBehind_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("SIGTERM") << u"SIGTERM"_s;
        QTest::newRow("a close request to the hidden window") << u"close"_s;
    }
    void endingLeavesNoChannelFilesBehind()
    {
        QFETCH(QString, how);
        QVERIFY(startClient());
        const QDir folder(session_->runtimeDir());
        const QStringList channelFiles { u"*.socket"_s, u"*.lock"_s };
        QVERIFY(!folder.entryList(channelFiles, QDir::System | QDir::Files).isEmpty());
        if (how == u"SIGTERM") {
            client_->terminate();
        } else {
            x11_.sendDeleteWindow(main_);
            QVERIFY(waitFor([&] { return !x11_.isViewable(main_); }));
            x11_.sendDeleteWindow(main_);
        }
        QVERIFY(client_->waitForCleanExit());
        QCOMPARE(folder.entryList(channelFiles, QDir::System | QDir::Files), QStringList());
        // The next copy starts as the first, and a copy after it hands over to it.
        QVERIFY(startClient());
        QCOMPARE(runCopyToEnd(*session_), 0);
        QCOMPARE(x11_.managedWindowsNamed(kCaption).size(), 1);
    }

    void closeRequestToTheHiddenWindowEndsTheClient()
    {
        QVERIFY(startClient());
        x11_.sendDeleteWindow(main_);
        QVERIFY(waitFor([&] { return !x11_.isViewable(main_); }));
        x11_.sendDeleteWindow(main_);
        QVERIFY(client_->waitForCleanExit());
        // The channel went with it: the next copy starts afresh.
        QVERIFY(startClient());
    }

    void missingLocalPagesOnlyLeaveThePaneWithoutThem()
    {
        QTemporaryDir stage;
        QVERIFY(startInstalledTreeWithout(stage, u"Res"_s));
        // The loading page failed, so the pane never went on to the mini page by itself.
        QVERIFY(site_->log().filter(asked(site_pages::kMiniPage)).isEmpty());
    }

    void withoutRuffleTheStripIsEmptyAndTheRestWorks()
    {
        QTemporaryDir stage;
        QVERIFY(startInstalledTreeWithout(stage, u"ruffle"_s));
        QVERIFY(waitFor([&] { return site_->log().contains(served(site_pages::kMiniPage)); }));
        QVERIFY(site_->log().filter(asked(site_pages::kBanner)).isEmpty());
        // The strip shows only the window behind it.
        const QRect client = clientArea();
        const QImage strip = x11_.grab(QRect(client.topLeft() + QPoint(210, 0), QSize(280, 20)));
        const QColor behind
            = x11_.grab(QRect(client.topLeft() + QPoint(205, 10), QSize(1, 1))).pixelColor(0, 0);
        for (int y = 0; y < strip.height(); ++y) {
            for (int x = 0; x < strip.width(); ++x)
                QCOMPARE(strip.pixelColor(x, y), behind);
        }

        const auto clickInClient = [&](QPoint point) { return clickAt(client.topLeft() + point); };
        QVERIFY(clickInClient({ 590, 11 }));
        QVERIFY(xdotool({ u"type"_s, u"--delay"_s, u"40"_s, u"hat"_s }));
        QVERIFY(clickInClient({ 649, 11 }));
        QVERIFY(waitFor([&] { return !session_->openedAddresses().isEmpty(); }));
        QCOMPARE(session_->openedAddresses(),
            QStringList { baseUrl() + site_pages::kSearch + u"hat"_s });
    }

    void withoutATrayCloseMinimizesUntilATrayAppears()
    {
        VirtualDesktop desktop;
        QVERIFY(desktop.start());
        QVERIFY(desktop.startWindowManagerWithoutTray());
        X11Probe x11(desktop.display());
        QVERIFY(x11.isConnected());
        session_->setDisplay(desktop.display());
        Client client(*session_);
        QVERIFY(client.start());
        const X11Probe::Window window = normalMainWindow(x11, client);
        QVERIFY(window);

        x11.sendDeleteWindow(window);
        QVERIFY(waitFor([&] { return x11.wmState(window) == 3; })); // minimized, still reachable
        QVERIFY(x11.clientList().contains(window));

        // A notification area that comes later is used.
        QVERIFY(desktop.startStandaloneTray());
        QVERIFY(waitFor([&] { return !x11.trayIconsOf(client.pid()).isEmpty(); }));
        QCOMPARE(runCopyToEnd(*session_), 0);
        QVERIFY(waitFor([&] { return x11.wmState(window) == 1; }));
        x11.sendDeleteWindow(window);
        QVERIFY(
            waitFor([&] { return !x11.isViewable(window) && !x11.clientList().contains(window); }));
        QVERIFY(client.isRunning());
    }

private:
    // NAME=VALUE sets a variable of the session's, NAME= removes it.
    void setVariables(const QStringList &variables)
    {
        for (const QString &variable : variables) {
            const QString name = variable.section(u'=', 0, 0);
            const QString value = variable.section(u'=', 1);
            if (value.isEmpty())
                session_->removeVariable(name);
            else
                session_->setVariable(name, value);
        }
    }

    // A display number no X server has here: none listens on its socket.
    static int unusedDisplayNumber()
    {
        int number = 90;
        while (QFileInfo::exists(u"/tmp/.X11-unix/X%1"_s.arg(number)))
            ++number;
        return number;
    }

    // Installs the build into `stage` (as a package build stages it), removes one folder of the
    // program's, starts it and checks that it runs with nothing but its main window (and icon)
    // on screen: no message about what is gone.
    bool startInstalledTreeWithout(const QTemporaryDir &stage, const QString &folder)
    {
        QProcess install;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DESTDIR"_s, stage.path());
        install.setProcessEnvironment(environment);
        install.start(u"cmake"_s, { u"--install"_s, QStringLiteral(ZANDREL_BUILD_DIR) });
        const QString prefix = stage.path() + QStringLiteral(ZANDREL_INSTALL_PREFIX);
        QDir removed(prefix + u'/' + folder);
        if (!install.waitForFinished(60000) || install.exitCode() != 0 || !removed.exists()
            || !removed.removeRecursively())
            return false;
        if (!startClient(prefix + u"/bin/zandrel-mini"_s))
            return false;
        // A message made at the start would be on screen before the answer to a later request:
        // a second copy's, which brings the main window to the front.
        if (runCopyToEnd(*session_) != 0 || !waitFor([&] { return x11_.activeWindow() == main_; }))
            return false;
        QList<X11Probe::Window> shown;
        for (X11Probe::Window window : x11_.clientList()) {
            if (x11_.pid(window) == client_->pid())
                shown.append(window);
        }
        return client_->isRunning() && shown == QList<X11Probe::Window> { main_ };
    }
};

QTEST_GUILESS_MAIN(TestStartupAndHandoff)
#include "tst_startup_and_handoff.moc"
