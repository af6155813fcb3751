// zandrel-mini: the program the user starts. It links no Qt, so that a second copy hands over
// to the running one and ends in about a millisecond. The first copy goes on into the client
// proper in the same process, handing it the channel it claimed.
#include "app/InstanceStartup.h"
#include "site_config.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

std::string guiProgramPath()
{
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0)
        return {};
    std::string path(self, static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/') + 1) + site_config::kGuiProgramFromBin;
}

} // namespace

int main()
{
    const instance::Claim claim = instance::claimForThisCopy();
    if (claim.outcome == instance::Outcome::HandedOff)
        return 0;
    if (claim.outcome == instance::Outcome::NoChannel) {
        std::fprintf(stderr, "zandrel-mini: running without the single-instance channel: %s\n",
            claim.error.c_str());
    } else {
        ::fcntl(claim.listenFd, F_SETFD, 0); // keep it open across exec
        ::setenv(instance::kHandedDownFdVariable, std::to_string(claim.listenFd).c_str(), 1);
    }

    const std::string gui = guiProgramPath();
    char *const argv[] = { const_cast<char *>(gui.c_str()), nullptr };
    ::execv(gui.c_str(), argv);
    std::fprintf(stderr, "zandrel-mini: cannot start %s: %s\n", gui.c_str(), std::strerror(errno));
    return 127;
}
