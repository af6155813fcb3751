// When a load that the network failed is tried again: the pauses, a hidden window, the system
// offline, the network coming back, the site asked first.
#include "content/NetworkRetry.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A site on 127.0.0.1 that answers each request with `status`, after `delayMs`, and records the
// requests' first lines.
class TinySite : public QObject {
public:
    explicit TinySite(int status, int delayMs = 0) : status_(status), delayMs_(delayMs)
    {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    requests_ << QString::fromLatin1(request.left(request.indexOf('\r')));
                    QTimer::singleShot(delayMs_, socket, [this, socket] {
                        socket->write("HTTP/1.1 " + QByteArray::number(status_)
                            + " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                        socket->disconnectFromHost();
                    });
                });
            }
        });
    }
    QUrl url() const { return QUrl(u"http://127.0.0.1:%1/mini"_s.arg(server_.serverPort())); }
    const QStringList &requests() const { return requests_; }

private:
    int status_;
    int delayMs_;
    QTcpServer server_;
    QStringList requests_;
};

// A port of 127.0.0.1 where nothing listens.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

} // namespace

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
        std::unique_ptr<TinySite> site;
        QUrl address(u"http://127.0.0.1:%1/mini"_s.arg(closedPort()));
        if (status > 0) {
            site = std::make_unique<TinySite>(status);
            address = site->url();
        }
        NetworkRetry retry;
        retry.setFirstPause(50);
        retry.checkBeforeRetrying(QNetworkRequest(address));
        QSignalSpy due(&retry, &NetworkRetry::retryDue);
        retry.failed(); // the next pause: twice the first
        if (loads) {
            QVERIFY(due.wait(10'000));
            QCOMPARE(site->requests(), QStringList { u"HEAD /mini HTTP/1.1"_s });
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
        TinySite slow(200, 500);
        NetworkRetry retry;
        retry.setFirstPause(50);
        retry.checkBeforeRetrying(QNetworkRequest(slow.url()));
        QSignalSpy due(&retry, &NetworkRetry::retryDue);
        retry.failed();
        QVERIFY(QTest::qWaitFor([&] { return !slow.requests().isEmpty(); }, 10'000));
        QVERIFY(retry.isPending());
        retry.settled();
        QVERIFY(!retry.isPending());
        QTest::qWait(1000); // well past the site's answer
        QCOMPARE(due.size(), 0);
        QVERIFY(!retry.isPending());
    }
};

QTEST_GUILESS_MAIN(TestNetworkRetry)
#include "tst_network_retry.moc"
