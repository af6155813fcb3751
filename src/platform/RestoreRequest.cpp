/*
 * Builds and parses the restore request around one shared token check, so a token that would break
 * the one-line format is dropped on either side and the restore is still asked for.
 */
#include "platform/RestoreRequest.h"

#include <algorithm>
#include <cstdlib>

namespace instance {
namespace {

bool isSafeToken(std::string_view token)
{
    // The 2 is for the space and the newline: 1024 - 7 - 2 allows 1015 characters, so the longest
    // request just fits kMaxRequestSize.
    return !token.empty() && token.size() <= kMaxRequestSize - kRestoreWord.size() - 2
        && std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

} // namespace

std::string makeRestoreRequest(std::string_view activationToken)
{
    std::string request(kRestoreWord);
    if (isSafeToken(activationToken)) {
        request += ' ';
        request += activationToken;
    }
    request += '\n';
    return request;
}

std::string activationTokenOf(std::string_view request)
{
    if (!request.starts_with(kRestoreWord) || request.size() <= kRestoreWord.size()
        || request[kRestoreWord.size()] != ' ')
        return {};
    std::string_view token = request.substr(kRestoreWord.size() + 1);
    // Without a newline, find gives npos and the rest is taken whole.
    token = token.substr(0, token.find('\n'));
    return isSafeToken(token) ? std::string(token) : std::string();
}

std::string activationTokenFromEnvironment()
{
    // Wayland compositors hand a token in XDG_ACTIVATION_TOKEN, X11 launchers a startup id.
    for (const char *name : { "XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID" }) {
        if (const char *value = std::getenv(name); value && isSafeToken(value))
            return value;
    }
    return {};
}

} // namespace instance
