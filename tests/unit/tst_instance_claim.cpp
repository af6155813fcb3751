// The decision between copies, with copies as real processes.
#include "platform/posix/InstanceClaimPosix.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const std::string kName = "zandrel-mini-test";

std::unique_ptr<QProcess> startCopy(const QString &dir, const char *mode, int milliseconds)
{
    auto copy = std::make_unique<QProcess>();
    copy->start(QStringLiteral(INSTANCE_CLAIM_HELPER),
        { dir, QString::fromStdString(kName), QString::fromLatin1(mode),
            QString::number(milliseconds) });
    return copy;
}

QByteArray firstLine(QProcess &copy)
{
    for (int i = 0; i < 100 && !copy.canReadLine(); ++i)
        copy.waitForReadyRead(100);
    return copy.readLine().trimmed();
}

void makePrivate(const QString &path)
{
    QDir().mkpath(path);
    QFile::setPermissions(
        path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

class TestInstanceClaim : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        makePrivate(dir_->path());
    }

    void secondCopyHandsItsRequestToTheFirst()
    {
        auto first = startCopy(dir_->path(), "serve", 5000);
        QCOMPARE(firstLine(*first), "claimed"_ba);

        const instance::Claim second
            = instance::claimOrHandOffIn(dir_->path().toStdString(), kName, "RESTORE tok\n");
        QCOMPARE(int(second.outcome), int(instance::Outcome::HandedOff));
        QCOMPARE(second.channel, instance::kNoChannel);

        QVERIFY(first->waitForFinished(5000));
        QCOMPARE(first->readAll(), "received 12 RESTORE tok\n"_ba);
    }

    void socketLeftByAKilledCopyIsTakenOver()
    {
        auto first = startCopy(dir_->path(), "hold", 60000);
        QCOMPARE(firstLine(*first), "claimed"_ba);
        ::kill(pid_t(first->processId()), SIGKILL);
        QVERIFY(first->waitForFinished(5000));
        QVERIFY(QFileInfo::exists(dir_->filePath(QString::fromStdString(kName) + u".socket"_s)));

        const instance::Claim next
            = instance::claimOrHandOffIn(dir_->path().toStdString(), kName, "RESTORE\n");
        QCOMPARE(int(next.outcome), int(instance::Outcome::Claimed));
        QVERIFY(next.channel >= 0);
        ::close(static_cast<int>(next.channel));
    }

    void copiesStartedTogetherLeaveExactlyOne()
    {
        std::vector<std::unique_ptr<QProcess>> copies;
        for (int i = 0; i < 10; ++i)
            copies.push_back(startCopy(dir_->path(), "hold", 3000));
        int claimed = 0, handedOff = 0;
        for (auto &copy : copies) {
            const QByteArray said = firstLine(*copy);
            claimed += said == "claimed";
            handedOff += said == "handed-off";
        }
        QCOMPARE(claimed, 1);
        QCOMPARE(handedOff, 9);
        for (auto &copy : copies) {
            QVERIFY(copy->waitForFinished(10000));
            QCOMPARE(copy->exitCode(), 0);
        }
    }

    void runtimeFolderMustBePrivate_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("private folder") << u"private"_s << true;
        QTest::newRow("readable by others") << u"open"_s << false;
        QTest::newRow("link to a private folder") << u"link"_s << false;
        QTest::newRow("relative path") << u"relative"_s << false;
        if (::geteuid() == 0)
            QTest::newRow("another user's folder") << u"foreign"_s << false;
    }
    void runtimeFolderMustBePrivate()
    {
        QFETCH(QString, kind);
        QFETCH(bool, accepted);
        const QString privateDir = dir_->filePath(u"private"_s);
        makePrivate(privateDir);
        QString candidate = privateDir;
        if (kind == u"open") {
            candidate = dir_->filePath(u"open"_s);
            QDir().mkpath(candidate);
            QFile::setPermissions(candidate,
                QFile::permissions(privateDir) | QFileDevice::ReadOther | QFileDevice::ExeOther);
        } else if (kind == u"link") {
            candidate = dir_->filePath(u"link"_s);
            QFile::link(privateDir, candidate);
        } else if (kind == u"relative") {
            candidate = u"private"_s;
        } else if (kind == u"foreign") {
            candidate = dir_->filePath(u"foreign"_s);
            makePrivate(candidate);
            QVERIFY(::chown(QFile::encodeName(candidate).constData(), 65534, 65534) == 0);
        }
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(candidate));
        std::string error;
        const std::string chosen = instance::privateRuntimeDir(error);
        if (accepted) {
            QCOMPARE(QString::fromStdString(chosen), candidate);
        } else {
            // The private fall-back in /tmp, never the unsafe folder.
            QCOMPARE(QString::fromStdString(chosen), u"/tmp/zandrel-mini-%1"_s.arg(::geteuid()));
            QFileInfo fallback(QString::fromStdString(chosen));
            QCOMPARE(fallback.ownerId(), uint(::geteuid()));
            QCOMPARE(int(fallback.permissions()
                         & (QFileDevice::ReadOther | QFileDevice::WriteOther
                             | QFileDevice::ReadGroup | QFileDevice::WriteGroup)),
                0);
        }
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_GUILESS_MAIN(TestInstanceClaim)
#include "tst_instance_claim.moc"
