// What the Wayland compositor the client runs under lets it do.
#pragma once

namespace wayland {

// Whether a client may ask for its window to be activated (the xdg-activation protocol), as
// GNOME's, KDE's and wlroots-based compositors let it. Weston (10) does not. Asked once.
bool offersActivation();

} // namespace wayland
