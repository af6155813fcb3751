// A copy of the client reduced to its start: claims the instance channel or hands over, says
// which on stdout, and when it claimed, serves (prints the first request) or holds the claim.
//   instance_claim_helper WHERE NAME serve|hold MILLISECONDS
// WHERE is a folder, "system" (the folders the client itself finds), or "places:ROOT" (the same
// folders, made under ROOT: ROOT/run/user/<uid>, ROOT/tmp/zandrel-mini-<uid> and
// ROOT/home/.cache/zandrel-mini).
#include "platform/posix/InstanceClaimPosix.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

instance::Claim claim(const std::string &where, const char *name)
{
    if (where == "system")
        return instance::claimOrHandOff(name, "RESTORE\n");
    if (where.rfind("places:", 0) == 0) {
        const std::string root = where.substr(7);
        const std::string uid = std::to_string(::geteuid());
        const instance::InstancePlaces places { root + "/run/user/" + uid,
            root + "/tmp/zandrel-mini-" + uid, [root] {
                ::mkdir((root + "/home/.cache").c_str(), 0700);
                return root + "/home/.cache/zandrel-mini";
            } };
        return instance::claimOrHandOffAt(places, name, "RESTORE\n");
    }
    return instance::claimOrHandOffIn(where, name, "RESTORE\n");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5)
        return 2;
    const int milliseconds = std::atoi(argv[4]);
    const instance::Claim claimed = claim(argv[1], argv[2]);
    switch (claimed.outcome) {
    case instance::Outcome::HandedOff:
        std::puts("handed-off");
        return 0;
    case instance::Outcome::NoChannel:
        std::printf("no-channel %s\n", claimed.error.c_str());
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
    pollfd wait { static_cast<int>(claimed.channel), POLLIN, 0 };
    if (::poll(&wait, 1, milliseconds) != 1)
        return 3;
    const int peer = ::accept(static_cast<int>(claimed.channel), nullptr, nullptr);
    char buffer[256] = {};
    pollfd readable { peer, POLLIN, 0 };
    ::poll(&readable, 1, milliseconds);
    const ssize_t got = ::recv(peer, buffer, sizeof(buffer) - 1, 0);
    std::printf("received %zd %s", got, buffer);
    std::fflush(stdout);
    return 0;
}
