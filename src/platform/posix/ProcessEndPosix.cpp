#include "platform/ProcessEnd.h"

#include <csignal>

void endProcessNow(qint64 pid)
{
    if (pid > 0)
        ::kill(pid_t(pid), SIGKILL);
}
