/*
 * Ends a process by id; ids below 1 never reach the unsigned cast.
 */
#include "platform/ProcessEnd.h"

#include "platform/win32/ProcessEnd.h"

bool endProcessNow(qint64 pid)
{
    return pid > 0 && win32::endProcessNow(static_cast<unsigned long>(pid));
}
