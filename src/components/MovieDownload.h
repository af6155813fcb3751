// The banner strip's movie: fetched from the site as a browser fetches it, kept, and handed to
// the player's page when it asks for it. A movie that the network failed is fetched again by
// itself, while the strip is shown. Each fetch is a generation of its own: what the page asks
// for, and what the site sends, for a movie named since is not wanted any more.
#pragma once

#include "content/NetworkRetry.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWebEngineUrlRequestJob>

class QNetworkAccessManager;

class MovieDownload : public QObject {
    Q_OBJECT
public:
    enum class Status {
        Running,
        Succeeded,
        Failed, // also before the first fetch: there is no movie to play
    };

    explicit MovieDownload(QObject *parent = nullptr);

    // Sent with every fetch (Qt's own until set).
    void setUserAgent(const QString &userAgent) { userAgent_ = userAgent; }
    // How long the site may go without sending before the fetch fails. Takes effect at the
    // next fetch.
    void setAnswerTimeout(int ms) { answerTimeoutMs_ = ms; }
    // The first pause before a movie that the network failed is fetched again (NetworkRetry's
    // unless set); the pauses after it grow from there.
    void setRetryPause(int ms) { retry_.setFirstPause(ms); }
    // A hidden strip fetches nothing again until it is shown.
    void setShown(bool shown) { retry_.setShown(shown); }
    // A new address starts its own pauses.
    void restartPauses() { retry_.settled(); }

    // Fetches `address` as a new generation, in place of the movie before; a request of the
    // page's still waiting for that one fails.
    void start(const QString &address);

    quint64 generation() const { return generation_; }
    Status status() const { return status_; }
    // The movie, once fetched.
    const QByteArray &body() const { return body_; }
    bool movieMayMakeSound() const { return mayMakeSound_; }
    // Whether a fetch again waits for its pause, or for the strip to be shown.
    bool isRetryPending() const { return retry_.isPending(); }

    // The player's page asks for the movie of `generation`: answered once the fetch has ended,
    // with the movie, or failed when there is none; failed at once for an earlier generation.
    void serve(QWebEngineUrlRequestJob *job, quint64 generation);

signals:
    // The fetch of the current generation has ended, one way or the other. A request of the
    // page's that waits for it is answered just after.
    void finished();
    // The movie is due to be fetched again.
    void retryDue();

private:
    void fetchEnded(QNetworkReply *reply);
    void answerRequest();

    QNetworkAccessManager *network_ = nullptr; // made at the first fetch
    QString userAgent_;
    int answerTimeoutMs_;
    quint64 generation_ = 0;
    Status status_ = Status::Failed;
    QByteArray body_;
    bool mayMakeSound_ = true;
    QPointer<QWebEngineUrlRequestJob> job_; // the page's request, waiting for the fetch
    NetworkRetry retry_;
};
