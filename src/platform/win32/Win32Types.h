// Types the Windows platform module shares with its callers, so that they need no Windows
// headers (the client's Qt glue includes these, and Windows headers clash with Qt's).
#pragma once

namespace win32 {

// A window handle (HWND), as the callers hand it around.
using WindowHandle = void *;

} // namespace win32
