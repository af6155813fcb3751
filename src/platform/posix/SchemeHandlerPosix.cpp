#include "platform/SchemeHandler.h"

#include "platform/posix/DesktopEntry.h"

#include <QFile>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace {

// xdg-mime is a shell script that may ask the desktop's own tools (KDE's start cold in a second
// or so); past this it is taken to know nothing.
constexpr int kAnswerMs = 5000;

// The language the desktop shows names in, as GLib and the desktop entry rules read it.
QString messagesLocale()
{
    for (const char *variable : { "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const QString value = qEnvironmentVariable(variable).section(u':', 0, 0);
        if (!value.isEmpty())
            return value;
    }
    return QLocale().name();
}

// The launcher a desktop id names: a file of the applications folders ($XDG_DATA_HOME,
// $XDG_DATA_DIRS), where a "-" of the id may stand for a subfolder ("kde-chat.desktop" is
// kde/chat.desktop).
QString launcherFile(const QString &desktopId)
{
    QString path = desktopId;
    for (qsizetype dash = -1;;) {
        const QString found = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, path);
        if (!found.isEmpty())
            return found;
        dash = path.indexOf(u'-', dash + 1);
        if (dash < 0)
            return {};
        path[dash] = u'/';
    }
}

// The launcher's name as the desktop shows it; empty when the launcher cannot be found.
QString launcherName(const QString &desktopId)
{
    if (desktopId.isEmpty())
        return {};
    QFile launcher(launcherFile(desktopId));
    if (!launcher.open(QIODevice::ReadOnly))
        return {};
    return desktopEntryName(launcher.read(1 << 20), messagesLocale());
}

} // namespace

void findSchemeHandlerName(
    const QString &scheme, QObject *context, std::function<void(const QString &)> found)
{
    // The query is no child of `context`: were it one, its end (a kill and a wait) would come
    // inside the destructor of `context`, and with it the answer. It is ended when `context`
    // goes, and goes itself once it has ended.
    auto *query = new QProcess;
    auto *deadline = new QTimer(query);
    deadline->setSingleShot(true);
    QObject::connect(context, &QObject::destroyed, query, [query] {
        query->disconnect();
        QObject::connect(query, &QProcess::finished, query, &QObject::deleteLater);
        query->kill();
    });
    // Once: at the answer, at a failed start, or at the deadline.
    const auto answer = [query, guard = QPointer<QObject>(context), found = std::move(found)](
                            const QString &name) {
        query->disconnect();
        if (query->state() == QProcess::NotRunning) {
            query->deleteLater();
        } else {
            QObject::connect(query, &QProcess::finished, query, &QObject::deleteLater);
            query->kill();
        }
        if (guard)
            found(name);
    };
    QObject::connect(query, &QProcess::finished, query, [query, answer] {
        const QString desktopId = QString::fromUtf8(query->readAllStandardOutput()).trimmed();
        answer(query->exitCode() == 0 ? launcherName(desktopId) : QString());
    });
    QObject::connect(
        query, &QProcess::errorOccurred, query, [answer](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                answer({});
        });
    QObject::connect(deadline, &QTimer::timeout, query, [answer] { answer({}); });
    query->setStandardInputFile(QProcess::nullDevice());
    query->setStandardErrorFile(QProcess::nullDevice());
    query->start(QStringLiteral("xdg-mime"),
        { QStringLiteral("query"), QStringLiteral("default"),
            QStringLiteral("x-scheme-handler/") + scheme });
    deadline->start(kAnswerMs);
}
