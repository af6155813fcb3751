/*
 * Runs the surroundings of a desktop client under test as child processes: a web site, X and
 * Wayland displays, D-Bus buses, a screen reader and the client itself. Each helper starts its
 * program, then lets waitFor turn an event loop until the program shows it is ready or has ended;
 * destructors end the programs through stopProcess. ClientSession holds the environment a client
 * gets, and the admit methods of the desktops and buses write their addresses into it, so a helper
 * has to be started, then admitted, before a Client is built from the session. What clients and
 * tools did is read back from log files, program output or the screen.
 */
#include "TestSupport.h"

#include "X11Probe.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <iterator>
#include <memory>

using namespace Qt::StringLiterals;

namespace test_support {

// The macros here and below come from the build and have to be string literals, since
// QStringLiteral prefixes its argument.
QString frontProgram()
{
    return QStringLiteral(ZANDREL_FRONT_PROGRAM);
}
QString demoSiteProgram()
{
    return QStringLiteral(ZANDREL_DEMO_SITE_PROGRAM);
}
QString baseUrl()
{
    return QStringLiteral(ZANDREL_TEST_BASE_URL);
}

QString artifactsDir()
{
    const QString dir = QStringLiteral(ZANDREL_TEST_ARTIFACTS_DIR);
    // mkpath also succeeds when the directory is already there, so callers may ask as often as
    // they like.
    QDir().mkpath(dir);
    return dir;
}

// Looks at the condition at once, then every 20 ms. The condition runs inside the event loop, so
// it may be called many times and should have no effect that repeating would spoil.
bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    if (condition())
        return true;
    // A real nested event loop: the web engine's tasks run on it as in the program's own loop.
    QEventLoop loop;
    QTimer poll;
    QDeadlineTimer deadline(timeoutMs);
    bool met = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // The condition is looked at before the deadline, so one that comes true at the last tick
        // still counts. One that blocks holds up the deadline as well, as it is tested only
        // between calls.
        met = condition();
        if (met || deadline.hasExpired())
            loop.quit();
    });
    poll.start(20);
    loop.exec();
    return met;
}

// Keeps events running, unlike a sleep. It ends at the first tick past the time: pause(50) lasts
// about 60 ms.
void pause(int milliseconds)
{
    waitFor([] { return false; }, milliseconds);
}

// The process itself comes first, even if it has already ended, and each parent stands before its
// descendants. The list is a snapshot: processes started or ended during the walk may be missed or
// still be listed.
QList<qint64> processTree(qint64 pid)
{
    QList<qint64> tree { pid };
    // The kernel lists children per thread, under the thread that forked them, so reading the main
    // thread's file alone would miss those started by others.
    for (const QString &task : QDir(QStringLiteral("/proc/%1/task").arg(pid))
                                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(QStringLiteral("/proc/%1/task/%2/children").arg(pid).arg(task));
        // A thread or process may end between the listing and the open; it is then passed over.
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &child : children.readAll().split(' ')) {
            // The kernel puts a space after each number, also the last, so the split yields an
            // empty piece that must not become process 0.
            if (!child.trimmed().isEmpty())
                tree += processTree(child.trimmed().toLongLong());
        }
    }
    return tree;
}

// An empty `display` leaves the tool with this process's own environment, and so its DISPLAY. True
// only when the tool ran to its end and returned 0; a missing tool gives false.
bool xdotool(const QStringList &arguments, const QString &display)
{
    QProcess tool;
    if (!display.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        tool.setProcessEnvironment(environment);
    }
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished() && tool.exitStatus() == QProcess::NormalExit
        && tool.exitCode() == 0;
}

