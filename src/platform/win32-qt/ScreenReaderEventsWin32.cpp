/*
 * Raises Qt's load-complete accessibility event for a document, and nothing for a null one.
 */
#include "platform/ScreenReaderEvents.h"

#include <QAccessible>

void reportDocumentLoaded(QAccessibleInterface *document)
{
    if (!document)
        return;
    QAccessibleEvent loaded(document, QAccessible::DocumentLoadComplete);
    QAccessible::updateAccessibility(&loaded);
}
