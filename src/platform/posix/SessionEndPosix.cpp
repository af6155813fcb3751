#include "platform/SessionEnd.h"

#include <QEvent>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kTerminationSignals[] = { SIGTERM, SIGINT, SIGHUP };

// The write end of the watcher's pipe, for the signal handler, which can reach nothing else.
std::atomic<int> signalWriteFd { -1 };

// A signal handler may do almost nothing: it only wakes the event loop.
void onTerminationSignal(int)
{
    const int savedErrno = errno; // the interrupted code may be reading it
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalWriteFd.load(), &byte, 1);
    errno = savedErrno;
}

// Quit events to the application, taken as the end of the session: Qt would first ask every
// window to close, and closing only hides the main window.
class QuitRequests : public QObject {
public:
    explicit QuitRequests(SessionEndWatcher *watcher) : QObject(watcher), watcher_(watcher) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != qGuiApp || event->type() != QEvent::Quit)
            return false;
        emit watcher_->sessionEnding();
        return true;
    }

private:
    SessionEndWatcher *watcher_;
};

} // namespace

// The watcher's pipe from the signal handler to the event loop, and the handlers it replaced.
struct SessionEndWatcher::Signals {
    int pipe[2] = { -1, -1 };
    QSocketNotifier *notifier = nullptr;
    struct sigaction replaced[std::size(kTerminationSignals)] {};
};

SessionEndWatcher::SessionEndWatcher(QObject *parent)
    : QObject(parent), signals_(std::make_unique<Signals>())
{
    // The session manager asks the client to save itself before a logout and for a checkpoint
    // alike, and Qt does not tell them apart; a checkpoint must leave the client running. The
    // end comes after the save, as the session manager's "die", which Qt delivers as a Quit
    // event to the application. The client has nothing to save.
    qGuiApp->installEventFilter(new QuitRequests(this));

    if (::pipe2(signals_->pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    signals_->notifier = new QSocketNotifier(signals_->pipe[0], QSocketNotifier::Read, this);
    connect(signals_->notifier, &QSocketNotifier::activated, this, [this] {
        char buffer[16];
        while (::read(signals_->pipe[0], buffer, sizeof(buffer)) > 0) { }
        emit sessionEnding();
    });
    Q_ASSERT(signalWriteFd == -1); // one watcher at a time
    signalWriteFd = signals_->pipe[1];
    struct sigaction action { };
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kTerminationSignals); ++i)
        ::sigaction(kTerminationSignals[i], &action, &signals_->replaced[i]);
}

SessionEndWatcher::~SessionEndWatcher()
{
    if (signals_->pipe[0] < 0)
        return;
    for (std::size_t i = 0; i < std::size(kTerminationSignals); ++i)
        ::sigaction(kTerminationSignals[i], &signals_->replaced[i], nullptr);
    signalWriteFd = -1;
    delete signals_->notifier;
    ::close(signals_->pipe[0]);
    ::close(signals_->pipe[1]);
}
