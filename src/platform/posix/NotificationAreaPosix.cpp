#include "platform/NotificationArea.h"

#include "platform/ClientLog.h"
#include "platform/EmbeddedTrayIcon.h"
#include "platform/posix/dbus/StatusNotifierItem.h"
#include "site_config.h"

#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPointer>

namespace notification_area {

namespace {

// Linux desktops: the icon is a StatusNotifierItem for as long as a panel holds one, and an icon
// embedded in an X11 tray while none does. The item stays on offer the whole time, so a panel
// that starts late, or again, takes it; the embedded icon is made only while no panel holds
// the item. (Qt asks the watcher only once in the program's life, when the first of its own tray
// icons is made, and makes every later one of the kind that answer chose: the embedded kind.)
class LinuxTrayIcon : public Icon {
public:
    explicit LinuxTrayIcon(QObject *parent)
        : Icon(parent), item_(new dbus_tray::StatusNotifierItem(this))
    {
        connect(
            item_, &dbus_tray::StatusNotifierItem::standingChanged, this, &LinuxTrayIcon::choose);
        connect(item_, &dbus_tray::StatusNotifierItem::activated, this, &Icon::activated);
        connect(item_, &dbus_tray::StatusNotifierItem::menuRequested, this, &Icon::menuRequested);
    }

    void setImage(const QIcon &image) override
    {
        image_ = image;
        item_->setIcon(image, QString::fromLatin1(site_config::kIconName));
        if (embedded_)
            embedded_->setImage(image);
    }
    void setTitle(const QString &title) override { item_->setTitle(title); }
    void setToolTip(const QString &tip) override
    {
        tip_ = tip;
        item_->setToolTip(tip);
        if (embedded_)
            embedded_->setToolTip(tip);
    }
    void setMenu(QMenu *menu) override { item_->setMenu(menu); }
    void setVisible(bool visible) override
    {
        visible_ = visible;
        item_->setShown(visible);
        choose();
    }
    bool isVisible() const override { return visible_; }
    bool isInNotificationArea() const override
    {
        return item_->isHeld() || (embedded_ && embedded_->isInNotificationArea());
    }

private:
    void choose()
    {
        // Only X11 has trays that embed windows; on Wayland a panel's item is the only icon.
        // And only while the watcher is absent or plainly says no panel shows items: Qt asks it
        // the same once, when the first embedded icon is made, and keeps the answer; a yes would
        // make that icon and every later one an item of Qt's own.
        using Standing = dbus_tray::StatusNotifierItem::Standing;
        const bool wantEmbedded = visible_ && QGuiApplication::platformName() == u"xcb"
            && (item_->standing() == Standing::NoWatcher || item_->standing() == Standing::NoHost);
        if (!wantEmbedded) {
            if (embedded_) {
                qCDebug(trayLog, "the icon leaves the X11 tray");
                embedded_->setVisible(false);
                embedded_->deleteLater();
                embedded_ = nullptr;
            }
            return;
        }
        if (!embedded_) {
            qCDebug(trayLog) << "the icon goes to the X11 tray, the panel's item being"
                             << item_->standing();
            embedded_ = new EmbeddedTrayIcon(this);
            embedded_->setImage(image_);
            embedded_->setToolTip(tip_);
            // Queued: the menu runs a loop of its own, during which a panel may come and take
            // the embedded icon away.
            connect(embedded_, &Icon::activated, this, &Icon::activated, Qt::QueuedConnection);
            connect(
                embedded_, &Icon::menuRequested, this, &Icon::menuRequested, Qt::QueuedConnection);
        }
        embedded_->setVisible(true);
    }

    dbus_tray::StatusNotifierItem *item_;
    QPointer<EmbeddedTrayIcon> embedded_;
    QIcon image_;
    QString tip_;
    bool visible_ = false;
};

} // namespace

Icon *createIcon(QObject *parent)
{
    return new LinuxTrayIcon(parent);
}

} // namespace notification_area
