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

} // namespace engine_switches
