// The notification-area icon: its hint (the tip, at most 127 characters) and its click.
#pragma once

#include <QSystemTrayIcon>

class TTrayIcon : public QSystemTrayIcon {
    Q_OBJECT
public:
    explicit TTrayIcon(QObject *parent = nullptr);

    void setHint(const QString &hint);
    QString hint() const { return toolTip(); }

signals:
    // A press and release of the left button on the icon.
    void Click();
};
