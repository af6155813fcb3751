// What the accessibility bridge of this Qt does not pass on to screen readers by itself.
#pragma once

class QAccessibleInterface;

// Tells screen readers that `document`, a web page's, has finished loading, as browsers do
// (AT-SPI's document:load-complete; on Windows, the same event handed to Qt, whose UI Automation
// bridge may not pass it on).
void reportDocumentLoaded(QAccessibleInterface *document);
