#include "app/WebEngineStart.h"

#include "app/EngineSwitches.h"

#include "components/TsfFlashPlayer.h"
#include "platform/Privileges.h"

#include <QByteArray>
#include <QLoggingCategory>

namespace {

constexpr char kEngineSwitches[] = "QTWEBENGINE_CHROMIUM_FLAGS";
constexpr char kPageAccessibility[] = "QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY";

} // namespace

QByteArray userEngineSwitches()
{
    static const QByteArray given = qgetenv(kEngineSwitches);
    return given;
}

void addEngineSwitches(const QByteArray &switches)
{
    userEngineSwitches(); // read before the first change
    // Ahead of the user's own: of a switch given twice the engine takes the last.
    const QByteArray before = qgetenv(kEngineSwitches);
    qputenv(kEngineSwitches, before.isEmpty() ? switches : switches + ' ' + before);
}

void prepareWebEngine()
{
    // The engine reports its start (GL type, switches: two dozen lines on stderr) to those who ask
    // for it; a user's QT_LOGGING_RULES comes after these rules, so it still turns it on.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    // The page itself for screen readers, not only its frame.
    const engine_switches::PageAccessibility page = engine_switches::pageAccessibility(
        qEnvironmentVariableIsSet(kPageAccessibility) ? qgetenv(kPageAccessibility) : QByteArray());
    if (!page.variable.isNull())
        qputenv(kPageAccessibility, page.variable);
    if (!page.switches.isEmpty())
        addEngineSwitches(page.switches);
    if (runsAsSuperuser())
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Once started, the audio service stays for the whole session unless told otherwise, with
    // its dozen megabytes, also after the sounding banner that needed it has been replaced.
    addEngineSwitches("--audio-service-quit-timeout-ms=2000");
    // The banner's player is 14 MB of WebAssembly. V8's baseline compiler alone, a function when
    // it is first called, makes a sixth of the code that its optimising tier makes of all of it
    // (5 MiB against 32 MiB) and leaves the strip's renderer a third of its private memory, for
    // the same frames at the same cost (bench/README.md).
    userEngineSwitches();
    qputenv(kEngineSwitches,
        engine_switches::withJavaScriptFlags(
            qgetenv(kEngineSwitches), "--liftoff-only --wasm-lazy-compilation"));
    TsfFlashPlayer::registerPlayerScheme();
}
