#include "app/InstanceStartup.h"

#include "platform/RestoreRequest.h"
#include "site_config.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>

namespace instance {

Claim claimForThisCopy()
{
    std::string error;
    const std::string runtimeDir = privateRuntimeDir(error);
    if (runtimeDir.empty()) {
        Claim none;
        none.error = error;
        return none;
    }
    return claimOrHandOff(runtimeDir, site_config::kInstanceName,
        makeRestoreRequest(activationTokenFromEnvironment()));
}

Claim adoptHandedDownChannel()
{
    const char *value = std::getenv(kHandedDownFdVariable);
    if (!value)
        return claimForThisCopy();
    int fd = -1;
    const char *end = value + std::strlen(value);
    const bool parsed = std::from_chars(value, end, fd).ptr == end;
    ::unsetenv(kHandedDownFdVariable);

    Claim claim;
    int acceptsConnections = 0;
    socklen_t length = sizeof(acceptsConnections);
    if (!parsed || fd < 0
        || ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &acceptsConnections, &length) != 0
        || !acceptsConnections) {
        claim.error = "the handed-down instance channel is not a listening socket";
        return claim;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    claim.outcome = Outcome::Claimed;
    claim.listenFd = fd;
    return claim;
}

} // namespace instance
