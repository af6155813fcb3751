#include "platform/WindowManagerHints.h"

#include "platform/posix/wayland/WaylandCompositor.h"
#include "platform/posix/x11/XcbCalls.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace {

using x11::internAtom;
using x11::sendToRoot;

// The window manager's own requests for a shown window, as a pager sends them. Qt (6.4) sends the
// first only for the first change of a native window (afterwards it re-creates the window at the
// next hide and leaves the change to the map). Window managers of the WinWM family (icewm) keep
// a layer of their own that a window mapped on top leaves only through the second.
void askWindowManager(QWindow *window, bool stayOnTop)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !window->isVisible())
        return;
    xcb_connection_t *connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window->winId());
    constexpr uint32_t kRemove = 0, kAdd = 1, kFromApplication = 1;
    constexpr uint32_t kNormalLayer = 4, kOnTopLayer = 6;
    sendToRoot(connection, id, internAtom(connection, "_NET_WM_STATE"),
        { stayOnTop ? kAdd : kRemove, internAtom(connection, "_NET_WM_STATE_ABOVE"), 0,
            kFromApplication });
    sendToRoot(connection, id, internAtom(connection, "_WIN_LAYER"),
        { stayOnTop ? kOnTopLayer : kNormalLayer, XCB_CURRENT_TIME });
    xcb_flush(connection);
}

} // namespace

void setWindowClass(const QString &latin1Class)
{
    if (!qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        return;
    // Qt (6.4) takes the class from the application's name once, at its first window, and
    // writes it in the locale's encoding (UTF-8): a window made under the Latin-1 name fixes
    // the class for every later one.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(latin1Class);
    QWindow first;
    first.create();
    first.destroy();
    QCoreApplication::setApplicationName(name);
}

void setStayOnTop(QWidget *widget, bool stayOnTop)
{
    const Qt::WindowFlags flags = stayOnTop ? widget->windowFlags() | Qt::WindowStaysOnTopHint
                                            : widget->windowFlags() & ~Qt::WindowStaysOnTopHint;
    // The native window's flags and the widget's record: QWidget::setWindowFlags would
    // re-create the window at once, losing the web pane's page.
    if (QWindow *window = widget->windowHandle()) {
        window->setFlags(flags);
        askWindowManager(window, stayOnTop);
    }
    widget->overrideWindowFlags(flags);
}

void minimize(QWidget *widget)
{
    widget->showMinimized();
    // Qt (6.4) would keep the window minimised for good, its contents hidden.
    if (wayland::isTheDisplay())
        widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
}

void keepOffTaskbar(QWidget *widget)
{
    // Owned windows have no taskbar button on Windows; on X11 many window managers (icewm
    // among them) show one unless the window's state says otherwise. Qt keeps states it does
    // not manage itself when it maps the window.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    QWindow *window = widget->windowHandle();
    if (!x11 || !window)
        return;
    xcb_connection_t *connection = x11->connection();
    const xcb_atom_t skip[] = { internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
        internAtom(connection, "_NET_WM_STATE_SKIP_PAGER") };
    xcb_change_property(connection, XCB_PROP_MODE_APPEND,
        static_cast<xcb_window_t>(window->winId()), internAtom(connection, "_NET_WM_STATE"),
        XCB_ATOM_ATOM, 32, 2, skip);
    xcb_flush(connection);
}

bool desktopCompositesWindows()
{
    // An X11 compositing manager owns the selection _NET_WM_CM_S<screen>. Elsewhere (Wayland)
    // a client cannot place a window of its own beside another, so no shadow is drawn.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return false;
    xcb_connection_t *connection = x11->connection();
    // Screen 0: Qt drives one X screen, and separate X screens per monitor are long gone.
    xcb_get_selection_owner_reply_t *reply = xcb_get_selection_owner_reply(connection,
        xcb_get_selection_owner(connection, internAtom(connection, "_NET_WM_CM_S0")), nullptr);
    const bool owned = reply && reply->owner != XCB_NONE;
    free(reply);
    return owned;
}

// Follows the frame the window manager puts around `window`, and keeps `lower` right below
// it. The manager frames a window anew at each mapping and restacks its frames as it likes,
// knowing nothing of `lower`; so the frame's own events are watched, and each restacking of it
// is followed.
class BelowKeeper::Follower : public QAbstractNativeEventFilter {
public:
    Follower(QWidget *lower, QWidget *window) : lower_(lower), window_(window)
    {
        qApp->installNativeEventFilter(this);
    }
    ~Follower() override { qApp->removeNativeEventFilter(this); }

    // Finds the window's frame, watches it, and stacks below it.
    void follow()
    {
        xcb_connection_t *x = connection();
        if (!x || !window_ || !window_->windowHandle())
            return;
        const auto window = static_cast<xcb_window_t>(window_->winId());
        const xcb_window_t frame = topLevelOf(x, window);
        if (frame == XCB_NONE)
            return;
        if (frame != frame_ && frame != window) {
            const uint32_t events[] = { XCB_EVENT_MASK_STRUCTURE_NOTIFY };
            xcb_change_window_attributes(x, frame, XCB_CW_EVENT_MASK, events);
        }
        frame_ = frame;
        stack();
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t" || !lower_ || !window_ || !lower_->isVisible())
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const uint8_t kind = event->response_type & 0x7f;
        // A new frame around the window; or the frame moved or restacked.
        if (kind == XCB_REPARENT_NOTIFY
            && reinterpret_cast<const xcb_reparent_notify_event_t *>(event)->window
                == xcb_window_t(window_->winId()))
            follow();
        else if (kind == XCB_CONFIGURE_NOTIFY
            && reinterpret_cast<const xcb_configure_notify_event_t *>(event)->window == frame_)
            stack();
        return false;
    }

private:
    static xcb_connection_t *connection()
    {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        return x11 ? x11->connection() : nullptr;
    }

    void stack()
    {
        xcb_connection_t *x = connection();
        if (!x || !lower_ || !lower_->windowHandle())
            return;
        const uint32_t values[] = { frame_, XCB_STACK_MODE_BELOW };
        xcb_configure_window(x, static_cast<xcb_window_t>(lower_->winId()),
            XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
        xcb_flush(x);
    }

    // The child of the root that holds `window`: the window manager's frame, or the window.
    static xcb_window_t topLevelOf(xcb_connection_t *connection, xcb_window_t window)
    {
        for (;;) {
            xcb_query_tree_reply_t *tree
                = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
            if (!tree)
                return XCB_NONE;
            const bool atTop = tree->parent == tree->root;
            const xcb_window_t parent = tree->parent;
            free(tree);
            if (atTop)
                return window;
            window = parent;
        }
    }

    QPointer<QWidget> lower_;
    QPointer<QWidget> window_;
    xcb_window_t frame_ = XCB_NONE;
};

BelowKeeper::BelowKeeper(QWidget *lower, QWidget *window)
{
    if (qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        follower_ = std::make_unique<Follower>(lower, window);
        follower_->follow();
    }
}

BelowKeeper::~BelowKeeper() = default;

void BelowKeeper::restack()
{
    if (follower_)
        follower_->follow();
}
