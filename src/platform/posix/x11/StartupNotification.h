// The start-up notification protocol of X11 desktops: a launcher starts a program with an id in
// DESKTOP_STARTUP_ID ("<launcher>-<pid>-<host>-...-_TIME<time>", the time of the click or key
// that launched it), shows that it is starting, and stops when the program says "remove".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace x11 {

// The launching event's time in a start-up id, or 0 when the id carries none.
std::uint32_t timeOfStartupId(std::string_view startupId);

// The message that ends the launcher's start-up sequence of `startupId`, with its closing nul.
std::string startupRemoveMessage(std::string_view startupId);

} // namespace x11
