// The client proper: the windows and the message loop, run by this copy once it holds the
// instance channel that the front program claimed (or, started directly, claims it itself).
#pragma once

// Runs the client; returns the exit code: 0, or 1 when there is no display to show it on. Qt
// is given `programName` and no other argument.
int runClient(char *programName);
