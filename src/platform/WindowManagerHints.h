// What a top-level window asks of the window manager, changed on the existing native window.
#pragma once

#include <memory>

class QString;
class QWidget;

// The class every window of the program carries for the window manager (X11's WM_CLASS, which
// desktops show where no launcher names the program): `latin1Class`, since the property holds
// Latin-1 only, whatever the application's name. Before the first window is made, and before the
// application is given its own name.
void setWindowClass(const QString &latin1Class);

// Keeps the window above the others, or not.
void setStayOnTop(QWidget *window, bool stayOnTop);

// Asks the desktop to minimise the window. A Wayland compositor never says whether it did
// (sway does not), so there the window goes on drawing as if shown: hidden, it costs the
// compositor's frames only; left on screen, it must not turn blank.
void minimize(QWidget *window);

// Keeps an owned window off the taskbar. Call it from the window's show event, which comes
// before the window is mapped.
void keepOffTaskbar(QWidget *window);

// Whether the desktop composites translucent windows, so that a window may cast a soft shadow
// drawn in a window of its own.
bool desktopCompositesWindows();

// Keeps `lower`, a window the window manager does not manage (a shadow), right below `window`
// while the window manager restacks it, for as long as it lives. Where windows cannot be
// stacked by their clients (Wayland), it does nothing.
class BelowKeeper {
public:
    BelowKeeper(QWidget *lower, QWidget *window);
    ~BelowKeeper();
    BelowKeeper(const BelowKeeper &) = delete;
    BelowKeeper &operator=(const BelowKeeper &) = delete;

    // Stacks it below again, as after `lower` was shown anew.
    void restack();

private:
    class Follower;
    std::unique_ptr<Follower> follower_;
};
