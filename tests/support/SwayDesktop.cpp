/*
 * Runs sway as a child process inside a temporary folder and drives it through command-line tools:
 * swaymsg for questions and commands, grim for pictures. The folder ties the parts together,
 * holding the configuration, the log, the IPC socket and the Wayland socket that clients connect
 * to. start must succeed before the other calls mean anything. State isn't cached: each look at
 * the windows asks sway for its tree again.
 */
#include "SwayDesktop.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace test_support {

namespace {

// Walks the tree depth first. Nodes without an app_id, such as outputs and workspaces, are only
// passed through, and a missing key reads as empty, false or 0.
void collectViews(const QJsonObject &node, QList<SwayDesktop::View> *views)
{
    if (!node.value(u"app_id"_s).toString().isEmpty()) {
        const QJsonObject rect = node.value(u"rect"_s).toObject();
        views->append({ node.value(u"app_id"_s).toString(), node.value(u"focused"_s).toBool(),
            node.value(u"urgent"_s).toBool(),
            QRect(rect.value(u"x"_s).toInt(), rect.value(u"y"_s).toInt(),
                rect.value(u"width"_s).toInt(), rect.value(u"height"_s).toInt()) });
    }
    // sway keeps floating windows in a list of their own; without it they would be missed.
    for (const char *children : { "nodes", "floating_nodes" }) {
        for (const QJsonValue &child : node.value(QLatin1String(children)).toArray())
            collectViews(child.toObject(), views);
    }
}

} // namespace

SwayDesktop::SwayDesktop(const QString &activationPolicy) : policy_(activationPolicy) { }

SwayDesktop::~SwayDesktop()
{
    // The client goes before the compositor it is connected to.
    stopProcess(other_);
    stopProcess(sway_);
}

bool SwayDesktop::start()
{
    const passwd *nobody = getpwnam("nobody");
    if (!dir_.isValid() || !nobody)
        return false;
    // sway's runtime folder is its own, and nobody's.
    const QByteArray dir = QFile::encodeName(dir_.path());
    // Changing the owner takes root's rights, so start fails for an ordinary user. Without it
    // sway, as nobody, couldn't create its sockets in the folder.
    if (::chown(dir.constData(), nobody->pw_uid, nobody->pw_gid) != 0)
        return false;
    QFile config(dir_.filePath(u"config"_s));
    if (!config.open(QIODevice::WriteOnly))
        return false;
    config.write("output HEADLESS-1 resolution 1280x800\nfocus_on_window_activation "
        + policy_.toLatin1() + "\n");
    // Closing flushes the text to disk before sway reads it.
    config.close();

    // Built from nothing, so that a DISPLAY or WAYLAND_DISPLAY of the test's own session doesn't
    // reach sway.
    QProcessEnvironment environment;
    environment.insert(u"PATH"_s, qEnvironmentVariable("PATH"));
    environment.insert(u"HOME"_s, dir_.path());
    environment.insert(u"XDG_RUNTIME_DIR"_s, dir_.path());
    // Fixes the IPC socket's path, which `ask` passes to swaymsg.
    environment.insert(u"SWAYSOCK"_s, dir_.filePath(u"ipc.sock"_s));
    environment.insert(u"WLR_BACKENDS"_s, u"headless"_s);
    environment.insert(u"WLR_RENDERER"_s, u"pixman"_s);
    environment.insert(u"WLR_LIBINPUT_NO_DEVICES"_s, u"1"_s);
    sway_.setProcessEnvironment(environment);
    sway_.setStandardOutputFile(QProcess::nullDevice());
    sway_.setStandardErrorFile(dir_.filePath(u"sway.log"_s));
    // setpriv replaces itself with sway, so `sway_` holds the compositor's own process and
    // stopping it reaches sway.
    sway_.start(u"setpriv"_s,
        { u"--reuid=nobody"_s, u"--regid=nogroup"_s, u"--clear-groups"_s, u"sway"_s, u"-c"_s,
            config.fileName() });
    // The wait ends on an answer or on sway's exit, so a refused configuration fails at once
    // instead of using up the deadline. The last test tells the two apart.
    return sway_.waitForStarted() && waitFor([&] {
        return (!socketPath().isEmpty() && ask({ u"-t"_s, u"get_version"_s }))
            || sway_.state() == QProcess::NotRunning;
    }) && sway_.state() == QProcess::Running;
}

