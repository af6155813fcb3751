// The commands, reached as a user reaches them in the real program: clicks on the title bar, the
// menus (chosen with the keyboard once open), the notification-area icon and the refresh button.
#include "ClientFixture.h"
#include "MenuCaptions.h"
#include "content/SiteAddresses.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace test_support;

namespace {

// Moves to the item `label` of `menu`, open on the screen with no item selected, and presses
// `last` there.
bool choose(const QStringList &menu, const QString &label, const QString &last)
{
    const QStringList keys = menus::keysTo(menu, label, menus::Opened::NothingSelected, last);
    return !keys.isEmpty() && xdotool(keys);
}

// Chooses the item `label` of `menu`, open on the screen with no item selected; one of the
// related sites from the tray menu through its submenu.
bool choose(const QStringList &menu, const QString &label)
{
    if (menu == menus::kRelatedSites)
        return choose(menus::kTray, u"相关网站"_s, u"Right"_s)
            && xdotool(menus::keysTo(menu, label, menus::Opened::OnFirstItem));
    const QStringList keys = menus::keysTo(menu, label);
    return !keys.isEmpty() && xdotool(keys);
}

} // namespace

class TestCommands : public QObject, protected ClientFixture {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(setUp());
        QVERIFY(startClient());
        QVERIFY(waitFor([&] { return site_->log().contains(served(site_pages::kMiniPage)); }));
        findPlaces();
    }
    void cleanup() { tearDown(); }

    void titleBarButtonsOpenLoginAndRegister()
    {
        const QString login = baseUrl() + site_pages::kLogin;
        const QString registerPage = baseUrl() + site_pages::kRegister;
        QVERIFY(clickAt(inWindow(login_)));
        QVERIFY(waitFor([&] { return session_->openedAddresses().contains(login); }));
        QVERIFY(clickAt(inWindow(register_)));
        QVERIFY(waitFor([&] { return session_->openedAddresses().contains(registerPage); }));
        QCOMPARE(session_->openedBeforeSentinel(), QStringList({ login, registerPage }));
    }

    void titleBarMovesTheWindowAndItsButtonsActAsTheWindowManagers()
    {
        // Dragged by an empty part of the bar, the window follows.
        const QPoint before = x11_.geometry(main_).topLeft();
        const QPoint grip = inWindow(emptyBar_);
        QVERIFY(xdotool(
            { u"mousemove"_s, u"--sync"_s, QString::number(grip.x()), QString::number(grip.y()) }));
        x11_.watchPointerGrabs(main_);
        QVERIFY(xdotool({ u"mousedown"_s, u"1"_s }));
        // The window manager takes the drag over after the press: it grabs the pointer.
        QVERIFY(waitFor([&] { return x11_.pointerGrabbedAway(); }));
        QVERIFY(xdotool({ u"mousemove"_s, u"--sync"_s, QString::number(grip.x() - 60),
            QString::number(grip.y() + 40) }));
        QVERIFY(xdotool({ u"mousemove"_s, u"--sync"_s, QString::number(grip.x() - 120),
            QString::number(grip.y() + 80) }));
        QVERIFY(xdotool({ u"mouseup"_s, u"1"_s }));
        QVERIFY(
            waitFor([&] { return x11_.geometry(main_).topLeft() == before + QPoint(-120, 80); }));

        QVERIFY(clickAt(inWindow(minimize_)));
        QVERIFY(waitFor([&] { return x11_.wmState(main_) == 3; })); // minimized
        QVERIFY(x11_.clientList().contains(main_));
    }

    void moreMenuOpensOnThePressAndItsItemsOpenTheirAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("反馈信息") << baseUrl() + site_pages::kFeedback;
        QTest::newRow("访问官方网站") << baseUrl();
    }
    void moreMenuOpensOnThePressAndItsItemsOpenTheirAddresses()
    {
        QFETCH(QString, address);
        const QPoint more = inWindow(more_);
        QVERIFY(xdotool({ u"mousemove"_s, QString::number(more.x()), QString::number(more.y()),
            u"mousedown"_s, u"1"_s }));
        // Open while the button is still held: a popup of ours is on the screen below the item.
        QVERIFY(waitFor([&] { return popupBelow(more); }));
        x11_.grabScreen().save(artifactsDir() + u"/more-menu.png"_s);
        QVERIFY(xdotool({ u"mouseup"_s, u"1"_s }));
        QVERIFY(choose(menus::kMore, QString::fromUtf8(QTest::currentDataTag())));
        QVERIFY(waitFor([&] { return !session_->openedAddresses().isEmpty(); }));
        QCOMPARE(session_->openedBeforeSentinel(), QStringList { address });
    }

    void refreshItemReloadsThePaneOnlyAndTheButtonBoth()
    {
        QVERIFY(waitFor([&] { return banners().size() == 1; }));
        QVERIFY(clickAt(inWindow(more_)));
        QVERIFY(choose(menus::kMore, u"刷新"_s));
        QVERIFY(waitFor([&] { return stampedFrames().size() == 1; }));

        // The button's reloads come after the item's, and its second press's after those: had
        // the item reloaded the banner too, there would be more than these, and more stamped.
        for (int press = 1; press <= 2; ++press) {
            QVERIFY(clickAt(inWindow(refresh_)));
            QVERIFY(waitFor([&] { return stampedFrames().size() == 1 + press; }));
            QVERIFY(waitFor([&] { return banners().filter(u"&_="_s).size() >= press; }));
        }
        QVERIFY(waitFor([&] { return banners().size() >= 5; }));
        QCOMPARE(banners().size(), 5); // the first, then stamped and plain again twice
        QCOMPARE(banners().filter(u"&_="_s).size(), 2);
    }

    void stayOnTopTwiceLeavesTheWindowNormal()
    {
        QVERIFY(clickAt(inWindow(more_)));
        QVERIFY(choose(menus::kMore, u"置于最前"_s));
        QVERIFY(waitFor([&] { return x11_.netWmState(main_).contains(u"_NET_WM_STATE_ABOVE"_s); }));
        // Kept on top through hiding and showing again (from the tray menu).
        QVERIFY(clickAt(inWindow(close_)));
        QVERIFY(waitFor([&] { return !x11_.isViewable(main_); }));
        QVERIFY(openTrayMenu());
        QVERIFY(choose(menus::kTray, u"打开主面板"_s));
        QVERIFY(waitFor([&] { return mainWindowShown(); }));
        QVERIFY(waitFor([&] { return x11_.netWmState(main_).contains(u"_NET_WM_STATE_ABOVE"_s); }));

        QVERIFY(clickAt(inWindow(more_)));
        QVERIFY(choose(menus::kMore, u"置于最前"_s));
        QVERIFY(
            waitFor([&] { return !x11_.netWmState(main_).contains(u"_NET_WM_STATE_ABOVE"_s); }));
    }

    void aboutTwiceShowsOneWindow()
    {
        for (int i = 0; i < 2; ++i) {
            QVERIFY(clickAt(inWindow(more_)));
            QVERIFY(choose(menus::kMore, u"关于我们"_s));
            QVERIFY(waitFor([&] {
                const auto about = x11_.windowsNamed(u"关于我们"_s, client_->pid());
                return about.size() == 1 && x11_.isViewable(about.first());
            }));
        }
        // A later request the client answers: a second window would have been made before it.
        QCOMPARE(runCopyToEnd(*session_), 0);
        QVERIFY(waitFor([&] { return x11_.activeWindow() == main_; }));
        QCOMPARE(x11_.windowsNamed(u"关于我们"_s, client_->pid()).size(), 1);
    }

    void trayMenuOpensOnTheReleaseOverTheIcon()
    {
        const QPoint icon = trayIconCentre();
        QVERIFY(!icon.isNull());
        const QList<X11Probe::Window> before = viewableWindows();
        QVERIFY(xdotool({ u"mousemove"_s, QString::number(icon.x()), QString::number(icon.y()),
            u"mousedown"_s, u"3"_s }));
        QVERIFY(!newWindowShown(before, 700)); // held: no menu yet
        QVERIFY(xdotool({ u"mouseup"_s, u"3"_s }));
        QVERIFY(newWindowShown(before));
        QVERIFY(xdotool({ u"key"_s, u"Escape"_s }));
    }

    void trayIconClickActsOnTheReleaseOverTheIcon_data()
    {
        QTest::addColumn<bool>("releasedOverTheIcon");
        QTest::newRow("released over the icon") << true;
        QTest::newRow("released elsewhere") << false;
    }
    void trayIconClickActsOnTheReleaseOverTheIcon()
    {
        QFETCH(bool, releasedOverTheIcon);
        x11_.sendDeleteWindow(main_);
        QVERIFY(waitFor([&] { return !x11_.isViewable(main_); }));
        const QPoint icon = trayIconCentre();
        QVERIFY(!icon.isNull());
        QVERIFY(xdotool({ u"mousemove"_s, QString::number(icon.x()), QString::number(icon.y()),
            u"mousedown"_s, u"1"_s }));
        pause(700);
        QVERIFY(!mainWindowShown()); // held: nothing yet
        if (!releasedOverTheIcon)
            QVERIFY(xdotool({ u"mousemove"_s, u"400"_s, u"300"_s }));
        QVERIFY(xdotool({ u"mouseup"_s, u"1"_s }));
        if (releasedOverTheIcon) {
            QVERIFY(waitFor([&] { return mainWindowShown(); }));
        } else {
            pause(1000);
            QVERIFY(!mainWindowShown());
        }
    }

    void trayMenuWorksWhileTheWindowIsHidden_data()
    {
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("address");
        QTest::newRow("访问官方网站") << menus::kTray << u"访问官方网站"_s << baseUrl();
        QTest::newRow("相关网站 / Mirvoss")
            << menus::kRelatedSites << u"Mirvoss"_s << QStringLiteral(ZANDREL_TEST_PARTNER_A_URL);
        QTest::newRow("相关网站 / Zandrel") << menus::kRelatedSites << u"Zandrel"_s << baseUrl();
        QTest::newRow("相关网站 / Tolquin")
            << menus::kRelatedSites << u"Tolquin"_s << QStringLiteral(ZANDREL_TEST_PARTNER_B_URL);
    }
    void trayMenuWorksWhileTheWindowIsHidden()
    {
        QFETCH(QStringList, menu);
        QFETCH(QString, label);
        QFETCH(QString, address);
        x11_.sendDeleteWindow(main_);
        QVERIFY(waitFor([&] { return !x11_.isViewable(main_); }));
        QVERIFY(openTrayMenu());
        if (QTest::currentDataTag() == QByteArray("相关网站 / Mirvoss"))
            x11_.grabScreen().save(artifactsDir() + u"/tray-menu.png"_s);
        QVERIFY(choose(menu, label));
        QVERIFY(waitFor([&] { return !session_->openedAddresses().isEmpty(); }));
        QCOMPARE(session_->openedBeforeSentinel(), QStringList { address });
        QVERIFY(!x11_.isViewable(main_));
    }

    void exitFromTheTrayMenuWhileHiddenEnds()
    {
        // A client that stops just before it leaves the display, so that what it leaves there
        // can be seen: the server would take its icon away only after that.
        client_.reset();
        session_->setVariable(u"LD_PRELOAD"_s, QStringLiteral(ZANDREL_STOP_BEFORE_DISCONNECT));
        session_->setVariable(u"ZANDREL_STOP_BEFORE_DISCONNECT"_s, u"zandrel-mini-gui"_s);
        QVERIFY(startClient());
        QVERIFY(!trayIconCentre().isNull());

        x11_.sendDeleteWindow(main_);
        QVERIFY(waitFor([&] { return !x11_.isViewable(main_); }));
        QVERIFY(openTrayMenu());
        QVERIFY(choose(menus::kTray, u"退出"_s));
        QVERIFY(waitFor([&] { return isStopped(client_->pid()) || !client_->isRunning(); }));
        QVERIFY2(isStopped(client_->pid()), "the client ended without leaving the display");
        QVERIFY(x11_.trayIconsOf(client_->pid()).isEmpty());
        ::kill(pid_t(client_->pid()), SIGCONT);
        QVERIFY(client_->waitForCleanExit());
    }

