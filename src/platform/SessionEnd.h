// The end of the desktop session, and termination signals, as one notification.
#pragma once

#include <QObject>

class QSocketNotifier;

class SessionEndWatcher : public QObject {
    Q_OBJECT
public:
    explicit SessionEndWatcher(QObject *parent = nullptr);
    ~SessionEndWatcher() override;

signals:
    // The session manager asks whether the session may end, or the process was asked to
    // terminate (SIGTERM, SIGINT, SIGHUP). Consent is given by not objecting.
    void sessionEnding();

private:
    QSocketNotifier *signalNotifier_ = nullptr;
};
