// Activating a window on X11 under window managers that refuse focus to requests whose time is
// older than the user's last input elsewhere (focus-stealing prevention: GNOME's, KDE's, and
// metacity's do).
#pragma once

#include <QString>

class QWindow;

namespace x11 {

// Asks the window manager to activate `window` on the user's behalf, with the time of the
// launcher's start-up id when there is one, else the server's time now (a copy started from a
// terminal carries no id; its request is the user's doing), and ends the launcher's start-up
// sequence. A window not yet mapped is activated once the window manager has mapped it. False
// when the client does not run on X11 or the window manager takes no activation requests.
bool activateAsTheUserAsked(QWindow *window, const QString &startupId);

} // namespace x11
