// What a top-level window asks of the window manager, changed on the existing native window.
#pragma once

class QWidget;

// Keeps the window above the others, or not.
void setStayOnTop(QWidget *window, bool stayOnTop);

// Keeps an owned window off the taskbar. Call it from the window's show event, which comes
// before the window is mapped.
void keepOffTaskbar(QWidget *window);

// Whether the desktop composites translucent windows, so that a window may cast a soft shadow
// drawn in a window of its own.
bool desktopCompositesWindows();

// Stacks `lower`, a window the window manager does not manage, right below `window`, and keeps
// it there while the window manager restacks the window.
void stackBelow(QWidget *lower, QWidget *window);
