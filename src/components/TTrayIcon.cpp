#include "components/TTrayIcon.h"

TTrayIcon::TTrayIcon(QObject *parent) : QSystemTrayIcon(parent)
{
    connect(this, &QSystemTrayIcon::activated, this, [this](ActivationReason reason) {
        if (reason == Trigger)
            emit Click();
        else if (reason == Context)
            emit MenuRequest();
    });
}

void TTrayIcon::setHint(const QString &hint)
{
    setToolTip(hint.left(127));
}

bool TTrayIcon::isInNotificationArea() const
{
    // Qt's availability test does not notice an X11 tray that arrives late; the icon's place in
    // it does. Trays reached over D-Bus give no place, but are seen by the test.
    return isVisible() && (isSystemTrayAvailable() || geometry().isValid());
}
