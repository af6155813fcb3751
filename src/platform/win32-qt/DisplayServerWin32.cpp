#include "platform/DisplayServer.h"

QString unreachableDisplay()
{
    return {}; // Windows always has its desktop
}
