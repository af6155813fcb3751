#include "platform/DisplayServer.h"

QString unreachableDisplay(int, const char *const *)
{
    return {}; // Windows always has its desktop
}
