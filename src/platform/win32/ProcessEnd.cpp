/*
 * Opens the process with the terminate right alone, ends it with exit code 1 and closes the handle
 * whether or not that worked.
 */
#include "platform/win32/ProcessEnd.h"

#include <windows.h>

namespace win32 {

bool endProcessNow(unsigned long pid)
{
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, pid);
    if (!process)
        return false;
    const bool ended = TerminateProcess(process, 1) != 0;
    CloseHandle(process);
    return ended;
}

} // namespace win32
