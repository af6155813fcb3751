// The instance channel on Windows: the hidden application window of the base address's class,
// made by the front program in this process. Every later copy posts it the restore request.
#include "platform/InstanceChannel.h"

#include "platform/win32/InstanceWindow.h"

struct InstanceChannel::Listener { };

InstanceChannel::InstanceChannel(const instance::Claim &claim, QObject *parent)
    : QObject(parent), listener_(std::make_unique<Listener>())
{
    if (claim.outcome != instance::Outcome::Claimed)
        return;
    // The window procedure runs on this (the GUI) thread, from Qt's event loop. Windows requests
    // carry no activation token: the requesting copy lets this process take the foreground.
    win32::takeOverInstanceWindow(reinterpret_cast<win32::WindowHandle>(claim.channel),
        [this] { emit restoreRequested(QString()); });
}

InstanceChannel::~InstanceChannel()
{
    close();
}

void InstanceChannel::close()
{
    win32::closeInstanceWindow();
}
