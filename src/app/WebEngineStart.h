// What the web engine needs before the application object exists, the same for the client and
// for every program that shows its web views (tests, benchmarks).
#pragma once

#include <QByteArray>

// Turns the engine's sandbox off for root alone (it cannot run as root), lets the engine's audio
// service end when no page has an output open, has WebAssembly compiled lean, and registers the
// banner player's scheme.
void prepareWebEngine();

// The user's own switches for the engine (QTWEBENGINE_CHROMIUM_FLAGS), as they were before the
// program added any.
QByteArray userEngineSwitches();

// Adds `switches` to those the engine starts with, before the user's own (which win); before the
// first web view only.
void addEngineSwitches(const QByteArray &switches);
