// The client's own lines on stderr, apart from Qt's and the web engine's, one category for each
// area: warnings by default, and debug lines where an area's state changes, for those who ask
// with QT_LOGGING_RULES (see the README). The front program, which runs before any Qt library is
// loaded, writes its few lines itself.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(clientLog) // "zandrel.client": skin, translations, choices, opener
Q_DECLARE_LOGGING_CATEGORY(trayLog) // "zandrel.tray": which notification area holds the icon
Q_DECLARE_LOGGING_CATEGORY(stripLog) // "zandrel.strip": the banner's player and its movie
Q_DECLARE_LOGGING_CATEGORY(retryLog) // "zandrel.retry": loads tried again, the network's word
Q_DECLARE_LOGGING_CATEGORY(paneLog) // "zandrel.pane": failed loads, renderers stuck or crashed
Q_DECLARE_LOGGING_CATEGORY(instanceLog) // "zandrel.instance": one copy a user, restore requests
