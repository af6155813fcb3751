// What the Wayland compositor the client runs under lets it do.
#pragma once

#include <QString>

namespace wayland {

// Whether the client runs as a Wayland client (Qt's wayland platform).
bool isTheDisplay();

// Whether a client may ask for its window to be activated (the xdg-activation protocol), as
// GNOME's, KDE's and wlroots-based compositors let it. Weston (10) does not. Asked once.
bool offersActivation();

// A new activation token for the application `appId`, asked for on a connection of our own:
// Qt 6.4 asks for one only while a window of ours has the focus, which a covered window has
// not. It names no surface and no input of the user's (Qt keeps both to itself), so the
// compositor applies its rule for requests the user's input does not vouch for (sway marks the
// window urgent, GNOME says it is ready). Empty where there is no activation, or no answer.
QString newActivationToken(const QString &appId);

} // namespace wayland
