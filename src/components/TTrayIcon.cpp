#include "components/TTrayIcon.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// Watches the icon's own window for the release of the right button that follows a press on
// it, once, and then goes.
class TTrayIcon::ReleaseWatch : public QObject {
public:
    ReleaseWatch(QWidget *iconWindow, TTrayIcon *icon) : QObject(icon), icon_(icon)
    {
        iconWindow->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonRelease
            || static_cast<QMouseEvent *>(event)->button() != Qt::RightButton)
            return false;
        const QPoint at = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        if (icon_->geometry().contains(at))
            emit icon_->MenuRequest();
        deleteLater();
        return false;
    }

private:
    TTrayIcon *icon_;
};

TTrayIcon::TTrayIcon(QObject *parent) : QSystemTrayIcon(parent)
{
    connect(this, &QSystemTrayIcon::activated, this, [this](ActivationReason reason) {
        if (reason == Trigger)
            emit Click();
        else if (reason == Context)
            contextRequested();
    });
}

TTrayIcon::~TTrayIcon() = default;

void TTrayIcon::contextRequested()
{
    // Qt 6.4 on X11 reports the right button's press on the icon, and a menu opened on the
    // press closes again when the release comes late and outside it (seen under load). The
    // menu comes on the release over the icon instead, which goes to the icon's own window,
    // the one the press went to. A notification area that draws the icon itself (over D-Bus)
    // asks for the menu outright, with no press on any window of ours.
    QWidget *iconWindow = QApplication::mouseButtons() & Qt::RightButton
        ? QApplication::widgetAt(geometry().center())
        : nullptr;
    if (!iconWindow) {
        emit MenuRequest();
        return;
    }
    delete releaseWatch_; // a release that never came
    releaseWatch_ = new ReleaseWatch(iconWindow, this);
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
