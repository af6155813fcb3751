#include "platform/win32/ProcessEnd.h"

#include <windows.h>

namespace win32 {

void endProcessNow(unsigned long pid)
{
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, pid)) {
        TerminateProcess(process, 1);
        CloseHandle(process);
    }
}

} // namespace win32
