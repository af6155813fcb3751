/*
 * Tells by the effective user id whether the process is root.
 */
#include "platform/Privileges.h"

#include <unistd.h>

bool runsAsSuperuser()
{
    return ::geteuid() == 0;
}
