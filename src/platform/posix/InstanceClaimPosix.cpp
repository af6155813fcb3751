// The instance channel on POSIX: a Unix socket in the user's private runtime folder. A lock file
// beside it serialises the decision, so two copies started together cannot both claim it, and a
// socket file left by a killed copy (nobody listening: connection refused) is replaced.
#include "platform/posix/InstanceClaimPosix.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace instance {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) { }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor() { reset(); }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

std::string errnoText(const char *what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// A folder is private when it is a real folder (not a link), ours, and closed to everyone else.
bool isPrivateDir(const std::string &path)
{
    struct stat st { };
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 077) == 0;
}

bool fillAddress(sockaddr_un &address, const std::string &path)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool sendRequest(int fd, std::string_view request)
{
    // The socket buffer takes a short request at once; never wait on a copy that hangs.
    return ::send(fd, request.data(), request.size(), MSG_NOSIGNAL | MSG_DONTWAIT)
        == static_cast<ssize_t>(request.size());
}

} // namespace

std::string privateRuntimeDir(std::string &error)
{
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
        if (isPrivateDir(runtime))
            return runtime;
    }
    std::string fallback = "/tmp/zandrel-mini-" + std::to_string(::geteuid());
    if (::mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) {
        error = errnoText("cannot create the runtime folder");
        return {};
    }
    if (!isPrivateDir(fallback)) {
        error = fallback + " is not a private folder of this user";
        return {};
    }
    return fallback;
}

Claim claimOrHandOffIn(
    const std::string &runtimeDir, std::string_view instanceName, std::string_view request)
{
    Claim claim;
    const std::string base = runtimeDir + "/" + std::string(instanceName);
    const std::string socketPath = base + ".socket";
    sockaddr_un address {};
    if (!fillAddress(address, socketPath)) {
        claim.error = "socket path too long: " + socketPath;
        return claim;
    }

    FileDescriptor lock(
        ::open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (lock.get() < 0) {
        claim.error = errnoText("cannot open the instance lock");
        return claim;
    }
    while (::flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            claim.error = errnoText("cannot take the instance lock");
            return claim;
        }
    }

    FileDescriptor peer(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (peer.get() < 0) {
        claim.error = errnoText("cannot create a socket");
        return claim;
    }
    const auto *raw = reinterpret_cast<const sockaddr *>(&address);
    if (::connect(peer.get(), raw, sizeof(address)) == 0 || errno == EAGAIN) {
        // A copy is listening (EAGAIN: its queue is full because it hangs). The request is sent
        // if it fits; either way this copy is done.
        if (errno != EAGAIN)
            sendRequest(peer.get(), request);
        claim.outcome = Outcome::HandedOff;
        return claim;
    }
    if (errno != ECONNREFUSED && errno != ENOENT) {
        claim.error = errnoText("cannot reach the instance socket");
        return claim;
    }
    peer.reset();

    // Nobody listens: whatever socket file is there was left by a copy that died.
    ::unlink(socketPath.c_str());
    FileDescriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (listener.get() < 0 || ::bind(listener.get(), raw, sizeof(address)) != 0
        || ::listen(listener.get(), SOMAXCONN) != 0) {
        claim.error = errnoText("cannot listen on the instance socket");
        return claim;
    }
    claim.outcome = Outcome::Claimed;
    claim.channel = listener.release();
    return claim;
}

Claim claimOrHandOff(std::string_view instanceName, std::string_view request)
{
    Claim claim;
    const std::string runtimeDir = privateRuntimeDir(claim.error);
    if (runtimeDir.empty())
        return claim;
    return claimOrHandOffIn(runtimeDir, instanceName, request);
}

std::optional<Claim> adoptHandedDownClaim()
{
    const char *value = std::getenv(kHandedDownFdVariable);
    if (!value)
        return std::nullopt;
    int fd = -1;
    const char *end = value + std::strlen(value);
    const bool parsed = std::from_chars(value, end, fd).ptr == end;
    // No child process of the client is to inherit it.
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
    claim.channel = fd;
    return claim;
}

} // namespace instance
