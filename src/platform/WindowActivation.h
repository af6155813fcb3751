// Bringing a window to the front with the keyboard focus, on behalf of a request that came from
// another process (which the desktop may otherwise treat as focus stealing).
#pragma once

#include <QString>

class QWidget;

// Raises `window` and asks the desktop to activate it. `activationToken` is the token the
// requesting process was started with, if any: it is the desktop's proof that the user asked.
void activateOnRequest(QWidget *window, const QString &activationToken);
