/*
 * Sends activation tokens out as a one-line request and reads them back: the word RESTORE, then a
 * space and the token if there is one. One table runs both directions, so makeRestoreRequest and
 * activationTokenOf must agree on the line; the other gives the reader hand-written lines alone. A
 * token that cannot be carried is dropped whole, while the request still goes out as the bare
 * word.
 */
#include "platform/RestoreRequest.h"

#include <QTest>

using namespace std::string_literals;

class TestRestoreRequest : public QObject {
    Q_OBJECT
private slots:
    void tokenRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("received");
        QTest::newRow("no token") << QByteArray() << QByteArray("RESTORE\n") << QByteArray();
        QTest::newRow("startup id")
            << QByteArray("host;1234_TIME5678") << QByteArray("RESTORE host;1234_TIME5678\n")
            << QByteArray("host;1234_TIME5678");
        // What could break the line or the window system's strings is left out.
        QTest::newRow("space") << QByteArray("a b") << QByteArray("RESTORE\n") << QByteArray();
        QTest::newRow("newline") << QByteArray("a\nb") << QByteArray("RESTORE\n") << QByteArray();
        QTest::newRow("non-ASCII")
            << QByteArray("t\xc3\xa9") << QByteArray("RESTORE\n") << QByteArray();
        // The token is not shortened to fit: 2000 letters leave the bare word, since a cut id
        // would name nothing.
        QTest::newRow("too long") << QByteArray(2000, 'x') << QByteArray("RESTORE\n")
                                  << QByteArray();
    }
    void tokenRoundTrip()
    {
        QFETCH(QByteArray, token);
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, received);
        const std::string made = instance::makeRestoreRequest(token.toStdString());
        QCOMPARE(QByteArray::fromStdString(made), request);
        QCOMPARE(QByteArray::fromStdString(instance::activationTokenOf(made)), received);
    }

    void receivedRequestsAreNotTrusted_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("token");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("other word") << QByteArray("HELLO token\n") << QByteArray();
        // The space after the word is required, so a longer word that begins with RESTORE gives no
        // token.
        QTest::newRow("word run on") << QByteArray("RESTOREtoken\n") << QByteArray();
        // Reading accepts a missing newline, although every request made above ends in one.
        QTest::newRow("without newline") << QByteArray("RESTORE tok") << QByteArray("tok");
        // The hex escape stops at k, so byte 1 stands inside the token; that one byte discards all
        // of it.
        QTest::newRow("control character") << QByteArray("RESTORE to\x01k\n") << QByteArray();
    }
    void receivedRequestsAreNotTrusted()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, token);
        QCOMPARE(
            QByteArray::fromStdString(instance::activationTokenOf(request.toStdString())), token);
    }
};

QTEST_GUILESS_MAIN(TestRestoreRequest)
#include "tst_restore_request.moc"
