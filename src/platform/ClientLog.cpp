/*
 * Defines the client's logging categories once, for every source that includes the header.
 */
#include "platform/ClientLog.h"

// Rules match the quoted text, not the identifier: "zandrel.*.debug=true" enables debug lines in
// all six.
Q_LOGGING_CATEGORY(clientLog, "zandrel.client", QtWarningMsg)
Q_LOGGING_CATEGORY(trayLog, "zandrel.tray", QtWarningMsg)
Q_LOGGING_CATEGORY(stripLog, "zandrel.strip", QtWarningMsg)
Q_LOGGING_CATEGORY(retryLog, "zandrel.retry", QtWarningMsg)
Q_LOGGING_CATEGORY(paneLog, "zandrel.pane", QtWarningMsg)
Q_LOGGING_CATEGORY(instanceLog, "zandrel.instance", QtWarningMsg)
