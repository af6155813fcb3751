// Keeping a window that casts another's shadow right below that window.
#pragma once

#include "platform/win32/Win32Types.h"

namespace win32 {

// Places `lower` right below `window` in the z-order, without moving, sizing or activating it.
void placeBelow(WindowHandle lower, WindowHandle window);

// Whether `message` (a native MSG) tells that `window` changed its place in the z-order.
bool isStackingChangeOf(const void *message, WindowHandle window);

} // namespace win32
