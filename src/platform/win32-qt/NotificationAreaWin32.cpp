#include "platform/NotificationArea.h"

namespace notification_area {

// The shell's notification area shows the icon Qt hands it; the menu is the program's own.
bool drawsTheIconItself()
{
    return false;
}

} // namespace notification_area
