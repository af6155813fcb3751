/*
 * Wraps single xcb requests for the rest of the X11 code. Atom lookups wait for the server's
 * reply, while messages to the root are only queued on the caller's connection, so the caller
 * flushes after its last one. The time query shares nothing with these: it opens, uses and closes
 * its own connection.
 */
#include "platform/posix/x11/XcbCalls.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace x11 {

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    // The 0 lets the server create an unknown atom, so none is returned only when the request
    // fails. Nothing is cached: each call costs a round trip.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

void sendToRoot(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t type,
    std::initializer_list<std::uint32_t> data)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    // At most five values fit in data32; those not given stay zero from the initialiser above.
    std::copy(data.begin(), data.end(), event.data.data32);
    xcb_send_event(connection, 0, root,
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char *>(&event));
}

xcb_timestamp_t currentServerTime(const char *display)
{
    // xcb_connect returns an object even when it fails, and that too must be disconnected, so it
    // is owned before the error check.
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t *)> connection(
        xcb_connect(display, nullptr), xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        return XCB_CURRENT_TIME;
    xcb_connection_t *c = connection.get();
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // The event mask is set at creation, before the property change, so that change is reported.
    // The window is never mapped and goes away with the connection.
    xcb_create_window(c, 0, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
        XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    // Appending nothing changes no value, but the server still reports the change, with its time.
    xcb_change_property(
        c, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
    xcb_flush(c);
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    // A null event means the connection broke; the result is then still XCB_CURRENT_TIME.
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        const bool change = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
        if (change)
            time = reinterpret_cast<xcb_property_notify_event_t *>(event)->time;
        std::free(event);
        if (change)
            break;
    }
    return time;
}

} // namespace x11
