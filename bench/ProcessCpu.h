// The CPU a process and every process below it (the engine's) have used, from /proc.
#pragma once

#include <QtGlobal>

namespace bench {

// User and system clock ticks of `pid` and all its descendants.
qint64 cpuTicksOfTree(qint64 pid);

// Per cent of one core that the tree of `pid` used over the next `seconds`, the event loop
// running meanwhile.
double cpuPercentOfTree(qint64 pid, int seconds);

} // namespace bench
