/*
 * Asks the X server about windows, properties and pixels over a single xcb connection; a query
 * sends its request and blocks until the reply is there. Window searches filter the tree walk of
 * allWindows(), and lists of 32-bit property values come through cardinals(). The two watches
 * share the connection's one event queue, which readEvents() empties into the members that
 * pointerGrabbedAway() and startupMessages() report. The constructor sets the connection and the
 * root once and the queries use them unchecked, so isConnected() must be true before any of them
 * is called.
 */
#include "X11Probe.h"

#include "platform/posix/x11/XcbCalls.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// xcb hands out replies allocated with malloc, so they must go back through free, not delete.
template<typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// A failed request yields a null reply; the pointer then holds nothing and frees nothing, so
// callers test it like a bool.
template<typename T> Reply<T> reply(T *raw)
{
    return Reply<T>(raw, &std::free);
}

} // namespace

// The display's name is kept as bytes because serverTime() needs it again later.
X11Probe::X11Probe(const QString &display)
{
    int screenNumber = 0;
    display_ = display.toLocal8Bit();
    connection_ = xcb_connect(display.isEmpty() ? nullptr : display_.constData(), &screenNumber);
    // xcb_connect returns an object even when it fails, and that object must still be released;
    // the null left behind is what isConnected() reports.
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    // The screen number comes from the display's name: ":0.1" gives 1, so the iterator takes one
    // step to reach the second screen's root.
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    root_ = it.data->root;
}

X11Probe::~X11Probe()
{
    if (connection_)
        xcb_disconnect(connection_);
}

// The 0 lets the server create an atom it does not know yet, so a result of 0 means that the
// request failed, not that the name is new.
std::uint32_t X11Probe::atom(const char *name)
{
    auto r = reply(xcb_intern_atom_reply(connection_,
        xcb_intern_atom(connection_, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return r ? r->atom : 0;
}

QString X11Probe::atomName(std::uint32_t value)
{
    auto r = reply(
        xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, value), nullptr));
    if (!r)
        return {};
    // The name in the reply has no closing nul, so its length has to be passed along.
    return QString::fromLatin1(
        xcb_get_atom_name_name(r.get()), xcb_get_atom_name_name_length(r.get()));
}

// Reads a property as 32-bit values, at most 4096 of them. A missing property, one of another type
// or a window that has gone gives an empty list, so callers need only check for emptiness.
QList<std::uint32_t> X11Probe::cardinals(Window window, const char *property, std::uint32_t type)
{
    auto r = reply(xcb_get_property_reply(connection_,
        xcb_get_property(connection_, 0, window, atom(property), type, 0, 4096), nullptr));
    QList<std::uint32_t> values;
    if (!r || r->format != 32)
        return values;
    const auto *data = static_cast<const std::uint32_t *>(xcb_get_property_value(r.get()));
    // The length is in bytes: 12 bytes are 3 values.
    const int count = xcb_get_property_value_length(r.get()) / 4;
    for (int i = 0; i < count; ++i)
        values.append(data[i]);
    return values;
}

// Walks the tree breadth first, so parents come before their children; the root itself is not in
// the result.
QList<X11Probe::Window> X11Probe::allWindows()
{
    QList<Window> result;
    QList<Window> pending { root_ };
    while (!pending.isEmpty()) {
        const Window parent = pending.takeFirst();
        auto r = reply(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, parent), nullptr));
        // A window may be destroyed between being listed and being asked; it stays in the result,
        // but its children are skipped.
        if (!r)
            continue;
        const xcb_window_t *children = xcb_query_tree_children(r.get());
        for (int i = 0; i < xcb_query_tree_children_length(r.get()); ++i) {
            result.append(children[i]);
            pending.append(children[i]);
        }
    }
    return result;
}

QString X11Probe::name(Window window)
{
    auto r = reply(xcb_get_property_reply(connection_,
        xcb_get_property(
            connection_, 0, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 1024),
        nullptr));
    if (!r)
        return {};
    return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(r.get())),
        xcb_get_property_value_length(r.get()));
}

