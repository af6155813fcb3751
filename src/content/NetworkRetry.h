// Loading again, by itself, what failed for want of a network, as browsers do for a page: after
// pauses that grow, at once when the system says the network is back, and only while the window
// is shown (a hidden one waits until it is shown or the network comes back). What the site
// itself answered, an error status included, is never tried again in a loop.
#pragma once

#include <QNetworkInformation>
#include <QNetworkReply>
#include <QObject>
#include <QTimer>

// Whether a failure of the web pane's (the engine's network error code, or an HTTP status) or of
// a download came from the network rather than from the site: refused, reset, unreachable, a
// name not resolved, a connection that timed out or closed with nothing said.
bool failedForWantOfNetwork(int engineErrorCode);
bool failedForWantOfNetwork(QNetworkReply::NetworkError error);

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
    // The user loaded anew: no retry of the old load is due, the pauses go on growing.
    void dropPending();
    void setShown(bool shown);
    // A failed load waits to be tried again: its pause runs, or ended while the window was hidden.
    bool isPending() const { return pause_.isActive() || overWhileHidden_; }
    // The pause of the retry that waits, or of the next one.
    int pauseMs() const { return isPending() ? pause_.interval() : nextPauseMs_; }

    void setFirstPause(int ms) { firstPauseMs_ = nextPauseMs_ = ms; }

signals:
    // Load it again now.
    void retryDue();

private:
    void pauseOver();
    void tryNow();

    QTimer pause_;
    int firstPauseMs_ = kFirstPauseMs;
    int nextPauseMs_ = kFirstPauseMs;
    bool overWhileHidden_ = false; // the pause ended while the window was hidden
    bool shown_ = true;
};
