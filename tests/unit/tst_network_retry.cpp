// When a load that the network failed is tried again: the pauses, a hidden window, the network
// coming back.
#include "content/NetworkRetry.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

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
        // The system's last word, as a backend would leave it: no network.
        NetworkWatch::instance().reachabilityChanged(
            QNetworkInformation::Reachability::Disconnected);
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
};

QTEST_GUILESS_MAIN(TestNetworkRetry)
#include "tst_network_retry.moc"
