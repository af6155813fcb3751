// The CPU the client takes, the engine's processes included, while the banner plays in the shown
// window, and while the window is hidden in the notification area; beside the same client
// without a player. The real program against the demo site; needs a display with a tray.
#include "ProcessCpu.h"
#include "TestSupport.h"
#include "X11Probe.h"
#include "content/SiteAddresses.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace test_support;

namespace {

const QString kCaption = u"Zandrel迷你版"_s;
constexpr int kSeconds = 10;

struct Figures {
    double shown = -1, hidden = -1;
};

Figures measure(X11Probe &x11, const QString &program, const DemoSite &site)
{
    ClientSession session;
    Client client(session, program);
    Figures figures;
    X11Probe::Window window = 0;
    if (!client.start()
        || !waitFor(
            [&] {
                const auto found = x11.windowsNamed(kCaption, client.pid());
                window = found.isEmpty() ? 0 : found.first();
                return window && x11.isViewable(window);
            },
            30000))
        return figures;
    waitFor([&] { return site.log().contains(served(site_pages::kMiniPage)); }, 30000);
    pause(5000); // the mini page and the banner settle
    figures.shown = bench::cpuPercentOfTree(client.pid(), kSeconds);
    x11.sendDeleteWindow(window); // hides it in the notification area
    waitFor([&] { return !x11.isViewable(window); });
    pause(2000);
    figures.hidden = bench::cpuPercentOfTree(client.pid(), kSeconds);
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    X11Probe x11;
    DemoSite site;
    if (!x11.isConnected() || !site.start()) {
        std::fprintf(stderr, "banner_cpu_bench: needs a display and the demo site's port\n");
        return 1;
    }
    QTemporaryDir withoutPlayer;
    QProcess install;
    // DESTDIR keeps the desktop files, installed at absolute places, inside the folder too.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DESTDIR"_s, withoutPlayer.path());
    install.setProcessEnvironment(environment);
    install.start(u"cmake"_s,
        { u"--install"_s, QStringLiteral(ZANDREL_BUILD_DIR), u"--prefix"_s, u"/client"_s });
    const bool installed = install.waitForFinished(60000) && install.exitCode() == 0;
    if (!installed || !QDir(withoutPlayer.filePath(u"client/ruffle"_s)).removeRecursively()) {
        std::fprintf(stderr, "banner_cpu_bench: could not install a tree without Ruffle\n");
        return 1;
    }

    const Figures playing = measure(x11, frontProgram(), site);
    const Figures none = measure(x11, withoutPlayer.filePath(u"client/bin/zandrel-mini"_s), site);
    std::printf(
        "CPU of the client and its engine processes, %d s each (per cent of one core)\n", kSeconds);
    std::printf(
        "  %-26s shown %6.1f   hidden %6.1f\n", "banner playing", playing.shown, playing.hidden);
    std::printf(
        "  %-26s shown %6.1f   hidden %6.1f\n", "no player (strip empty)", none.shown, none.hidden);
    return playing.shown < 0 || none.shown < 0 ? 1 : 0;
}
