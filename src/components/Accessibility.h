// How the client's own widgets appear to screen readers (AT-SPI on Linux, UI Automation on
// Windows) where Qt's interface for their class does not say enough.
#pragma once

#include <QAccessible>

class QWidget;

namespace accessibility {

// Installs the client's interfaces; once, before the first window is made.
void install();

// The role `widget` announces, in place of the one of its class. A button given the role of a
// menu button offers a "show menu" action beside "press".
void setRole(QWidget *widget, QAccessible::Role role);

// Leaves `widget` and everything in it out of the tree: decoration only, or a window that is
// never on screen.
void hideFromTree(QWidget *widget);

// Tells screen readers that the page shown in `view`, a web view, has finished loading.
void reportPageLoaded(QWidget *view);

} // namespace accessibility