// The property holds two strings, each ended by a nul: "app\0App\0" becomes "app/App". A window
// without it gives "/", since value() returns an empty array for a missing part.
QString X11Probe::wmClass(Window window)
{
    auto r = reply(xcb_get_property_reply(connection_,
        xcb_get_property(connection_, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
        nullptr));
    if (!r)
        return {};
    const QByteArray value(static_cast<const char *>(xcb_get_property_value(r.get())),
        xcb_get_property_value_length(r.get()));
    const QList<QByteArray> parts = value.split('\0');
    return QString::fromLatin1(parts.value(0)) + u'/' + QString::fromLatin1(parts.value(1));
}

qint64 X11Probe::pid(Window window)
{
    const auto values = cardinals(window, "_NET_WM_PID", XCB_ATOM_CARDINAL);
    return values.isEmpty() ? -1 : qint64(values.first());
}

// A negative `ofPid` accepts windows of every process. The name is compared first, which saves
// asking for the process of windows that do not match.
QList<X11Probe::Window> X11Probe::windowsNamed(const QString &wanted, qint64 ofPid)
{
    QList<Window> result;
    for (Window window : allWindows()) {
        if (name(window) == wanted && (ofPid < 0 || pid(window) == ofPid))
            result.append(window);
    }
    return result;
}

QList<X11Probe::Window> X11Probe::managedWindowsNamed(const QString &wanted, qint64 ofPid)
{
    QList<Window> result;
    for (Window window : windowsNamed(wanted, ofPid)) {
        if (wmState(window) != 0)
            result.append(window);
    }
    return result;
}

X11Probe::Window X11Probe::shownWindowNamed(const QString &wanted, qint64 ofPid)
{
    for (Window window : windowsNamed(wanted, ofPid)) {
        if (isViewable(window) && wmState(window) == 1)
            return window;
    }
    return 0;
}

// One unit of data is enough, because only the type matters: the server answers with type None
// when the property is absent, and an empty property still counts as present.
bool X11Probe::hasProperty(Window window, const char *property)
{
    auto r = reply(xcb_get_property_reply(connection_,
        xcb_get_property(connection_, 0, window, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 1),
        nullptr));
    return r && r->type != XCB_NONE;
}

QList<X11Probe::Window> X11Probe::trayIconsOf(qint64 ofPid)
{
    // Before the tray takes it, the window manager may frame the icon's window as an ordinary
    // one, in the middle of the screen.
    const QList<Window> managed = clientList();
    QList<Window> result;
    for (Window window : allWindows()) {
        if (pid(window) == ofPid && hasProperty(window, "_XEMBED_INFO") && isViewable(window)
            && parent(window) != root_ && !managed.contains(window))
            result.append(window);
    }
    return result;
}

// 0 for the root, which has no parent, and for a window that has gone.
X11Probe::Window X11Probe::parent(Window window)
{
    auto r = reply(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
    return r ? r->parent : 0;
}

X11Probe::Window X11Probe::transientFor(Window window)
{
    const auto values = cardinals(window, "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW);
    return values.isEmpty() ? 0 : values.first();
}

QStringList X11Probe::windowTypes(Window window)
{
    QStringList names;
    for (std::uint32_t value : cardinals(window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM))
        names.append(atomName(value));
    return names;
}

QStringList X11Probe::netWmState(Window window)
{
    QStringList names;
    for (std::uint32_t value : cardinals(window, "_NET_WM_STATE", XCB_ATOM_ATOM))
        names.append(atomName(value));
    return names;
}

// Viewable means that the window and all its ancestors are mapped, so a mapped client inside an
// unmapped frame does not count.
bool X11Probe::isViewable(Window window)
{
    auto r = reply(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The property's type is the atom WM_STATE itself, not CARDINAL; the first of its values is the
// state.
int X11Probe::wmState(Window window)
{
    const auto values = cardinals(window, "WM_STATE", atom("WM_STATE"));
    return values.isEmpty() ? 0 : int(values.first());
}

QRect X11Probe::geometry(Window window)
{
    auto g = reply(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    // A window's own x and y are relative to its parent, often a frame, so its origin is
    // translated to the root instead: a client at (4, 24) in a borderless frame at (100, 100)
    // gives (104, 124).
    auto t = reply(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    if (!g || !t)
        return {};
    return QRect(t->dst_x, t->dst_y, g->width, g->height);
}

X11Probe::Window X11Probe::activeWindow()
{
    const auto values = cardinals(root_, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    return values.isEmpty() ? 0 : values.first();
}

QList<X11Probe::Window> X11Probe::clientList()
{
    return cardinals(root_, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW);
}

QList<X11Probe::Window> X11Probe::stackingOrder()
{
    return cardinals(root_, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
}

QList<X11Probe::Window> X11Probe::rootChildren()
{
    auto r = reply(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!r)
        return {};
    const xcb_window_t *children = xcb_query_tree_children(r.get());
    return QList<Window>(children, children + xcb_query_tree_children_length(r.get()));
}

X11Probe::Window X11Probe::topLevelOf(Window window)
{
    // Climbs until the next parent is the root. It also stops at parent 0, so the root or a window
    // that has gone comes back without an endless loop.
    for (Window up = parent(window); up && up != root_; up = parent(window))
        window = up;
    return window;
}

bool X11Probe::asksForNoDecorations(Window window)
{
    const QList<std::uint32_t> hints
        = cardinals(window, "_MOTIF_WM_HINTS", atom("_MOTIF_WM_HINTS"));
    constexpr std::uint32_t kDecorations = 2;
    // The first value's bit 2 says that the third, the decorations, is meant at all: {2, 0, 0}
    // asks for none, while {0, 0, 0} asks for nothing.
    return hints.size() >= 3 && (hints[0] & kDecorations) && hints[2] == 0;
}

bool X11Probe::compositorRunning()
{
    auto r = reply(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, atom("_NET_WM_CM_S0")), nullptr));
    return r && r->owner != XCB_NONE;
}

bool X11Probe::isAboveAllOthers(Window window)
{
    QList<Window> order = stackingOrder();
    // Only windows that are shown count.
    order.removeIf([this](Window w) { return wmState(w) != 1; });
    // The list runs from bottom to top and holds clients rather than frames, so `window` must be
    // the client's own window.
    return !order.isEmpty() && order.last() == window;
}

// `window` is what the message is about, `destination` is who gets it. The event has room for five
// values; those not given stay 0.
void X11Probe::sendClientMessage(
    Window window, Window destination, const char *type, std::initializer_list<std::uint32_t> data)
{
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(type);
    std::copy(data.begin(), data.end(), event.data.data32);
    // To the root: for the window manager; to the window: for its owner.
    const std::uint32_t mask = destination == root_
        ? XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT
        : XCB_EVENT_MASK_NO_EVENT;
    xcb_send_event(connection_, 0, destination, mask, reinterpret_cast<const char *>(&event));
    // No reply is awaited here, so without the flush the event could stay in the connection's
    // buffer.
    xcb_flush(connection_);
}

void X11Probe::watchPointerGrabs(Window window)
{
    const std::uint32_t events[] = { XCB_EVENT_MASK_LEAVE_WINDOW };
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, events);
    // The round trip makes sure that the server has applied the mask and that earlier events have
    // arrived before the queue is emptied. Start-up messages still waiting there are dropped too.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    // Whatever came before the watch does not count.
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection_))
        std::free(event);
    grabWatched_ = window;
    grabbedAway_ = false;
}

// Once true, it stays true until the next watchPointerGrabs().
bool X11Probe::pointerGrabbedAway()
{
    readEvents();
    return grabbedAway_;
}

// Either watch's question takes events of both kinds off the queue, so both kinds must be recorded
// here or the other watch would lose its own.
void X11Probe::readEvents()
{
    const std::uint32_t begin = atom("_NET_STARTUP_INFO_BEGIN"), more = atom("_NET_STARTUP_INFO");
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection_)) {
        // The top bit marks events sent by a client, as start-up messages are: 161 becomes 33, a
        // client message.
        const int type = event->response_type & 0x7f;
        if (type == XCB_LEAVE_NOTIFY) {
            const auto *leave = reinterpret_cast<const xcb_leave_notify_event_t *>(event);
            // An ordinary move out of the window has another mode and is ignored.
            grabbedAway_ = grabbedAway_
                || (leave->event == grabWatched_ && leave->mode == XCB_NOTIFY_MODE_GRAB);
        } else if (type == XCB_CLIENT_MESSAGE) {
            // A message comes in pieces of 20 bytes; its closing nul ends it.
            const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
            if (message->format == 8 && (message->type == begin || message->type == more)) {
                if (message->type == begin)
                    startupMessage_.clear();
                const char *bytes = reinterpret_cast<const char *>(message->data.data8);
                // A text of 45 bytes comes as 20, 20 and 5, and the 5 ends it. One of exactly 40
                // needs a third piece holding only the nul, which adds nothing but still ends it.
                const qsizetype length = qsizetype(strnlen(bytes, 20));
                startupMessage_.append(bytes, length);
                if (length < 20)
                    startupMessages_.append(QString::fromUtf8(std::exchange(startupMessage_, {})));
            }
        }
        std::free(event);
    }
}

std::uint32_t X11Probe::serverTime()
{
    return x11::currentServerTime(display_.isEmpty() ? nullptr : display_.constData());
}

// Replaces the old value, so the property always holds a single time.
void X11Probe::setUserTime(Window window, std::uint32_t time)
{
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_USER_TIME"),
        XCB_ATOM_CARDINAL, 32, 1, &time);
    xcb_flush(connection_);
}

void X11Probe::watchStartupMessages()
{
    // Start-up messages are sent to the root for whoever selects property changes there, so this
    // mask is what brings them in.
    const std::uint32_t events[] = { XCB_EVENT_MASK_PROPERTY_CHANGE };
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, events);
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    // Reading the queue, rather than discarding it, keeps a pointer grab that the other watch has
    // yet to report; only the finished start-up texts are then forgotten.
    readEvents();
    startupMessages_.clear();
}

