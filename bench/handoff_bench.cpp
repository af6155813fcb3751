// Measures, in one run, the client's start-up costs a user feels:
//  1. a second copy handing over to the running one and ending, side by side with the floor
//     (a static C program that connects to the same socket and writes 8 bytes), alternating runs;
//  2. the time from starting the client to its loading page painted on the screen.
// Needs a display with a window manager (bench/run starts one when there is none).
#include "TestSupport.h"
#include "X11Probe.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace test_support;

extern char **environ;

namespace {

// Wall time of one run of a program to its end, in microseconds.
double runOnce(const std::vector<std::string> &command, char **environment)
{
    std::vector<char *> argv;
    for (const std::string &part : command)
        argv.push_back(const_cast<char *>(part.c_str()));
    argv.push_back(nullptr);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environment) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double micros = double(timer.nsecsElapsed()) / 1000.0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? micros : -1;
}

struct Summary {
    double median, p10, p90;
};

Summary summarize(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) { return values[std::size_t(q * double(values.size() - 1))]; };
    return { at(0.5), at(0.1), at(0.9) };
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
    X11Probe x11;
    if (!x11.isConnected()) {
        std::fprintf(stderr, "handoff_bench: needs a display\n");
        return 1;
    }
    DemoSite site;
    if (!site.start()) {
        std::fprintf(stderr, "handoff_bench: the demo site did not start\n");
        return 1;
    }

    // 2 first, on a cold start of each copy: start to the loading page on screen.
    std::vector<double> startup;
    for (int i = 0; i < 5; ++i) {
        ClientSession session;
        Client client(session);
        QElapsedTimer timer;
        timer.start();
        client.start();
        const bool painted = waitFor(
            [&] {
                const auto windows = x11.windowsNamed(u"Zandrel迷你版"_s, client.pid());
                if (windows.isEmpty() || !x11.isViewable(windows.first()))
                    return false;
                // The client area is the window's bottom 425 rows, below its own title bar.
                const QRect area = x11.geometry(windows.first());
                const QPoint inPane(20, area.height() - 425 + 60);
                const QImage pane = x11.grab(QRect(area.topLeft() + inPane, QSize(1, 1)));
                return !pane.isNull() && pane.pixelColor(0, 0) == QColor(0xf3, 0xf7, 0xfc);
            },
            30000);
        if (painted)
            startup.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    // 1: a running first copy, then second copies and the floor, alternating.
    ClientSession session;
    Client first(session);
    first.start();
    waitFor([&] { return !x11.windowsNamed(u"Zandrel迷你版"_s, first.pid()).isEmpty(); }, 30000);
    const QStringList sockets
        = QDir(session.runtimeDir()).entryList({ u"*.socket"_s }, QDir::System);
    if (sockets.isEmpty()) {
        std::fprintf(stderr, "handoff_bench: the first copy made no instance socket\n");
        return 1;
    }
    const std::string socketPath = (session.runtimeDir() + u'/' + sockets.first()).toStdString();

    std::vector<std::string> environmentText;
    const QProcessEnvironment environment = session.environment();
    for (const QString &key : environment.keys())
        environmentText.push_back((key + u'=' + environment.value(key)).toStdString());
    std::vector<char *> environmentPointers;
    for (std::string &entry : environmentText)
        environmentPointers.push_back(entry.data());
    environmentPointers.push_back(nullptr);

    const std::vector<std::string> secondCopy { frontProgram().toStdString() };
    const std::vector<std::string> floor { std::string(HANDOFF_FLOOR_PROGRAM), socketPath };
    std::vector<double> copyTimes, floorTimes;
    for (int i = 0; i < rounds; ++i) {
        const double copy = runOnce(secondCopy, environmentPointers.data());
        const double bare = runOnce(floor, environmentPointers.data());
        if (copy > 0)
            copyTimes.push_back(copy);
        if (bare > 0)
            floorTimes.push_back(bare);
        QCoreApplication::processEvents();
    }
    if (copyTimes.empty() || floorTimes.empty()) {
        std::fprintf(stderr, "handoff_bench: runs failed\n");
        return 1;
    }
    const Summary copy = summarize(copyTimes), bare = summarize(floorTimes);
    std::printf("hand-over of a second copy, %d alternating rounds (microseconds)\n", rounds);
    std::printf("  %-28s median %8.0f   p10 %8.0f   p90 %8.0f\n", "zandrel-mini (second copy)",
        copy.median, copy.p10, copy.p90);
    std::printf("  %-28s median %8.0f   p10 %8.0f   p90 %8.0f\n", "floor (connect + 8 bytes)",
        bare.median, bare.p10, bare.p90);
    std::printf("  ratio of medians: %.2f (goal: at most 5)\n", copy.median / bare.median);
    if (!startup.empty()) {
        const Summary start = summarize(startup);
        std::printf(
            "start to loading page on screen, %zu cold starts (milliseconds)\n", startup.size());
        std::printf("  median %6.0f   min %6.0f   max %6.0f\n", start.median,
            *std::min_element(startup.begin(), startup.end()),
            *std::max_element(startup.begin(), startup.end()));
    }
    return 0;
}