// Where `image` stands in `screen`: each of its fully opaque pixels exactly, and where it is
// fully transparent mostly other colours than its own (so that a plain area of a glyph's colour
// is no match; the title bar's ground shares a tenth of its colours with the title image).
// None when nowhere.
std::optional<QPoint> findImage(const QImage &screen, const QImage &image)
{
    // One known format makes the alpha tests below hold for whatever format the image came in.
    const QImage drawn = image.convertToFormat(QImage::Format_ARGB32);
    // Pixels that are partly transparent go into neither list: their colour on the screen is a
    // blend with what lies beneath, so they can't be compared.
    QList<QPoint> opaque;
    QList<QPoint> clear;
    QSet<QRgb> colours;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const int alpha = qAlpha(drawn.pixel(x, y));
            if (alpha == 255) {
                opaque.append({ x, y });
                colours.insert(drawn.pixel(x, y) & 0xFFFFFF);
            } else if (alpha == 0) {
                clear.append({ x, y });
            }
        }
    }
    if (opaque.isEmpty())
        return std::nullopt; // nothing to tell it by
    // The alpha byte is masked off on both sides, so only red, green and blue are compared.
    const auto at
        = [&](int x, int y, QPoint p) { return screen.pixel(x + p.x(), y + p.y()) & 0xFFFFFF; };
    // Rows from the top, each from the left, so of several matches the topmost, then leftmost, is
    // returned. An image larger than the screen never enters the loops and gives none.
    for (int y = 0; y + drawn.height() <= screen.height(); ++y) {
        for (int x = 0; x + drawn.width() <= screen.width(); ++x) {
            // The transparent pixels are counted only where the opaque ones all match. Up to half
            // of them may show one of the image's colours: with 10 clear pixels, 5 such pass and 6
            // do not. An image with no clear pixels passes this part with 0 <= 0.
            const bool here = std::all_of(opaque.begin(), opaque.end(), [&](QPoint p) {
                return at(x, y, p) == (drawn.pixel(p) & 0xFFFFFF);
            }) && 2 * std::count_if(clear.begin(), clear.end(), [&](QPoint p) {
                return colours.contains(at(x, y, p));
            }) <= clear.size();
            if (here)
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

// Move and click go in one run of the tool, so the click can't come before the move. `button` is
// the X button number as text, "1" for the left and "3" for the right.
bool clickAt(QPoint screenPoint, const QString &button)
{
    return xdotool({ QStringLiteral("mousemove"), QString::number(screenPoint.x()),
        QString::number(screenPoint.y()), QStringLiteral("click"), button });
}

// Lifts the left and right buttons, whichever of them a test may have left pressed.
void releasePointerButtons()
{
    xdotool({ QStringLiteral("mouseup"), QStringLiteral("1"), QStringLiteral("mouseup"),
        QStringLiteral("3") });
}

// Asks first and forces later: up to 10 seconds for the process to end by itself, then a kill and
// up to 5 more to collect it. It blocks without running the caller's event loop.
void stopProcess(QProcess &process)
{
    // Besides saving the wait, this keeps the process id below from being 0, which ::kill takes as
    // the caller's own process group.
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    ::kill(pid_t(process.processId()), SIGCONT); // one a test left stopped ends too
    if (!process.waitForFinished(10000))
        process.kill();
    process.waitForFinished(5000);
}

namespace {

// Replaces what the file held; true only when every byte was accepted.
bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(contents) == contents.size();
}

} // namespace

DemoSite::DemoSite() = default;

DemoSite::~DemoSite()
{
    stopProcess(process_);
}

// The wait ends on either outcome, so that a site that fails to start doesn't use up the whole
// timeout; the state checked afterwards tells the two apart. peek leaves the output in the buffer,
// so each look sees it from its beginning.
bool DemoSite::start()
{
    process_.setProgram(demoSiteProgram());
    process_.setArguments({ QStringLiteral("--log"), logPath() });
    process_.start();
    // It says so once it listens; a port that is taken ends it at once.
    return waitFor([this] {
        return process_.state() == QProcess::NotRunning || process_.peek(4096).contains("serving");
    }) && process_.state() == QProcess::Running;
}

void DemoSite::stop()
{
    stopProcess(process_);
}

// Read afresh on each call, one entry a line; empty while there is no log file yet.
QStringList DemoSite::log() const
{
    QFile file(logPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// True once the reply has finished and the site has logged the request, so a caller may read log()
// straight away. The reply's own outcome is not looked at: an error page counts as an answer too.
bool DemoSite::request(const QString &path)
{
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(
        network.get(QNetworkRequest(QUrl(baseUrl() + path.mid(path.startsWith(u'/') ? 1 : 0)))));
    // The closing space ends the path, so that waiting for "/a" isn't satisfied by a line for
    // "/ab".
    const QString logged = QStringLiteral("GET ") + path + u' ';
    return waitFor([&] {
        const QStringList lines = log();
        return reply->isFinished()
            && std::any_of(lines.cbegin(), lines.cend(),
                [&](const QString &line) { return line.startsWith(logged); });
    });
}

// Builds the environment on a private directory. Later changes go through setVariable and
// removeVariable, and clients built before a change don't see it.
ClientSession::ClientSession() : environment_(QProcessEnvironment::systemEnvironment())
{
    QDir(dir_.path()).mkpath(QStringLiteral("runtime"));
    // Owner-only access, as the XDG rules ask of a runtime directory; programs may refuse or
    // complain about one open to others.
    QFile::setPermissions(
        runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir(dir_.path()).mkpath(QStringLiteral("xdg-empty"));

    const QString recorder = dir_.filePath(QStringLiteral("browser-recorder"));
    QFile script(recorder);
    script.open(QIODevice::WriteOnly);
    // The script appends its first argument as a line to opened.log in its own directory, which it
    // finds through $0. openedAddresses() reads that same file, so the name has to agree in both
    // places.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened.log\"\n");
    script.close();
    // xdg-open runs the script as a program, so it needs the execute permission.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
    // The session's own instance channel, apart from any other client of this user.
    environment_.insert(QStringLiteral("ZANDREL_INSTANCE_DIR"), runtimeDir());
    // xdg-open hands web addresses to $BROWSER only when no desktop file claims them.
    environment_.insert(QStringLiteral("BROWSER"), recorder);
    // All four search paths lead to one empty directory, so neither the system's nor the user's
    // desktop files and default applications are found.
    environment_.insert(
        QStringLiteral("XDG_DATA_DIRS"), dir_.filePath(QStringLiteral("xdg-empty")));
    environment_.insert(
        QStringLiteral("XDG_CONFIG_DIRS"), dir_.filePath(QStringLiteral("xdg-empty")));
    environment_.insert(
        QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("xdg-empty")));
    environment_.insert(
        QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("xdg-empty")));
    // xdg-open chooses a desktop's own opener by these names; without them it takes its generic
    // way, which heeds $BROWSER.
    environment_.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    environment_.remove(QStringLiteral("DESKTOP_SESSION"));
    // Nothing of the desktop session the tests may run in: its session bus (its panel would
    // take the icon), session manager, launch tokens and Wayland compositor.
    environment_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
        QStringLiteral("unix:path=") + dir_.filePath(QStringLiteral("no-session-bus")));
    for (const char *name :
        { "SESSION_MANAGER", "XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID", "WAYLAND_DISPLAY" })
        environment_.remove(QString::fromLatin1(name));
    // Keeps clients on X11 unless a desktop's admit takes this out again, as WaylandDesktop::admit
    // does.
    environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
}

QStringList ClientSession::openedAddresses() const
{
    QFile file(dir_.filePath(QStringLiteral("opened.log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Tells that nothing more was opened without waiting a fixed time: a marker address is sent the
// same way, and what stands before it in the log is the answer. With A, B and the marker logged,
// it returns A and B.
QStringList ClientSession::openedBeforeSentinel()
{
    // The counter gives each call its own marker, so an earlier call's line can't be taken for
    // this one's. The result starts at the top of the log and so includes markers of earlier
    // calls.
    const QString sentinel = QStringLiteral("http://sentinel.invalid/%1").arg(++sentinels_);
    QProcess opener;
    opener.setProcessEnvironment(environment_);
    opener.start(QStringLiteral("xdg-open"), { sentinel });
    // On failure the result is a sentence in place of addresses, so a comparison with an expected
    // list fails and shows why.
    if (!opener.waitForFinished(kDeadlineMs)
        || !waitFor([&] { return openedAddresses().contains(sentinel); }))
        return { QStringLiteral("the sentinel address never arrived") };
    const QStringList opened = openedAddresses();
    return opened.mid(0, opened.indexOf(sentinel));
}

// The environment is copied here, so the session has to be complete, with all desktops and buses
// admitted, before the client is built.
Client::Client(const ClientSession &session, const QString &program)
{
    process_.setProgram(program);
    process_.setProcessEnvironment(session.environment());
    process_.setProcessChannelMode(QProcess::SeparateChannels);
}

Client::~Client()
{
    stopProcess(process_);
}

// True once the program is running; its windows may come much later, so tests have to wait for
// those themselves.
bool Client::start()
{
    process_.start();
    return process_.waitForStarted(10000);
}

// The event loop runs during the wait. False on a timeout, a crash or an exit code other than 0.
bool Client::waitForCleanExit(int timeoutMs)
{
    const bool ended
        = waitFor([this] { return process_.state() == QProcess::NotRunning; }, timeoutMs);
    return ended && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
}

void Client::kill()
{
    ::kill(pid_t(process_.processId()), SIGKILL);
    process_.waitForFinished(5000);
}

VirtualDesktop::VirtualDesktop() = default;

VirtualDesktop::~VirtualDesktop()
{
    // The tray and window manager are X clients, so they end before the server they are connected
    // to.
    for (QProcess *process : { &tray_, &windowManager_, &server_ })
        stopProcess(*process);
}

bool VirtualDesktop::start(QSize screen)
{
    // Xvfb picks a free display and writes its number to the given descriptor (stdout here).
    server_.start(QStringLiteral("Xvfb"),
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
            QStringLiteral("0"),
            QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
            QStringLiteral("-nolisten"), QStringLiteral("tcp") });
    if (!waitFor(
            [this] { return server_.canReadLine() || server_.state() == QProcess::NotRunning; })
        || server_.state() != QProcess::Running)
        return false;
    // The server writes only the number: a line "99" becomes the display ":99". The helpers below
    // pass display_ on, so start() has to succeed before them.
    display_ = u':' + QString::fromLatin1(server_.readLine().trimmed());
    return true;
}

// icewm reads its preferences from the directory in ICEWM_PRIVCFG, so the file is written and
// closed before it starts. True means that the process runs, not that it manages windows yet.
bool VirtualDesktop::startWindowManagerWithoutTray()
{
    QFile preferences(dir_.filePath(QStringLiteral("preferences")));
    preferences.open(QIODevice::WriteOnly);
    preferences.write("TaskBarEnableSystemTray=0\n");
    preferences.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    environment.insert(QStringLiteral("ICEWM_PRIVCFG"), dir_.path());
    windowManager_.setProcessEnvironment(environment);
    windowManager_.start(QStringLiteral("icewm"), {});
    return windowManager_.waitForStarted(5000);
}

// Uses the same process member as the icewm variant, so a desktop has one window manager or the
// other.
bool VirtualDesktop::startFocusStealingPreventingWindowManager()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    // Its settings, read through GSettings, stay in memory: nothing of the user's is touched.
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    windowManager_.setProcessEnvironment(environment);
    windowManager_.start(QStringLiteral("metacity"), { QStringLiteral("--replace") });
    return windowManager_.waitForStarted(5000);
}

// As with the window managers, true means only that the program started; the tray may not yet be
// ready to take icons.
bool VirtualDesktop::startStandaloneTray()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    tray_.setProcessEnvironment(environment);
    tray_.start(QStringLiteral("trayer"),
        { QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
            QStringLiteral("right") });
    return tray_.waitForStarted(5000);
}

WaylandDesktop::~WaylandDesktop()
{
    // Runs before the members are destroyed, so weston ends while the X server it draws on is
    // still there.
    stopProcess(weston_);
}

// Brings up an X server, weston as a window on it, and then waits until that window is drawn.
// `runtimeDir` has to be the XDG_RUNTIME_DIR of the clients to be admitted, because they look for
// the socket by its name in there.
bool WaylandDesktop::start(const QString &runtimeDir)
{
    if (!x11_.start())
        return false;
    socket_ = QStringLiteral("wayland-zandrel-test");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), x11_.display());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    weston_.setProcessEnvironment(environment);
    weston_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    weston_.setStandardOutputFile(QProcess::nullDevice());
    // A plain desktop: no panel (with its launchers and clock), no on-screen keyboard for
    // text fields, a background of one colour.
    QFile settings(runtimeDir + QStringLiteral("/weston.ini"));
    if (!settings.open(QIODevice::WriteOnly))
        return false;
    settings.write("[shell]\npanel-position=none\nbackground-color=0x"
        + QByteArray::number(kBackground, 16) + "\n[input-method]\npath=\n");
    // Closing writes the settings out before weston reads them.
    settings.close();
    weston_.start(QStringLiteral("weston"),
        { QStringLiteral("--backend=x11-backend.so"), QStringLiteral("--use-pixman"),
            QStringLiteral("--width=") + QString::number(kOutputSize.width()),
            QStringLiteral("--height=") + QString::number(kOutputSize.height()),
            QStringLiteral("--socket=") + socket_, QStringLiteral("--idle-time=0"),
            QStringLiteral("--log=/dev/null"), QStringLiteral("--config=") + settings.fileName() });
    // Ready once it listens and its output window shows the desktop.
    if (!weston_.waitForStarted() || !waitFor([&] {
            return QFileInfo::exists(runtimeDir + u'/' + socket_)
                || weston_.state() == QProcess::NotRunning;
        })
        || weston_.state() != QProcess::Running)
        return false;
    // Seen under load: a pointer moved onto the output before weston's window was there could
    // leave weston's own pointer far from the X pointer for the whole test. So the pointer
    // waits outside, below the output, until the window shows the desktop (in three corners at
    // least: one may be covered), and enters it with the test's first move.
    if (!xdotool({ QStringLiteral("mousemove"), QString::number(kOutputSize.width() / 2),
                     QString::number(kOutputSize.height() + 20) },
            x11_.display()))
        return false;
    X11Probe screen(x11_.display());
    return waitFor([&] {
        // Ends the wait early if weston dies; the state checked after the wait then turns this
        // into a failure.
        if (weston_.state() != QProcess::Running)
            return true; // no use waiting
        const QImage shown = screen.grab(QRect(QPoint(0, 0), kOutputSize));
        if (shown.isNull())
            return false;
        const QPoint corners[]
            = { { 0, 0 }, { kOutputSize.width() - 1, 0 }, { 0, kOutputSize.height() - 1 },
                  { kOutputSize.width() - 1, kOutputSize.height() - 1 } };
        return std::count_if(std::begin(corners), std::end(corners), [&](QPoint corner) {
            return (shown.pixel(corner) & 0xFFFFFF) == (kBackground & 0xFFFFFF);
        }) >= 3;
    }) && weston_.state() == QProcess::Running;
}

