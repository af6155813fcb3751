// The end of the Windows session reaches the client as WM_QUERYENDSESSION to its application
// window, answered TRUE by the platform module once this watcher has ended the client.
#include "platform/SessionEnd.h"

#include "platform/win32/InstanceWindow.h"

struct SessionEndWatcher::Signals { };

SessionEndWatcher::SessionEndWatcher(QObject *parent)
    : QObject(parent), signals_(std::make_unique<Signals>())
{
    win32::onSessionEnding([this] { emit sessionEnding(); });
}

SessionEndWatcher::~SessionEndWatcher()
{
    win32::onSessionEnding({});
}
