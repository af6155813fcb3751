#include "platform/DisplayServer.h"

#include <QByteArray>
#include <QList>

#include <wayland-client.h>
#include <xcb/xcb.h>

namespace {

// The platforms Qt (6.4) tries, in its order: QT_QPA_PLATFORM's list; else Wayland first where a
// compositor is named or the session is a Wayland one, and X11.
QList<QByteArray> platformsQtTries()
{
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (!chosen.isEmpty()) {
        QList<QByteArray> names;
        for (const QByteArray &entry : chosen.split(';'))
            names.append(entry.split(':').first().trimmed()); // options follow a colon
        return names;
    }
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
        return { "wayland", "xcb" };
    return { "xcb" };
}

bool reachesXServer()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reached;
}

bool reachesWaylandCompositor()
{
    // A socket handed down by a compositor can be taken only once: it is left to Qt.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return true;
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return false;
    wl_display_disconnect(display);
    return true;
}

QString xServerName()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    return display.isEmpty() ? QStringLiteral("(DISPLAY is not set)") : display;
}

QString waylandDisplayName()
{
    const QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    return display.isEmpty() ? QStringLiteral("wayland-0") : display;
}

} // namespace

QString unreachableDisplay()
{
    QStringList unreached;
    for (const QByteArray &platform : platformsQtTries()) {
        if (platform == "xcb") {
            if (reachesXServer())
                return {};
            unreached.append(QStringLiteral("cannot open display ") + xServerName());
        } else if (platform.startsWith("wayland")) {
            if (reachesWaylandCompositor())
                return {};
            unreached.append(
                QStringLiteral("cannot connect to the Wayland display ") + waylandDisplayName());
        } else {
            return {}; // a platform of Qt's that needs neither
        }
    }
    return unreached.join(QStringLiteral(", and "));
}
