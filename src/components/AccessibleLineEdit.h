// The client's line edits as screen readers read them: their text by character, word, sentence
// or line, answered at once. Qt 6.4's own interface for them never returns from some questions
// by word (the text at, before or after an offset), which a screen reader asks as the caret moves
// by word; the window then hangs.
#pragma once

#include <QAccessible>
#include <QString>

class QLineEdit;

namespace accessibility {

// A piece of a text: [start, end).
struct TextSegment {
    int start = -1;
    int end = -1;
    bool operator==(const TextSegment &) const = default;
};

// Where in `text` the piece of kind `boundary` holding `offset` lies: a character (whole, as the
// user sees it), a word or the gap between two words, a sentence, or the whole text for a line,
// a paragraph or no boundary. An offset at the end is in the last piece, except for characters;
// one outside the text, or in an empty one, is in none ({-1, -1}).
TextSegment segmentAt(const QString &text, int offset, QAccessible::TextBoundaryType boundary);
// The piece before the one holding `offset`, and the one after it ({-1, -1} where there is none).
TextSegment segmentBefore(const QString &text, int offset, QAccessible::TextBoundaryType boundary);
TextSegment segmentAfter(const QString &text, int offset, QAccessible::TextBoundaryType boundary);

// The interface for `edit`.
QAccessibleInterface *lineEditInterface(QLineEdit *edit);

} // namespace accessibility
