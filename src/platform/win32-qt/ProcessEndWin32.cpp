#include "platform/ProcessEnd.h"

#include "platform/win32/ProcessEnd.h"

void endProcessNow(qint64 pid)
{
    if (pid > 0)
        win32::endProcessNow(static_cast<unsigned long>(pid));
}
