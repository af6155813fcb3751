#include "content/NetworkRetry.h"

#include <algorithm>

namespace {

// The engine's network error codes (net/base/net_error_list.h) that mean the site was not
// reached, or said nothing at all.
constexpr int kNetworkFailures[] = {
    -7, // TIMED_OUT (also the pane's own bound on the site's answer)
    -21, // NETWORK_CHANGED
    -100, // CONNECTION_CLOSED
    -101, // CONNECTION_RESET
    -102, // CONNECTION_REFUSED
    -104, // CONNECTION_FAILED
    -105, // NAME_NOT_RESOLVED
    -106, // INTERNET_DISCONNECTED
    -109, // ADDRESS_UNREACHABLE
    -118, // CONNECTION_TIMED_OUT
    -130, // PROXY_CONNECTION_FAILED
    -137, // NAME_RESOLUTION_FAILED
    -324, // EMPTY_RESPONSE
};

} // namespace

bool failedForWantOfNetwork(int engineErrorCode)
{
    return std::find(std::begin(kNetworkFailures), std::end(kNetworkFailures), engineErrorCode)
        != std::end(kNetworkFailures);
}

bool failedForWantOfNetwork(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the transfer's own time bound
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}

NetworkWatch &NetworkWatch::instance()
{
    static NetworkWatch watch;
    return watch;
}

void NetworkWatch::startWatching()
{
    if (std::exchange(watching_, true))
        return;
    // Without a backend (no NetworkManager running) the retries' pauses alone remain.
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    QNetworkInformation *system = QNetworkInformation::instance();
    reachability_ = system->reachability();
    connect(system, &QNetworkInformation::reachabilityChanged, this,
        &NetworkWatch::reachabilityChanged);
}

void NetworkWatch::reachabilityChanged(QNetworkInformation::Reachability reachability)
{
    // Unknown < Disconnected < Local < Site < Online.
    const bool better = int(reachability) > int(reachability_)
        && reachability != QNetworkInformation::Reachability::Disconnected;
    reachability_ = reachability;
    if (better)
        emit networkCameBack();
}

NetworkRetry::NetworkRetry(QObject *parent) : QObject(parent)
{
    pause_.setSingleShot(true);
    connect(&pause_, &QTimer::timeout, this, &NetworkRetry::pauseOver);
    connect(&NetworkWatch::instance(), &NetworkWatch::networkCameBack, this, [this] {
        if (isPending())
            tryNow(); // hidden or not: a network that is back is worth the one load
    });
}

void NetworkRetry::failed()
{
    NetworkWatch::instance().startWatching();
    overWhileHidden_ = false;
    pause_.start(nextPauseMs_);
    nextPauseMs_ = std::min(nextPauseMs_ * 2, kLongestPauseMs);
}

void NetworkRetry::settled()
{
    dropPending();
    nextPauseMs_ = firstPauseMs_;
}

void NetworkRetry::dropPending()
{
    overWhileHidden_ = false;
    pause_.stop();
}

void NetworkRetry::setShown(bool shown)
{
    shown_ = shown;
    if (shown_ && overWhileHidden_)
        tryNow();
}

void NetworkRetry::pauseOver()
{
    if (!shown_) {
        overWhileHidden_ = true;
        return;
    }
    tryNow();
}

void NetworkRetry::tryNow()
{
    dropPending();
    emit retryDue();
}
