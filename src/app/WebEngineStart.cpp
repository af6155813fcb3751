#include "app/WebEngineStart.h"

#include "app/EngineSwitches.h"
#include "app/GraphicsBackend.h"

#include "components/TsfFlashPlayer.h"
#include "platform/Privileges.h"

#include <QByteArray>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace {

constexpr char kEngineSwitches[] = "QTWEBENGINE_CHROMIUM_FLAGS";
constexpr char kPageAccessibility[] = "QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY";

// The banner's player is 14 MB of WebAssembly. V8's baseline compiler alone, a function when it
// is first called, makes a sixth of the code that its optimising tier makes of all of it (5 MiB
// against 32 MiB) and leaves the strip's renderer a third of its private memory, for the same
// frames at the same cost (bench/README.md).
constexpr QStringView kJavaScriptFlags = u"--liftoff-only --wasm-lazy-compilation";

// The user's variables for the engine, read once, before the program sets any of them.
struct UserVariables {
    QStringList engineWords;
    QByteArray pageAccessibility; // null when unset, empty when set to nothing
};

UserVariables userVariables()
{
    QByteArray pageAccessibility;
    if (qEnvironmentVariableIsSet(kPageAccessibility)) {
        pageAccessibility = qgetenv(kPageAccessibility);
        if (pageAccessibility.isNull())
            pageAccessibility = ""; // set, if to nothing
    }
    // Decoded and split as the engine will do it.
    return { engine_switches::wordsOf(qEnvironmentVariable(kEngineSwitches)), pageAccessibility };
}

} // namespace

WebEngineSetup prepareWebEngine()
{
    const UserVariables user = userVariables();
    WebEngineSetup setup;
    setup.userWords_ = user.engineWords;
    // The engine reports its start (GL type, switches: two dozen lines on stderr) to those who ask
    // for it; a user's QT_LOGGING_RULES comes after these rules, so it still turns it on.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    // The page itself for screen readers, not only its frame.
    const engine_switches::PageAccessibility page
        = engine_switches::pageAccessibility(user.pageAccessibility);
    if (!page.variable.isNull())
        qputenv(kPageAccessibility, page.variable);
    setup.ourSwitches_ += page.switches;
    if (runsAsSuperuser())
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Once started, the audio service stays for the whole session unless told otherwise, with
    // its dozen megabytes, also after the sounding banner that needed it has been replaced.
    setup.ourSwitches_ += u"--audio-service-quit-timeout-ms=2000"_s;
    TsfFlashPlayer::registerPlayerScheme();
    return setup;
}

void WebEngineSetup::finish() const
{
    const QStringList ours = ourSwitches_ + chooseGraphicsBackend(userWords_);
    const QStringList words
        = engine_switches::withUsersSwitches(ours, kJavaScriptFlags.toString(), userWords_);
    qputenv(kEngineSwitches, engine_switches::variableOf(words).toLocal8Bit());
}
