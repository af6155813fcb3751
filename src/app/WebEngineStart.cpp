#include "app/WebEngineStart.h"

#include "components/TsfFlashPlayer.h"
#include "platform/Privileges.h"

#include <QByteArray>

namespace {

constexpr char kEngineSwitches[] = "QTWEBENGINE_CHROMIUM_FLAGS";

} // namespace

bool userChoseEngineSwitches()
{
    static const bool chosen = qEnvironmentVariableIsSet(kEngineSwitches);
    return chosen;
}

void addEngineSwitches(const QByteArray &switches)
{
    userChoseEngineSwitches(); // read before the first change
    // Ahead of the user's own: of a switch given twice the engine takes the last.
    const QByteArray before = qgetenv(kEngineSwitches);
    qputenv(kEngineSwitches, before.isEmpty() ? switches : switches + ' ' + before);
}

void prepareWebEngine()
{
    if (runsAsSuperuser())
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Once started, the audio service stays for the whole session unless told otherwise, with
    // its dozen megabytes, also after the sounding banner that needed it has been replaced.
    addEngineSwitches("--audio-service-quit-timeout-ms=2000");
    TsfFlashPlayer::registerPlayerScheme();
}
