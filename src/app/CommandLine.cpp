#include "app/CommandLine.h"

#include "site_config.h"

#include <cstdio>
#include <cstring>

namespace command_line {
namespace {

// The options of Qt's that take a value and that the client passes on: where to draw (the
// platform plugin, the X display) and the widgets' style.
constexpr const char *kQtOptionsWithValue[] = { "platform", "display", "style" };

bool isQtOptionWithValue(const std::string &name)
{
    for (const char *option : kQtOptionsWithValue) {
        if (name == option)
            return true;
    }
    return false;
}

Request refuse(std::string error)
{
    Request request;
    request.action = Action::Refuse;
    request.error = std::move(error);
    return request;
}

} // namespace

Request read(int argc, const char *const *argv)
{
    Request request;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h")
            return Request { Action::ShowHelp, {}, {} };
        if (argument == "--version" || argument == "-v")
            return Request { Action::ShowVersion, {}, {} };
        // Qt takes its options with one dash or two; the value follows, or after "=".
        const std::size_t dashes = argument.rfind("--", 0) == 0 ? 2 : argument.rfind('-', 0) == 0;
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(
            dashes, equals == std::string::npos ? std::string::npos : equals - dashes);
        if (dashes == 0 || argument == "-" || argument == "--")
            return refuse("unexpected argument '" + argument + "'");
        if (!isQtOptionWithValue(name))
            return refuse("unrecognized option '" + argument + "'");
        std::string value;
        if (equals != std::string::npos)
            value = argument.substr(equals + 1);
        else if (i + 1 < argc)
            value = argv[++i];
        if (value.empty())
            return refuse("option '" + argument + "' requires a value");
        request.qtArguments.push_back("-" + name);
        request.qtArguments.push_back(value);
    }
    return request;
}

std::string version()
{
    return std::string(site_config::kProductName) + " " + site_config::kVersion;
}

std::string usage()
{
    return std::string("Usage: zandrel-mini [OPTION]...\n") + "Shows " + site_config::kProductName
        + ", the mini edition of the Zandrel trading site, or brings the copy that\n"
          "runs already to the front.\n"
          "\n"
          "  -h, --help             show this help and exit\n"
          "  -v, --version          show the version and exit\n"
          "  -platform NAME         draw with Qt's platform NAME (xcb, wayland)\n"
          "  -display DISPLAY       the X display to show the window on\n"
          "  -style STYLE           Qt's widget style for what the skin does not draw\n";
}

int answer(const Request &request)
{
    switch (request.action) {
    case Action::ShowHelp:
        std::fputs(usage().c_str(), stdout);
        return 0;
    case Action::ShowVersion:
        std::printf("%s\n", version().c_str());
        return 0;
    case Action::Refuse:
        std::fprintf(stderr, "zandrel-mini: %s\nTry 'zandrel-mini --help' for more information.\n",
            request.error.c_str());
        return 2;
    case Action::Run:
        break;
    }
    return 0;
}

} // namespace command_line
