// The instance channel on POSIX: a Unix socket in a private folder of the user. A lock file beside
// it serialises the decision, so two copies started together cannot both claim it, and a socket
// that nobody of this user listens on (left by a killed copy, or made by someone else) is
// replaced.
#include "platform/posix/InstanceClaimPosix.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace instance {
namespace {

// Long enough for any copy to make its decision, short enough that a copy stopped while it
// holds the lock cannot keep the client from starting. The same bound as on Windows.
constexpr auto kLockWait = std::chrono::seconds(10);
constexpr int kLockPollMs = 5;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) { }
    FileDescriptor(FileDescriptor &&other) noexcept : fd_(other.release()) { }
    FileDescriptor &operator=(FileDescriptor &&other) noexcept
    {
        if (this != &other) {
            reset();
            fd_ = other.release();
        }
        return *this;
    }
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

std::string errnoText(const std::string &what)
{
    return what + ": " + std::strerror(errno);
}

// An open private folder: a real folder (not a link), ours, and closed to everyone else. Checked
// on the open folder itself; its files are then found relative to it. The socket is reached by
// its path, which no one else can change: the folder is this user's and stands in the system's
// /run/user, the sticky /tmp or the user's own home.
struct Folder {
    std::string path;
    FileDescriptor fd;
};

bool openPrivateFolder(const std::string &path, bool create, Folder &folder, std::string &error)
{
    if (path.empty() || path.front() != '/') {
        error = "\"" + path + "\" is not an absolute folder path";
        return false;
    }
    if (create && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        error = errnoText("cannot create " + path);
        return false;
    }
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        error = errnoText("cannot open " + path);
        return false;
    }
    struct stat st { };
    if (::fstat(fd.get(), &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        error = path + " is not a private folder of this user";
        return false;
    }
    folder.path = path;
    folder.fd = std::move(fd);
    return true;
}

bool existsAsEntry(const std::string &path)
{
    struct stat st { };
    return ::lstat(path.c_str(), &st) == 0;
}

