// The running copy's side of the instance channel: every later copy's request arrives here as
// restoreRequested, on the GUI thread.
#pragma once

#include "platform/InstanceClaim.h"

#include <QObject>
#include <QString>

#include <memory>

class InstanceChannel : public QObject {
    Q_OBJECT
public:
    // Takes over the channel of `claim` (none when this copy runs without one).
    explicit InstanceChannel(const instance::Claim &claim, QObject *parent = nullptr);
    ~InstanceChannel() override;

    // Stops taking requests, so that a copy started while this one ends starts afresh.
    void close();

signals:
    void restoreRequested(const QString &activationToken);

private:
    void acceptPending();
    void pauseAccepting(int error);
    void readRequest(qintptr connection);

    struct Listener;
    std::unique_ptr<Listener> listener_;
};
