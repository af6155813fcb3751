// The cost of one paint of the main window's client area, as the window system asks for it (a
// synchronous repaint with its children, which runs the paint handler), with the banner playing
// and without a player.
// Needs a display (bench/run starts one when there is none) and the demo site's port free.
#include "TestSupport.h"
#include "UnitMain.h"
#include "app/WebEngineStart.h"
#include "components/TsfFlashPlayer.h"
#include "platform/DefaultBrowser.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace test_support;

namespace {

class NoBrowser final : public DefaultBrowser {
public:
    void open(const QString &) override { }
};

void paintMainWindow(benchmark::State &state, bool withPlayer)
{
    NoBrowser browser;
    QTemporaryDir noPlayer;
    TFormMain form(browser);
    if (!withPlayer)
        form.sfFlashPlayer1->setPlayerFolder(noPlayer.path());
    form.showCentred();
    const auto wanted
        = withPlayer ? TsfFlashPlayer::PlayerState::Playing : TsfFlashPlayer::PlayerState::NoPlayer;
    if (!waitFor([&] { return form.sfFlashPlayer1->playerState() == wanted; }, 30000)) {
        state.SkipWithError("the banner did not start");
        return;
    }
    pause(2000); // the mini page and the banner settle
    for (auto _ : state)
        form.clientArea()->repaint();
}

} // namespace

int main(int argc, char **argv)
{
    const WebEngineSetup webEngine = prepareWebEngine();
    QApplication app(argc, argv);
    webEngine.finish();
    DemoSite site;
    if (!site.start())
        return 1;
    benchmark::RegisterBenchmark(
        "paint of the main window client area/banner playing", paintMainWindow, true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        "paint of the main window client area/no player", paintMainWindow, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
