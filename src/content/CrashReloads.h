// Loading again what a crashed renderer took with it, as browsers reload a crashed tab's page:
// at once, or once the window is shown again (a hidden window spends nothing on it); but at most
// a few times in any minute, so that a page that crashes its renderer each time it loads ends on
// the error page (or an empty strip) instead of crashing for ever.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>

// How many reloads a minute allows: the rule alone, on the times of the crashes.
class CrashCount {
public:
    static constexpr int kMostInAMinute = 3;
    static constexpr qint64 kMinuteMs = 60'000;

    // A renderer crashed at `nowMs` (of a steady clock): whether its page is loaded again. A yes
    // counts as one of the minute's reloads.
    bool reloadAfterCrash(qint64 nowMs);
    // The user loaded anew: the count starts again.
    void reset() { reloads_.clear(); }

private:
    QList<qint64> reloads_; // the times of the reloads of the last minute
};

class CrashReloads : public QObject {
    Q_OBJECT
public:
    explicit CrashReloads(QObject *parent = nullptr);

    // The renderer crashed (or was killed): reloadDue now, or once shown, or tooManyCrashes.
    void crashed();
    // The user loaded anew: nothing waits to be reloaded, and the count starts again.
    void reset();
    void setShown(bool shown);

signals:
    void reloadDue();
    // The minute's reloads are spent: what crashed stays failed until the user loads anew.
    void tooManyCrashes();

private:
    void reloadNow();

    CrashCount count_;
    QElapsedTimer clock_;
    bool shown_ = true;
    bool crashedWhileHidden_ = false;
};

// What the web pane loads again after its renderer crashed: the page it showed, or the mini page
// when it showed none yet.
QString addressToReloadAfterCrash(const QString &shownUrl);
