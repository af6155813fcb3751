#include "platform/Privileges.h"

// The engine's sandbox runs for administrators too on Windows: it is never turned off.
bool runsAsSuperuser()
{
    return false;
}
