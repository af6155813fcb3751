// The end of the desktop session, and termination signals, as one notification.
#pragma once

#include <QObject>

#include <memory>

class SessionEndWatcher : public QObject {
    Q_OBJECT
public:
    // One watcher at a time: it takes over the process's termination signals until it goes.
    explicit SessionEndWatcher(QObject *parent = nullptr);
    ~SessionEndWatcher() override;

signals:
    // The session is ending (on Windows: the session manager asks whether it may; on Linux: the
    // session manager tells the client to end), or the process was asked to terminate
    // (SIGTERM, SIGINT, SIGHUP). Consent is given by not objecting.
    void sessionEnding();

private:
    struct Signals;
    std::unique_ptr<Signals> signals_;
};