QStringList X11Probe::startupMessages()
{
    readEvents();
    return startupMessages_;
}

bool X11Probe::keyboardGrabbedByAnother()
{
    // A grab of our own fails only while someone else holds one; a grab that succeeds goes again.
    xcb_grab_keyboard_reply_t *reply = xcb_grab_keyboard_reply(connection_,
        xcb_grab_keyboard(
            connection_, 0, root_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr);
    // No reply, or a refusal for another reason, counts as not grabbed.
    const bool grabbedByAnother = reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS)
        xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
    // Sends the release at once; otherwise the probe could go on holding the keyboard itself.
    xcb_flush(connection_);
    std::free(reply);
    return grabbedByAnother;
}

// Goes to the window itself, not the root: its application is asked to close it and decides what
// to do.
void X11Probe::sendDeleteWindow(Window window)
{
    sendClientMessage(
        window, window, "WM_PROTOCOLS", { atom("WM_DELETE_WINDOW"), XCB_CURRENT_TIME });
}

void X11Probe::requestIconify(Window window)
{
    constexpr std::uint32_t kIconicState = 3;
    sendClientMessage(window, root_, "WM_CHANGE_STATE", { kIconicState });
}

void X11Probe::requestState(Window window, const char *state)
{
    constexpr std::uint32_t kAdd = 1, kFromPager = 2;
    // The 0 says that there is no second state to change along with the first.
    sendClientMessage(window, root_, "_NET_WM_STATE", { kAdd, atom(state), 0, kFromPager });
}

// Gives a null image when the server refuses, as it does for an area reaching beyond the root, or
// when the depth is not 24.
QImage X11Probe::grab(const QRect &area)
{
    auto r = reply(xcb_get_image_reply(connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, std::int16_t(area.x()),
            std::int16_t(area.y()), std::uint16_t(area.width()), std::uint16_t(area.height()), ~0u),
        nullptr));
    if (!r || r->depth != 24)
        return {};
    // Each pixel takes four bytes, so a row 100 wide is 400 bytes; the format ignores the unused
    // fourth byte.
    const QImage view(xcb_get_image_data(r.get()), area.width(), area.height(), area.width() * 4,
        QImage::Format_RGB32);
    // The view only borrows the reply's memory, which is freed on return, so the pixels must be
    // copied.
    return view.copy();
}

// The size is asked for each time, so a screen resized since the connection was made is still
// taken whole.
QImage X11Probe::grabScreen()
{
    auto g
        = reply(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, root_), nullptr));
    return g ? grab(QRect(0, 0, g->width, g->height)) : QImage();
}
