/*
 * Pure string work for the two ends of a launch: reading the event time out of an id, and building
 * the text that ends the sequence.
 */
#include "platform/posix/x11/StartupNotification.h"

#include <charconv>

namespace x11 {

std::uint32_t timeOfStartupId(std::string_view startupId)
{
    constexpr std::string_view kTimeMark = "_TIME";
    // The last mark counts, as earlier parts of the id may contain the same text: "a_TIME1_TIME25"
    // gives 25.
    const std::size_t mark = startupId.rfind(kTimeMark);
    if (mark == std::string_view::npos)
        return 0;
    const std::string_view digits = startupId.substr(mark + kTimeMark.size());
    std::uint32_t time = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), time);
    // No digits, trailing text ("12x") and values beyond 32 bits all count as no time.
    if (error != std::errc() || end != digits.data() + digits.size())
        return 0;
    return time;
}

std::string startupRemoveMessage(std::string_view startupId)
{
    // Values are quoted; a quote or backslash inside is escaped with a backslash.
    std::string message = "remove: ID=\"";
    for (const char c : startupId) {
        if (c == '"' || c == '\\')
            message += '\\';
        message += c;
    }
    message += '"';
    message += '\0';
    return message;
}

} // namespace x11
