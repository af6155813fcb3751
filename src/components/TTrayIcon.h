// The notification-area icon: its hint (the tip, at most 127 characters), its click and its menu.
#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QIcon;
class QMenu;

namespace notification_area {
class Icon;
}

class TTrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TTrayIcon(QObject *parent = nullptr);
    ~TTrayIcon() override;

    void setIcon(const QIcon &icon);
    // The program's name, where the desktop lists icons by name.
    void setTitle(const QString &title);
    void setVisible(bool visible);
    bool isVisible() const;

    void setHint(const QString &hint);
    QString hint() const { return hint_; }

    // The icon's menu. A notification area that draws menus itself gets it with every item;
    // elsewhere the menu is opened on `MenuRequest`.
    void setPopupMenu(QMenu *menu);

    // Whether the icon can be seen: a notification area is there and holds it. One that
    // appears after the start is used as soon as it does.
    bool isInNotificationArea() const;

signals:
    // A click of the left button on the icon, or the notification area's own activation of it.
    // `activationToken` is the desktop's proof that the user asked for this click, if it gave one.
    void Click(const std::optional<QString> &activationToken);
    // The right button on the icon, or the notification area asking for the menu.
    void MenuRequest();

private:
    notification_area::Icon *icon_;
    QString hint_;
};
