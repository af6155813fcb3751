#include "app/WebEngineStart.h"

#include "components/TsfFlashPlayer.h"
#include "platform/Privileges.h"

#include <QByteArray>

void prepareWebEngine()
{
    if (runsAsSuperuser())
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    TsfFlashPlayer::registerPlayerScheme();
}
