#include "content/NetworkRetry.h"

#include "platform/ClientLog.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>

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
    qCDebug(retryLog) << "the system says of the network:" << reachability;
    if (better)
        emit networkCameBack();
}

NetworkRetry::NetworkRetry(QObject *parent) : QObject(parent)
{
    pause_.setSingleShot(true);
    connect(&pause_, &QTimer::timeout, this, &NetworkRetry::pauseOver);
    connect(&NetworkWatch::instance(), &NetworkWatch::networkCameBack, this, [this] {
        if (isPending() && !check_)
            tryNow(); // hidden or not: a network that is back is worth the one load
    });
}

void NetworkRetry::failed()
{
    NetworkWatch::instance().startWatching();
    overdue_ = false;
    qCDebug(retryLog, "%s: failed for want of a network, tried again in %d ms",
        qUtf8Printable(objectName()), nextPauseMs_);
    pause_.start(nextPauseMs_);
    nextPauseMs_ = std::min(nextPauseMs_ * 2, kLongestPauseMs);
}

void NetworkRetry::settled()
{
    if (isPending())
        qCDebug(retryLog, "%s: loaded, or answered by the site: no retry",
            qUtf8Printable(objectName()));
    dropPending();
    nextPauseMs_ = firstPauseMs_;
}

void NetworkRetry::follow(RetryStep step)
{
    switch (step) {
    case RetryStep::TryAgain:
        failed();
        break;
    case RetryStep::Settle:
        settled();
        break;
    case RetryStep::Leave:
        break;
    }
}

void NetworkRetry::dropPending()
{
    overdue_ = false;
    pause_.stop();
    // Its answer is no longer wanted (aborting reports it at once, as cancelled).
    if (QNetworkReply *check = std::exchange(check_, nullptr))
        check->abort();
}

void NetworkRetry::setShown(bool shown)
{
    shown_ = shown;
    if (shown_ && overdue_ && !NetworkWatch::instance().saysOffline())
        tryNow();
}

// No timed retry while the system says it is offline, which would only fail again: the network
// coming back tries it.
void NetworkRetry::pauseOver()
{
    if (!shown_ || NetworkWatch::instance().saysOffline()) {
        qCDebug(retryLog, "%s: the pause is over; the retry waits for %s",
            qUtf8Printable(objectName()), shown_ ? "the network" : "the window or the network");
        overdue_ = true;
        return;
    }
    tryNow();
}

void NetworkRetry::tryNow()
{
    dropPending();
    if (checkRequest_.url().isEmpty()) {
        qCDebug(retryLog, "%s: trying again", qUtf8Printable(objectName()));
        emit retryDue();
        return;
    }
    qCDebug(retryLog, "%s: asking the site whether it answers", qUtf8Printable(objectName()));
    if (!network_)
        network_ = new QNetworkAccessManager(this);
    check_ = network_->head(checkRequest_);
    connect(check_, &QNetworkReply::finished, this, [this, reply = check_.data()] {
        reply->deleteLater();
        if (reply == check_)
            checkAnswered(reply);
    });
}

void NetworkRetry::checkAnswered(QNetworkReply *reply)
{
    check_ = nullptr;
    const std::optional<LoadFailure> failure = fetchFailure(
        reply->error(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
    // Any answer of the site's, an error status included, is for the load itself to show.
    if (failure && retryStepAfter(*failure) == RetryStep::TryAgain) {
        failed();
        return;
    }
    qCDebug(retryLog, "%s: the site answers: trying again", qUtf8Printable(objectName()));
    emit retryDue();
}
