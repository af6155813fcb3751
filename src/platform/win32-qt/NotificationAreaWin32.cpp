#include "platform/NotificationArea.h"

#include "platform/EmbeddedTrayIcon.h"

namespace notification_area {

// The shell's notification area shows the icon Qt hands it; the menu is the program's own.
Icon *createIcon(QObject *parent)
{
    return new EmbeddedTrayIcon(parent);
}

} // namespace notification_area
