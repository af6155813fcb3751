/*
 * Turns renderer crashes into reload signals, limited by a sliding minute. A crash while shown is
 * counted at once; hidden ones leave a flag for setShown. The count then picks reloadDue or
 * tooManyCrashes.
 */
#include "content/CrashReloads.h"

#include "content/SiteAddresses.h"
#include "platform/ClientLog.h"

#include <utility>

bool CrashCount::reloadAfterCrash(qint64 nowMs)
{
    // After reloads at 0, 10 and 20 s, a crash at 59 s is refused; at 60 s the first has expired.
    reloads_.removeIf([nowMs](qint64 at) { return nowMs - at >= kMinuteMs; });
    if (reloads_.size() >= kMostInAMinute)
        return false;
    // Refused crashes go unrecorded, so they do not prolong the wait.
    reloads_.append(nowMs);
    return true;
}

CrashReloads::CrashReloads(QObject *parent) : QObject(parent)
{
    clock_.start();
}

void CrashReloads::crashed()
{
    if (!shown_) {
        qCDebug(retryLog, "%s: its renderer crashed; reloaded once shown",
            qUtf8Printable(objectName()));
        crashedWhileHidden_ = true;
        return;
    }
    reloadNow();
}

void CrashReloads::reset()
{
    crashedWhileHidden_ = false;
    count_.reset();
}

void CrashReloads::setShown(bool shown)
{
    shown_ = shown;
    // Clearing the flag here makes several crashes while hidden end in one request.
    if (shown_ && std::exchange(crashedWhileHidden_, false))
        reloadNow();
}

void CrashReloads::reloadNow()
{
    if (count_.reloadAfterCrash(clock_.elapsed())) {
        qCDebug(retryLog, "%s: reloaded after its renderer crashed", qUtf8Printable(objectName()));
        emit reloadDue();
        return;
    }
    qCDebug(retryLog, "%s: its renderer crashed %d times within a minute; left failed",
        qUtf8Printable(objectName()), CrashCount::kMostInAMinute + 1);
    emit tooManyCrashes();
}

QString addressToReloadAfterCrash(const QString &shownUrl)
{
    return shownUrl.isEmpty() ? FrameUrl : shownUrl;
}