// The socket's address in `folder`: its path, or, where that is longer than an address can hold,
// the same file reached through the open folder.
bool fillAddress(sockaddr_un &address, const Folder &folder, const std::string &fileName)
{
    address = {};
    address.sun_family = AF_UNIX;
    std::string path = folder.path + "/" + fileName;
    if (path.size() >= sizeof(address.sun_path))
        path = "/proc/self/fd/" + std::to_string(folder.fd.get()) + "/" + fileName;
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

uid_t ownerOf(const Folder &folder, const std::string &fileName)
{
    struct stat st { };
    if (::fstatat(folder.fd.get(), fileName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return static_cast<uid_t>(-1);
    return st.st_uid;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The decision's lock, held while the copy looks for a listener and claims. It is given up after
// kLockWait: then the copy decides without it.
class StartLock {
public:
    StartLock(const Folder &folder, const std::string &fileName)
    {
        const auto giveUp = std::chrono::steady_clock::now() + kLockWait;
        // A lock counts only on the file that has the name once it is held: another copy may
        // have replaced the file in between (see below).
        for (int attempt = 0; attempt < 8 && std::chrono::steady_clock::now() < giveUp; ++attempt) {
            FileDescriptor fd = openOwnLockFile(folder, fileName);
            if (fd.get() < 0 || !lockUntil(fd.get(), giveUp))
                return;
            struct stat held {
            }, named {};
            if (::fstat(fd.get(), &held) == 0
                && ::fstatat(folder.fd.get(), fileName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0
                && sameFile(held, named)) {
                fd_ = std::move(fd);
                return;
            }
        }
    }

private:
    // The folder is ours, so a lock file of someone else's in it (root's, from a copy started with
    // sudo) is removed and made again rather than let it block or refuse every start. Only that
    // very file is removed, never one another copy has made meanwhile.
    static FileDescriptor openOwnLockFile(const Folder &folder, const std::string &fileName)
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            FileDescriptor fd(::openat(folder.fd.get(), fileName.c_str(),
                O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
            struct stat opened {
            }, named {};
            if (fd.get() >= 0 && ::fstat(fd.get(), &opened) == 0 && opened.st_uid == ::geteuid())
                return fd;
            const bool namedFound
                = ::fstatat(folder.fd.get(), fileName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0;
            if (namedFound && named.st_uid != ::geteuid()
                && (fd.get() < 0 || sameFile(opened, named)))
                ::unlinkat(folder.fd.get(), fileName.c_str(), 0);
        }
        return FileDescriptor();
    }

    static bool lockUntil(int fd, std::chrono::steady_clock::time_point giveUp)
    {
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR)
                || std::chrono::steady_clock::now() >= giveUp)
                return false;
            ::poll(nullptr, 0, kLockPollMs);
        }
        return true;
    }

public:
    bool held() const { return fd_.get() >= 0; }

private:
    FileDescriptor fd_;
};

enum class Listener {
    Answered, // a copy of this user listens and was sent the request
    Busy, // a copy of this user listens but its queue is full: it hangs
    None, // nobody of this user listens here
};

Listener reachListener(
    const Folder &folder, const std::string &socketName, std::string_view request)
{
    sockaddr_un address {};
    if (!fillAddress(address, folder, socketName))
        return Listener::None;
    FileDescriptor peer(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (peer.get() < 0)
        return Listener::None;
    if (::connect(peer.get(), reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        // Full queue: the socket file says whose it is.
        if (errno == EAGAIN && ownerOf(folder, socketName) == ::geteuid())
            return Listener::Busy;
        return Listener::None;
    }
    // Another user's listener gets nothing, and does not count as the running copy.
    if (!peerIsThisUser(peer.get()))
        return Listener::None;
    // The socket buffer takes a short request at once; never wait on a copy that hangs.
    ::send(peer.get(), request.data(), request.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    return Listener::Answered;
}

Claim listenIn(const Folder &folder, const std::string &socketName)
{
    Claim claim;
    sockaddr_un address {};
    if (!fillAddress(address, folder, socketName)) {
        claim.error = "socket path too long: " + folder.path + "/" + socketName;
        return claim;
    }
    // Nobody of this user listens: whatever socket file is there was left by a copy that died,
    // or is someone else's.
    ::unlinkat(folder.fd.get(), socketName.c_str(), 0);
    FileDescriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (listener.get() < 0
        || ::bind(listener.get(), reinterpret_cast<const sockaddr *>(&address), sizeof(address))
            != 0
        || ::listen(listener.get(), SOMAXCONN) != 0) {
        claim.error = errnoText("cannot listen on the instance socket in " + folder.path);
        return claim;
    }
    claim.outcome = Outcome::Claimed;
    claim.channel = listener.release();
    return claim;
}

// Under the first folder's lock: the running copy is whoever of this user listens in any of the
// folders; without one, this copy claims the first.
Claim claimOrHandOffAmong(
    const std::vector<Folder> &folders, std::string_view instanceName, std::string_view request)
{
    const std::string name(instanceName);
    const StartLock lock(folders.front(), name + ".lock");
    for (const Folder &folder : folders) {
        if (reachListener(folder, name + ".socket", request) != Listener::None)
            return { Outcome::HandedOff, kNoChannel, {} };
    }
    return listenIn(folders.front(), name + ".socket");
}

} // namespace

bool peerIsThisUser(int socket)
{
    ucred credentials {};
    socklen_t length = sizeof(credentials);
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0
        && credentials.uid == ::geteuid();
}

InstancePlaces systemInstancePlaces()
{
    const std::string uid = std::to_string(::geteuid());
    return { "/run/user/" + uid, "/tmp/zandrel-mini-" + uid, [] {
                // The user database, not $HOME, which sudo and others may change.
                const passwd *user = ::getpwuid(::geteuid());
                if (!user || !user->pw_dir || user->pw_dir[0] != '/')
                    return std::string();
                const std::string cache = std::string(user->pw_dir) + "/.cache";
                ::mkdir(cache.c_str(), 0700);
                return cache + "/zandrel-mini";
            } };
}

Claim claimOrHandOffAt(
    const InstancePlaces &places, std::string_view instanceName, std::string_view request)
{
    // Every place that is a private folder of this user is searched for the running copy, even
    // where a better one is there now: the session folder may have appeared after the running
    // copy chose /tmp.
    std::vector<Folder> folders;
    std::string why;
    const auto add = [&](const std::string &path, bool create) {
        Folder folder;
        std::string error;
        if (!openPrivateFolder(path, create, folder, error)) {
            why += (why.empty() ? "" : "; ") + error;
            return false;
        }
        folders.push_back(std::move(folder));
        return true;
    };
    if (existsAsEntry(places.sessionFolder))
        add(places.sessionFolder, false);
    const bool tmpNameFree = !existsAsEntry(places.tmpFolder);
    const bool tmpFolderUsable
        = (!tmpNameFree || folders.empty()) && add(places.tmpFolder, folders.empty());
    if (!tmpNameFree && !tmpFolderUsable && places.homeFolder)
        add(places.homeFolder(), folders.empty());
    if (folders.empty())
        return { Outcome::NoChannel, kNoChannel, why };
    return claimOrHandOffAmong(folders, instanceName, request);
}

Claim claimOrHandOffIn(
    const std::string &folderPath, std::string_view instanceName, std::string_view request)
{
    std::vector<Folder> folders(1);
    std::string error;
    if (!openPrivateFolder(folderPath, false, folders.front(), error))
        return { Outcome::NoChannel, kNoChannel, error };
    return claimOrHandOffAmong(folders, instanceName, request);
}

Claim claimOrHandOff(std::string_view instanceName, std::string_view request)
{
    if (const char *folder = std::getenv(kInstanceFolderVariable))
        return claimOrHandOffIn(folder, instanceName, request);
    return claimOrHandOffAt(systemInstancePlaces(), instanceName, request);
}

void releaseClaim(ChannelHandle channel)
{
    const int listener = static_cast<int>(channel);
    // Where it listens, as it was bound: a folder of ours and the socket's name in it.
    sockaddr_un address {};
    socklen_t length = sizeof(address);
    const bool named = ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) == 0
        && address.sun_path[0] == '/';
    const std::string path = named ? std::string(address.sun_path) : std::string();
    const std::size_t slash = path.rfind('/');
    const std::string socketName = named ? path.substr(slash + 1) : std::string();
    constexpr std::string_view kSocketSuffix = ".socket";
    Folder folder;
    std::string error;
    // (Bound through /proc/self/fd, for a long path, it names no folder any more.)
    if (!named || path.rfind("/proc/", 0) == 0 || !socketName.ends_with(kSocketSuffix)
        || !openPrivateFolder(path.substr(0, slash), false, folder, error)) {
        ::close(listener);
        return;
    }
    const std::string lockName
        = socketName.substr(0, socketName.size() - kSocketSuffix.size()) + ".lock";
    // Under the start lock no copy claims meanwhile: once this one stops listening, a socket file
    // that nobody listens on is the one it leaves.
    const StartLock lock(folder, lockName);
    ::close(listener);
    if (reachListener(folder, socketName, {}) == Listener::None)
        ::unlinkat(folder.fd.get(), socketName.c_str(), 0);
    // A copy that waits for the lock finds its file gone once it holds it, and makes a new one.
    if (lock.held())
        ::unlinkat(folder.fd.get(), lockName.c_str(), 0);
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
