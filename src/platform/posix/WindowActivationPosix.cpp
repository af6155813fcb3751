#include "platform/WindowActivation.h"

#include "platform/posix/wayland/WaylandCompositor.h"
#include "platform/posix/x11/ActivationX11.h"

#include <QGuiApplication>
#include <QWidget>

void activateOnRequest(QWidget *window, const QString &activationToken)
{
    window->raise();
    if (wayland::isTheDisplay()) {
        if (!wayland::offersActivation()) {
            // Without a way to ask, a window mapped anew is a new window to the compositor, shown
            // in front with the focus; so is a minimised one, which xdg-shell gives a client no
            // way to bring back.
            if (!window->isActiveWindow()) {
                window->hide();
                window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
                window->show();
            }
            return;
        }
        // Qt's Wayland activation takes the token from this variable, once. Without one Qt
        // asks for a token only while a window of ours has the focus; a covered window would
        // send the compositor nothing at all.
        const QString token = !activationToken.isEmpty() || window->isActiveWindow()
            ? activationToken
            : wayland::newActivationToken(QGuiApplication::desktopFileName());
        if (!token.isEmpty())
            qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
        window->activateWindow();
        return;
    }
    // Qt's own request carries the time of the last event it saw, which a window manager with
    // focus-stealing prevention refuses once the user has worked elsewhere since.
    if (!x11::activateAsTheUserAsked(window->windowHandle(), activationToken))
        window->activateWindow();
}

void activateOwnWindow(QWidget *window)
{
    if (wayland::isTheDisplay())
        activateOnRequest(window, QString());
    else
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
