// The running copy's side of the instance channel, in-process, with requests from copies made in
// child processes.
#include "platform/InstanceChannel.h"
#include "platform/posix/InstanceClaimPosix.h"

#include "TestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace test_support;

namespace {

const std::string kName = "zandrel-mini-channel-test";

// A later copy's request, made in a child process with descriptors of its own to spare.
pid_t requestFromAnotherCopy(const std::string &folder, const rlimit &limits)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::setrlimit(RLIMIT_NOFILE, &limits);
        const instance::Claim copy = instance::claimOrHandOffIn(folder, kName, "RESTORE tok\n");
        ::_exit(copy.outcome == instance::Outcome::HandedOff ? 0 : 1);
    }
    return child;
}

bool endedWithCodeZero(pid_t child)
{
    int status = -1;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The processor time this process has used so far, in milliseconds.
qint64 processorMs()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

// The lowest descriptor number the next open would get.
int nextDescriptor()
{
    const int probe = ::dup(0);
    ::close(probe);
    return probe;
}

} // namespace

class TestInstanceChannel : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        QVERIFY(::chmod(dir_->path().toLocal8Bit().constData(), 0700) == 0);
        claim_ = instance::claimOrHandOffIn(dir_->path().toStdString(), kName, "RESTORE\n");
        QCOMPARE(int(claim_.outcome), int(instance::Outcome::Claimed));
        channel_ = std::make_unique<InstanceChannel>(claim_);
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &limits_) == 0);
    }
    void cleanup()
    {
        ::setrlimit(RLIMIT_NOFILE, &limits_);
        channel_.reset();
        dir_.reset();
    }

    void aRequestReachesTheRunningCopy()
    {
        QSignalSpy requests(channel_.get(), &InstanceChannel::restoreRequested);
        QVERIFY(endedWithCodeZero(requestFromAnotherCopy(dir_->path().toStdString(), limits_)));
        QVERIFY(waitFor([&] { return requests.size() == 1; }));
        QCOMPARE(requests.first().first().toString(), u"tok"_s);
    }

    // Out of descriptors, the waiting connection cannot be taken: the channel sleeps rather than
    // waking again and again, and takes the request once descriptors are free again.
    void outOfDescriptorsTheChannelWaitsAndThenRecovers()
    {
        QSignalSpy requests(channel_.get(), &InstanceChannel::restoreRequested);
        rlimit starved = limits_;
        starved.rlim_cur = rlim_t(nextDescriptor());
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &starved) == 0);
        QVERIFY(endedWithCodeZero(requestFromAnotherCopy(dir_->path().toStdString(), limits_)));
        // Two seconds of the event loop with the request waiting: a watcher that woke at every
        // turn would use about all of them.
        const qint64 before = processorMs();
        QTest::qWait(2000);
        const qint64 used = processorMs() - before;
        QVERIFY2(used < 500, qPrintable(u"%1 ms of processor time"_s.arg(used)));
        QCOMPARE(requests.size(), 0);
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &limits_) == 0);
        QVERIFY(waitFor([&] { return requests.size() == 1; }));
        QCOMPARE(requests.first().first().toString(), u"tok"_s);
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    instance::Claim claim_;
    std::unique_ptr<InstanceChannel> channel_;
    rlimit limits_ {};
};

QTEST_GUILESS_MAIN(TestInstanceChannel)
#include "tst_instance_channel.moc"
