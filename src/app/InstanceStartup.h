// The start of every copy: find the running copy and hand over, or become the running copy.
#pragma once

#include "platform/InstanceClaim.h"

namespace instance {

// Claims the channel for this copy, or hands over to the copy that runs (with this process's
// activation token).
Claim claimForThisCopy();

// In the client proper: the channel the front program claimed, or, when the client was started
// directly, a claim of its own.
Claim adoptOrClaimForThisCopy();

// Says on stderr why this copy runs without the channel, when it does.
void reportMissingChannel(const Claim &claim);

} // namespace instance
