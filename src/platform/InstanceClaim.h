// Deciding which copy of the client runs, without Qt, so that a second copy can hand over and
// leave before any GUI library is loaded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace instance {

enum class Outcome {
    HandedOff, // another copy runs and was sent the restore request
    Claimed, // this copy runs; its channel takes the requests of later copies
    NoChannel, // the channel could not be set up; this copy runs without one
};

// The platform's handle of a claimed channel (a listening socket on POSIX systems).
using ChannelHandle = std::intptr_t;
inline constexpr ChannelHandle kNoChannel = -1;

struct Claim {
    Outcome outcome = Outcome::NoChannel;
    ChannelHandle channel = kNoChannel;
    std::string error; // why there is no channel, for the log
};

// Finds the running copy of this user and sends it `request`, or, when there is none, claims the
// channel named `instanceName` for this copy. Copies that start in the same instant are
// serialised, so exactly one claims it.
Claim claimOrHandOff(std::string_view instanceName, std::string_view request);

// The claim the front program handed down to the client proper it started, if it did.
std::optional<Claim> adoptHandedDownClaim();

// Gives the claimed channel up as this copy ends: it stops listening, and leaves nothing of the
// channel behind in the folder (the socket and lock files), unless a later copy has taken its
// place there.
void releaseClaim(ChannelHandle channel);

} // namespace instance
