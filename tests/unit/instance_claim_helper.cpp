// A copy of the client reduced to its start: claims the instance channel or hands over, says
// which on stdout, and when it claimed, serves (prints the first request) or holds the claim.
//   instance_claim_helper DIR NAME serve|hold MILLISECONDS
#include "platform/posix/InstanceClaimPosix.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 5)
        return 2;
    const int milliseconds = std::atoi(argv[4]);
    const instance::Claim claim = instance::claimOrHandOffIn(argv[1], argv[2], "RESTORE\n");
    switch (claim.outcome) {
    case instance::Outcome::HandedOff:
        std::puts("handed-off");
        return 0;
    case instance::Outcome::NoChannel:
        std::printf("no-channel %s\n", claim.error.c_str());
        return 0;
    case instance::Outcome::Claimed:
        std::puts("claimed");
        std::fflush(stdout);
        break;
    }
    if (std::string(argv[3]) == "hold") {
        ::usleep(useconds_t(milliseconds) * 1000);
        return 0;
    }
    pollfd wait { static_cast<int>(claim.channel), POLLIN, 0 };
    if (::poll(&wait, 1, milliseconds) != 1)
        return 3;
    const int peer = ::accept(static_cast<int>(claim.channel), nullptr, nullptr);
    char buffer[256] = {};
    pollfd readable { peer, POLLIN, 0 };
    ::poll(&readable, 1, milliseconds);
    const ssize_t got = ::recv(peer, buffer, sizeof(buffer) - 1, 0);
    std::printf("received %zd %s", got, buffer);
    return 0;
}
