// The client's own lines on stderr (qCWarning(clientLog) and the like), apart from Qt's and the
// web engine's; QT_LOGGING_RULES turns them off as "zandrel.client". The front program, which
// runs before any Qt library is loaded, writes its few lines itself.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(clientLog)
