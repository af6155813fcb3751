// The one message that passes between copies of the client: "RESTORE", optionally a space and
// the desktop's activation token, and a newline.
#pragma once

#include <string>
#include <string_view>

namespace instance {

inline constexpr std::string_view kRestoreWord = "RESTORE";
inline constexpr std::size_t kMaxRequestSize = 1024;

// Builds the request; a token that is not plain printable ASCII or too long is left out.
std::string makeRestoreRequest(std::string_view activationToken);

// The activation token carried by a received request (empty when it has none). The rest of the
// request is not examined: any request asks for the same restore.
std::string activationTokenOf(std::string_view request);

// The activation token the desktop handed to this process, if any.
std::string activationTokenFromEnvironment();

} // namespace instance
