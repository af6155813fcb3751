#include "platform/ClientLog.h"

// Warnings by default; the debug lines (what the client chose, and why) for those who ask with
// QT_LOGGING_RULES="zandrel.client.debug=true".
Q_LOGGING_CATEGORY(clientLog, "zandrel.client", QtWarningMsg)
