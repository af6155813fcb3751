#include "content/CrashReloads.h"

#include "content/SiteAddresses.h"

bool CrashReloads::reloadAfterCrash(qint64 nowMs)
{
    reloads_.removeIf([nowMs](qint64 at) { return nowMs - at >= kMinuteMs; });
    if (reloads_.size() >= kMostInAMinute)
        return false;
    reloads_.append(nowMs);
    return true;
}

QString addressToReloadAfterCrash(const QString &shownUrl)
{
    return shownUrl.isEmpty() ? FrameUrl : shownUrl;
}
