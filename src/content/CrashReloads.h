// Loading again what a crashed renderer took with it, as browsers reload a crashed tab's page:
// at once, but at most a few times in any minute, so that a page that crashes its renderer each
// time it loads ends on the error page (or an empty strip) instead of crashing for ever.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class CrashReloads {
public:
    static constexpr int kMostInAMinute = 3;
    static constexpr qint64 kMinuteMs = 60'000;

    // A renderer crashed at `nowMs` (of a steady clock): whether its page is loaded again now.
    // A yes counts as one of the minute's reloads.
    bool reloadAfterCrash(qint64 nowMs);
    // The user loaded anew: the count starts again.
    void reset() { reloads_.clear(); }

private:
    QList<qint64> reloads_; // the times of the reloads of the last minute
};

// What the web pane loads again after its renderer crashed: the page it showed, or the mini page
// when it showed none yet.
QString addressToReloadAfterCrash(const QString &shownUrl);
