// Which of the banner's requests to open an address go on to the default browser: only those
// that the user's own click asked for, one per click and a few a second at most, so that no
// movie can start the browser by itself or flood the desktop with it.
#pragma once

#include <QtGlobal>

#include <deque>

class NewWindowGate {
public:
    // A gesture counts for this long, as the engine's own user activation does.
    static constexpr qint64 kGestureLifetimeMs = 5000;
    // At most this many windows in any second, however fast the gestures come.
    static constexpr int kMostPerSecond = 3;

    // The user pressed a mouse button (or touched) where the requests come from.
    void userGesture(qint64 nowMs);
    // Whether a request may open a window; an admitted request uses up its gesture.
    // `userInitiated` is the engine's own word, where it gives one.
    bool admit(bool userInitiated, qint64 nowMs);

private:
    qint64 gestureMs_ = -1; // the unused gesture's time, -1 when there is none
    std::deque<qint64> admittedMs_; // the admissions of the last second, oldest first
};
