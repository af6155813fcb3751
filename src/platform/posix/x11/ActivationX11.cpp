#include "platform/posix/x11/ActivationX11.h"

#include "platform/posix/x11/StartupNotification.h"
#include "platform/posix/x11/XcbCalls.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace x11 {

namespace {

void sendActivation(xcb_connection_t *connection, QWindow *window, xcb_timestamp_t time)
{
    constexpr uint32_t kFromApplication = 1;
    QWindow *focus = QGuiApplication::focusWindow();
    sendToRoot(connection, static_cast<xcb_window_t>(window->winId()),
        internAtom(connection, "_NET_ACTIVE_WINDOW"),
        { kFromApplication, time, focus ? static_cast<uint32_t>(focus->winId()) : 0u });
    xcb_flush(connection);
}

// The launcher's message protocol: 20 bytes a message, the first of a kind of its own.
void endStartupSequence(xcb_connection_t *connection, QWindow *window, const std::string &id)
{
    const std::string message = startupRemoveMessage(id);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t begin = internAtom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = internAtom(connection, "_NET_STARTUP_INFO");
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
// is activated when it is first exposed, which it is only once managed and mapped.
class ActivationWhenExposed : public QObject {
public:
    ActivationWhenExposed(QWindow *window, xcb_connection_t *connection, xcb_timestamp_t time)
        : QObject(window), window_(window), connection_(connection), time_(time)
    {
        window->installEventFilter(this);
        // A window hidden again before it came on screen is not activated later.
        QTimer::singleShot(10000, this, [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && window_->isExposed()) {
            sendActivation(connection_, window_, time_);
            window_->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QWindow *window_;
    xcb_connection_t *connection_;
    xcb_timestamp_t time_;
};

} // namespace

bool activateAsTheUserAsked(QWindow *window, const QString &startupId)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !window)
        return false;
    xcb_connection_t *connection = x11->connection();
    const std::string id = startupId.toStdString();
    xcb_timestamp_t time = timeOfStartupId(id);
    if (time == 0)
        time = currentServerTime();
    if (!id.empty())
        endStartupSequence(connection, window, id);
    if (window->isExposed())
        sendActivation(connection, window, time);
    else
        new ActivationWhenExposed(window, connection, time);
    return true;
}

} // namespace x11
