// The notification-area icon: its hint (the tip, at most 127 characters), its click and its menu.
#pragma once

#include <QPointer>
#include <QSystemTrayIcon>

class QMenu;

class TTrayIcon : public QSystemTrayIcon {
    Q_OBJECT
public:
    explicit TTrayIcon(QObject *parent = nullptr);
    ~TTrayIcon() override;

    // Shows or hides the icon. Only where it has a place: Qt's own icon is an X11 window, so
    // without a notification area over D-Bus a Wayland desktop has none for it.
    void setVisible(bool visible);

    void setHint(const QString &hint);
    QString hint() const { return toolTip(); }

    // The icon's menu. A notification area that draws menus itself gets it with every item;
    // elsewhere the menu is opened on `MenuRequest`.
    void setPopupMenu(QMenu *menu);

    // Whether the icon can be seen: a notification area is there and holds it. One that
    // appears after the start is used as soon as it does.
    bool isInNotificationArea() const;

signals:
    // A press and release of the left button on the icon, or the notification area's own
    // activation of the icon.
    void Click();
    // The right button released over the icon, or the notification area asking for the menu.
    void MenuRequest();

private:
    class ReleaseWatch;
    void pressedOrAsked(Qt::MouseButton button, void (TTrayIcon::*request)());

    const bool drawnByDesktop_;
    QPointer<ReleaseWatch> releaseWatch_;
};
