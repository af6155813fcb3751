// The native window of a Qt window, for the Windows platform module.
#pragma once

#include "platform/win32/Win32Types.h"

#include <QWidget>

inline win32::WindowHandle nativeWindow(QWidget *widget)
{
    return widget ? reinterpret_cast<win32::WindowHandle>(widget->window()->winId()) : nullptr;
}
