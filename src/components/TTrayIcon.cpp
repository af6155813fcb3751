#include "components/TTrayIcon.h"

#include "platform/NotificationArea.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

// Watches the icon's own window for the release of the button that was pressed on it, once,
// and then goes. A release over the icon makes the request; one elsewhere makes none.
class TTrayIcon::ReleaseWatch : public QObject {
public:
    ReleaseWatch(
        QWidget *iconWindow, TTrayIcon *icon, Qt::MouseButton button, void (TTrayIcon::*request)())
        : QObject(icon), icon_(icon), button_(button), request_(request)
    {
        iconWindow->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonRelease
            || static_cast<QMouseEvent *>(event)->button() != button_)
            return false;
        const QPoint at = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        if (icon_->geometry().contains(at))
            emit(icon_->*request_)();
        deleteLater();
        return false;
    }

private:
    TTrayIcon *icon_;
    Qt::MouseButton button_;
    void (TTrayIcon::*request_)();
};

TTrayIcon::TTrayIcon(QObject *parent)
    : QSystemTrayIcon(parent), drawnByDesktop_(notification_area::drawsTheIconItself())
{
    connect(this, &QSystemTrayIcon::activated, this, [this](ActivationReason reason) {
        if (reason == Trigger)
            pressedOrAsked(Qt::LeftButton, &TTrayIcon::Click);
        else if (reason == Context)
            pressedOrAsked(Qt::RightButton, &TTrayIcon::MenuRequest);
    });
}

TTrayIcon::~TTrayIcon() = default;

void TTrayIcon::pressedOrAsked(Qt::MouseButton button, void (TTrayIcon::*request)())
{
    // Qt 6.4 on X11 reports the press of a button on the icon; the click and the menu belong to
    // the release over the icon (a menu opened on the press closes again when the release comes
    // late and outside it, seen under load). The release goes to the icon's own window, the one
    // the press went to. A notification area that draws the icon itself (over D-Bus) asks
    // outright, with no press on any window of ours.
    QWidget *iconWindow = !drawnByDesktop_ && (QApplication::mouseButtons() & button)
        ? QApplication::widgetAt(geometry().center())
        : nullptr;
    if (!iconWindow) {
        // Queued: the request may open a modal menu, and a panel's call over D-Bus waits for
        // its answer until the handler returns.
        QMetaObject::invokeMethod(
            this, [this, request] { emit(this->*request)(); }, Qt::QueuedConnection);
        return;
    }
    delete releaseWatch_; // a release that never came
    releaseWatch_ = new ReleaseWatch(iconWindow, this, button, request);
}

void TTrayIcon::setPopupMenu(QMenu *menu)
{
    // Set as Qt's context menu only where the desktop draws it: Qt exports it over D-Bus then
    // (com.canonical.dbusmenu). On an embedded icon Qt would open it itself, on the press.
    if (drawnByDesktop_)
        setContextMenu(menu);
}

void TTrayIcon::setVisible(bool visible)
{
    const bool hasAPlace = drawnByDesktop_ || QGuiApplication::platformName() == u"xcb";
    QSystemTrayIcon::setVisible(visible && hasAPlace);
}

void TTrayIcon::setHint(const QString &hint)
{
    setToolTip(hint.left(127));
}

bool TTrayIcon::isInNotificationArea() const
{
    // Qt's availability test (6.4) does not notice an X11 tray that arrives late; the icon's place
    // in it does. Trays reached over D-Bus give no place, but are seen by the test.
    return isVisible() && (isSystemTrayAvailable() || geometry().isValid());
}
