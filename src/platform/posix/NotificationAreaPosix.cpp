#include "platform/NotificationArea.h"

#include <QDBusConnection>
#include <QDBusInterface>

namespace notification_area {

bool drawsTheIconItself()
{
    // The question Qt 6.4 asks when it makes a tray icon: a StatusNotifierItem watcher on the
    // session bus that reports a host. Asked right after the icon was made, it gets the same
    // answer.
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    QDBusInterface host(
        watcher, QStringLiteral("/StatusNotifierWatcher"), watcher, QDBusConnection::sessionBus());
    return host.isValid() && host.property("IsStatusNotifierHostRegistered").toBool();
}

} // namespace notification_area
