// Which program the desktop would open another program's link with, as the desktop names it.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Asks the desktop for the program that opens addresses of `scheme`, without waiting for it, and
// calls `found` with its name as the desktop shows it (empty when the desktop names none, or does
// not answer within a second or two), once, on this thread; not at all when `context` has gone
// first. Linux: the launcher named by `xdg-mime query default x-scheme-handler/SCHEME`; Windows:
// the program registered for the scheme.
void findSchemeHandlerName(
    const QString &scheme, QObject *context, std::function<void(const QString &)> found);
