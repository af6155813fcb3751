/*
 * Replaces this process with the client proper by execv, so the code after that call runs only
 * when it failed. A claimed socket survives as an open descriptor, whose number travels in an
 * environment variable that adoptHandedDownClaim reads.
 */
#include "platform/FrontProgram.h"

#include "platform/posix/InstanceClaimPosix.h"
#include "site_config.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace instance {
namespace {

std::string clientProperPath()
{
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0)
        return {};
    // readlink adds no terminating null, so the length bounds the copy.
    std::string path(self, static_cast<std::size_t>(length));
    // Keeps the folder with its last slash and appends the configured relative path.
    return path.substr(0, path.rfind('/') + 1) + site_config::kGuiProgramFromBin;
}

} // namespace

int runClientProper(const Claim &claim, const std::vector<std::string> &qtArguments)
{
    if (claim.outcome == Outcome::Claimed) {
        const int fd = static_cast<int>(claim.channel);
        ::fcntl(fd, F_SETFD, 0); // kept open across exec
        ::setenv(kHandedDownFdVariable, std::to_string(fd).c_str(), 1);
    }
    const std::string program = clientProperPath();
    // These pointers borrow from `program` and `qtArguments`, which both outlive the execv call.
    std::vector<char *> argv { const_cast<char *>(program.c_str()) };
    for (const std::string &argument : qtArguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    std::fprintf(
        stderr, "zandrel-mini: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
    return 127;
}

} // namespace instance
