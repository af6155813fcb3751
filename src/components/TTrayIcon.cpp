#include "components/TTrayIcon.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

TTrayIcon::TTrayIcon(QObject *parent) : QSystemTrayIcon(parent)
{
    connect(this, &QSystemTrayIcon::activated, this, [this](ActivationReason reason) {
        if (reason == Trigger)
            emit Click();
    });
    // Qt reports the right button's press only, and a menu opened on the press closes again when
    // the release comes late and outside it (seen under load). The menu comes on the release
    // instead, watched on the icon's own widget, which Qt names after its class.
    qApp->installEventFilter(this);
}

bool TTrayIcon::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && watched->objectName() == u"QSystemTrayIconSys") {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const auto *icon = static_cast<QWidget *>(watched);
        if (mouse->button() == Qt::RightButton
            && icon->rect().contains(mouse->position().toPoint()))
            emit MenuRequest();
    }
    return QSystemTrayIcon::eventFilter(watched, event);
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
