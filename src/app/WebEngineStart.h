// What the web engine needs before the application object exists, the same for the client and
// for every program that shows its web views (tests, benchmarks).
#pragma once

// Turns the engine's sandbox off for root alone (it cannot run as root) and registers the banner
// player's scheme.
void prepareWebEngine();
