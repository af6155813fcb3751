// The decision between copies, with copies as real processes.
#include "platform/posix/InstanceClaimPosix.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using test_support::kDeadlineMs;

namespace {

// Checks how copies of a program settle which one runs: the first claims a socket in a folder, and
// a later one hands its request over to it. startCopy() runs a helper as a real process, and the
// first line it prints, read by firstLine(), is its decision. Some tests call claimOrHandOffIn()
// in the test process instead, to look at the Claim itself. Copies meet through the file system,
// so a test that needs an order waits for one copy's line before it starts the next. Cases with
// another user's files need root.
const std::string kName = "zandrel-mini-test";
constexpr uid_t kOtherUser = 65534; // nobody

// What startCopy() passes to the helper. The members are filled by position in the tests, as in
// startCopy({ folder, "hold" }), so their order matters.
struct Copy {
    QString where = {}; // a folder, "system" or "places:ROOT"
    const char *mode = "serve";
    QString runtimeVariable = {}; // XDG_RUNTIME_DIR; unset when empty
    std::string name = kName;
};

// Returns as soon as the start is asked for, without waiting for a decision. This lets a test have
// several copies starting at once; firstLine() does the waiting.
std::unique_ptr<QProcess> startCopy(const Copy &copy, int milliseconds = kDeadlineMs)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both variables are dropped from the inherited environment, so that the shell or desktop
    // running the tests cannot change where a copy looks. XDG_RUNTIME_DIR comes back only when the
    // test gives a value.
    environment.remove(QString::fromLatin1(instance::kInstanceFolderVariable));
    environment.remove(u"XDG_RUNTIME_DIR"_s);
    if (!copy.runtimeVariable.isEmpty())
        environment.insert(u"XDG_RUNTIME_DIR"_s, copy.runtimeVariable);
    process->setProcessEnvironment(environment);
    // The helper takes its arguments by position: the place, the name, the mode and a time in
    // milliseconds.
    process->start(QStringLiteral(INSTANCE_CLAIM_HELPER),
        { copy.where, QString::fromStdString(copy.name), QString::fromLatin1(copy.mode),
            QString::number(milliseconds) });
    return process;
}

// Waits for a whole line or for the end of the copy, so one that dies silently gives an empty
// array and fails the comparison at once. Later output stays in the process's buffer, where the
// tests fetch it with readAll().
QByteArray firstLine(QProcess &copy)
{
    test_support::waitFor(
        [&] { return copy.canReadLine() || copy.state() == QProcess::NotRunning; });
    return copy.readLine().trimmed();
}

// True once the copy has ended, however long ago.
bool ended(QProcess &copy)
{
    // The state is looked at first because waitForFinished() returns false for a process that has
    // already finished.
    return copy.state() == QProcess::NotRunning || copy.waitForFinished(kDeadlineMs);
}

// SIGKILL gives the copy no chance to tidy up, so its files stay behind in the folder. Waiting
// afterwards keeps the QProcess from being destroyed while its process still runs.
void endCopy(QProcess &copy)
{
    copy.kill();
    ended(copy);
}

