#include "content/NewWindowGate.h"

#include <algorithm>

void NewWindowGate::userGesture(qint64 nowMs)
{
    gestureMs_ = nowMs;
}

bool NewWindowGate::admit(bool userInitiated, qint64 nowMs)
{
    if (!userInitiated || gestureMs_ < 0 || nowMs - gestureMs_ > kGestureLifetimeMs)
        return false;
    const qint64 oldest = admittedMs_[0];
    if (oldest >= 0 && nowMs - oldest < 1000)
        return false;
    gestureMs_ = -1;
    std::rotate(std::begin(admittedMs_), std::begin(admittedMs_) + 1, std::end(admittedMs_));
    admittedMs_[kMostPerSecond - 1] = nowMs;
    return true;
}
