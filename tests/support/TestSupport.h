// What the GUI and end-to-end tests stand on: the demo site, the real client started as a user
// starts it, a recording stand-in for the default browser, and waiting on conditions.
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace test_support {

QString frontProgram(); // bin/zandrel-mini
QString demoSiteProgram(); // the demo site server
QString baseUrl(); // the client's BaseUrl: the demo site
QString artifactsDir(); // where screenshots are saved

// How long a test waits for what must happen: generous enough for a slow machine with two
// cores; a passing test never waits it out.
inline constexpr int kDeadlineMs = 60000;

// Polls `condition` until it holds or `timeoutMs` pass, processing events meanwhile.
// The web engine needs a real event loop: Qt Test's own waits only process events, and pages
// stall under them.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = kDeadlineMs);
// Runs the event loop for a while; for waiting out something that must not happen.
void pause(int milliseconds);

// The process `pid` and every process below it (Linux: from /proc).
QList<qint64> processTree(qint64 pid);

// Where `image` stands in `screen`: each of its fully opaque pixels exactly, and where it is
// fully transparent mostly other colours than its own (so that a plain area of a glyph's colour
// is no match; the title bar's ground shares a tenth of its colours with the title image).
// None when nowhere.
std::optional<QPoint> findImage(const QImage &screen, const QImage &image);

// The real pointer and keyboard, through xdotool; true when it ran. On `display`, or on the
// shared one.
bool xdotool(const QStringList &arguments, const QString &display = {});
bool clickAt(QPoint screenPoint, const QString &button = QStringLiteral("1"));
// Lets go of the pointer's buttons, so that a test that failed while holding one leaves none
// held for the next.
void releasePointerButtons();

class DemoSite {
public:
    DemoSite();
    ~DemoSite();
    bool start(); // also again after stop(), on the same port and log
    void stop(); // the site goes away: its port refuses connections until it starts again
    QStringList log() const; // "GET /path?query 200", one a request
    // Asks the site for `path` itself and waits until the site has written it down.
    bool request(const QString &path);
    QString logPath() const { return dir_.filePath(QStringLiteral("access.log")); }

private:
    QTemporaryDir dir_;
    QProcess process_;
};

// A private desktop session for the client: its own runtime folder (so the instance channel is
// the test's), and a default browser that only writes down what it is given.
class ClientSession {
public:
    ClientSession();
    QProcessEnvironment environment() const { return environment_; }
    void setDisplay(const QString &display) { setVariable(QStringLiteral("DISPLAY"), display); }
    void setVariable(const QString &name, const QString &value)
    {
        environment_.insert(name, value);
    }
    void removeVariable(const QString &name) { environment_.remove(name); }
    QString runtimeDir() const { return dir_.filePath(QStringLiteral("runtime")); }
    QStringList openedAddresses() const;
    // What the default browser was given before an address the test hands it itself, through
    // the same opener: anything the client handed over earlier has arrived by then.
    QStringList openedBeforeSentinel();

private:
    QTemporaryDir dir_;
    QProcessEnvironment environment_;
    int sentinels_ = 0;
};

class Client {
public:
    explicit Client(const ClientSession &session, const QString &program = frontProgram());
    ~Client();
    bool start();
    qint64 pid() const { return process_.processId(); }
    bool isRunning() const { return process_.state() != QProcess::NotRunning; }
    // Waits for the end; true when the client exited normally with code 0.
    bool waitForCleanExit(int timeoutMs = kDeadlineMs);
    void terminate() { process_.terminate(); }
    void kill();
    QByteArray output() { return process_.readAllStandardError(); }
    QProcess &process() { return process_; }

private:
    QProcess process_;
};

// A display of the test's own with a window manager, for desktops unlike the shared one.
class VirtualDesktop {
public:
    VirtualDesktop();
    ~VirtualDesktop();
    bool start(QSize screen = { 1024, 768 });
    // icewm without a notification area of its own.
    bool startWindowManagerWithoutTray();
    // A notification area of its own (as a panel applet or a desktop extension brings it).
    bool startStandaloneTray();
    // A window manager that refuses the focus to a request older than the user's last input
    // elsewhere, as GNOME's and KDE's do: metacity, GNOME's before mutter, whose rules mutter
    // keeps.
    bool startFocusStealingPreventingWindowManager();
    QString display() const { return display_; }

private:
    QTemporaryDir dir_;
    QProcess server_;
    QProcess windowManager_;
    QProcess tray_;
    QString display_;
};

// A Wayland desktop: Debian's weston, drawing into a window of a display of the test's own (its
// X11 back end, pixman renderer), so that the pointer and keys of that display (xdotool) are
// weston's and its screen shows what weston draws. The client runs there as a native Wayland
// client, without a display of X11 to fall back on.
class WaylandDesktop {
public:
    static constexpr QSize kOutputSize { 1024, 700 };
    static constexpr QRgb kBackground = 0xff336699; // the desktop's one colour
    ~WaylandDesktop();
    bool start(const QString &runtimeDir);
    // Points the session's client at this desktop.
    void admit(ClientSession &session) const;
    // The display weston draws into, whose pointer and keyboard are weston's.
    QString display() const { return x11_.display(); }

private:
    VirtualDesktop x11_;
    QProcess weston_;
    QString socket_;
};

// A D-Bus session bus of the test's own (dbus-daemon --session), apart from any of the user's.
class SessionBus {
public:
    ~SessionBus();
    // `policy`: rules of the bus's own (a <policy> element of dbus-daemon's configuration) on top
    // of a desktop session's.
    bool start(const QByteArray &policy = {});
    QString address() const { return address_; } // for DBUS_SESSION_BUS_ADDRESS

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
};

// NetworkManager as the system's word on the network (fake_network_manager) on a bus of the
// test's own, which this process then takes for its system bus: Qt's network information reads
// it there, through its NetworkManager backend.
class FakeNetworkManager {
public:
    static constexpr uint kDisconnected = 20;
    static constexpr uint kConnectedGlobal = 70;
    ~FakeNetworkManager();
    // Before anything of this process's has used the system bus.
    bool start();
    void setState(uint state);

private:
    SessionBus bus_;
    QProcess manager_;
};

// The accessibility bus of a desktop session (at-spi2-core) on a session bus of the test's own,
// and what a screen reader sees of the client through it (pyatspi, Debian's python3).
class AccessibilityBus {
public:
    ~AccessibilityBus();
    bool start();
    // Lets the session's client speak to it (Qt does only where a screen reader is known to
    // run, or when told to).
    void admit(ClientSession &session) const;
    // The client's tree, one line a node shown: role, localized role, name, description and
    // actions, tab-separated, indented by its depth.
    QStringList tree() const;
    // Does `action` ("Press", "ShowMenu") of the first node shown named `name`.
    bool doAction(const QString &name, const QString &action) const;
    // The role and name (tab-separated) of the control with the keyboard focus.
    QString focused() const;
    // What a screen reader gets when it reads the text control named `name` piece by piece:
    // atspi_client.py's "pieces" lines; none if the program did not answer in time.
    QStringList pieces(const QString &name) const;
    QProcessEnvironment onTheBus() const; // this environment, speaking to this bus

private:
    QStringList ask(const QStringList &arguments, int *exitCode) const;

    SessionBus bus_;
    QProcess launcher_;
};

// Orca, the screen reader, on an accessibility bus, as a blind user runs it: with its own settings
// in a home of the test's own, and speech-dispatcher writing each utterance to a file in place of
// a sound device.
class ScreenReader {
public:
    explicit ScreenReader(const AccessibilityBus &bus) : bus_(bus) { }
    ~ScreenReader();
    // True once Orca has said it is on.
    bool start();
    // Every utterance so far, in order, one a line.
    QStringList heard() const;
    // Presses `key` (xdotool's name for it), then waits until Orca has said `words` (the start of
    // an utterance) after the press; true if it did.
    bool press(const QString &key, const QString &words);

private:
    const AccessibilityBus &bus_;
    QTemporaryDir home_;
    QProcess orca_;
};

// The demo site's log line for a page of the client's table (site_pages) it served as asked:
// "GET /PAGE 200"; and the start of every request of that page, whatever its query.
QString served(const QString &page);
QString asked(const QString &page);

// Runs one more copy of the client to its end; its exit code, or -1 if it did not end normally.
int runCopyToEnd(const ClientSession &session, int timeoutMs = kDeadlineMs);

// Asks a process to end, and makes it end if it does not.
void stopProcess(QProcess &process);

// Integers stored in a file's bytes, read within its bounds: beyond its end they read as 0, so
// that a short file fails the test's checks rather than the test program.
quint16 littleEndian16(QByteArrayView data, qsizetype at);
quint32 littleEndian32(QByteArrayView data, qsizetype at);
quint32 bigEndian32(QByteArrayView data, qsizetype at);

} // namespace test_support
