// The running copy's side of the instance channel: every later copy's request arrives here as
// restoreRequested, on the GUI thread.
#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

class InstanceChannel : public QObject {
    Q_OBJECT
public:
    // Takes over `listenFd`, a listening Unix socket (or -1: no channel).
    explicit InstanceChannel(int listenFd, QObject *parent = nullptr);
    ~InstanceChannel() override;

    // Stops taking requests, so that a copy started while this one ends starts afresh.
    void close();

signals:
    void restoreRequested(const QString &activationToken);

private:
    void acceptPending();
    void readRequest(int connectionFd);

    int listenFd_ = -1;
    QSocketNotifier *notifier_ = nullptr;
};