// Makes missing parents too, but sets the mode 0700 on the last folder alone. The mode is set
// explicitly since mkpath() leaves it to the umask.
void makePrivate(const QString &path)
{
    QDir().mkpath(path);
    QFile::setPermissions(
        path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The path at which the tests expect a copy's socket: for kName, "zandrel-mini-test.socket" in the
// folder. A lock file with the ending ".lock" lies beside it.
QString socketIn(const QString &folder, const std::string &name = kName)
{
    return folder + u'/' + QString::fromStdString(name) + u".socket"_s;
}

bool isSocket(const QString &path)
{
    // lstat() does not follow links, so a symbolic link to a socket does not count as one.
    struct stat st { };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// A listener of another user in `folder`: made by root, which then becomes that user before it
// listens, as a copy of theirs would be. It writes the bytes it is sent to `report`.
pid_t startOtherUsersListener(const QString &socketPath, int report)
{
    const QByteArray path = QFile::encodeName(socketPath);
    // The child sends one byte through this pipe once it listens, so the caller cannot go on
    // before the socket can be connected to.
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
        // The order matters. Binding and chown() need root's rights in a folder that is private to
        // root. The group is changed before the user, since the process may no longer do so once
        // it has given up root. listen() comes last because Linux records the credentials a
        // connecting peer sees at that moment; called earlier, it would show root as the listener.
        if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0
            || ::chown(path.constData(), kOtherUser, kOtherUser) != 0
            || ::setresgid(kOtherUser, kOtherUser, kOtherUser) != 0
            || ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0 || ::listen(fd, 8) != 0)
            ::_exit(1);
        (void)!::write(ready[1], "r", 1);
        // The wait is bounded, so the child ends by itself when nobody connects.
        pollfd pending { fd, POLLIN, 0 };
        if (::poll(&pending, 1, kDeadlineMs) == 1) {
            const int peer = ::accept(fd, nullptr, nullptr);
            char buffer[64];
            pollfd readable { peer, POLLIN, 0 };
            ::poll(&readable, 1, kDeadlineMs);
            // recv() returns 0 when the peer closes without having sent anything, which is
            // reported as 'n'. One byte or more gives 's'.
            const ssize_t got = ::recv(peer, buffer, sizeof(buffer), 0);
            const char said = got > 0 ? 's' : 'n'; // sent something, or nothing
            (void)!::write(report, &said, 1);
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    // The parent's own write end is closed by now. A child that fails before it listens therefore
    // leaves the pipe without a writer, read() returns 0 and the caller gets -1 instead of waiting
    // forever.
    char byte = 0;
    const bool listening = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    return listening ? child : -1;
}

// Gives 0 when no report arrives in time, which is neither 's' nor 'n', so a comparison with
// either fails.
char readReport(int report)
{
    pollfd readable { report, POLLIN, 0 };
    char said = 0;
    if (::poll(&readable, 1, kDeadlineMs) == 1 && ::read(report, &said, 1) == 1)
        return said;
    return 0;
}

} // namespace

// Qt Test calls init() before each test function and each data row, so no socket or lock file in
// dir_ carries over from one case to the next.
class TestInstanceClaim : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Assigning the new folder destroys the previous QTemporaryDir, which removes its folder
        // and whatever the copies left there.
        dir_ = std::make_unique<QTemporaryDir>();
        makePrivate(dir_->path());
    }

    void secondCopyHandsItsRequestToTheFirst_data()
    {
        QTest::addColumn<QString>("subfolder");
        // The second row adds two levels of 80 letters, 162 characters with their slashes, so the
        // path is too long whatever the temporary folder is called. The first row adds nothing and
        // uses dir_ itself.
        QTest::newRow("short folder path") << QString();
        // A socket address holds 107 bytes: the socket is then reached through the open folder.
        QTest::newRow("folder path beyond a socket address") << u"/%1/%1"_s.arg(QString(80, u'd'));
    }
    void secondCopyHandsItsRequestToTheFirst()
    {
        QFETCH(QString, subfolder);
        const QString folder = dir_->path() + subfolder;
        makePrivate(folder);
        auto first = startCopy({ folder });
        // The second copy may start only after this line has come; otherwise it could win the
        // claim itself.
        QCOMPARE(firstLine(*first), "claimed"_ba);

        // The test process plays the second copy here, so that the outcome and the channel can be
        // checked directly.
        const instance::Claim second
            = instance::claimOrHandOffIn(folder.toStdString(), kName, "RESTORE tok\n");
        QCOMPARE(int(second.outcome), int(instance::Outcome::HandedOff));
        QCOMPARE(second.channel, instance::kNoChannel);

        // Once the first copy has ended, all its output has arrived and readAll() cannot miss a
        // part of it.
        QVERIFY(ended(*first));
        // "RESTORE tok" is 11 bytes and the newline makes 12, so the count shows that the request
        // arrived whole.
        QCOMPARE(first->readAll(), "received 12 RESTORE tok\n"_ba);
    }

    void socketLeftByAKilledCopyIsTakenOver()
    {
        // In "hold" mode the copy keeps its claim until it is killed, so the kill cannot come
        // after a normal end.
        auto first = startCopy({ dir_->path(), "hold" });
        QCOMPARE(firstLine(*first), "claimed"_ba);
        ::kill(pid_t(first->processId()), SIGKILL);
        QVERIFY(ended(*first));
        // Makes sure the case is the intended one: without a left-over socket the claim below
        // would succeed in an empty folder and prove nothing about taking over.
        QVERIFY(isSocket(socketIn(dir_->path())));

        const instance::Claim next
            = instance::claimOrHandOffIn(dir_->path().toStdString(), kName, "RESTORE\n");
        QCOMPARE(int(next.outcome), int(instance::Outcome::Claimed));
        // The channel is a descriptor that the claiming caller owns, so the test closes it.
        QVERIFY(next.channel >= 0);
        ::close(static_cast<int>(next.channel));
    }

    void copiesStartedTogetherLeaveExactlyOne()
    {
        // The claiming copy holds its claim until the test ends it, however long the starts take.
        std::vector<std::unique_ptr<QProcess>> copies;
        // None of the ten is waited for inside this loop, so their starts overlap and they compete
        // for the claim.
        for (int i = 0; i < 10; ++i)
            copies.push_back(startCopy({ dir_->path(), "hold" }));
        int claimed = 0, handedOff = 0;
        for (auto &copy : copies) {
            // Reading the copies one after another does not slow them down: each decides by itself
            // and its line waits in the pipe.
            const QByteArray said = firstLine(*copy);
            // The comparison adds 1 when true. A copy that fails or says something else raises
            // neither count, so the sums below catch it.
            claimed += said == "claimed";
            handedOff += said == "handed-off";
            if (said == "handed-off") {
                QVERIFY(ended(*copy));
                QCOMPARE(copy->exitCode(), 0);
            }
        }
        // Together with the nine below this accounts for all ten copies: two claims, no claim or a
        // copy that gave up would each change the counts.
        QCOMPARE(claimed, 1);
        QCOMPARE(handedOff, 9);
        for (auto &copy : copies)
            endCopy(*copy);
    }

    void folderMustBePrivate_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("private folder") << u"private"_s << true;
        QTest::newRow("readable by others") << u"open"_s << false;
        // The link's target is the same private folder the first row accepts, so the link alone
        // must be the reason for refusing it.
        QTest::newRow("link to a private folder") << u"link"_s << false;
        QTest::newRow("relative path") << u"relative"_s << false;
        QTest::newRow("missing") << u"missing"_s << false;
        // Giving a folder to another user takes root, so the row exists only then.
        if (::geteuid() == 0)
            QTest::newRow("another user's folder") << u"foreign"_s << false;
    }
    void folderMustBePrivate()
    {
        QFETCH(QString, kind);
        QFETCH(bool, accepted);
        const QString privateDir = dir_->filePath(u"private"_s);
        makePrivate(privateDir);
        QString candidate = privateDir;
        if (kind == u"open") {
            candidate = dir_->filePath(u"open"_s);
            QDir().mkpath(candidate);
            // Adds read and search rights for others to the private mode, 0700 becoming 0705, with
            // the owner unchanged.
            QFile::setPermissions(candidate,
                QFile::permissions(privateDir) | QFileDevice::ReadOther | QFileDevice::ExeOther);
        } else if (kind == u"link") {
            candidate = dir_->filePath(u"link"_s);
            QFile::link(privateDir, candidate);
        } else if (kind == u"relative") {
            candidate = u"private"_s;
        } else if (kind == u"missing") {
            candidate = dir_->filePath(u"missing"_s);
        } else if (kind == u"foreign") {
            candidate = dir_->filePath(u"foreign"_s);
            // The mode is private here as well, so the owner is the only thing wrong with this
            // folder.
            makePrivate(candidate);
            QVERIFY(::chown(QFile::encodeName(candidate).constData(), kOtherUser, kOtherUser) == 0);
        }
        const instance::Claim claim
            = instance::claimOrHandOffIn(candidate.toStdString(), kName, "RESTORE\n");
        if (accepted) {
            QCOMPARE(int(claim.outcome), int(instance::Outcome::Claimed));
            ::close(static_cast<int>(claim.channel));
        } else {
            // Never a socket in a folder others can reach; the reason goes to the log.
            QCOMPARE(int(claim.outcome), int(instance::Outcome::NoChannel));
            // A refusal must come with a reason, not just with the missing channel.
            QVERIFY(!claim.error.empty());
            QVERIFY(!QFileInfo::exists(socketIn(candidate)));
        }
    }

    // Copies of one user started from places whose environments differ (a terminal, a desktop
    // launcher, sudo) meet at one socket, and the first copy gets the second's request.
    void copiesOfOneUserMeetWhateverTheEnvironment_data()
    {
        QTest::addColumn<QString>("firstRuntime"); // XDG_RUNTIME_DIR of each copy
        QTest::addColumn<QString>("secondRuntime");
        QTest::addColumn<QString>("before"); // the folders' state when the first copy starts
        QTest::addColumn<QString>("between"); // what changes before the second starts
        QTest::addColumn<QString>("expectedFolder"); // where the first copy listens

        const QString session = u"session"_s, tmp = u"tmp"_s, home = u"home"_s;
        // "private": a private folder; "missing": a folder that is not there; "long": a private
        // folder whose socket path is longer than a socket address.
        QTest::newRow("set, then unset")
            << u"private"_s << QString() << session << QString() << session;
        QTest::newRow("unset, then set")
            << QString() << u"private"_s << session << QString() << session;
        // With no session folder, the copies are to meet in the folder under tmp.
        QTest::newRow("missing, then unset")
            << u"missing"_s << QString() << QString() << QString() << tmp;
        QTest::newRow("too long, then unset")
            << u"long"_s << QString() << QString() << QString() << tmp;
        // The first copy already listens under tmp when the session folder appears. The second
        // must still find it there instead of claiming the new folder for itself.
        QTest::newRow("missing, and the session folder made meanwhile")
            << u"missing"_s << u"missing"_s << QString() << u"make session folder"_s << tmp;
        QTest::newRow("two different folders")
            << u"private"_s << u"long"_s << session << QString() << session;
        if (::geteuid() == 0) {
            // The folder under tmp belongs to someone else and there is no session folder, which
            // leaves the one under home.
            QTest::newRow("the /tmp name taken by another user")
                << QString() << u"private"_s << u"tmp taken"_s << QString() << home;
            QTest::newRow("the /tmp name taken, with a session folder")
                << u"private"_s << QString() << u"session, tmp taken"_s << QString() << session;
        }
    }
    void copiesOfOneUserMeetWhateverTheEnvironment()
    {
        QFETCH(QString, firstRuntime);
        QFETCH(QString, secondRuntime);
        QFETCH(QString, before);
        QFETCH(QString, between);
        QFETCH(QString, expectedFolder);

        const QString root = dir_->path();
        const QString uid = QString::number(::geteuid());
        // These three paths must match what the helper derives from "places:ROOT". For user 1000
        // they are ROOT/run/user/1000, ROOT/tmp/zandrel-mini-1000 and
        // ROOT/home/.cache/zandrel-mini.
        const QString sessionFolder = root + u"/run/user/"_s + uid;
        const QString tmpFolder = root + u"/tmp/zandrel-mini-"_s + uid;
        const QString homeFolder = root + u"/home/.cache/zandrel-mini"_s;
        // Only the parents are made here. The folders under tmp and home are left for the copies
        // to make, and their owner and mode are checked at the end.
        QDir().mkpath(root + u"/run/user"_s);
        QDir().mkpath(root + u"/tmp"_s);
        QDir().mkpath(root + u"/home"_s);
        // contains() rather than equality, because one row asks for both states with "session, tmp
        // taken".
        if (before.contains(u"session"_s))
            makePrivate(sessionFolder);
        if (before.contains(u"tmp taken"_s)) {
            QDir().mkpath(tmpFolder);
            QVERIFY(::chown(QFile::encodeName(tmpFolder).constData(), kOtherUser, kOtherUser) == 0);
        }
        // Turns a row's word into a value for XDG_RUNTIME_DIR, making the folder where the word
        // calls for one. An empty word gives an empty string, and startCopy() then leaves the
        // variable unset.
        const auto runtime = [&](const QString &kind) {
            if (kind == u"private") {
                makePrivate(root + u"/xdg"_s);
                return root + u"/xdg"_s;
            }
            if (kind == u"long") {
                // Two levels of 70 letters add 142 characters, more than the 107 bytes of a socket
                // address.
                const QString folder = root + u"/%1/%1"_s.arg(QString(70, u'x'));
                makePrivate(folder);
                return folder;
            }
            return kind == u"missing" ? root + u"/gone"_s : QString();
        };

        auto first = startCopy({ u"places:"_s + root, "serve", runtime(firstRuntime) });
        QCOMPARE(firstLine(*first), "claimed"_ba);
        if (between == u"make session folder")
            makePrivate(sessionFolder);
        auto second = startCopy({ u"places:"_s + root, "serve", runtime(secondRuntime) });
        QCOMPARE(firstLine(*second), "handed-off"_ba);
        QVERIFY(ended(*first));
        // The first copy prints what it received, so this shows that the request reached it and
        // not merely that the second copy believed so.
        QCOMPARE(first->readAll(), "received 8 RESTORE\n"_ba);

        const QString expected = expectedFolder == u"session" ? sessionFolder
            : expectedFolder == u"tmp"                        ? tmpFolder
                                                              : homeFolder;
        // The first copy has ended, but its socket file is still there and shows where it
        // listened.
        QVERIFY2(isSocket(socketIn(expected)), qPrintable(expected));
        QFileInfo folder(expected);
        QCOMPARE(folder.ownerId(), uint(::geteuid()));
        // Neither the group nor others may read the folder, also when a copy made it itself.
        QCOMPARE(int(folder.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)), 0);
    }

    // The folders the client itself finds, with copies whose XDG_RUNTIME_DIR differ. Each run
    // uses a name of its own there, so that it meets no other copy.
    void systemFoldersDoNotDependOnTheEnvironment_data()
    {
        QTest::addColumn<QString>("firstRuntime");
        QTest::addColumn<QString>("secondRuntime");
        QTest::newRow("set, then unset") << u"private"_s << QString();
        QTest::newRow("missing, then set") << u"missing"_s << u"private"_s;
    }
    void systemFoldersDoNotDependOnTheEnvironment()
    {
        QFETCH(QString, firstRuntime);
        QFETCH(QString, secondRuntime);
        const QString xdg = dir_->filePath(u"xdg"_s);
        makePrivate(xdg);
        const auto runtime = [&](const QString &kind) {
            return kind == u"private" ? xdg
                : kind == u"missing"  ? dir_->filePath(u"gone"_s)
                                      : QString();
        };
        // The process id keeps parallel runs apart and the data tag keeps the rows apart, so no
        // copy from elsewhere can answer.
        const std::string name
            = kName + "-" + std::to_string(::getpid()) + "-" + QTest::currentDataTag();
        // The folder this user's clients share is tidied up however the test ends.
        const auto tidyUp = qScopeGuard([&name] {
            // A failed QVERIFY or QCOMPARE returns from the function, and the guard still runs
            // then. Both folders are tried, since either may hold the files; unlink() on a name
            // that is not there does no harm.
            const instance::InstancePlaces places = instance::systemInstancePlaces();
            for (const std::string &folder : { places.sessionFolder, places.tmpFolder })
                for (const char *suffix : { ".socket", ".lock" })
                    ::unlink((folder + "/" + name + suffix).c_str());
        });
        auto first = startCopy({ u"system"_s, "serve", runtime(firstRuntime), name });
        QCOMPARE(firstLine(*first), "claimed"_ba);
        auto second = startCopy({ u"system"_s, "serve", runtime(secondRuntime), name });
        QCOMPARE(firstLine(*second), "handed-off"_ba);
        QVERIFY(ended(*first));
        QCOMPARE(first->readAll(), "received 8 RESTORE\n"_ba);
        QVERIFY(QDir(xdg).isEmpty());
    }

    // Another user's listener in the folder (root's copy, or anyone's, seen from the other side)
    // is neither sent the request nor taken for the running copy: its socket is replaced.
    void anotherUsersListenerIsNotTheRunningCopy()
    {
        if (::geteuid() != 0)
            QSKIP("needs root, to make a listener of another user");
        int report[2];
        QVERIFY(::pipe(report) == 0);
        // The child inherits the write end of the report pipe through fork(), which is why the
        // pipe is made first.
        const pid_t other = startOtherUsersListener(socketIn(dir_->path()), report[1]);
        QVERIFY(other > 0);

        const instance::Claim claim
            = instance::claimOrHandOffIn(dir_->path().toStdString(), kName, "RESTORE\n");
        QCOMPARE(int(claim.outcome), int(instance::Outcome::Claimed));
        QCOMPARE(readReport(report[0]), 'n'); // connected to, then sent nothing
        QCOMPARE(QFileInfo(socketIn(dir_->path())).ownerId(), uint(::geteuid()));

        // The next copy reaches this one.
        auto next = startCopy({ dir_->path() });
        // The test process has accepted nothing so far: the kernel queues the connection on the
        // listening socket, so the next copy can finish its hand-off alone.
        QCOMPARE(firstLine(*next), "handed-off"_ba);
        pollfd pending { static_cast<int>(claim.channel), POLLIN, 0 };
        // A listening socket becomes readable when a connection waits to be accepted, so a result
        // of 1 shows that the next copy reached this claim.
        QCOMPARE(::poll(&pending, 1, kDeadlineMs), 1);

        ::close(static_cast<int>(claim.channel));
        ::close(report[0]);
        ::close(report[1]);
        ::kill(other, SIGKILL);
        ::waitpid(other, nullptr, 0);
    }

    // A lock file of another user (left by a copy started with sudo) neither refuses nor blocks
    // the start.
    void anotherUsersLockFileIsReplaced()
    {
        if (::geteuid() != 0)
            QSKIP("needs root, to make a file of another user");
        const QString lockPath = dir_->filePath(QString::fromStdString(kName) + u".lock"_s);
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.close();
        // The empty file now looks like one left by another user, in a folder that still belongs
        // to the user running the test.
        QVERIFY(::chown(QFile::encodeName(lockPath).constData(), kOtherUser, kOtherUser) == 0);

        auto first = startCopy({ dir_->path() });
        QCOMPARE(firstLine(*first), "claimed"_ba);
        // A new owner at the same path shows that the file was replaced, not just ignored.
        QCOMPARE(QFileInfo(lockPath).ownerId(), uint(::geteuid()));
        endCopy(*first);
    }

    // A copy that holds the lock and never lets go (stopped in its start) keeps the next copy
    // waiting only for a bounded time.
    void aHeldLockDelaysTheStartOnlyForAWhile()
    {
        const QByteArray lockPath
            = QFile::encodeName(dir_->filePath(QString::fromStdString(kName) + u".lock"_s));
        // flock() locks belong to the open file, so the copy, which opens the path itself,
        // competes with this one. O_CLOEXEC keeps the copy from inheriting the descriptor that
        // carries the lock.
        const int held = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(held >= 0);
        QVERIFY(::flock(held, LOCK_EX) == 0);

        auto first = startCopy({ dir_->path() });
        // It waits for the lock first...
        test_support::pause(2000);
        // Two seconds on, the copy has printed nothing and still runs: it is waiting, and has
        // neither given up nor decided.
        QVERIFY(!first->canReadLine());
        QCOMPARE(first->state(), QProcess::Running);
        // ...and then decides without it.
        QCOMPARE(firstLine(*first), "claimed"_ba);
        QVERIFY(::flock(held, LOCK_EX | LOCK_NB) == 0); // still ours
        ::close(held);
        endCopy(*first);
    }

private:
    // Holds the sockets and lock files of the current case; init() replaces it.
    std::unique_ptr<QTemporaryDir> dir_;
};

// QProcess needs an application object but no display, so this also runs on a machine without a
// screen.
QTEST_GUILESS_MAIN(TestInstanceClaim)
#include "tst_instance_claim.moc"
