#include "components/TTrayIcon.h"

TTrayIcon::TTrayIcon(QObject *parent) : QSystemTrayIcon(parent)
{
    connect(this, &QSystemTrayIcon::activated, this, [this](ActivationReason reason) {
        if (reason == Trigger)
            emit Click();
    });
}

void TTrayIcon::setHint(const QString &hint)
{
    setToolTip(hint.left(127));
}
