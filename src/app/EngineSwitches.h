// The user's own switches for the web engine (QTWEBENGINE_CHROMIUM_FLAGS), read as the engine
// reads them: words apart by spaces, double quotes keeping spaces inside a word, and of a switch
// given twice the last.
#pragma once

#include <QByteArray>

namespace engine_switches {

// Whether one of `userSwitches` chooses how pages are drawn and composed: a switch of the GPU,
// of OpenGL, ANGLE or Vulkan, of compositing or of rasterisation (see the README).
bool chooseDrawing(const QByteArray &userSwitches);

// The switches to start the engine with so that V8 gets `jsFlags` and then the user's own
// --js-flags, which thus win where they differ: the engine takes only the last --js-flags.
QByteArray withJavaScriptFlags(const QByteArray &userSwitches, const QByteArray &jsFlags);

// The start of the page's tree for screen readers on Linux, which this engine builds only when
// QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY is set (to anything) and a screen reader listens. On by
// default; a user's "0" still means off, here as in later engines. `userValue` is the variable
// as the user left it (null when unset).
struct PageAccessibility {
    QByteArray variable; // the value to set; null: leave it as it is
    QByteArray switches; // to add to the engine's
};
PageAccessibility pageAccessibility(const QByteArray &userValue);

} // namespace engine_switches
