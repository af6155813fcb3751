// How the line edits' text is cut into the pieces a screen reader asks for.
#include "components/AccessibleLineEdit.h"

#include <QTest>

using namespace Qt::StringLiterals;
using accessibility::TextSegment;

// Checks how segmentAt, segmentBefore and segmentAfter cut a text by character, word, sentence or
// line. One test compares all three answers with a table of rows; the other walks a mixed text and
// checks that the pieces join without gaps. Pieces are half-open ranges: the start belongs to the
// piece, the end does not. The metatype declarations let both types travel through the test
// table's columns.
Q_DECLARE_METATYPE(accessibility::TextSegment)
Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)

namespace QTest {
// QCOMPARE finds this specialisation when it reports a mismatch, so a failure prints ranges such
// as 5-6.
template<> char *toString(const TextSegment &segment)
{
    // QTest frees the returned text with delete[], so it must be a qstrdup copy and not a pointer
    // into the temporary QByteArray.
    return qstrdup(QByteArray::number(segment.start) + '-' + QByteArray::number(segment.end));
}
} // namespace QTest

class TestAccessibleText : public QObject {
    Q_OBJECT
private slots:
    void piecesAtBeforeAndAfterAnOffset_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QAccessible::TextBoundaryType>("boundary");
        QTest::addColumn<TextSegment>("at");
        QTest::addColumn<TextSegment>("before");
        QTest::addColumn<TextSegment>("after");
        const auto word = QAccessible::WordBoundary;
        const auto character = QAccessible::CharBoundary;
        // A default-constructed segment is the answer for "no such piece", here and in the walk
        // below.
        const TextSegment none;
        // The space is a piece of its own: after "phone" (0 to 5) comes 5 to 6, not "call".
        QTest::newRow("first word")
            << u"phone call"_s << 0 << word << TextSegment { 0, 5 } << none << TextSegment { 5, 6 };
        QTest::newRow("inside a word")
            << u"phone call"_s << 3 << word << TextSegment { 0, 5 } << none << TextSegment { 5, 6 };
        QTest::newRow("last word") << u"phone call"_s << 7 << word << TextSegment { 6, 10 }
                                   << TextSegment { 5, 6 } << none;
        // Offset 10 equals the length, so no character is there; by word the last word still
        // answers, while by character (next row) nothing does.
        QTest::newRow("end, by word: the last word")
            << u"phone call"_s << 10 << word << TextSegment { 6, 10 } << TextSegment { 5, 6 }
            << none;
        QTest::newRow("end, by character: none, the last one before")
            << u"phone"_s << 5 << character << none << TextSegment { 4, 5 } << none;
        QTest::newRow("spaces kept together") << u"a   b"_s << 2 << word << TextSegment { 1, 4 }
                                              << TextSegment { 0, 1 } << TextSegment { 4, 5 };
        QTest::newRow("punctuation its own word")
            << u"hi, you"_s << 2 << word << TextSegment { 2, 3 } << TextSegment { 0, 2 }
            << TextSegment { 3, 4 };
        QTest::newRow("each Chinese character a word")
            << u"买手机 phone"_s << 1 << word << TextSegment { 1, 2 } << TextSegment { 0, 1 }
            << TextSegment { 2, 3 };
        // Offsets count UTF-16 units: the emoji fills 1 and 2, so asking at its second half must
        // still give the whole pair.
        QTest::newRow("a surrogate pair is one character")
            << u"a\U0001F600b"_s << 2 << character << TextSegment { 1, 3 } << TextSegment { 0, 1 }
            << TextSegment { 3, 4 };
        QTest::newRow("a letter with its mark is one character")
            << u"e\u0301x"_s << 0 << character << TextSegment { 0, 2 } << none
            << TextSegment { 2, 3 };
        // The space after the first full stop belongs to the first sentence, which therefore ends
        // at 4.
        QTest::newRow("sentences") << u"Hi. Bye."_s << 5 << QAccessible::SentenceBoundary
                                   << TextSegment { 4, 8 } << TextSegment { 0, 4 } << none;
        QTest::newRow("a line is the whole text")
            << u"phone call"_s << 4 << QAccessible::LineBoundary << TextSegment { 0, 10 } << none
            << none;
        QTest::newRow("empty text") << QString() << 0 << word << none << none << none;
        QTest::newRow("before the text") << u"phone"_s << -1 << word << none << none << none;
        // Offset 5, the end of "phone", is still valid; 6 is the first one past it.
        QTest::newRow("past the text") << u"phone"_s << 6 << word << none << none << none;
    }
    void piecesAtBeforeAndAfterAnOffset()
    {
        QFETCH(QString, text);
        QFETCH(int, offset);
        QFETCH(QAccessible::TextBoundaryType, boundary);
        QFETCH(TextSegment, at);
        QFETCH(TextSegment, before);
        QFETCH(TextSegment, after);
        QCOMPARE(accessibility::segmentAt(text, offset, boundary), at);
        QCOMPARE(accessibility::segmentBefore(text, offset, boundary), before);
        QCOMPARE(accessibility::segmentAfter(text, offset, boundary), after);
    }

    // Every question about every offset of a text is answered, and each answer is a piece of
    // it that holds the offset: what a screen reader walking the text by word relies on.
    void everyOffsetIsInOnePiece()
    {
        // Spaces at both ends, a tab, Chinese, a combining mark and a surrogate pair put the
        // different kinds of boundary into one text.
        const QString text = u"  Zandrel 迷你版, phone\tcall!  e\u0301 \U0001F600 end. "_s;
        for (auto boundary : { QAccessible::CharBoundary, QAccessible::WordBoundary,
                 QAccessible::SentenceBoundary, QAccessible::LineBoundary }) {
            // Stops short of the length, since no piece can hold the end offset itself.
            for (int offset = 0; offset < text.size(); ++offset) {
                const TextSegment at = accessibility::segmentAt(text, offset, boundary);
                QVERIFY2(at.start <= offset && offset < at.end && at.end <= text.size(),
                    qPrintable(u"%1 at %2"_s.arg(boundary).arg(offset)));
                const TextSegment after = accessibility::segmentAfter(text, offset, boundary);
                // No piece may follow only when this one reaches the end of the text; otherwise
                // the next must start exactly where this one ends.
                QVERIFY(after == TextSegment {} ? at.end == text.size() : after.start == at.end);
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestAccessibleText)
#include "tst_accessible_text.moc"
