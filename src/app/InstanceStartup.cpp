/*
 * Settles which claim on the instance channel this process holds: one handed down to it, or one it
 * makes itself.
 */
#include "app/InstanceStartup.h"

#include "platform/RestoreRequest.h"
#include "site_config.h"

#include <cstdio>

namespace instance {

Claim claimForThisCopy()
{
    return claimOrHandOff(
        site_config::kInstanceName, makeRestoreRequest(activationTokenFromEnvironment()));
}

void reportMissingChannel(const Claim &claim)
{
    if (claim.outcome == Outcome::NoChannel)
        std::fprintf(stderr, "zandrel-mini: running without the single-instance channel: %s\n",
            claim.error.c_str());
}

Claim adoptOrClaimForThisCopy()
{
    // Looked for first: a new claim is made just for a process that was handed none.
    if (std::optional<Claim> handedDown = adoptHandedDownClaim())
        return *handedDown;
    return claimForThisCopy();
}

} // namespace instance
