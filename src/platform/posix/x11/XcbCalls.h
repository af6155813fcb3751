// The few X11 requests the client makes itself, beside Qt's.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <initializer_list>

namespace x11 {

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name);

// A client message about `window` to the root window, for the window manager.
void sendToRoot(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t type,
    std::initializer_list<std::uint32_t> data);

// The server's time now: the time stamp of a change made for the purpose on a window of a
// connection of its own, since Qt reads every event of its own connection. `display`: as
// xcb_connect takes it, null for $DISPLAY.
xcb_timestamp_t currentServerTime(const char *display = nullptr);

} // namespace x11