QString SwayDesktop::socketPath() const
{
    // Qt lists sockets only with QDir::System. Of "wayland-1" and "wayland-1.lock" the first is
    // returned; before sway has made its socket the result is empty.
    const QStringList sockets
        = QDir(dir_.path()).entryList({ u"wayland-*"_s }, QDir::System | QDir::Files);
    for (const QString &name : sockets) {
        if (!name.endsWith(u".lock"))
            return dir_.filePath(name);
    }
    return {};
}

void SwayDesktop::admit(ClientSession &session) const
{
    // An absolute path: the client keeps its own runtime folder.
    session.setVariable(u"WAYLAND_DISPLAY"_s, socketPath());
    // Together with the removed DISPLAY this keeps the client from falling back to X11.
    session.setVariable(u"QT_QPA_PLATFORM"_s, u"wayland"_s);
    session.removeVariable(u"DISPLAY"_s);
}

bool SwayDesktop::ask(const QStringList &arguments, QByteArray *answer) const
{
    QProcess swaymsg;
    swaymsg.start(u"swaymsg"_s, QStringList { u"-s"_s, dir_.filePath(u"ipc.sock"_s) } + arguments);
    // The exit code means something only after a normal exit, so both are checked. A swaymsg that
    // can't start or overruns the deadline also gives false, and `answer` is then left alone.
    if (!swaymsg.waitForFinished(kDeadlineMs) || swaymsg.exitStatus() != QProcess::NormalExit
        || swaymsg.exitCode() != 0)
        return false;
    if (answer)
        *answer = swaymsg.readAllStandardOutput();
    return true;
}

QList<SwayDesktop::View> SwayDesktop::views() const
{
    QByteArray tree;
    // An empty list can mean no windows or no answer from sway.
    if (!ask({ u"-t"_s, u"get_tree"_s }, &tree))
        return {};
    QList<View> found;
    collectViews(QJsonDocument::fromJson(tree).object(), &found);
    return found;
}

std::optional<SwayDesktop::View> SwayDesktop::view(const QString &appId) const
{
    // With several windows of one id, the first in tree order is returned.
    for (const View &view : views()) {
        if (view.appId == appId)
            return view;
    }
    return std::nullopt;
}

bool SwayDesktop::openOtherWindow()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"WAYLAND_DISPLAY"_s, socketPath());
    environment.insert(u"XDG_RUNTIME_DIR"_s, dir_.path());
    other_.setProcessEnvironment(environment);
    other_.setStandardOutputFile(QProcess::nullDevice());
    other_.setStandardErrorFile(QProcess::nullDevice());
    other_.start(u"weston-flower"_s, {});
    // Starting isn't enough: the window has to be in the tree and focused before a test can rely
    // on the client's being without focus.
    return other_.waitForStarted() && waitFor([&] {
        const auto flower = view(u"org.freedesktop.weston.flower"_s);
        return flower && flower->focused;
    });
}

bool SwayDesktop::close(const QString &appId)
{
    // True means that sway took the command; the window may still be there for a while, as its
    // program does the closing.
    return ask({ u"[app_id=\"%1\"] kill"_s.arg(appId) });
}

QImage SwayDesktop::grab() const
{
    QProcess grim;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"WAYLAND_DISPLAY"_s, socketPath());
    grim.setProcessEnvironment(environment);
    // "-" sends the picture to standard output, so no file is needed. A failure gives a null
    // image.
    grim.start(u"grim"_s, { u"-t"_s, u"ppm"_s, u"-"_s });
    if (!grim.waitForFinished(kDeadlineMs) || grim.exitCode() != 0)
        return {};
    return QImage::fromData(grim.readAllStandardOutput(), "PPM");
}

} // namespace test_support
