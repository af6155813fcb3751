#include "platform/DisplayServer.h"

#include <QByteArray>
#include <QList>

#include <optional>

#include <wayland-client.h>
#include <xcb/xcb.h>

namespace {

// The value of Qt's option `name` on its command line (one dash or two), if given.
std::optional<QByteArray> qtOption(int argc, const char *const *argv, QByteArrayView name)
{
    for (int i = 1; i + 1 < argc; ++i) {
        QByteArrayView argument(argv[i]);
        if (argument.startsWith("--"))
            argument = argument.sliced(1);
        if (argument.startsWith('-') && argument.sliced(1) == name)
            return QByteArray(argv[i + 1]);
    }
    return std::nullopt;
}

// The platforms Qt (6.4) tries, in its order: the -platform option's list, or
// QT_QPA_PLATFORM's; else Wayland first where a compositor is named or the session is a Wayland
// one, and X11.
QList<QByteArray> platformsQtTries(int argc, const char *const *argv)
{
    const QByteArray chosen = qtOption(argc, argv, "platform").value_or(qgetenv("QT_QPA_PLATFORM"));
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

// `display`: as the -display option names it; none for $DISPLAY.
bool reachesXServer(const std::optional<QByteArray> &display)
{
    xcb_connection_t *connection = xcb_connect(display ? display->constData() : nullptr, nullptr);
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

QString xServerName(const std::optional<QByteArray> &option)
{
    const QString display
        = option ? QString::fromLocal8Bit(*option) : qEnvironmentVariable("DISPLAY");
    return display.isEmpty() ? QStringLiteral("(DISPLAY is not set)") : display;
}

QString waylandDisplayName()
{
    const QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    return display.isEmpty() ? QStringLiteral("wayland-0") : display;
}

} // namespace

QString unreachableDisplay(int argc, const char *const *argv)
{
    const std::optional<QByteArray> display = qtOption(argc, argv, "display");
    QStringList unreached;
    for (const QByteArray &platform : platformsQtTries(argc, argv)) {
        if (platform == "xcb") {
            if (reachesXServer(display))
                return {};
            unreached.append(QStringLiteral("cannot open display ") + xServerName(display));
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
