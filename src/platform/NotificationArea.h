// What kind of notification area the desktop offers the tray icon.
#pragma once

namespace notification_area {

// True when the desktop draws the icon and its menu itself from what the program exports over
// D-Bus (a StatusNotifierItem host: KDE Plasma, GNOME's AppIndicator extension), rather than
// embedding a window of the program (XEmbed, the Windows shell). Asked once, when the icon is
// made: the toolkit chooses the icon's kind then and keeps it.
bool drawsTheIconItself();

} // namespace notification_area
