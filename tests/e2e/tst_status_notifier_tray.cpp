// The notification-area icon on a desktop whose panel speaks StatusNotifierItem over D-Bus (KDE
// Plasma, GNOME with the AppIndicator extension): the real client on a private session bus with a
// stand-in panel that registers the icon, clicks it, asks for its menu and chooses from the menu
// it exports, as such panels do.
#include "ClientFixture.h"
#include "MenuCaptions.h"
#include "StatusNotifierHost.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace test_support;

namespace {

// (isvu): an event for an entry of the menu, as a panel sends it in a group.
struct MenuEvent {
    int id = 0;
    QString eventId;
};

QDBusArgument &operator<<(QDBusArgument &argument, const MenuEvent &event)
{
    argument.beginStructure();
    argument << event.id << event.eventId << QDBusVariant(QString()) << uint(0);
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, MenuEvent &event)
{
    QDBusVariant data;
    uint timestamp = 0;
    argument.beginStructure();
    argument >> event.id >> event.eventId >> data >> timestamp;
    argument.endStructure();
    return argument;
}

struct Pixmap {
    int width = 0;
    int height = 0;
    QByteArray argb;
};

// a(iiay): the icon's images, ARGB32 in network byte order.
QList<Pixmap> readPixmaps(const QDBusArgument &argument)
{
    QList<Pixmap> pixmaps;
    argument.beginArray();
    while (!argument.atEnd()) {
        Pixmap pixmap;
        argument.beginStructure();
        argument >> pixmap.width >> pixmap.height >> pixmap.argb;
        argument.endStructure();
        pixmaps.append(pixmap);
    }
    argument.endArray();
    return pixmaps;
}

// The menu as a panel shows it: labels, "-" for separators, submenus after a "/".
QStringList outline(const StatusNotifierHost::MenuEntry &menu, const QString &prefix = {})
{
    QStringList lines;
    for (const StatusNotifierHost::MenuEntry &entry : menu.children) {
        const bool separator = entry.properties.value(u"type"_s).toString() == u"separator";
        if (entry.properties.value(u"visible"_s, true).toBool())
            lines << prefix + (separator ? u"-"_s : entry.label());
        lines += outline(entry, prefix + entry.label() + u" / "_s);
    }
    return lines;
}

const StatusNotifierHost::MenuEntry *entryAt(
    const StatusNotifierHost::MenuEntry &menu, const QStringList &path)
{
    const StatusNotifierHost::MenuEntry *entry = &menu;
    for (const QString &label : path) {
        const auto found = std::find_if(entry->children.begin(), entry->children.end(),
            [&](const StatusNotifierHost::MenuEntry &child) { return child.label() == label; });
        if (found == entry->children.end())
            return nullptr;
        entry = &*found;
    }
    return entry;
}

} // namespace

Q_DECLARE_METATYPE(MenuEvent)