void WaylandDesktop::admit(ClientSession &session) const
{
    // Only the socket's name is handed over; the client looks it up in its own XDG_RUNTIME_DIR.
    session.setVariable(QStringLiteral("WAYLAND_DISPLAY"), socket_);
    // Qt's own choice, as a desktop session leaves it: the named compositor, there being no X.
    session.removeVariable(QStringLiteral("QT_QPA_PLATFORM"));
    session.removeVariable(QStringLiteral("DISPLAY"));
}

SessionBus::~SessionBus()
{
    stopProcess(daemon_);
}

// Without a policy the daemon uses its standard session configuration. With one, that
// configuration is included first and `policy`, a piece of its XML, follows, so its rules can
// override the standard ones: for D-Bus the last matching rule decides.
bool SessionBus::start(const QByteArray &policy)
{
    address_ = QStringLiteral("unix:path=") + dir_.filePath(QStringLiteral("bus"));
    QString configuration = QStringLiteral("--session");
    if (!policy.isEmpty()) {
        QFile file(dir_.filePath(QStringLiteral("bus.conf")));
        if (!file.open(QIODevice::WriteOnly)
            || !file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                           "Configuration 1.0//EN\" "
                           "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig><include>/usr/share/dbus-1/session.conf</include>"
                + policy + "</busconfig>\n"))
            return false;
        // The file closes at the end of this block, which writes it out before the daemon is
        // started on it.
        configuration = QStringLiteral("--config-file=") + file.fileName();
    }
    daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    daemon_.start(QStringLiteral("dbus-daemon"),
        { configuration, QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
            QStringLiteral("--address=") + address_, QStringLiteral("--print-address") });
    // The daemon prints its address once it listens.
    return daemon_.waitForStarted()
        && waitFor([&] { return daemon_.canReadLine() || daemon_.state() == QProcess::NotRunning; })
        && daemon_.state() == QProcess::Running;
}

