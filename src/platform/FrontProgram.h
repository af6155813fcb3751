// The front program's last step: the client proper, started with the channel this copy claimed.
#pragma once

#include "platform/InstanceClaim.h"

#include <string>
#include <vector>

namespace instance {

// Runs the client proper in place of this program (where the platform can), handing it
// `claim` and Qt's options (`qtArguments`). Returns only when it could not be started, with the
// exit code to end with.
int runClientProper(const Claim &claim, const std::vector<std::string> &qtArguments);

} // namespace instance
