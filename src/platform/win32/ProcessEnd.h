// Ending a process at once: TerminateProcess, as the task manager's "End task" does.
#pragma once

namespace win32 {

// Opens the process `pid` for termination and ends it; false when it has gone or may not be
// opened or ended.
bool endProcessNow(unsigned long pid);

} // namespace win32
