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

void bringToFrontOnRequest(QWidget *window, const QString &activationToken,
    const std::function<void()> &restoreNormalState)
{
    // There is no separate application window that could be minimized here. Bringing a window
    // to the front restores it when it is minimized, as switching to it does.
    restoreNormalState();
    activateOnRequest(window, activationToken);
}
