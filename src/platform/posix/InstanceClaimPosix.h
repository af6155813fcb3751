// The POSIX instance channel's own pieces: a Unix socket in a private folder of the user.
#pragma once

#include "platform/InstanceClaim.h"

#include <functional>
#include <string>

namespace instance {

// The folders where a copy of this user may listen, in the order they are preferred. They are
// found from the user id alone, never from variables such as XDG_RUNTIME_DIR that differ between
// a terminal, a desktop launcher and `sudo`: every copy of one user must meet at the same socket.
struct InstancePlaces {
    std::string sessionFolder; // /run/user/<uid>: the login session's own, never made here
    std::string tmpFolder; // /tmp/zandrel-mini-<uid>: made here where there is no session folder
    // <home>/.cache/zandrel-mini, used only when the /tmp name is taken by someone else (anyone
    // may create it first); a function, so that the user database is read only then.
    std::function<std::string()> homeFolder;
};

InstancePlaces systemInstancePlaces();

// claimOrHandOff with the places given. A listener of this user in any of them is the running
// copy; a new claim goes to the first that is, or can be made, a private folder of this user.
Claim claimOrHandOffAt(
    const InstancePlaces &places, std::string_view instanceName, std::string_view request);

// claimOrHandOff in one given folder, which must be a private folder of this user.
Claim claimOrHandOffIn(
    const std::string &folder, std::string_view instanceName, std::string_view request);

// Whether the process at the other end of a connected Unix socket runs as this user. Checked
// both ways: a copy hands its request only to a listener of its user, and the listener takes
// requests only from its user's copies.
bool peerIsThisUser(int socket);

// Names the one folder to use instead of the places above: for tests and for sessions kept apart
// on purpose. It must be a private folder of this user.
inline constexpr char kInstanceFolderVariable[] = "ZANDREL_INSTANCE_DIR";

// The environment variable through which the front program hands its claimed socket down to the
// client proper.
inline constexpr char kHandedDownFdVariable[] = "ZANDREL_INSTANCE_FD";

} // namespace instance
