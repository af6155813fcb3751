/*
 * Answers a screen reader's questions about a line edit and carries out the changes it asks for.
 * The free functions work on a plain string: they turn an offset and a kind of boundary into a
 * range. The interface class passes them the text on display, and one helper cuts the range out
 * and fills in the caller's offsets. Nothing is cached, so each answer reads the widget as it is
 * at that moment. Changes to the content go the other way, past the edit's validator, before they
 * reach the widget.
 */
#include "components/AccessibleLineEdit.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QValidator>

namespace accessibility {

namespace {

// From the last boundary of `type` at or before `offset` to the next one: a character as drawn
// (a surrogate pair, a letter with its marks), a word or the space between two (each Chinese
// character a word: there is no dictionary here), a sentence.
TextSegment pieceAround(const QString &text, int offset, QTextBoundaryFinder::BoundaryType type)
{
    // Expects a text that is not empty and an offset within it. In "one two" the word boundaries
    // are 0, 3, 4 and 7, so offset 5 steps back to 4 and on to 7, giving [4, 7), while offset 3
    // gives the space, [3, 4).
    QTextBoundaryFinder finder(type, text);
    finder.setPosition(offset);
    // An offset already on a boundary begins its own piece; stepping back from there would give
    // the piece before it.
    const int start = finder.isAtBoundary() ? offset : int(finder.toPreviousBoundary());
    finder.setPosition(start < 0 ? 0 : start);
    const int end = int(finder.toNextBoundary());
    // The finder answers -1 when it has no boundary left. That becomes the start or the end of the
    // text, so -1 never gets into a range from here.
    return { start < 0 ? 0 : start, end > start ? end : int(text.size()) };
}

} // namespace

TextSegment segmentAt(const QString &text, int offset, QAccessible::TextBoundaryType boundary)
{
    // The empty text has to be turned away first: offset 0 would count as its end, and the step
    // back below would make it -1.
    if (text.isEmpty() || offset < 0 || offset > text.size())
        return {};
    // At the end of the text, where the caret is after typing, the last word or sentence is
    // meant; there is no character there.
    const int last = offset == text.size() ? offset - 1 : offset;
    switch (boundary) {
    case QAccessible::CharBoundary:
        return offset < text.size() ? pieceAround(text, offset, QTextBoundaryFinder::Grapheme)
                                    : TextSegment {};
    case QAccessible::WordBoundary:
        return pieceAround(text, last, QTextBoundaryFinder::Word);
    case QAccessible::SentenceBoundary:
        return pieceAround(text, last, QTextBoundaryFinder::Sentence);
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary:
    case QAccessible::NoBoundary:
        break;
    }
    return { 0, int(text.size()) }; // one line
}

TextSegment segmentBefore(const QString &text, int offset, QAccessible::TextBoundaryType boundary)
{
    // Checked here as well, since segmentAt gives the same {-1, -1} for an offset outside the text
    // as for a character at its end, and only the second may go on.
    if (offset < 0 || offset > text.size())
        return {};
    const TextSegment here = segmentAt(text, offset, boundary);
    // In "abc" at offset 3 there is no character, so the search goes on from 3 and finds [2, 3).
    // In "one two" at 5 the word starts at 4, and the piece holding 3 is the space.
    const int from = here.start >= 0 ? here.start : offset; // after the last character
    return from > 0 ? segmentAt(text, from - 1, boundary) : TextSegment {};
}

TextSegment segmentAfter(const QString &text, int offset, QAccessible::TextBoundaryType boundary)
{
    const TextSegment here = segmentAt(text, offset, boundary);
    // The end is exclusive, so it is also the first offset of the next piece. At the end of the
    // text the search must stop, as segmentAt would give the last word or sentence again.
    return here.end >= 0 && here.end < text.size() ? segmentAt(text, here.end, boundary)
                                                   : TextSegment {};
}

namespace {

// Read as Qt's own interface reads a line edit (its role, states, name and value), but with
// text questions that always return. The text is the one shown: a password's is masked.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit *edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The caller gets a bare pointer and reads it as the interface it asked for. With several
        // base classes these lie at different addresses, so each cast must name the right one.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        QString text = kind == QAccessible::Value ? edit()->displayText() : QString();
        if (text.isEmpty())
            text = QAccessibleWidget::text(kind);
        // The placeholder stands in only when the widget has no description of its own.
        if (text.isEmpty() && kind == QAccessible::Description)
            text = edit()->placeholderText();
        return text;
    }
    void setText(QAccessible::Text kind, const QString &text) override
    {
        if (kind != QAccessible::Value) {
            QAccessibleWidget::setText(kind, text);
            return;
        }
        if (acceptable(text))
            edit()->setText(text);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !edit()->isReadOnly();
        state.readOnly = edit()->isReadOnly();
        // Every echo mode but the normal one counts as a password, the one that shows nothing
        // included.
        state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    // The text.
    QString text(int startOffset, int endOffset) const override
    {
        const QString shown = edit()->displayText();
        if (startOffset < 0 || endOffset < startOffset || startOffset > shown.size())
            return {};
        // An end beyond the text is cut off: 4 to 100 in "one two" gives "two".
        return shown.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(edit()->displayText().size()); }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
        int *endOffset) const override
    {
        return piece(segmentAt(edit()->displayText(), offset, boundary), startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
        int *endOffset) const override
    {
        return piece(
            segmentBefore(edit()->displayText(), offset, boundary), startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
        int *endOffset) const override
    {
        return piece(segmentAfter(edit()->displayText(), offset, boundary), startOffset, endOffset);
    }
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        // One run with no attributes of its own.
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // The caret and the selection (a line edit has at most one).
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    // Both offsets are set before the check, so asking for a selection that does not exist gives 0
    // and 0.
    void selection(int index, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (index != 0 || !edit()->hasSelectedText())
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = edit()->selectionEnd();
    }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int index) override
    {
        if (index == 0)
            edit()->deselect();
    }
    void setSelection(int index, int startOffset, int endOffset) override
    {
        // The line edit wants a length, not an end: 2 to 5 becomes start 2, length 3.
        if (index == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }

    // Where the characters are on screen.
    QRect characterRect(int offset) const override
    {
        const QString shown = edit()->displayText();
        if (offset < 0 || offset >= shown.size())
            return {};
        // Measured from the caret, which Qt places with the text's scrolling and alignment.
        const QFontMetrics metrics(edit()->font());
        const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // With the caret at x 40 after five characters 30 pixels wide in all, and the first two 12
        // wide, the character at offset 2 starts at 40 + 12 - 30 = 22.
        const int x = caret.x() + metrics.horizontalAdvance(shown.left(offset))
            - metrics.horizontalAdvance(shown.left(edit()->cursorPosition()));
        const QRect box(x, caret.y(), metrics.horizontalAdvance(shown.mid(offset, 1)),
            qMax(caret.height(), metrics.height()));
        return box.translated(edit()->mapToGlobal(QPoint()));
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = edit()->mapFromGlobal(point);
        // The rectangle is tested first because cursorPositionAt finds a nearest position for
        // points outside the edit too.
        return edit()->rect().contains(local) ? edit()->cursorPositionAt(local) : -1;
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // A line edit scrolls to keep its caret in view, so the caret itself is moved, and it
        // stays at startIndex.
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }

    // Edits, as the user could make them.
    void deleteText(int startOffset, int endOffset) override
    {
        replaceText(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    // Deleting and inserting come through here too, as an empty text and an empty range, so one
    // set of checks covers all three.
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        // The real text, not the one on display: writing back a masked password would replace it
        // with its mask characters.
        const QString now = edit()->text();
        if (edit()->isReadOnly() || startOffset < 0 || endOffset < startOffset
            || endOffset > now.size())
            return;
        // Done on a copy, as the validator must judge the whole result before the widget changes.
        // 4 to 7 of "one two" replaced by "six" gives "one six".
        const QString changed = QString(now).replace(startOffset, endOffset - startOffset, text);
        if (acceptable(changed))
            edit()->setText(changed);
    }

private:
    // The cast holds because the constructor takes nothing but a QLineEdit.
    QLineEdit *edit() const { return static_cast<QLineEdit *>(widget()); }

    // QLineEdit::setText does not ask the validator, so callers ask here first. The text comes by
    // value because validate may alter it; such changes are dropped. An intermediate result is
    // refused: "5" where 10 to 99 is allowed.
    bool acceptable(QString text) const
    {
        int position = 0;
        return !edit()->validator()
            || edit()->validator()->validate(text, position) == QValidator::Acceptable;
    }

    QString piece(TextSegment segment, int *startOffset, int *endOffset) const
    {
        *startOffset = segment.start;
        *endOffset = segment.end;
        // For no piece the caller gets -1 for both offsets and an empty string.
        return segment.start < 0
            ? QString()
            : edit()->displayText().mid(segment.start, segment.end - segment.start);
    }
};

} // namespace

QAccessibleInterface *lineEditInterface(QLineEdit *edit)
{
    // No pointer is kept here; the interface belongs to the caller.
    return new LineEditAccessible(edit);
}

} // namespace accessibility
