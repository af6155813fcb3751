// The banner's movie fetched without a player: how each answer of the site, or its silence, ends
// the fetch, which failures are fetched again, and what a movie named since leaves of the one
// before. The site is one of the test's own, in this process.
#include "BannerMovie.h"
#include "LoopbackSite.h"
#include "TestSupport.h"
#include "components/MovieDownload.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace test_support;
using Status = MovieDownload::Status;

namespace {

const QString kLink = u"http://127.0.0.1:18573/promo/"_s;

enum class Site { Answers, Refuses, KeepsSilent, ClosesUnanswered };

} // namespace

Q_DECLARE_METATYPE(Site)

class TestMovieDownload : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // No backend of the machine's: a network said to be back would fetch again unasked.
        QCoreApplication::setLibraryPaths({});
        QVERIFY(site_.start());
        site_.setAnswer(u"/silent.swf"_s, 200, banner::movie(kLink));
        site_.setAnswer(u"/sounding.swf"_s, 200, banner::soundingMovie(kLink));
        site_.setAnswer(u"/missing.swf"_s, 404, "no such movie");
        site_.setAnswer(u"/broken.swf"_s, 500, "the site is broken");
    }

    void endsAsTheSiteAnswers_data()
    {
        QTest::addColumn<Site>("site");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fetchedAgain");
        QTest::addColumn<bool>("maySound");
        QTest::newRow("a silent movie") << Site::Answers << u"/silent.swf"_s << Status::Succeeded
                                        << banner::movie(kLink) << false << false;
        QTest::newRow("a movie with a sound")
            << Site::Answers << u"/sounding.swf"_s << Status::Succeeded
            << banner::soundingMovie(kLink) << false << true;
        // What the site answered is its answer: not fetched again.
        QTest::newRow("not found") << Site::Answers << u"/missing.swf"_s << Status::Failed
                                   << QByteArray() << false << true;
        QTest::newRow("a server error")
            << Site::Answers << u"/broken.swf"_s << Status::Failed << QByteArray() << false << true;
        // The site not reached, or saying nothing: fetched again.
        QTest::newRow("refused") << Site::Refuses << QString() << Status::Failed << QByteArray()
                                 << true << true;
        QTest::newRow("never answered") << Site::KeepsSilent << u"/silence.swf"_s << Status::Failed
                                        << QByteArray() << true << true;
        QTest::newRow("closed unanswered") << Site::ClosesUnanswered << u"/closed.swf"_s
                                           << Status::Failed << QByteArray() << true << true;
    }
    void endsAsTheSiteAnswers()
    {
        QFETCH(Site, site);
        QFETCH(QString, path);
        QFETCH(Status, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, fetchedAgain);
        QFETCH(bool, maySound);
        if (site == Site::KeepsSilent)
            site_.hold(path);
        if (site == Site::ClosesUnanswered)
            site_.close(path);
        MovieDownload download;
        // A short bound, so that the test need not wait out the site's usual one.
        if (site == Site::KeepsSilent)
            download.setAnswerTimeout(500);
        QSignalSpy finished(&download, &MovieDownload::finished);
        download.start(site == Site::Refuses ? refusingAddress() : site_.address(path));
        QCOMPARE(download.status(), Status::Running);

        QVERIFY(waitFor([&] { return !finished.isEmpty(); }));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(download.status(), status);
        QCOMPARE(download.body(), body);
        QCOMPARE(download.isRetryPending(), fetchedAgain);
        if (status == Status::Succeeded)
            QCOMPARE(download.movieMayMakeSound(), maySound);
    }

    // As the browser that the site sees asks for it.
    void asksWithTheUserAgentForAnyType()
    {
        MovieDownload download;
        download.setUserAgent(u"Zandrel-Test/1.0 (X11)"_s);
        QSignalSpy finished(&download, &MovieDownload::finished);
        const qsizetype before = site_.requests().size();
        download.start(site_.address(u"/silent.swf"_s));
        QVERIFY(waitFor([&] { return !finished.isEmpty(); }));
        const QStringList asked = site_.requests().mid(before);
        QCOMPARE(asked.size(), 1);
        const QStringList fields = asked.first().split(u"\r\n"_s);
        QCOMPARE(fields.first(), u"GET /silent.swf HTTP/1.1"_s);
        QVERIFY2(fields.contains(u"User-Agent: Zandrel-Test/1.0 (X11)"_s, Qt::CaseInsensitive),
            qPrintable(asked.first()));
        QVERIFY2(fields.contains(u"Accept: */*"_s, Qt::CaseInsensitive), qPrintable(asked.first()));
    }

    void aMovieTheNetworkFailedIsDueAgainOnlyWhileShown_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("shown") << true;
        QTest::newRow("hidden, then shown") << false;
    }
    void aMovieTheNetworkFailedIsDueAgainOnlyWhileShown()
    {
        QFETCH(bool, shown);
        MovieDownload download;
        download.setRetryPause(50);
        download.setShown(shown);
        QSignalSpy finished(&download, &MovieDownload::finished);
        QSignalSpy due(&download, &MovieDownload::retryDue);
        download.start(refusingAddress());
        QVERIFY(waitFor([&] { return !finished.isEmpty(); }));
        if (shown) {
            QVERIFY(waitFor([&] { return !due.isEmpty(); }));
        } else {
            pause(500); // well past the pause
            QCOMPARE(due.size(), 0);
            download.setShown(true);
        }
        QCOMPARE(due.size(), 1);
        // Due once: fetching it again is the strip's.
        pause(300);
        QCOMPARE(due.size(), 1);
    }

    // The answer to a fetch of a movie named before the current one is not wanted: whatever it
    // is, the current movie stays, and nothing is fetched again for it.
    void aMovieNamedSinceLeavesNothingOfTheOneBefore()
    {
        const QString superseded = u"/superseded.swf"_s;
        site_.hold(superseded);
        MovieDownload download;
        QSignalSpy finished(&download, &MovieDownload::finished);
        download.start(site_.address(superseded));
        const quint64 before = download.generation();
        auto *network = download.findChild<QNetworkAccessManager *>();
        QVERIFY(network);
        QSignalSpy ended(network, &QNetworkAccessManager::finished);
        QVERIFY(waitFor([&] { return site_.waiting(superseded) > 0; }));

        download.start(site_.address(u"/silent.swf"_s));
        QVERIFY(download.generation() != before);
        QVERIFY(waitFor([&] { return !finished.isEmpty(); }));
        QCOMPARE(download.status(), Status::Succeeded);
        // The movie before ends now, as a network failure.
        site_.close(superseded);
        QVERIFY(waitFor([&] { return ended.size() == 2; }));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(download.status(), Status::Succeeded);
        QCOMPARE(download.body(), banner::movie(kLink));
        QVERIFY(!download.isRetryPending());
    }

private:
    LoopbackSite site_;
};

QTEST_GUILESS_MAIN(TestMovieDownload)
#include "tst_movie_download.moc"
