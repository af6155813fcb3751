#include "platform/ScreenReaderEvents.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>

void reportDocumentLoaded(QAccessibleInterface *document)
{
    // Qt 6.4's bridge drops this event, so it is sent here, on the bridge's own connection to
    // the accessibility bus (it is named "a11y"): the reader takes the sender's name and the
    // object's path, the bridge's, for the document.
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!document || !bus.isConnected())
        return;
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/")
        + QString::number(QAccessible::uniqueId(document));
    QDBusMessage signal = QDBusMessage::createSignal(
        path, QStringLiteral("org.a11y.atspi.Event.Document"), QStringLiteral("LoadComplete"));
    signal << QString() << 0 << 0 << QVariant::fromValue(QDBusVariant(0)) << QVariantMap();
    bus.send(signal);
}
