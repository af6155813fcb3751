// Ending a process of the program's own at once, as the system's task manager would.
#pragma once

#include <QtGlobal>

// Ends the process `pid` (one of the web engine's, which the program started) without giving it
// a chance to run anything more. Nothing happens for a pid of 0 or less.
void endProcessNow(qint64 pid);
