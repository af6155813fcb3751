// The switches the web engine starts with (QTWEBENGINE_CHROMIUM_FLAGS), read as the engine reads
// them: words apart by spaces alone, a double quote turning the keeping of spaces on or off (and
// itself dropped), a word starting with a dash (on Windows also a slash) a switch until a word
// "--", and of a switch given twice the last.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace engine_switches {

// The words the engine makes of the variable's text, in order. Only the space character parts
// them (a tab stays inside its word), and quotes never reach a word. A pair of quotes with
// nothing between them gives an empty word when a space follows.
QStringList wordsOf(const QString &variable);

// The variable's text from which the engine reads back exactly `words`. The engine cannot be
// given a double quote at all, so one in a word is left out, as the engine would have left it.
QString variableOf(const QStringList &words);

// Whether one of the user's switches (`userWords`, as wordsOf gives them) chooses how pages are
// drawn and composed: a switch of the GPU, of OpenGL, ANGLE or Vulkan, of compositing or of
// rasterisation (see the README).
bool chooseDrawing(const QStringList &userWords);

// The words to start the engine with: `ours` ahead of the user's (so that theirs win where they
// differ) and V8 given `jsFlags` and then the user's own --js-flags, as the engine takes only the
// last --js-flags. The user's words keep their order and their meaning; the last of their
// --js-flags becomes the joined one, in its place, so that it stays ahead of a "--".
QStringList withUsersSwitches(
    const QStringList &ours, const QString &jsFlags, const QStringList &userWords);

// The start of the page's tree for screen readers on Linux, which this engine builds only when
// QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY is set (to anything) and a screen reader listens. On by
// default; a user's "0" still means off, here as in later engines. `userValue` is the variable
// as the user left it (null when unset, empty when set to nothing).
struct PageAccessibility {
    QByteArray variable; // the value to set; null: leave it as it is
    QStringList switches; // to add to the engine's
};
PageAccessibility pageAccessibility(const QByteArray &userValue);

} // namespace engine_switches
