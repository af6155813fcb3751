#include "platform/SchemeHandler.h"

#include "platform/win32/ShellCalls.h"

#include <QPointer>

void findSchemeHandlerName(
    const QString &scheme, QObject *context, std::function<void(const QString &)> found)
{
    // The shell reads it from the registry at once; the answer still comes after this returns.
    const QString name = QString::fromStdWString(win32::schemeHandlerName(scheme.toStdWString()));
    QMetaObject::invokeMethod(
        context, [found = std::move(found), name] { found(name); }, Qt::QueuedConnection);
}
