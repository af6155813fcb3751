/*
 * Defines the one logging category that the header's declaration refers to.
 */
#include "platform/ClientLog.h"

Q_LOGGING_CATEGORY(clientLog, "zandrel.client")
