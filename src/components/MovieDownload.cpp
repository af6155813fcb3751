#include "components/MovieDownload.h"

#include "components/MovieSound.h"
#include "components/SiteTimeouts.h"
#include "platform/ClientLog.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>

MovieDownload::MovieDownload(QObject *parent)
    : QObject(parent), answerTimeoutMs_(site_timeouts::kAnswerMs)
{
    retry_.setObjectName(QStringLiteral("the banner")); // in the debug lines
    connect(&retry_, &NetworkRetry::retryDue, this, &MovieDownload::retryDue);
}

// The movie is fetched here, as a browser fetches it: the site sends no CORS headers. It is
// asked for as soon as it is named; a movie named after it makes its answer unwanted, but the
// request still goes out, as the player would have sent it.
void MovieDownload::start(const QString &address)
{
    ++generation_;
    if (!network_)
        network_ = new QNetworkAccessManager(this);
    if (job_)
        job_->fail(QWebEngineUrlRequestJob::RequestAborted);
    status_ = Status::Running;
    body_.clear();

    QNetworkRequest request(QUrl(address, QUrl::TolerantMode));
    if (!userAgent_.isEmpty())
        request.setHeader(QNetworkRequest::UserAgentHeader, userAgent_);
    request.setRawHeader("Accept", "*/*");
    // A site that stops sending fails the movie, as the pane fails its page.
    request.setTransferTimeout(answerTimeoutMs_);
    QNetworkReply *reply = network_->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, generation = generation_] {
        reply->deleteLater();
        if (generation == generation_)
            fetchEnded(reply);
    });
}

void MovieDownload::fetchEnded(QNetworkReply *reply)
{
    const std::optional<LoadFailure> failure = fetchFailure(
        reply->error(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
    status_ = failure ? Status::Failed : Status::Succeeded;
    if (failure)
        qCDebug(stripLog) << "the movie" << reply->url().toString() << "did not come:" << *failure
                          << reply->errorString();
    // Fetched, or answered by the site: that is the answer. Not reached: tried again.
    retry_.follow(failure ? retryStepAfter(*failure) : RetryStep::Settle);
    if (!failure) {
        body_ = reply->readAll();
        mayMakeSound_ = ::movieMayMakeSound(body_);
    }
    emit finished();
    answerRequest();
}

void MovieDownload::serve(QWebEngineUrlRequestJob *job, quint64 generation)
{
    if (generation != generation_) {
        job->fail(QWebEngineUrlRequestJob::RequestAborted);
        return;
    }
    job_ = job;
    answerRequest();
}

void MovieDownload::answerRequest()
{
    if (!job_ || status_ == Status::Running)
        return;
    QWebEngineUrlRequestJob *job = job_;
    job_ = nullptr;
    if (status_ != Status::Succeeded) {
        job->fail(QWebEngineUrlRequestJob::RequestFailed);
        return;
    }
    // The engine reads the body on its own thread until the job ends; the job owns it.
    auto *body = new QBuffer(job);
    body->setData(body_);
    body->open(QIODevice::ReadOnly);
    job->reply("application/x-shockwave-flash", body);
}
