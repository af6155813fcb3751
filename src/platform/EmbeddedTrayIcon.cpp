#include "platform/EmbeddedTrayIcon.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace notification_area {

// Watches the icon's own window for the release of the button that was pressed on it, once,
// and then goes. A release over the icon makes the request; one elsewhere makes none.
class EmbeddedTrayIcon::ReleaseWatch : public QObject {
public:
    ReleaseWatch(QWidget *iconWindow, EmbeddedTrayIcon *icon, Qt::MouseButton button, bool menu)
        : QObject(icon), icon_(icon), button_(button), menu_(menu)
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
        if (icon_->icon_.geometry().contains(at))
            icon_->request(menu_);
        deleteLater();
        return false;
    }

private:
    EmbeddedTrayIcon *icon_;
    Qt::MouseButton button_;
    bool menu_;
};

EmbeddedTrayIcon::EmbeddedTrayIcon(QObject *parent) : Icon(parent)
{
    connect(&icon_, &QSystemTrayIcon::activated, this,
        [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger)
                pressedOrAsked(Qt::LeftButton, false);
            else if (reason == QSystemTrayIcon::Context)
                pressedOrAsked(Qt::RightButton, true);
        });
}

EmbeddedTrayIcon::~EmbeddedTrayIcon() = default;

void EmbeddedTrayIcon::pressedOrAsked(Qt::MouseButton button, bool menu)
{
    // Qt 6.4 on X11 reports the press of a button on the icon; the click and the menu belong to
    // the release over the icon (a menu opened on the press closes again when the release comes
    // late and outside it, seen under load). The release goes to the icon's own window, the one
    // the press went to. The Windows shell reports the release itself.
    QWidget *iconWindow = (QApplication::mouseButtons() & button)
        ? QApplication::widgetAt(icon_.geometry().center())
        : nullptr;
    if (!iconWindow) {
        // Queued: the request may open a modal menu.
        QMetaObject::invokeMethod(
            this, [this, menu] { request(menu); }, Qt::QueuedConnection);
        return;
    }
    delete releaseWatch_; // a release that never came
    releaseWatch_ = new ReleaseWatch(iconWindow, this, button, menu);
}

void EmbeddedTrayIcon::request(bool menu)
{
    if (menu)
        emit menuRequested();
    else
        emit activated(QString()); // neither tray vouches for the click
}

bool EmbeddedTrayIcon::isInNotificationArea() const
{
    // Qt's availability test (6.4) does not notice an X11 tray that arrives late; the icon's place
    // in it does.
    return icon_.isVisible()
        && (QSystemTrayIcon::isSystemTrayAvailable() || icon_.geometry().isValid());
}

} // namespace notification_area