FakeNetworkManager::~FakeNetworkManager()
{
    stopProcess(manager_);
}

bool FakeNetworkManager::start()
{
    if (!bus_.start())
        return false;
    // Set in this process, so it reaches programs whose environment is taken from here afterwards.
    // ClientSession copies the environment when it is built, so this start() has to come first.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus_.address().toLocal8Bit());
    manager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    manager_.start(QStringLiteral(ZANDREL_FAKE_NETWORK_MANAGER), { bus_.address() });
    // If the program ends instead of reporting, readLine gives no "ready" and the result is false.
    return manager_.waitForStarted() && waitFor([&] {
        return manager_.canReadLine() || manager_.state() == QProcess::NotRunning;
    }) && manager_.readLine().startsWith("ready");
}

// Sends the number as a line of text: 70 goes out as "70" and a newline. Nothing waits for the
// manager to act on it, so tests have to wait for the effect.
void FakeNetworkManager::setState(uint state)
{
    manager_.write(QByteArray::number(state) + '\n');
}

AccessibilityBus::~AccessibilityBus()
{
    stopProcess(launcher_);
}

bool AccessibilityBus::start()
{
    if (!bus_.start())
        return false;
    launcher_.setProcessEnvironment(onTheBus());
    launcher_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The flag starts the accessibility bus at once instead of at the first request for it.
    launcher_.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
        { QStringLiteral("--launch-immediately") });
    // Ready once the desktop's tree can be read.
    int exitCode = -1;
    // Each try runs the query script once, asking for a program that doesn't exist. Exit code 2
    // shows that the tree was read and searched; other codes lead to another try.
    return launcher_.waitForStarted() && waitFor([&] {
        ask({ QStringLiteral("tree"), QStringLiteral("none") }, &exitCode);
        return exitCode == 2; // read, and no such program
    });
}

