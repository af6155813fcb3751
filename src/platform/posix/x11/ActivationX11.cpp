/*
 * Asks an X11 window manager to activate a window on the strength of the user's action that led to
 * it. activateAsTheUserAsked() first checks that the window manager takes such requests, then
 * picks a timestamp, ends the launcher's startup sequence if there is an id, and sends the
 * request. A window not yet mapped gets an ActivationWhenMapped, which watches the X events and
 * sends the same request once the window appears.
 */
#include "platform/posix/x11/ActivationX11.h"

#include "platform/posix/x11/StartupNotification.h"
#include "platform/posix/x11/XcbCalls.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace x11 {

namespace {

// The message names the source (1, an ordinary application), the time of the user's action and our
// window that has the focus now, or 0 for none. The window manager weighs these when it decides
// whether to grant the request.
void sendActivation(xcb_connection_t *connection, QWindow *window, xcb_timestamp_t time)
{
    constexpr uint32_t kFromApplication = 1;
    QWindow *focus = QGuiApplication::focusWindow();
    sendToRoot(connection, static_cast<xcb_window_t>(window->winId()),
        internAtom(connection, "_NET_ACTIVE_WINDOW"),
        { kFromApplication, time, focus ? static_cast<uint32_t>(focus->winId()) : 0u });
    // xcb buffers requests; without a flush this one could sit unsent until something else writes
    // to the connection.
    xcb_flush(connection);
}

// The launcher's message protocol: 20 bytes a message, the first of a kind of its own.
void endStartupSequence(xcb_connection_t *connection, QWindow *window, const std::string &id)
{
    const std::string message = startupRemoveMessage(id);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t begin = internAtom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = internAtom(connection, "_NET_STARTUP_INFO");
    // A 45-byte message goes out as three events of 20, 20 and 5 bytes. Only the first has the
    // BEGIN type, which tells listeners where a message starts; the unused bytes of the last are
    // zero from the initialiser.
    for (std::size_t at = 0; at < message.size(); at += 20) {
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = static_cast<xcb_window_t>(window->winId());
        event.type = at == 0 ? begin : more;
        const std::size_t length = std::min<std::size_t>(20, message.size() - at);
        std::copy_n(message.data() + at, length, event.data.data8);
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
            reinterpret_cast<const char *>(&event));
    }
    xcb_flush(connection);
}

// A window manager ignores activation of a window it does not manage yet: a window just shown
// is activated once the window manager has mapped it.
class ActivationWhenMapped : public QObject, public QAbstractNativeEventFilter {
public:
    // Owned by the window, so it goes when the window does and window_ cannot dangle. Otherwise it
    // deletes itself, after the activation or after ten seconds.
    ActivationWhenMapped(QWindow *window, xcb_connection_t *connection, xcb_timestamp_t time)
        : QObject(window), window_(window), connection_(connection), time_(time)
    {
        qApp->installNativeEventFilter(this);
        // A window hidden again before it was mapped is not activated later.
        QTimer::singleShot(10000, this, [this] { deleteLater(); });
    }
    ~ActivationWhenMapped() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        // deleteLater() waits for the event loop, so events can still come in after the request
        // was sent; done_ keeps a second map event from sending it again.
        if (type != "xcb_generic_event_t" || done_)
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit marks events sent by another client and is masked off: 0x93 becomes 0x13,
        // which is 19, a map notification.
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY
            && reinterpret_cast<const xcb_map_notify_event_t *>(event)->window
                == static_cast<xcb_window_t>(window_->winId())) {
            done_ = true;
            sendActivation(connection_, window_, time_);
            deleteLater();
        }
        // Never consumes the event: Qt needs the map notification as well.
        return false;
    }

private:
    QWindow *window_;
    xcb_connection_t *connection_;
    xcb_timestamp_t time_;
    bool done_ = false;
};

bool isMapped(xcb_connection_t *connection, QWindow *window)
{
    xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(connection,
        xcb_get_window_attributes(connection, static_cast<xcb_window_t>(window->winId())), nullptr);
    // A failed query gives a null reply and counts as not mapped. A window that is mapped but has
    // an unmapped ancestor counts as mapped.
    const bool mapped = attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(attributes);
    return mapped;
}

// Whether the window manager takes activation requests at all (EWMH); where it does not, Qt's
// own request gives the focus directly.
bool windowManagerActivates(xcb_connection_t *connection)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t wanted = internAtom(connection, "_NET_ACTIVE_WINDOW");
    xcb_get_property_reply_t *supported = xcb_get_property_reply(connection,
        xcb_get_property(
            connection, 0, root, internAtom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096),
        nullptr);
    // Stays false if the property is missing or the reply failed, and the caller then falls back.
    bool found = false;
    if (supported && supported->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(supported));
        // The length is in bytes and an atom takes four: 240 bytes are 60 atoms. The atoms lie
        // inside the reply, so it is freed only after the search.
        const int count = xcb_get_property_value_length(supported) / 4;
        found = std::find(atoms, atoms + count, wanted) != atoms + count;
    }
    std::free(supported);
    return found;
}

} // namespace

// False means nothing was sent and the caller has to activate the window some other way: not on
// X11, no window, or a window manager without support. True means the request was sent or waits
// for the window to be mapped, not that the window has the focus.
bool activateAsTheUserAsked(QWindow *window, const QString &startupId)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !window)
        return false;
    xcb_connection_t *connection = x11->connection();
    if (!windowManagerActivates(connection))
        return false;
    const std::string id = startupId.toStdString();
    // The launcher's id can carry the time of the user's click. Where it yields 0, the server's
    // present time stands in.
    xcb_timestamp_t time = timeOfStartupId(id);
    if (time == 0)
        time = currentServerTime();
    if (!id.empty())
        endStartupSequence(connection, window, id);
    // Checked at the last moment, after the startup sequence has been ended, to choose between
    // sending now and waiting for the map event.
    if (isMapped(connection, window))
        sendActivation(connection, window, time);
    else
        new ActivationWhenMapped(window, connection, time);
    return true;
}

} // namespace x11
