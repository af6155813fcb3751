// Looks at the X display as the window manager and the user see it: windows, their names,
// states and stacking, the active window, pixels; and sends the requests a desktop sends.
#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>

struct xcb_connection_t;

class X11Probe {
public:
    using Window = std::uint32_t;

    explicit X11Probe(const QString &display = {}); // {}: $DISPLAY
    ~X11Probe();
    X11Probe(const X11Probe &) = delete;
    X11Probe &operator=(const X11Probe &) = delete;

    bool isConnected() const { return connection_ != nullptr; }

    // Every window of the tree below the root (the manager reparents clients into frames).
    QList<Window> allWindows();
    // Windows of a process (by _NET_WM_PID) whose name is `name`.
    QList<Window> windowsNamed(const QString &name, qint64 pid = -1);
    // Those the window manager manages (normal or minimized): the application's own windows,
    // not the toolkit's unmapped helpers or a tray icon, which carry the application's name too.
    QList<Window> managedWindowsNamed(const QString &name, qint64 pid = -1);
    // The first of those that is on screen in its normal state (not minimized); 0 if none is.
    Window shownWindowNamed(const QString &name, qint64 pid = -1);
    // The process's notification-area icons: its windows that speak XEmbed, mapped and
    // embedded (neither children of the root nor managed as ordinary windows).
    QList<Window> trayIconsOf(qint64 pid);

    QString name(Window window);
    // WM_CLASS as "instance/class", read as the Latin-1 it is.
    QString wmClass(Window window);
    qint64 pid(Window window);
    QStringList netWmState(Window window);
    bool isViewable(Window window);
    int wmState(Window window); // 0 withdrawn or none, 1 normal, 3 iconic
    QRect geometry(Window window); // the client area in root coordinates
    bool hasProperty(Window window, const char *property);
    Window transientFor(Window window); // WM_TRANSIENT_FOR: the window that owns it
    Window parent(Window window);
    QStringList windowTypes(Window window);

    Window activeWindow();
    QList<Window> clientList(); // _NET_CLIENT_LIST: what the taskbar shows
    QList<Window> stackingOrder(); // bottom to top
    // The root's children bottom to top: frames, and windows no manager handles.
    QList<Window> rootChildren();
    // The top-level child of the root that holds `window` (its frame, or itself).
    Window topLevelOf(Window window);
    // Whether the window asks for no decorations (_MOTIF_WM_HINTS).
    bool asksForNoDecorations(Window window);
    // Whether a compositing manager runs (owns _NET_WM_CM_S0).
    bool compositorRunning();
    // The managed top-level that holds `window` in the stacking list (the window itself).
    bool isAboveAllOthers(Window window);

    // Watches `window` for the pointer being taken from it by another client's grab, as the
    // window manager takes it when it starts moving or resizing the window on a press.
    void watchPointerGrabs(Window window);
    // Whether that has happened since the watch began.
    bool pointerGrabbedAway();

    // Whether another client holds the keyboard, as an open menu does.
    bool keyboardGrabbedByAnother();

    // The server's time now, asked as the client asks it.
    std::uint32_t serverTime();
    // What an application does on each key or click its user gives it (Qt and GTK do): the
    // window's _NET_WM_USER_TIME, from which window managers learn the user's last input.
    void setUserTime(Window window, std::uint32_t time);
    // Start-up notification messages to the root window (the launcher's side), since the watch
    // began, one string a message.
    void watchStartupMessages();
    QStringList startupMessages();

    void sendDeleteWindow(Window window);
    void requestIconify(Window window); // as a taskbar asks for it
    void requestState(Window window, const char *state); // adds it, as a pager asks
    QImage grab(const QRect &rootArea);
    QImage grabScreen();

private:
    // The grab and start-up watches' events.
    void readEvents();
    std::uint32_t atom(const char *name);
    QList<std::uint32_t> cardinals(Window window, const char *property, std::uint32_t type);
    QString atomName(std::uint32_t atom);
    void sendClientMessage(Window window, Window destination, const char *type,
        std::initializer_list<std::uint32_t> data);

    xcb_connection_t *connection_ = nullptr;
    Window root_ = 0;
    Window grabWatched_ = 0;
    bool grabbedAway_ = false;
    QByteArray display_;
    QByteArray startupMessage_;
    QStringList startupMessages_;
};
