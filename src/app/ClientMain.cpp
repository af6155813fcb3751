#include "app/ClientMain.h"

#include "UnitAbout.h"
#include "UnitMain.h"
#include "app/InstanceStartup.h"
#include "app/QtTranslations.h"
#include "app/WebEngineStart.h"
#include "components/Accessibility.h"
#include "components/Artwork.h"
#include "platform/ClientLog.h"
#include "platform/DefaultBrowser.h"
#include "platform/DisplayServer.h"
#include "platform/InstanceChannel.h"
#include "platform/SessionEnd.h"
#include "platform/WindowManagerHints.h"

#include <QApplication>

#include <cstdio>

int runClient(int argc, char **argv)
{
    const instance::Claim claim = instance::adoptOrClaimForThisCopy();
    if (claim.outcome == instance::Outcome::HandedOff) {
        qCDebug(instanceLog, "another copy runs: it was asked for its window");
        return 0;
    }
    if (claim.outcome == instance::Outcome::Claimed)
        qCDebug(instanceLog, "this copy runs: later copies ask it for its window");
    instance::reportMissingChannel(claim);
    // Said in a line of our own and ended at once: Qt would abort and suggest a reinstall.
    if (const QString unreachable = unreachableDisplay(argc, argv); !unreachable.isEmpty()) {
        std::fprintf(stderr, "zandrel-mini: %s\n", unreachable.toLocal8Bit().constData());
        return 1;
    }

    const WebEngineSetup webEngine = prepareWebEngine();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    installQtTranslations(app);
    accessibility::install();
    // Neither window has an icon of its own: both show the application's. The desktop finds
    // the launcher (and its icon) by the desktop file's name, and shows the application's name.
    // (The web pane keeps nothing on disk, so the name moves no files. The X11 class is a
    // Latin-1 one, which the launcher's StartupWMClass names.)
    QApplication::setWindowIcon(artwork::applicationIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral(ZANDREL_APP_ID));
    setWindowClass(QStringLiteral(ZANDREL_WINDOW_CLASS));
    QApplication::setApplicationName(TFormMain::kCaption);
    webEngine.finish();

    InstanceChannel channel(claim);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &channel, &InstanceChannel::close);

    const auto browser = makeDesktopDefaultBrowser();
    TFormMain FormMain(*browser);
    TFormAbout FormAbout(*browser, &FormMain);
    FormMain.setAboutWindow(&FormAbout);
    QObject::connect(
        &channel, &InstanceChannel::restoreRequested, &FormMain, &TFormMain::RestoreRequest);
    SessionEndWatcher sessionEnd;
    QObject::connect(
        &sessionEnd, &SessionEndWatcher::sessionEnding, &FormMain, &TFormMain::WMQueryEndSession);

    FormMain.showCentred();
    QApplication::exec();
    return 0;
}
