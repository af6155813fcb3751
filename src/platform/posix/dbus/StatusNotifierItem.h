// The tray icon as a StatusNotifierItem on the session bus, for panels that draw icons and their
// menus themselves (KDE Plasma, LXQt, GNOME's AppIndicator extension, waybar). It follows the
// panels' watcher for the program's whole life: a panel that starts after the program, or
// restarts, gets the icon as soon as it is there.
#pragma once

#include "platform/posix/dbus/TrayProtocolTypes.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QIcon>
#include <QObject>

#include <functional>

class QMenu;

namespace dbus_tray {

class DBusMenuExport;

class StatusNotifierItem : public QObject {
    Q_OBJECT
public:
    explicit StatusNotifierItem(QObject *parent = nullptr);
    ~StatusNotifierItem() override;

    // `themeName`: the icon's name in the desktop's icon theme, where it is installed.
    void setIcon(const QIcon &icon, const QString &themeName = {});
    void setTitle(const QString &title);
    void setToolTip(const QString &tip);
    void setMenu(QMenu *menu);
    // Offered to the panels only while shown.
    void setShown(bool shown);

    // Where the item stands with the panels.
    enum class Standing {
        NoWatcher, // no panel's watcher on the bus, or no bus
        Asking, // the watcher has been asked whether a panel shows items
        Held, // a panel shows the item
        NoHost, // the watcher says no panel shows items
        NoAnswer, // the watcher did not answer in time, or refused the item
    };
    Q_ENUM(Standing)
    Standing standing() const { return standing_; }
    bool isHeld() const { return standing_ == Standing::Held; }

    // What the item's properties read.
    QString title() const { return title_; }
    QString id() const;
    ToolTip toolTip() const;
    IconPixmaps iconPixmaps() const { return pixmaps_; }
    QString iconName() const { return iconName_; }

    // From the panel, through the item's methods. A panel provides its activation token just
    // before the call it is for: the next Activate takes it, and any other call drops it.
    void activate();
    void provideActivationToken(const QString &token) { activationToken_ = token; }
    void contextMenu();
    void dropActivationToken() { activationToken_.clear(); }

signals:
    // The user activated the icon; `activationToken` is the panel's proof of it, if it gave one.
    void activated(const QString &activationToken);
    // A panel that draws no menus asks the program to open its own.
    void menuRequested();
    void standingChanged();

private slots:
    void watcherOwnerChanged(
        const QString &service, const QString &oldOwner, const QString &newOwner);
    void hostsChanged();

private:
    void offer();
    void withdraw();
    void askWhetherHeld();
    void whenAnswered(
        const QDBusMessage &call, const std::function<void(const QDBusMessage &)> &answered);
    void setStanding(Standing standing);

    QDBusConnection bus_;
    QString serviceName_;
    DBusMenuExport *menuExport_ = nullptr;
    IconPixmaps pixmaps_;
    QString iconName_;
    QString title_;
    QString toolTip_;
    QString activationToken_; // provided for the call that comes next
    bool shown_ = false;
    bool offered_ = false;
    Standing standing_ = Standing::NoWatcher;
};

} // namespace dbus_tray
