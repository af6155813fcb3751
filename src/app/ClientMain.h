// The client proper: the windows and the message loop, run by this copy once it holds the
// instance channel that the front program claimed (or, started directly, claims it itself).
#pragma once

// Runs the client; returns the exit code: 0, or 1 when there is no display to show it on. Qt is
// given the command line: the program's name and Qt's own options, as the front program passed
// them on.
int runClient(int argc, char **argv);
