#include "platform/WindowActivation.h"

#include <QGuiApplication>
#include <QWidget>

void activateOnRequest(QWidget *window, const QString &activationToken)
{
    // Qt's Wayland activation takes the token from this variable, once.
    if (!activationToken.isEmpty() && QGuiApplication::platformName() == u"wayland")
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toLatin1());
    window->raise();
    window->activateWindow();
}
