// What the web engine needs before the application object exists, the same for the client and
// for every program that shows its web views (tests, benchmarks).
#pragma once

#include <QByteArray>

// Turns the engine's sandbox off for root alone (it cannot run as root), lets the engine's audio
// service end when no page has an output open, and registers the banner player's scheme.
void prepareWebEngine();

// Whether the user gave the engine switches of their own (QTWEBENGINE_CHROMIUM_FLAGS), as it
// was before the program added any.
bool userChoseEngineSwitches();

// Adds `switches` to those the engine starts with, before the user's own (which win); before the
// first web view only.
void addEngineSwitches(const QByteArray &switches);
