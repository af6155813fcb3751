#include "platform/WindowManagerHints.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <initializer_list>

namespace {

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

void sendToRoot(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t type,
    std::initializer_list<uint32_t> data)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    std::copy(data.begin(), data.end(), event.data.data32);
    xcb_send_event(connection, 0, root,
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char *>(&event));
}

// The window manager's own requests for a shown window, as a pager sends them. Qt sends the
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
