// Deciding which copy of the client runs, without Qt, so that a second copy can hand over and
// leave before any GUI library is loaded.
#pragma once

#include <string>
#include <string_view>

namespace instance {

enum class Outcome {
    HandedOff, // another copy runs and was sent the restore request
    Claimed, // this copy runs; listenFd accepts the requests of later copies
    NoChannel, // the channel could not be set up; this copy runs without one
};

struct Claim {
    Outcome outcome = Outcome::NoChannel;
    int listenFd = -1;
    std::string error; // why there is no channel, for the log
};

// Finds the running copy of this user and sends it `request`, or, when there is none, claims the
// channel for this copy. Copies that start in the same instant are serialised, so exactly one
// claims it. `runtimeDir` is the user's private folder for the channel (see privateRuntimeDir).
Claim claimOrHandOff(
    const std::string &runtimeDir, std::string_view instanceName, std::string_view request);

// The user's runtime folder ($XDG_RUNTIME_DIR), or a private folder in /tmp made for this user
// where there is none. Returns an empty string, with the reason in `error`, when neither is safe.
std::string privateRuntimeDir(std::string &error);

} // namespace instance
