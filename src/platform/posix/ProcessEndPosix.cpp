/*
 * Sends SIGKILL; ids below 1 are refused, since kill() addresses groups by them.
 */
#include "platform/ProcessEnd.h"

#include <csignal>

bool endProcessNow(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), SIGKILL) == 0;
}
