#include "platform/SchemeHandler.h"

#include "platform/posix/DesktopEntry.h"

#include <QFile>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace {

// xdg-mime is a shell script that may ask the desktop's own tools; it answers in well under a
// second, or not usefully at all.
constexpr int kAnswerMs = 2000;

// The launcher's name as the desktop shows it in the user's language; empty when the launcher
// cannot be found.
QString launcherName(const QString &desktopId)
{
    // The desktop id names a file of the applications folders ($XDG_DATA_HOME, $XDG_DATA_DIRS).
    QFile launcher(QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId));
    if (desktopId.isEmpty() || !launcher.open(QIODevice::ReadOnly))
        return {};
    const QString locale = qEnvironmentVariable("LC_ALL",
        qEnvironmentVariable("LC_MESSAGES", qEnvironmentVariable("LANG", QLocale().name())));
    return desktopEntryName(launcher.read(1 << 20), locale);
}

} // namespace

void findSchemeHandlerName(
    const QString &scheme, QObject *context, std::function<void(const QString &)> found)
{
    auto *query = new QProcess(context);
    auto *deadline = new QTimer(query);
    deadline->setSingleShot(true);
    // Called once: at the answer, at a failed start, or at the deadline.
    const auto answer = [query, found = std::move(found)](const QString &name) {
        if (query->property("answered").toBool())
            return;
        query->setProperty("answered", true);
        query->disconnect();
        if (query->state() != QProcess::NotRunning)
            query->kill();
        query->deleteLater();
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
