// The POSIX instance channel's own pieces: a Unix socket in the user's private runtime folder.
#pragma once

#include "platform/InstanceClaim.h"

namespace instance {

// claimOrHandOff with the socket's folder given: `runtimeDir` is the user's private folder.
Claim claimOrHandOffIn(
    const std::string &runtimeDir, std::string_view instanceName, std::string_view request);

// The user's runtime folder ($XDG_RUNTIME_DIR), or a private folder in /tmp made for this user
// where there is none. Returns an empty string, with the reason in `error`, when neither is safe.
std::string privateRuntimeDir(std::string &error);

// The environment variable through which the front program hands its claimed socket down to the
// client proper.
inline constexpr char kHandedDownFdVariable[] = "ZANDREL_INSTANCE_FD";

} // namespace instance
