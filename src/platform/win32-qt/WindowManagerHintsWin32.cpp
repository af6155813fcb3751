#include "platform/WindowManagerHints.h"

#include "platform/win32-qt/NativeWindow.h"
#include "platform/win32/StackBelow.h"
#include "platform/win32/StayOnTop.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>

void setWindowClass(const QString &)
{
    // Windows groups a program's windows by the program itself.
}

void setStayOnTop(QWidget *window, bool stayOnTop)
{
    win32::setStayOnTop(nativeWindow(window), stayOnTop);
}

void minimize(QWidget *window)
{
    window->showMinimized();
}

void keepOffTaskbar(QWidget *)
{
    // Owned windows (the About window, the shadow) have no taskbar button on Windows.
}

bool desktopCompositesWindows()
{
    // The desktop window manager composites every window since Windows 8.
    return true;
}

// The shadow is a top-level layered window of its own: it follows the window's every move in the
// z-order.
class BelowKeeper::Follower final : public QAbstractNativeEventFilter {
public:
    Follower(QWidget *lower, QWidget *window) : lower_(lower), window_(window)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~Follower() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    void restack()
    {
        if (lower_ && window_)
            win32::placeBelow(nativeWindow(lower_), nativeWindow(window_));
    }
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType == "windows_generic_MSG" && window_
            && win32::isStackingChangeOf(message, nativeWindow(window_)))
            restack();
        return false;
    }

private:
    QPointer<QWidget> lower_;
    QPointer<QWidget> window_;
};

BelowKeeper::BelowKeeper(QWidget *lower, QWidget *window)
    : follower_(std::make_unique<Follower>(lower, window))
{
}
BelowKeeper::~BelowKeeper() = default;
void BelowKeeper::restack()
{
    follower_->restack();
}
