// Why a load failed, and what follows: whether it is tried again, reloaded after a crash, and
// where the web pane goes. The rule alone, without a display or an engine.
#include "content/FailedLoads.h"
#include "content/SiteAddresses.h"

#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

using Next = std::optional<QString>;
using Failure = std::optional<LoadFailure>;
// Both optionals are column types in the tables below, so they are made known to the metatype
// system at file scope, ahead of the addColumn and QFETCH that name them. An empty one is an
// expected value in its own right: no failure for a fetch, no page to go to for the pane.
Q_DECLARE_METATYPE(Next)
Q_DECLARE_METATYPE(Failure)

class TestFailedLoads : public QObject {
    Q_OBJECT
private slots:
    // One int carries negative network errors, positive HTTP statuses and zero for no code. The
    // sign alone does not decide: -7 is a network failure, -20 is the site's.
    void navigationFailuresByTheirCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<LoadFailure>("failure");
        const LoadFailure network = LoadFailure::Network, site = LoadFailure::Site;
        QTest::newRow("connection refused") << -102 << network;
        QTest::newRow("connection reset") << -101 << network;
        QTest::newRow("name not resolved") << -105 << network;
        QTest::newRow("no network at all") << -106 << network;
        QTest::newRow("timed out, the pane's own bound too") << -7 << network;
        QTest::newRow("an empty answer") << -324 << network;
        QTest::newRow("the proxy not reached") << -130 << network;
        QTest::newRow("a bad certificate") << -202 << site;
        QTest::newRow("blocked by the engine") << -20 << site;
        QTest::newRow("an address not to load") << -300 << site;
        QTest::newRow("the site's 404") << 404 << site;
        QTest::newRow("the site's 503") << 503 << site;
        // Zero falls to the site's side, so a blocked address is not taken for a network that may
        // come back.
        QTest::newRow("no code: a blocked address") << 0 << site;
    }
    void navigationFailuresByTheirCodes()
    {
        QFETCH(int, code);
        QFETCH(LoadFailure, failure);
        QCOMPARE(navigationFailure(code), failure);
    }

    void fetchOutcomes_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("status");
        QTest::addColumn<Failure>("failure");
        // Typed as the optional, not as LoadFailure: QtTest checks each streamed value against its
        // column's type and stops on a mismatch.
        const Failure network = LoadFailure::Network, site = LoadFailure::Site;
        QTest::newRow("fetched") << int(QNetworkReply::NoError) << 200 << Failure();
        QTest::newRow("fetched, no content") << int(QNetworkReply::NoError) << 204 << Failure();
        // The reply reports no error for a redirect it did not follow, so only the status, outside
        // the 2xx range, tells this row from a fetched one.
        QTest::newRow("a redirect not followed") << int(QNetworkReply::NoError) << 302 << site;
        QTest::newRow("the site's 404") << int(QNetworkReply::ContentNotFoundError) << 404 << site;
        QTest::newRow("the site's 503")
            << int(QNetworkReply::ServiceUnavailableError) << 503 << site;
        QTest::newRow("refused") << int(QNetworkReply::ConnectionRefusedError) << 0 << network;
        QTest::newRow("closed with nothing said")
            << int(QNetworkReply::RemoteHostClosedError) << 0 << network;
        QTest::newRow("no such host") << int(QNetworkReply::HostNotFoundError) << 0 << network;
        // Qt ends a reply that exceeds its transfer timeout with this same code as one that was
        // aborted, and here it counts as the network's failure.
        QTest::newRow("the transfer's time bound")
            << int(QNetworkReply::OperationCanceledError) << 0 << network;
        // Status 0 means that no HTTP answer came, yet that alone does not make a network failure:
        // here the error code decides for the site.
        QTest::newRow("a bad certificate")
            << int(QNetworkReply::SslHandshakeFailedError) << 0 << site;
    }
    void fetchOutcomes()
    {
        QFETCH(int, error);
        QFETCH(int, status);
        QFETCH(Failure, failure);
        QCOMPARE(fetchFailure(QNetworkReply::NetworkError(error), status), failure);
    }

    // The pane after a failure; the retry's steps hold for the banner's download alike.
    void afterAFailedLoad_data()
    {
        QTest::addColumn<QString>("failed");
        QTest::addColumn<LoadFailure>("failure");
        QTest::addColumn<RetryStep>("retry");
        QTest::addColumn<bool>("reload");
        QTest::addColumn<Next>("next");
        // ErrorPageUrl() gives a local path. Failed addresses use its file URL form, while the
        // expected next page keeps the plain path, so the rule has to match the two forms.
        const QUrl errorPage = QUrl::fromLocalFile(ErrorPageUrl());
        const Next toErrorPage = ErrorPageUrl();
        const auto network = LoadFailure::Network, site = LoadFailure::Site;
        const auto again = RetryStep::TryAgain, settle = RetryStep::Settle,
                   leave = RetryStep::Leave;
        QTest::newRow("the mini page, not reached")
            << FrameUrl << network << again << false << toErrorPage;
        QTest::newRow("the mini page, the site's error")
            << FrameUrl << site << settle << false << toErrorPage;
        QTest::newRow("a frame of the mini page")
            << FrameUrl << LoadFailure::Frame << settle << false << toErrorPage;
        QTest::newRow("the loading page") << QUrl::fromLocalFile(LoadingPageUrl()).toString()
                                          << site << settle << false << toErrorPage;
        QTest::newRow("a refused server")
            << u"http://127.0.0.1:1/"_s << network << again << false << toErrorPage;
        // No next page: sending the pane to the error page again, when that page itself failed to
        // load, could go round without end.
        QTest::newRow("the error page itself, as it was asked for")
            << errorPage.toString() << site << leave << false << Next();
        QTest::newRow("the error page itself, its path cleaned")
            << errorPage.adjusted(QUrl::NormalizePathSegments).toString() << site << leave << false
            << Next();
        // Unlike a failed load of the error page, a lost renderer does lead back to it.
        QTest::newRow("the error page, its renderer gone")
            << errorPage.toString() << LoadFailure::RendererEnded << leave << false << toErrorPage;
        QTest::newRow("a page whose renderer ended")
            << FrameUrl << LoadFailure::RendererEnded << settle << false << toErrorPage;
        // A crash asks for a reload instead of a next page; no row expects both.
        QTest::newRow("a page whose renderer crashed")
            << FrameUrl << LoadFailure::RendererCrashed << leave << true << Next();
        QTest::newRow("the error page, its renderer crashed")
            << errorPage.toString() << LoadFailure::RendererCrashed << leave << true << Next();
        // The same file name in another folder is an ordinary page, so the whole path has to
        // match.
        QTest::newRow("another file named error.html")
            << u"file:///tmp/Res/error.html"_s << site << settle << false << toErrorPage;
        QTest::newRow("the error page's name on the site")
            << BaseUrl + u"Res/error.html"_s << network << again << false << toErrorPage;
    }
    void afterAFailedLoad()
    {
        QFETCH(QString, failed);
        QFETCH(LoadFailure, failure);
        QFETCH(RetryStep, retry);
        QFETCH(bool, reload);
        QFETCH(Next, next);
        const AfterFailedLoad after = afterFailedLoad(failed, failure);
        QCOMPARE(after.retry, retry);
        QCOMPARE(after.reloadAfterCrash, reload);
        QCOMPARE(after.next, next);
    }
};

// The test class is declared in this source file, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestFailedLoads)
#include "tst_failed_loads.moc"
