// Which new-window requests reach the default browser: one per gesture of the user's, and a few
// a second at most.
#include "content/NewWindowGate.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestNewWindowGate : public QObject {
    Q_OBJECT
private slots:
    void admitsOnlyWhatAGestureAskedFor_data()
    {
        // Events at a time each: 'g' a gesture, 'u' a request the engine calls user-initiated,
        // 'n' one it does not; the admitted requests, as a string of 1 and 0.
        QTest::addColumn<QString>("events");
        QTest::addColumn<QList<qint64>>("times");
        QTest::addColumn<QString>("admitted");
        QTest::newRow("no gesture") << u"u"_s << QList<qint64> { 0 } << u"0"_s;
        QTest::newRow("a gesture, a request") << u"gu"_s << QList<qint64> { 0, 10 } << u"1"_s;
        QTest::newRow("one window a gesture")
            << u"guuu"_s << QList<qint64> { 0, 1, 2, 3 } << u"100"_s;
        QTest::newRow("not user-initiated, even after a gesture")
            << u"gnu"_s << QList<qint64> { 0, 1, 2 } << u"01"_s;
        QTest::newRow("a gesture that has grown old")
            << u"gu"_s << QList<qint64> { 0, 5001 } << u"0"_s;
        QTest::newRow("a gesture at its last moment")
            << u"gu"_s << QList<qint64> { 0, 5000 } << u"1"_s;
        QTest::newRow("three a second, however fast the gestures")
            << u"gugugugu"_s << QList<qint64> { 0, 0, 100, 100, 200, 200, 300, 300 } << u"1110"_s;
        QTest::newRow("a second later, again")
            << u"gugugugu"_s << QList<qint64> { 0, 0, 100, 100, 200, 200, 1000, 1000 } << u"1111"_s;
    }
    void admitsOnlyWhatAGestureAskedFor()
    {
        QFETCH(QString, events);
        QFETCH(QList<qint64>, times);
        QFETCH(QString, admitted);
        NewWindowGate gate;
        QString seen;
        for (qsizetype i = 0; i < events.size(); ++i) {
            if (events[i] == u'g')
                gate.userGesture(times[i]);
            else
                seen += gate.admit(events[i] == u'u', times[i]) ? u'1' : u'0';
        }
        QCOMPARE(seen, admitted);
    }
};

QTEST_APPLESS_MAIN(TestNewWindowGate)
#include "tst_new_window_gate.moc"
