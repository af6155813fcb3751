// What the web engine needs, the same for the client and for every program that shows its web
// views (tests, benchmarks): prepareWebEngine() before the application object exists, and then
// finish() once it exists, before the first web view.
#pragma once

#include <QStringList>

// The user's own switches for the engine, as they were before the program changed anything, and
// the program's own to go ahead of them.
class WebEngineSetup {
public:
    // Chooses how web views are drawn (chooseGraphicsBackend, which needs the application
    // object) and gives the engine its switches, ours ahead of the user's so that theirs win. The
    // engine reads them when the first web view or profile is made, so this comes before it.
    void finish() const;

private:
    friend WebEngineSetup prepareWebEngine();
    QStringList userWords_; // QTWEBENGINE_CHROMIUM_FLAGS, as the engine reads it
    QStringList ourSwitches_;
};

// Reads the user's settings for the engine, turns the engine's sandbox off for root alone (it
// cannot run as root), has the page's tree built for screen readers, lets the engine's audio
// service end when no page has an output open, has WebAssembly compiled lean, and registers the
// banner player's scheme.
[[nodiscard]] WebEngineSetup prepareWebEngine();
