#include "platform/posix/wayland/WaylandCompositor.h"

#include <wayland-client.h>

#include <cstring>

namespace wayland {

namespace {

void announced(void *data, wl_registry *, uint32_t, const char *interface, uint32_t)
{
    if (std::strcmp(interface, "xdg_activation_v1") == 0)
        *static_cast<bool *>(data) = true;
}

void withdrawn(void *, wl_registry *, uint32_t) { }

// The compositor's globals, read on a connection of our own: Qt 6.4 tells no one which it found.
bool askCompositor()
{
    // A client that cannot ask (Qt was handed its connection, WAYLAND_SOCKET) takes the
    // compositor for one that offers activation, as most do.
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return true;
    bool offered = false;
    wl_registry *registry = wl_display_get_registry(display);
    static const wl_registry_listener listener { announced, withdrawn };
    wl_registry_add_listener(registry, &listener, &offered);
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return offered;
}

} // namespace

bool offersActivation()
{
    static const bool offered = askCompositor();
    return offered;
}

} // namespace wayland