class TestStatusNotifierTray : public QObject, protected ClientFixture {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qDBusRegisterMetaType<MenuEvent>();
        qDBusRegisterMetaType<QList<MenuEvent>>();
    }

    void init()
    {
        // At a login the panel and the programs started with the session come side by side.
        const QByteArrayList panelComesLater { "aPanelThatStartsAfterTheClientGetsTheIcon",
            "aPanelThatComesWhileTheTrayMenuIsOpenTakesTheIconOver" };
        const StatusNotifierHost::Panel panel
            = panelComesLater.contains(QTest::currentTestFunction())
            ? StatusNotifierHost::Panel::Later
            : StatusNotifierHost::Panel::Now;
        host_ = std::make_unique<StatusNotifierHost>();
        QVERIFY(host_->start(panel));
        QVERIFY(setUp());
        session_->setVariable(u"DBUS_SESSION_BUS_ADDRESS"_s, host_->busAddress());
        QVERIFY(startClient());
        if (panel == StatusNotifierHost::Panel::Now)
            QVERIFY(waitFor([&] { return !host_->items().isEmpty(); }));
    }
    void cleanup()
    {
        tearDown();
        host_.reset();
    }

    void theIconShowsTheApplicationsImageAndTheCaptionAsItsTip()
    {
        // The panel draws it: nothing of ours sits in the X11 tray that is also on this display.
        QVERIFY(x11_.trayIconsOf(client_->pid()).isEmpty());

        const QDBusArgument tip = host_->itemProperty("ToolTip").value<QDBusArgument>();
        QString iconName, title, text;
        tip.beginStructure();
        tip >> iconName;
        const QList<Pixmap> tipImages = readPixmaps(tip);
        tip >> title >> text;
        tip.endStructure();
        QCOMPARE(title, kCaption);
        // The name the desktop lists the icon by (KDE's hidden icons, GNOME's accessible name).
        QCOMPARE(host_->itemProperty("Title").toString(), kCaption);
        // A click shows the window; the menu belongs to the other button.
        QCOMPARE(host_->itemProperty("ItemIsMenu"), QVariant(false));

        const QList<Pixmap> images
            = readPixmaps(host_->itemProperty("IconPixmap").value<QDBusArgument>());
        QVERIFY(!images.isEmpty());
        for (const Pixmap &image : images) {
            // The sizes panels draw, and no larger: each read of the property carries them all.
            QVERIFY2(
                image.width >= 16 && image.width <= 64, qPrintable(QString::number(image.width)));
            QCOMPARE(image.height, image.width);
            QCOMPARE(image.argb.size(), qsizetype(image.width) * image.height * 4);
        }
        // The tip shows the item's own icon: it repeats no images.
        QCOMPARE(tipImages.size(), 0);
        // Not installed in the desktop's icon theme here: the images are all there is of it.
        QCOMPARE(host_->itemProperty("IconName").toString(), QString());
        QCOMPARE(host_->itemProperty("Status").toString(), u"Active"_s);
    }

    void activatingTheIconShowsTheHiddenWindow() { QVERIFY(closeHidesAndActivationShows()); }

    void theExportedMenuHoldsEveryItemAndTheImage()
    {
        StatusNotifierHost::MenuEntry menu;
        QVERIFY(host_->readMenu(&menu));
        const QStringList expected { u"关于我们"_s, u"访问官方网站"_s, u"相关网站"_s,
            u"相关网站 / Mirvoss"_s, u"相关网站 / Zandrel"_s, u"相关网站 / Tolquin"_s, u"-"_s,
            u"打开主面板"_s, u"-"_s, u"退出"_s };
        QCOMPARE(outline(menu), expected);
        QCOMPARE(entryAt(menu, { u"相关网站"_s })->properties.value(u"children-display"_s),
            QVariant(u"submenu"_s));

        // The one image of this menu, beside "关于我们", at its own 16 x 16 pixels.
        const QImage image = QImage::fromData(
            entryAt(menu, { u"关于我们"_s })->properties.value(u"icon-data"_s).toByteArray());
        QCOMPARE(image.size(), QSize(16, 16));
        for (const QString &label : { u"访问官方网站"_s, u"打开主面板"_s, u"退出"_s })
            QVERIFY2(
                !entryAt(menu, { label })->properties.contains(u"icon-data"_s), qPrintable(label));
    }

    void eachExportedItemWorksWhileTheWindowIsHidden_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shownWindow");
        QTest::newRow("访问官方网站")
            << QStringList { u"访问官方网站"_s } << baseUrl() << QString();
        QTest::newRow("相关网站 / Mirvoss")
            << QStringList { u"相关网站"_s, u"Mirvoss"_s }
            << QStringLiteral(ZANDREL_TEST_PARTNER_A_URL) << QString();
        QTest::newRow("相关网站 / Zandrel")
            << QStringList { u"相关网站"_s, u"Zandrel"_s } << baseUrl() << QString();
        QTest::newRow("相关网站 / Tolquin")
            << QStringList { u"相关网站"_s, u"Tolquin"_s }
            << QStringLiteral(ZANDREL_TEST_PARTNER_B_URL) << QString();
        QTest::newRow("关于我们") << QStringList { u"关于我们"_s } << QString() << u"关于我们"_s;
        QTest::newRow("打开主面板") << QStringList { u"打开主面板"_s } << QString() << kCaption;
    }
    void eachExportedItemWorksWhileTheWindowIsHidden()
    {
        QFETCH(QStringList, path);
        QFETCH(QString, address);
        QFETCH(QString, shownWindow);
        x11_.sendDeleteWindow(main_);
        QVERIFY(waitFor([&] { return !x11_.isViewable(main_); }));

        StatusNotifierHost::MenuEntry menu;
        QVERIFY(host_->readMenu(&menu));
        const StatusNotifierHost::MenuEntry *entry = entryAt(menu, path);
        QVERIFY(entry);
        QVERIFY(host_->clickMenuEntry(entry->id));

        if (!address.isEmpty()) {
            QVERIFY(waitFor([&] { return !session_->openedAddresses().isEmpty(); }));
            QCOMPARE(session_->openedBeforeSentinel(), QStringList { address });
        } else {
            QVERIFY(waitFor([&] {
                const auto shown = x11_.managedWindowsNamed(shownWindow, client_->pid());
                return shown.size() == 1 && x11_.isViewable(shown.first());
            }));
            QVERIFY(session_->openedBeforeSentinel().isEmpty());
        }
        QCOMPARE(x11_.isViewable(main_), shownWindow == kCaption);
    }

    void exitFromTheExportedMenuEndsTheClient()
    {
        x11_.sendDeleteWindow(main_);
        QVERIFY(waitFor([&] { return !x11_.isViewable(main_); }));
        StatusNotifierHost::MenuEntry menu;
        QVERIFY(host_->readMenu(&menu));
        QVERIFY(host_->clickMenuEntry(entryAt(menu, { u"退出"_s })->id));
        QVERIFY(client_->waitForCleanExit());
    }

    // Panels that do not draw menus themselves ask the program to open its own.
    void theHostsMenuRequestOpensTheMenuAtThePointer()
    {
        x11_.sendDeleteWindow(main_);
        QVERIFY(waitFor([&] { return !x11_.isViewable(main_); }));
        const QPoint pointer(400, 300);
        QVERIFY(xdotool(
            { u"mousemove"_s, QString::number(pointer.x()), QString::number(pointer.y()) }));
        const QList<X11Probe::Window> before = x11_.allWindows();
        QVERIFY(host_->callItem(u"ContextMenu"_s, { pointer.x(), pointer.y() }));

        X11Probe::Window menu = 0;
        QVERIFY(waitFor([&] {
            for (X11Probe::Window window : x11_.allWindows()) {
                if (!before.contains(window) && x11_.isViewable(window)
                    && x11_.geometry(window).height() >= 100)
                    menu = window;
            }
            return menu != 0 && x11_.keyboardGrabbedByAnother();
        }));
        QVERIFY((x11_.geometry(menu).topLeft() - pointer).manhattanLength() <= 2);
        x11_.grabScreen().save(artifactsDir() + u"/tray-menu-status-notifier.png"_s);

        QVERIFY(xdotool(menus::keysTo(menus::kTray, u"访问官方网站"_s)));
        QVERIFY(waitFor([&] { return !session_->openedAddresses().isEmpty(); }));
        QCOMPARE(session_->openedBeforeSentinel(), QStringList { baseUrl() });
    }

    // The counterpart of the Windows shell's "TaskbarCreated": a panel that restarts forgets the
    // icons, and each registers again.
    void theIconRegistersAgainWhenThePanelRestarts()
    {
        host_->leave();
        QVERIFY(host_->items().isEmpty());
        // Meanwhile the icon waits in the X11 tray that is also on this display.
        QVERIFY(waitFor([&] { return !x11_.trayIconsOf(client_->pid()).isEmpty(); }));
        host_->come();
        QVERIFY(waitFor([&] { return !host_->items().isEmpty(); }));
        QVERIFY(waitFor([&] { return x11_.trayIconsOf(client_->pid()).isEmpty(); }));

        QVERIFY(closeHidesAndActivationShows());
    }

    // The panel is not there when the client starts (started by the session beside it, or by
    // hand on a desktop whose panel is restarting).
    void aPanelThatStartsAfterTheClientGetsTheIcon()
    {
        QVERIFY(waitFor([&] { return !x11_.trayIconsOf(client_->pid()).isEmpty(); }));
        QTest::qWait(3000); // the panel comes a few seconds later, as at a login
        host_->come();
        QVERIFY(waitFor([&] { return !host_->items().isEmpty(); }, 10000));
        QCOMPARE(host_->itemProperty("Title").toString(), kCaption);
        // One icon, the panel's.
        QVERIFY(waitFor([&] { return x11_.trayIconsOf(client_->pid()).isEmpty(); }));

        QVERIFY(closeHidesAndActivationShows());
    }

    // The X11 tray's icon goes while its menu is open; the menu closes as ever.
    void aPanelThatComesWhileTheTrayMenuIsOpenTakesTheIconOver()
    {
        const QPoint icon = trayIconCentre();
        QVERIFY(!icon.isNull());
        QVERIFY(clickAt(icon, u"3"_s));
        QVERIFY(waitFor([&] { return x11_.keyboardGrabbedByAnother(); }));
        host_->come();
        QVERIFY(waitFor([&] { return !host_->items().isEmpty(); }));
        QVERIFY(waitFor([&] { return x11_.trayIconsOf(client_->pid()).isEmpty(); }));
        QVERIFY(xdotool({ u"key"_s, u"Escape"_s }));
        QVERIFY(waitFor([&] { return !x11_.keyboardGrabbedByAnother(); }));

        QVERIFY(closeHidesAndActivationShows());
        QVERIFY(client_->isRunning());
    }

    // Installed in the icon theme, the icon is named: the panel draws it from the theme, at its
    // own size.
    void theInstalledIconIsNamedForThePanel()
    {
        tearDown();
        host_ = std::make_unique<StatusNotifierHost>();
        QVERIFY(host_->start());
        QVERIFY(setUp());
        session_->setVariable(u"DBUS_SESSION_BUS_ADDRESS"_s, host_->busAddress());
        QTemporaryDir share;
        const QString icon = share.filePath(u"icons/hicolor/48x48/apps/zandrel-mini.png"_s);
        QVERIFY(QDir().mkpath(QFileInfo(icon).path()));
        QVERIFY(QFile::copy(u":/artwork/hicolor/48x48/apps/zandrel-mini.png"_s, icon)
            || QImage(48, 48, QImage::Format_ARGB32).save(icon));
        // The theme's own description, as Debian's hicolor-icon-theme installs it.
        QFile theme(share.filePath(u"icons/hicolor/index.theme"_s));
        QVERIFY(theme.open(QIODevice::WriteOnly));
        theme.write("[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n"
                    "[48x48/apps]\nSize=48\nContext=Applications\nType=Threshold\n");
        theme.close();
        session_->setVariable(u"XDG_DATA_DIRS"_s, share.path());
        QVERIFY(startClient());
        QVERIFY(waitFor([&] { return !host_->items().isEmpty(); }));
        QCOMPARE(host_->itemProperty("IconName").toString(), u"zandrel-mini"_s);
    }

    // Every method of the menu's protocol, as panels call them, and nothing said on stderr of
    // one left out (lxqt-panel looks at the menu as it starts).
    void theMenuAnswersWhatPanelsAsk()
    {
        StatusNotifierHost::MenuEntry menu;
        QVERIFY(host_->readMenu(&menu));
        const int openWindow = entryAt(menu, { u"打开主面板"_s })->id;
        x11_.sendDeleteWindow(main_);
        QVERIFY(waitFor([&] { return !x11_.isViewable(main_); }));

        // A group of events, one of an entry that does not exist: that one's id comes back.
        const QList<MenuEvent> events { { openWindow, u"clicked"_s }, { 9999, u"clicked"_s } };
        QDBusMessage reply = host_->callMenu(u"EventGroup"_s, { QVariant::fromValue(events) });
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
        QCOMPARE(qdbus_cast<QList<int>>(reply.arguments().value(0)), QList<int> { 9999 });
        QVERIFY(waitFor([&] { return mainWindowShown(); }));

        reply = host_->callMenu(
            u"AboutToShowGroup"_s, { QVariant::fromValue(QList<int> { 0, 9999 }) });
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
        QCOMPARE(qdbus_cast<QList<int>>(reply.arguments().value(1)), QList<int> { 9999 });
        reply = host_->callMenu(u"GetGroupProperties"_s,
            { QVariant::fromValue(QList<int> { openWindow }), QStringList { u"label"_s } });
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));

        // Its description names them all, the signal ItemsPropertiesUpdated too.
        reply = host_->callMenu(u"Introspect"_s, {}, u"org.freedesktop.DBus.Introspectable"_s);
        const QString description = reply.arguments().value(0).toString();
        for (const char *member : { "EventGroup", "ItemsPropertiesUpdated", "GetGroupProperties",
                 "AboutToShowGroup", "LayoutUpdated", "ItemActivationRequested" })
            QVERIFY2(
                description.contains(u"name=\""_s + QString::fromLatin1(member) + u'"'), member);
        const QString said = QString::fromLocal8Bit(client_->output());
        QVERIFY2(!said.contains(u"Skipped"_s), qPrintable(said));
    }

    // A name the bus refuses the item: no panel can reach it, so the window is minimised on ×,
    // not hidden into a tray that does not show it.
    void anIconThatTheBusRefusesItsNameIsNotTakenForHeld()
    {
        tearDown();
        host_ = std::make_unique<StatusNotifierHost>();
        QVERIFY(host_->start(StatusNotifierHost::Panel::Now,
            // (A prefix counts whole parts of a name, and the item's has the pid in its last.)
            "<policy context=\"mandatory\"><deny own_prefix=\"org.kde\"/>"
            "<allow own=\"org.kde.StatusNotifierWatcher\"/></policy>"));
        QVERIFY(setUp());
        session_->setVariable(u"DBUS_SESSION_BUS_ADDRESS"_s, host_->busAddress());
        QVERIFY(startClient());
        QString said;
        QVERIFY(waitFor([&] {
            said += QString::fromLocal8Bit(client_->output());
            return said.contains(u"could not take its name"_s);
        }));
        x11_.sendDeleteWindow(main_);
        QVERIFY(waitFor([&] { return x11_.wmState(main_) == 3; })); // iconic: minimised
        QVERIFY(client_->isRunning());
    }

private:
    // × hides the window, not minimises it: the panel counts as a notification area, and the
    // taskbar no longer lists the window. The panel's activation shows it again.
    bool closeHidesAndActivationShows()
    {
        x11_.sendDeleteWindow(main_);
        return waitFor([&] { return !x11_.isViewable(main_); })
            && waitFor([&] { return !x11_.clientList().contains(main_); })
            && host_->callItem(u"Activate"_s) && waitFor([&] { return mainWindowShown(); });
    }

    std::unique_ptr<StatusNotifierHost> host_;
};

QTEST_GUILESS_MAIN(TestStatusNotifierTray)
#include "tst_status_notifier_tray.moc"
