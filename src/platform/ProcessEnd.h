// Ending a process of the program's own at once, as the system's task manager would.
#pragma once

#include <QtGlobal>

// Ends the process `pid` (one of the web engine's, which the program started) without giving it
// a chance to run anything more. False when it could not be ended (gone, or not ours), and for a
// pid of 0 or less.
bool endProcessNow(qint64 pid);
