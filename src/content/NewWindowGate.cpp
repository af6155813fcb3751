/*
 * Weighs a request against the last gesture and recent admissions, all timed by the caller's
 * clock.
 */
#include "content/NewWindowGate.h"

void NewWindowGate::userGesture(qint64 nowMs)
{
    gestureMs_ = nowMs;
}

bool NewWindowGate::admit(bool userInitiated, qint64 nowMs)
{
    if (!userInitiated || gestureMs_ < 0 || nowMs - gestureMs_ > kGestureLifetimeMs)
        return false;
    while (!admittedMs_.empty() && nowMs - admittedMs_.front() >= 1000)
        admittedMs_.pop_front();
    // Refusing here leaves the gesture unspent, for a later request within its lifetime.
    if (admittedMs_.size() >= kMostPerSecond)
        return false;
    gestureMs_ = -1;
    admittedMs_.push_back(nowMs);
    return true;
}