// The environment for programs that are to meet on this bus: the launcher, the query script and
// Orca. The address is known only after bus_ has started.
QProcessEnvironment AccessibilityBus::onTheBus() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.address());
    return environment;
}

void AccessibilityBus::admit(ClientSession &session) const
{
    session.setVariable(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.address());
    // Qt otherwise waits for the desktop to announce that assistive technology is in use before it
    // exports its tree.
    session.setVariable(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
}

// Runs the query script once and returns the lines it printed, whatever its end. `exitCode` gets
// -1 on a timeout or crash, so callers that need certainty check it before they use the lines.
QStringList AccessibilityBus::ask(const QStringList &arguments, int *exitCode) const
{
    QProcess client;
    client.setProcessEnvironment(onTheBus());
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.start(QStringLiteral("/usr/bin/python3"),
        QStringList { QStringLiteral(ZANDREL_ATSPI_CLIENT) } + arguments);
    const bool ended
        = client.waitForFinished(kDeadlineMs) && client.exitStatus() == QProcess::NormalExit;
    *exitCode = ended ? client.exitCode() : -1;
    return QString::fromUtf8(client.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

namespace {

// The client's name on the accessibility bus.
const QString kApplicationName = QStringLiteral("Zandrel迷你版");

} // namespace

// A failed query gives an empty list, so an expectation that something is absent should be paired
// with one that something is there.
QStringList AccessibilityBus::tree() const
{
    int exitCode = -1;
    const QStringList lines = ask({ QStringLiteral("tree"), kApplicationName }, &exitCode);
    return exitCode == 0 ? lines : QStringList();
}

QString AccessibilityBus::focused() const
{
    int exitCode = -1;
    // The page's document says it has the focus as well: it is the engine's, and left out.
    const QStringList nodes = ask({ QStringLiteral("focused"), kApplicationName }, &exitCode);
    // The first node outside the page's document is the answer; an empty string means that none
    // was reported.
    for (const QString &node : nodes) {
        if (!node.startsWith(QStringLiteral("document web")))
            return node;
    }
    return {};
}

QStringList AccessibilityBus::pieces(const QString &name) const
{
    int exitCode = -1;
    const QStringList lines = ask({ QStringLiteral("pieces"), kApplicationName, name }, &exitCode);
    return exitCode == 0 ? lines : QStringList();
}

bool AccessibilityBus::doAction(const QString &name, const QString &action) const
{
    int exitCode = -1;
    ask({ QStringLiteral("do"), kApplicationName, name, action }, &exitCode);
    return exitCode == 0;
}

ScreenReader::~ScreenReader()
{
    stopProcess(orca_);
}

// Speech is caught as text: Orca speaks through speech-dispatcher, whose generic module here
// appends each utterance to heard.txt, which heard() reads. The configuration has to be in place
// before Orca starts, as Orca brings the speech service up.
bool ScreenReader::start()
{
    if (!home_.isValid())
        return false;
    const QString home = home_.path();
    const QString config = home + u"/config"_s;
    const QString runtime = home + u"/runtime"_s;
    QDir().mkpath(config + u"/speech-dispatcher/modules"_s);
    QDir().mkpath(runtime);
    QFile::setPermissions(
        runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // libao, which speech-dispatcher opens even when its module makes no sound, with its null
    // driver: there is no sound device here.
    writeFile(home + u"/.libao"_s, "default_driver=null\n");
    writeFile(config + u"/speech-dispatcher/speechd.conf"_s,
        "AddModule \"file\" \"sd_generic\" \"file.conf\"\n"
        "DefaultModule file\n"
        "AudioOutputMethod \"libao\"\n"
        "Timeout 2\n");
    // The generic module runs this line for each utterance, with $DATA the text as the shell's
    // quoted word.
    writeFile(config + u"/speech-dispatcher/modules/file.conf"_s,
        "GenericExecuteSynth \"printf '%s\\\\n' \\'$DATA\\' >> " + home.toUtf8()
            + "/heard.txt\"\n"
              "GenericLanguage \"en\" \"en\" \"utf-8\"\n"
              "GenericLanguage \"zh\" \"zh\" \"utf-8\"\n"
              "AddVoice \"en\" \"MALE1\" \"en\"\n");
    // The client's own script for Orca, where Orca looks for a user's scripts.
    const QString scripts = home + u"/data/orca/orca-scripts/"_s + kApplicationName;
    // Orca finds an application's script by the application's name, so the directory has to be
    // called exactly what the client is called on the accessibility bus.
    QDir().mkpath(scripts);
    QFile::copy(QStringLiteral(ZANDREL_ORCA_SCRIPT), scripts + u"/__init__.py"_s);
    // All directories lie in the temporary home, so neither the user's Orca settings nor a speech
    // service already running for the user comes into play.
    QProcessEnvironment environment = bus_.onTheBus();
    environment.insert(u"HOME"_s, home);
    environment.insert(u"XDG_CONFIG_HOME"_s, config);
    environment.insert(u"XDG_DATA_HOME"_s, home + u"/data"_s);
    environment.insert(u"XDG_CACHE_HOME"_s, home + u"/cache"_s);
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtime);
    // A UTF-8 locale, as the client's name and the spoken text contain Chinese.
    environment.insert(u"LANG"_s, u"C.UTF-8"_s);
    environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    orca_.setProcessEnvironment(environment);
    orca_.setProcessChannelMode(QProcess::MergedChannels);
    orca_.setStandardOutputFile(home + u"/orca.log"_s);
    orca_.start(u"orca"_s, { u"--replace"_s });
    // Orca's greeting serves as the sign of readiness, since it has passed through the whole chain
    // down to heard.txt.
    return orca_.waitForStarted()
        && waitFor([&] { return heard().contains(u"Screen reader on."_s); });
}

QStringList ScreenReader::heard() const
{
    QFile file(home_.path() + u"/heard.txt"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Presses a key and waits for a line that begins with `words`.
bool ScreenReader::press(const QString &key, const QString &words)
{
    // The file only grows, so the count marks where new speech begins: with 4 lines before the
    // key, the search starts at the fifth. Without it, the same words spoken earlier would pass.
    const qsizetype before = heard().size();
    if (!xdotool({ u"key"_s, key }))
        return false;
    const bool said = waitFor([&] {
        const QStringList lines = heard().mid(before);
        return std::any_of(lines.begin(), lines.end(),
            [&](const QString &line) { return line.startsWith(words); });
    });
    if (!said)
        qWarning(
            "after %s, heard: %s", qPrintable(key), qPrintable(heard().mid(before).join(u" | "_s)));
    return said;
}

// The log line of a page delivered with status 200: "a.html" gives "GET /a.html 200". `page` comes
// without its leading slash, and a query stays part of it.
QString served(const QString &page)
{
    return u"GET /"_s + page + u" 200"_s;
}

// The beginning of a page's log line whatever its query or status: "a.html?x=1" gives "GET
// /a.html". It is a prefix, to be compared with the start of a line.
QString asked(const QString &page)
{
    return u"GET /"_s + page.section(u'?', 0, 0);
}

// Starts the program again in the same session, so it shares the instance directory with a client
// already running there. Returns its exit code, or -1 if it crashed or had to be killed at the
// timeout; real exit codes are never negative.
int runCopyToEnd(const ClientSession &session, int timeoutMs)
{
    QProcess copy;
    copy.setProgram(frontProgram());
    copy.setProcessEnvironment(session.environment());
    copy.start();
    if (!copy.waitForFinished(timeoutMs)) {
        copy.kill();
        copy.waitForFinished();
        return -1;
    }
    return copy.exitStatus() == QProcess::NormalExit ? copy.exitCode() : -1;
}

namespace {

// Puts together up to 4 bytes. The bytes 12 34 (hex) read as 0x3412 with the lowest first and as
// 0x1234 with the highest first.
quint32 storedInteger(QByteArrayView data, qsizetype at, qsizetype size, bool littleEndian)
{
    // Written as a subtraction so that a huge `at` can't overflow; data shorter than `size` makes
    // the right side negative and so fails for each `at`. The 0 returned looks the same as a
    // stored 0, so callers who must tell them apart check the length.
    if (at < 0 || at > data.size() - size)
        return 0;
    quint32 value = 0;
    for (qsizetype i = 0; i < size; ++i) {
        // Through uchar, since a plain char of 0x80 or more may be negative and would fill the
        // upper bits with ones.
        const quint32 byte = static_cast<uchar>(data.at(at + i));
        value |= byte << (8 * (littleEndian ? i : size - 1 - i));
    }
    return value;
}

} // namespace

quint16 littleEndian16(QByteArrayView data, qsizetype at)
{
    // Two bytes were read, so the value fits and the cast loses nothing.
    return static_cast<quint16>(storedInteger(data, at, 2, true));
}

quint32 littleEndian32(QByteArrayView data, qsizetype at)
{
    return storedInteger(data, at, 4, true);
}

quint32 bigEndian32(QByteArrayView data, qsizetype at)
{
    return storedInteger(data, at, 4, false);
}

} // namespace test_support
