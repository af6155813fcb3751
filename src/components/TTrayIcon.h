// The notification-area icon: its hint (the tip, at most 127 characters) and its click.
#pragma once

#include <QPointer>
#include <QSystemTrayIcon>

class TTrayIcon : public QSystemTrayIcon {
    Q_OBJECT
public:
    explicit TTrayIcon(QObject *parent = nullptr);
    ~TTrayIcon() override;

    void setHint(const QString &hint);
    QString hint() const { return toolTip(); }

    // Whether the icon can be seen: a notification area is there and holds it. One that
    // appears after the start is used as soon as it does.
    bool isInNotificationArea() const;

signals:
    // A press and release of the left button on the icon.
    void Click();
    // The right button released over the icon: the icon's menu is wanted.
    void MenuRequest();

private:
    class ReleaseWatch;
    void contextRequested();

    QPointer<ReleaseWatch> releaseWatch_;
};
