#include "app/InstanceStartup.h"

#include "platform/RestoreRequest.h"
#include "site_config.h"

namespace instance {

Claim claimForThisCopy()
{
    return claimOrHandOff(
        site_config::kInstanceName, makeRestoreRequest(activationTokenFromEnvironment()));
}

Claim adoptOrClaimForThisCopy()
{
    if (std::optional<Claim> handedDown = adoptHandedDownClaim())
        return *handedDown;
    return claimForThisCopy();
}

} // namespace instance
