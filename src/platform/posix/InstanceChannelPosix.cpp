// The instance channel on POSIX: the listening Unix socket the claim holds. Each later copy
// connects, writes its request and goes.
#include "platform/InstanceChannel.h"

#include "platform/ClientLog.h"
#include "platform/RestoreRequest.h"
#include "platform/posix/InstanceClaimPosix.h"

#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kRequestTimeoutMs = 2000;
// How long the channel stops taking connections after the system refused one for want of
// descriptors or memory.
constexpr int kAcceptPauseMs = 1000;

} // namespace

struct InstanceChannel::Listener {
    int fd = -1;
    QSocketNotifier *notifier = nullptr;
    bool pauseReported = false; // said once until a connection is taken again
};

InstanceChannel::InstanceChannel(const instance::Claim &claim, QObject *parent)
    : QObject(parent), listener_(std::make_unique<Listener>())
{
    if (claim.outcome != instance::Outcome::Claimed)
        return;
    listener_->fd = static_cast<int>(claim.channel);
    listener_->notifier = new QSocketNotifier(listener_->fd, QSocketNotifier::Read, this);
    connect(listener_->notifier, &QSocketNotifier::activated, this, [this] { acceptPending(); });
}

InstanceChannel::~InstanceChannel()
{
    close();
}

void InstanceChannel::close()
{
    if (listener_->fd < 0)
        return;
    delete listener_->notifier;
    listener_->notifier = nullptr;
    instance::releaseClaim(listener_->fd);
    listener_->fd = -1;
}

void InstanceChannel::acceptPending()
{
    for (;;) {
        const int fd = ::accept4(listener_->fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue; // that one connection is gone; the next may be there
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                pauseAccepting(errno);
            return; // EAGAIN: the queue is empty
        }
        listener_->pauseReported = false;
        // Only copies of this user may ask; the socket's folder is private already, this is the
        // second lock on the door.
        if (!instance::peerIsThisUser(fd)) {
            qCDebug(instanceLog, "a connection of another user's was turned away");
            ::close(fd);
            continue;
        }
        readRequest(fd);
    }
}

void InstanceChannel::pauseAccepting(int error)
{
    // Out of descriptors, say: the connection stays queued and the socket readable, so the
    // watcher would wake again at once, for as long as it lasts. It sleeps a while instead.
    listener_->notifier->setEnabled(false);
    if (!listener_->pauseReported)
        qCWarning(instanceLog, "the single-instance channel takes no request for now: %s",
            std::strerror(error));
    listener_->pauseReported = true;
    QTimer::singleShot(kAcceptPauseMs, this, [this] {
        if (!listener_->notifier)
            return; // closed meanwhile
        listener_->notifier->setEnabled(true);
        acceptPending();
    });
}

void InstanceChannel::readRequest(qintptr connection)
{
    auto *socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(
            connection, QLocalSocket::ConnectedState, QIODevice::ReadOnly)) {
        ::close(static_cast<int>(connection));
        delete socket;
        return;
    }
    struct Pending {
        QByteArray received;
        bool ended = false;
    };
    auto pending = std::make_shared<Pending>();
    // Ends the connection once, with or without asking for the restore.
    const auto end = [this, socket, pending](bool restore) {
        if (pending->ended)
            return;
        pending->ended = true;
        if (restore) {
            const std::string request = pending->received.toStdString();
            emit restoreRequested(QString::fromStdString(instance::activationTokenOf(request)));
        }
        socket->abort();
        socket->deleteLater();
    };
    connect(socket, &QLocalSocket::readyRead, this, [socket, pending, end] {
        const auto room = qint64(instance::kMaxRequestSize) - pending->received.size();
        pending->received.append(socket->read(room));
        if (pending->received.contains('\n')
            || pending->received.size() >= qsizetype(instance::kMaxRequestSize))
            end(true);
    });
    connect(socket, &QLocalSocket::disconnected, this, [end] { end(true); });
    // A peer that connects and then says nothing is dropped without a restore.
    QTimer::singleShot(kRequestTimeoutMs, socket, [end] { end(false); });
}
