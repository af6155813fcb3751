// The program's icon in the desktop's notification area. Which kind of notification area holds it
// (the Windows shell's, an X11 tray that embeds a window of ours, or a panel that draws the icon
// and its menu from what we export over D-Bus) is decided here, per platform, and may change
// while the program runs: panels start late, restart and go.
#pragma once

#include <QObject>

class QIcon;
class QMenu;

namespace notification_area {

class Icon : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void setImage(const QIcon &image) = 0;
    // The program's name, where a desktop lists its icons by name.
    virtual void setTitle(const QString &title) = 0;
    virtual void setToolTip(const QString &tip) = 0;
    // Panels that draw menus get it with every item; the others ask with `menuRequested`.
    virtual void setMenu(QMenu *menu) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    // Whether the user can see and reach the icon now.
    virtual bool isInNotificationArea() const = 0;

signals:
    // A click on the icon, or the panel's activation of it. `activationToken` is the desktop's
    // proof that the user asked (empty when it gave none).
    void activated(const QString &activationToken);
    // The other button, or a panel asking the program to open the menu itself.
    void menuRequested();
};

// The platform's icon, hidden until shown.
Icon *createIcon(QObject *parent);

} // namespace notification_area
