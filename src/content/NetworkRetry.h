// Loading again, by itself, what failed for want of a network, as browsers do for a page: after
// pauses that grow, at once when the system says the network is back, and only while the window
// is shown (a hidden one waits until it is shown or the network comes back) and the system does
// not say it is offline (then it waits for the network). What the site itself answered, an error
// status included, is never tried again in a loop.
#pragma once

#include "content/FailedLoads.h"

#include <QNetworkInformation>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QNetworkAccessManager;

// What the system says of the network, for every retry of the process's. It asks the system
// only once a retry waits, so that a start costs nothing for it.
class NetworkWatch : public QObject {
    Q_OBJECT
public:
    static NetworkWatch &instance();
    void startWatching();

    // The system's word on reachability (Qt's backend: NetworkManager on Linux, the network list
    // on Windows). Coming from none, or from a lesser one, the network is back.
    void reachabilityChanged(QNetworkInformation::Reachability reachability);
    // The system says there is no network at all (not merely that it does not know).
    bool saysOffline() const
    {
        return reachability_ == QNetworkInformation::Reachability::Disconnected;
    }

signals:
    void networkCameBack();

private:
    NetworkWatch() = default;
    bool watching_ = false;
    QNetworkInformation::Reachability reachability_ = QNetworkInformation::Reachability::Unknown;
};

class NetworkRetry : public QObject {
    Q_OBJECT
public:
    static constexpr int kFirstPauseMs = 3000;
    static constexpr int kLongestPauseMs = 60'000;

    explicit NetworkRetry(QObject *parent = nullptr);

    // The load failed for want of a network: try again after the next pause.
    void failed();
    // The load succeeded, or the site answered: nothing more to try, and the pauses start short.
    void settled();
    // What the failed load's outcome says: try again, settle, or nothing.
    void follow(RetryStep step);
    // The user loaded anew: no retry of the old load is due, the pauses go on growing.
    void dropPending();
    void setShown(bool shown);
    // A failed load waits to be tried again: its pause runs, or ended while the window was hidden
    // or the system offline, or the site is being asked whether it answers.
    bool isPending() const { return pause_.isActive() || overdue_ || check_; }
    // The pause of the retry that waits, or of the next one.
    int pauseMs() const { return isPending() ? pause_.interval() : nextPauseMs_; }

    void setFirstPause(int ms) { firstPauseMs_ = nextPauseMs_ = ms; }

    // Each retry first sends `check` (a HEAD request): retryDue comes only once the site answers
    // it, and a check that the network fails waits for the next pause. So a load that would fail
    // again is not made, and what shows meanwhile (an error page) stays as it is.
    void checkBeforeRetrying(const QNetworkRequest &check) { checkRequest_ = check; }

signals:
    // Load it again now.
    void retryDue();

private:
    void pauseOver();
    void tryNow();
    void checkAnswered(QNetworkReply *reply);

    QTimer pause_;
    int firstPauseMs_ = kFirstPauseMs;
    int nextPauseMs_ = kFirstPauseMs;
    bool overdue_ = false; // the pause ended while the window was hidden or the system offline
    bool shown_ = true;
    QNetworkRequest checkRequest_; // none: no check before a retry
    QNetworkAccessManager *network_ = nullptr;
    QPointer<QNetworkReply> check_; // the check under way
};
