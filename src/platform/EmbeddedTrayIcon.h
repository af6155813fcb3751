// The icon as Qt's QSystemTrayIcon shows it: in the Windows shell's notification area, or as a
// window of ours embedded in an X11 tray (XEmbed).
#pragma once

#include "platform/NotificationArea.h"

#include <QPointer>
#include <QSystemTrayIcon>

namespace notification_area {

class EmbeddedTrayIcon : public Icon {
    Q_OBJECT
public:
    explicit EmbeddedTrayIcon(QObject *parent = nullptr);
    ~EmbeddedTrayIcon() override;

    void setImage(const QIcon &image) override { icon_.setIcon(image); }
    void setTitle(const QString &) override { } // the shell and X11 trays list no names
    void setToolTip(const QString &tip) override { icon_.setToolTip(tip); }
    // Opened by the program on `menuRequested`: Qt would open it itself, on the press.
    void setMenu(QMenu *) override { }
    void setVisible(bool visible) override { icon_.setVisible(visible); }
    bool isVisible() const override { return icon_.isVisible(); }
    bool isInNotificationArea() const override;

private:
    class ReleaseWatch;
    void pressedOrAsked(Qt::MouseButton button, bool menu);
    // Asks for the menu, or reports the click.
    void request(bool menu);

    QSystemTrayIcon icon_;
    QPointer<ReleaseWatch> releaseWatch_;
};

} // namespace notification_area
