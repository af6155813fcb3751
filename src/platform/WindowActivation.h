// Bringing a window to the front with the keyboard focus, on behalf of a request that came from
// another process (which the desktop may otherwise treat as focus stealing).
#pragma once

#include <QString>

#include <functional>

class QWidget;

// Raises `window` and asks the desktop to activate it. `activationToken` is the token the
// requesting process was started with, if any: it is the desktop's proof that the user asked.
void activateOnRequest(QWidget *window, const QString &activationToken);

// Activates `window` for the client's own request (a click on its icon, a command of its menu):
// Qt's activation, save where Qt would ask the desktop nothing (Wayland, while no window of ours
// has the focus).
void activateOwnWindow(QWidget *window);

// Brings `window`, which is showing, to the front for another copy's restore request.
// `restoreNormalState` sets the window's state back to normal, where the platform's steps ask
// for it (on Windows: when the application window is minimized).
void bringToFrontOnRequest(QWidget *window, const QString &activationToken,
    const std::function<void()> &restoreNormalState);
