// When a load that the network failed is tried again: the pauses, a hidden window, the system
// offline, the network coming back, the site asked first.
#include "content/NetworkRetry.h"

#include "LoopbackSite.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using test_support::LoopbackSite;

class TestNetworkRetry : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // No backend of the machine's: the system's word comes from these tests alone.
        QCoreApplication::setLibraryPaths({});
    }

    void init()
    {
        // No word of the system's yet, as without a backend.
        NetworkWatch::instance().reachabilityChanged(QNetworkInformation::Reachability::Unknown);
    }

    void thePausesGrowToAMinuteAndStartShortAgainOnceSettled()
    {
        NetworkRetry retry;
        QList<int> pauses;
        for (int failure = 0; failure < 8; ++failure) {
            retry.failed();
            QVERIFY(retry.isPending());
            pauses << retry.pauseMs();
        }
        QCOMPARE(pauses, QList<int>({ 3000, 6000, 12000, 24000, 48000, 60000, 60000, 60000 }));
        retry.settled();
        QVERIFY(!retry.isPending());
        retry.failed();
        QCOMPARE(retry.pauseMs(), NetworkRetry::kFirstPauseMs);
    }

    void aFailedLoadIsTriedAgainAfterItsPauseOnce()
    {
        NetworkRetry retry;
        retry.setFirstPause(50);
        QSignalSpy due(&retry, &NetworkRetry::retryDue);
        retry.failed();
        QVERIFY(due.wait(5000));
        QVERIFY(!retry.isPending());
        QTest::qWait(300); // well past the pause after it: nothing more without a new failure
        QCOMPARE(due.size(), 1);
    }

    void theUsersOwnLoadDropsTheRetryButNotItsGrowth()
    {
        NetworkRetry retry;
        retry.setFirstPause(50);
        QSignalSpy due(&retry, &NetworkRetry::retryDue);
        retry.failed();
        retry.dropPending();
        QTest::qWait(300);
        QCOMPARE(due.size(), 0);
        QCOMPARE(retry.pauseMs(), 100);
    }

    void aHiddenWindowWaitsUntilItIsShown()
    {
        NetworkRetry retry;
        retry.setFirstPause(50);
        QSignalSpy due(&retry, &NetworkRetry::retryDue);
        retry.setShown(false);
        retry.failed();
        QTest::qWait(300);
        QCOMPARE(due.size(), 0);
        QVERIFY(retry.isPending());
        retry.setShown(true);
        QCOMPARE(due.size(), 1);
        // Shown again later with nothing pending: nothing.
        retry.setShown(false);
        retry.setShown(true);
        QCOMPARE(due.size(), 1);
    }

    void theNetworkComingBackTriesAtOnceHiddenOrNot_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("shown") << true;
        QTest::newRow("hidden") << false;
    }
    void theNetworkComingBackTriesAtOnceHiddenOrNot()
    {
        QFETCH(bool, shown);
        NetworkRetry retry;
        retry.setFirstPause(10 * 60 * 1000);
        retry.setShown(shown);
        QSignalSpy due(&retry, &NetworkRetry::retryDue);
        retry.failed();
        // A word that is no better says nothing.
        NetworkWatch::instance().reachabilityChanged(
            QNetworkInformation::Reachability::Disconnected);
        QCOMPARE(due.size(), 0);
        NetworkWatch::instance().reachabilityChanged(QNetworkInformation::Reachability::Online);
        QCOMPARE(due.size(), 1);
        QVERIFY(!retry.isPending());
        // Back again with nothing waiting: nothing.
        NetworkWatch::instance().reachabilityChanged(
            QNetworkInformation::Reachability::Disconnected);
        NetworkWatch::instance().reachabilityChanged(QNetworkInformation::Reachability::Online);
        QCOMPARE(due.size(), 1);
    }
    // Retries would only fail again: the network coming back tries it, shown or not.
    void whileTheSystemSaysOfflineNoPauseEndsInARetry()
    {
        NetworkRetry retry;
        retry.setFirstPause(50);
        QSignalSpy due(&retry, &NetworkRetry::retryDue);
        NetworkWatch::instance().reachabilityChanged(
            QNetworkInformation::Reachability::Disconnected);
        retry.failed();
        QTest::qWait(300); // well past the pause
        QCOMPARE(due.size(), 0);
        QVERIFY(retry.isPending());
        // Shown again while still offline: nothing either.
        retry.setShown(false);
        retry.setShown(true);
        QCOMPARE(due.size(), 0);
        NetworkWatch::instance().reachabilityChanged(QNetworkInformation::Reachability::Online);
        QCOMPARE(due.size(), 1);
        QVERIFY(!retry.isPending());
    }

    // The site is asked for the headers first; the retry goes on to the load only once it
    // answers, whatever its answer.
    void aRetryThatChecksFirstLoadsOnlyOnceTheSiteAnswers_data()
    {
        QTest::addColumn<int>("status"); // -1: nothing listens
        QTest::addColumn<bool>("loads");
        QTest::newRow("the site is back") << 200 << true;
        QTest::newRow("the site answers with an error") << 503 << true;
        QTest::newRow("nothing listens yet") << -1 << false;
    }
    void aRetryThatChecksFirstLoadsOnlyOnceTheSiteAnswers()
    {
        QFETCH(int, status);
        QFETCH(bool, loads);
        LoopbackSite site;
        QVERIFY(site.start());
        site.setAnswer(u"/mini"_s, status);
        const QUrl address(status > 0 ? site.address(u"/mini"_s) : test_support::refusingAddress());
        NetworkRetry retry;
        retry.setFirstPause(50);
        retry.checkBeforeRetrying(QNetworkRequest(address));
        QSignalSpy due(&retry, &NetworkRetry::retryDue);
        retry.failed(); // the next pause: twice the first
        if (loads) {
            QVERIFY(due.wait(10'000));
            QCOMPARE(site.requests().size(), 1);
            QCOMPARE(site.requests().first().section(u"\r\n"_s, 0, 0), u"HEAD /mini HTTP/1.1"_s);
            QVERIFY(!retry.isPending());
        } else {
            // The check failed like the load: the next pause runs, and no load is due.
            QVERIFY(QTest::qWaitFor([&] { return retry.pauseMs() == 100; }, 10'000));
            QVERIFY(retry.isPending());
            QCOMPARE(due.size(), 0);
        }
    }

    void theUsersOwnLoadDropsACheckUnderWay()
    {
        LoopbackSite site;
        QVERIFY(site.start());
        site.setAnswer(u"/mini"_s, 200);
        site.hold(u"/mini"_s);
        NetworkRetry retry;
        retry.setFirstPause(50);
        retry.checkBeforeRetrying(QNetworkRequest(QUrl(site.address(u"/mini"_s))));
        QSignalSpy due(&retry, &NetworkRetry::retryDue);
        retry.failed();
        QVERIFY(QTest::qWaitFor([&] { return site.waiting(u"/mini"_s) == 1; }, 10'000));
        QVERIFY(retry.isPending());
        retry.settled();
        QVERIFY(!retry.isPending());
        site.release(u"/mini"_s); // the answer, too late
        QTest::qWait(500);
        QCOMPARE(due.size(), 0);
        QVERIFY(!retry.isPending());
    }
};

QTEST_GUILESS_MAIN(TestNetworkRetry)
#include "tst_network_retry.moc"
