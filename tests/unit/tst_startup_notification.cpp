// The start-up notification id's time and the message that ends a launcher's sequence.
#include "platform/posix/x11/StartupNotification.h"

#include <QTest>

// A time of 0 stands for "no usable time" throughout, so an id without a mark and one with a
// malformed number look the same to the caller.
class TestStartupNotification : public QObject {
    Q_OBJECT
private slots:
    void theLaunchTimeIsReadFromTheEndOfTheId_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<uint>("time");
        QTest::newRow("a launcher's id")
            << QByteArray("xfce4-panel-1234-host-zandrel-mini-0_TIME98765") << 98765u;
        // The search must run from the end: the first mark would give 5, but 77 belongs to the
        // id's last mark.
        QTest::newRow("the last mark counts") << QByteArray("a_TIME5-b_TIME77") << 77u;
        QTest::newRow("no time") << QByteArray("gnome-shell-1234-host-zandrel-mini-0") << 0u;
        QTest::newRow("mark without digits") << QByteArray("launcher_TIME") << 0u;
        // The digits must reach the end of the id; 123 is not taken from "123x".
        QTest::newRow("more after the digits") << QByteArray("launcher_TIME123x") << 0u;
        QTest::newRow("a sign") << QByteArray("launcher_TIME-5") << 0u;
        // 4294967296 is 2 to the power of 32, one more than 32 bits hold, and counts as no time.
        // The next row is the largest value that still does.
        QTest::newRow("beyond 32 bits") << QByteArray("launcher_TIME4294967296") << 0u;
        QTest::newRow("the largest time") << QByteArray("launcher_TIME4294967295") << 4294967295u;
        QTest::newRow("empty") << QByteArray() << 0u;
    }
    void theLaunchTimeIsReadFromTheEndOfTheId()
    {
        QFETCH(QByteArray, id);
        QFETCH(uint, time);
        QCOMPARE(x11::timeOfStartupId(id.toStdString()), time);
    }

    void theRemoveMessageQuotesTheId_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("plain") << QByteArray("launcher-1_TIME5")
                               << QByteArray("remove: ID=\"launcher-1_TIME5\"");
        // Inside the quotes a quote and a backslash each get a backslash before them, so a"b\c is
        // sent as a\"b\\c and the id cannot end the quoted value early.
        QTest::newRow("quote and backslash")
            << QByteArray("a\"b\\c") << QByteArray("remove: ID=\"a\\\"b\\\\c\"");
    }
    void theRemoveMessageQuotesTheId()
    {
        QFETCH(QByteArray, id);
        QFETCH(QByteArray, message);
        // The closing nul is part of the message: it tells the launcher where the message ends.
        QCOMPARE(x11::startupRemoveMessage(id.toStdString()), message.toStdString() + '\0');
    }
};

QTEST_GUILESS_MAIN(TestStartupNotification)
#include "tst_startup_notification.moc"
