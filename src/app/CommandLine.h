// What the program is told on its command line, read by the front program before any hand-over
// and before any Qt library: the usage and the version are answered there, a mistake is named,
// and Qt's own options go on to the client proper.
#pragma once

#include <string>
#include <vector>

namespace command_line {

enum class Action {
    Run, // start, or hand over to the running copy
    ShowHelp,
    ShowVersion,
    Refuse, // a mistake: `error` names it
};

struct Request {
    Action action = Action::Run;
    // Qt's options, as Qt reads them ("-platform", "wayland"), for the client proper.
    std::vector<std::string> qtArguments;
    std::string error;
};

// Reads argv[1] onwards.
Request read(int argc, const char *const *argv);

// The lines --help prints, and the one --version prints ("Zandrel迷你版 1.0.0").
std::string usage();
std::string version();

// How the front program answers the request when it is not Action::Run; the exit code.
int answer(const Request &request);

} // namespace command_line
