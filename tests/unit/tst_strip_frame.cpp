// The parts of the banner player's canvas that the strip's page sends: read only when every number
// fits the canvas and the pixels are as many as the numbers say.
#include "components/StripFrame.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A part of `width` x `height` pixels of a 280 x 20 canvas at (left, top), its bytes as said.
QString part(int left, int top, int width, int height, qsizetype bytes = -1)
{
    const QByteArray rgba(bytes < 0 ? qsizetype(width) * height * 4 : bytes, '\x7f');
    return u"7 280 20 %1 %2 %3 %4 %5"_s.arg(left).arg(top).arg(width).arg(height).arg(
        QString::fromLatin1(rgba.toBase64()));
}

} // namespace

class TestStripFrame : public QObject {
    Q_OBJECT
private slots:
    void aPartThatFitsIsRead()
    {
        const std::optional<StripFrame> frame = readStripFrame(part(100, 2, 30, 12));
        QVERIFY(frame);
        QCOMPARE(frame->load, u"7"_s);
        QCOMPARE(frame->canvas, QSize(280, 20));
        QCOMPARE(frame->area, QRect(100, 2, 30, 12));
        QCOMPARE(frame->rgba, QByteArray(30 * 12 * 4, '\x7f'));
        // The whole canvas, and a part at its far corner.
        QVERIFY(readStripFrame(part(0, 0, 280, 20)));
        QCOMPARE(readStripFrame(part(279, 19, 1, 1))->area, QRect(279, 19, 1, 1));
    }

    void anythingElseIsLeft_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("a field short") << u"7 280 20 0 0 1 1"_s;
        QTest::newRow("a field more") << part(0, 0, 1, 1) + u" 1"_s;
        QTest::newRow("no load") << part(0, 0, 1, 1).mid(1);
        QTest::newRow("not a number") << u"7 280 20 0 0 x 1 AAAAAA=="_s;
        QTest::newRow("negative") << part(-1, 0, 1, 1);
        QTest::newRow("right of the canvas") << part(270, 0, 11, 1);
        QTest::newRow("below the canvas") << part(0, 19, 1, 2);
        QTest::newRow("past the canvas by a wrap") << u"7 280 20 4294967295 0 1 1 AAAAAA=="_s;
        QTest::newRow("a width that wraps when multiplied")
            << u"7 2147483647 2147483647 0 0 1 1 AAAAAA=="_s;
        QTest::newRow("a canvas no strip has") << u"7 100000 100000 0 0 1 1 AAAAAA=="_s;
        QTest::newRow("an empty canvas") << u"7 0 20 0 0 0 0 "_s;
        QTest::newRow("fewer pixels than said") << part(0, 0, 2, 2, 15);
        QTest::newRow("more pixels than said") << part(0, 0, 2, 2, 17);
        QTest::newRow("not base64") << u"7 280 20 0 0 1 1 !!!!"_s;
    }
    void anythingElseIsLeft()
    {
        QFETCH(QString, text);
        QVERIFY(!readStripFrame(text));
    }
};

QTEST_APPLESS_MAIN(TestStripFrame)
#include "tst_strip_frame.moc"