private:
    // The title bar's buttons and the refresh button, in window coordinates. The five items
    // (111 pixels) end just left of the caption buttons and hang from the top of their row.
    void findPlaces()
    {
        const QSize window = x11_.geometry(main_).size();
        const CaptionRow row = captionRow(window, true);
        const QMargins frame = skinnedFrame(true);
        const int itemsLeft = row.minimizeLeft - 111; // login, gap, register, gap, more
        login_ = QPoint(itemsLeft + 20, row.top + 10);
        register_ = QPoint(itemsLeft + 42 + 20, row.top + 10);
        more_ = row.moreButtonCentre();
        minimize_ = QPoint(row.minimizeLeft + row.buttonWidth / 2, row.top + row.buttonHeight / 2);
        close_ = minimize_ + QPoint(row.buttonWidth, 0);
        emptyBar_ = QPoint(window.width() / 2, frame.top() / 2);
        refresh_ = QPoint(frame.left() + 669 + 11, frame.top() + 11);
    }

    // Some window not ours, mapped, whose top-left corner is at the item's bottom-left.
    bool popupBelow(QPoint itemCentre)
    {
        const QPoint corner(itemCentre.x() - 13, itemCentre.y() + 9);
        for (X11Probe::Window window : x11_.allWindows()) {
            if (window != main_ && x11_.isViewable(window)
                && (x11_.geometry(window).topLeft() - corner).manhattanLength() <= 2)
                return true;
        }
        return false;
    }

    // Opens the tray menu with a right click, and waits until it has taken the pointer (and,
    // before it, the keyboard), so that the keys typed next reach it.
    bool openTrayMenu()
    {
        const QPoint icon = trayIconCentre();
        const QList<X11Probe::Window> icons = x11_.trayIconsOf(client_->pid());
        const QList<X11Probe::Window> before = viewableWindows();
        if (!icon.isNull() && !icons.isEmpty())
            x11_.watchPointerGrabs(icons.first());
        const bool opened = !icon.isNull() && !icons.isEmpty() && clickAt(icon, u"3"_s)
            && newWindowShown(before) && waitFor([&] { return x11_.pointerGrabbedAway(); });
        if (!opened)
            qWarning() << "no tray menu after a right click at" << icon;
        return opened;
    }

    // A menu is a window of its own that comes on screen (taller than a tooltip).
    bool newWindowShown(const QList<X11Probe::Window> &before, int timeoutMs = kDeadlineMs)
    {
        return waitFor(
            [&] {
                for (X11Probe::Window window : viewableWindows()) {
                    if (!before.contains(window) && x11_.geometry(window).height() >= 100)
                        return true;
                }
                return false;
            },
            timeoutMs);
    }

    QList<X11Probe::Window> viewableWindows()
    {
        QList<X11Probe::Window> viewable;
        for (X11Probe::Window window : x11_.allWindows()) {
            if (x11_.isViewable(window))
                viewable.append(window);
        }
        return viewable;
    }

    // Whether the process is stopped by a signal.
    static bool isStopped(qint64 pid)
    {
        QFile stat(u"/proc/%1/stat"_s.arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray fields = stat.readAll();
        // The state follows the program's name, which is in parentheses.
        const qsizetype nameEnd = fields.lastIndexOf(')');
        return nameEnd > 0 && fields.mid(nameEnd + 2, 1) == "T";
    }

    QStringList banners() const { return site_->log().filter(asked(site_pages::kBanner)); }
    QStringList stampedFrames() const
    {
        return site_->log().filter(QRegularExpression(u"^GET /mini_web/frame\\.html\\?&_="_s));
    }

    QPoint login_, register_, more_, minimize_, close_, emptyBar_, refresh_;
};

QTEST_GUILESS_MAIN(TestCommands)
#include "tst_commands.moc"
