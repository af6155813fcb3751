#include "platform/WindowActivation.h"

#include "platform/win32-qt/NativeWindow.h"
#include "platform/win32/ForegroundRequest.h"
#include "platform/win32/InstanceWindow.h"

void activateOnRequest(QWidget *window, const QString &)
{
    // The requesting copy let this process take the foreground; Qt's activation uses it.
    window->raise();
    window->activateWindow();
}

void activateOwnWindow(QWidget *window)
{
    window->activateWindow();
}

void bringToFrontOnRequest(
    QWidget *window, const QString &, const std::function<void()> &restoreNormalState)
{
    win32::bringShownWindowToFront(
        win32::applicationWindow(), nativeWindow(window), restoreNormalState);
}
