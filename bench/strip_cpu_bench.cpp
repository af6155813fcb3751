// The CPU the banner strip takes, the engine's processes included, alone in a shown window:
// playing the demo site's movie, and with a movie that never comes or fails. The strip's own
// component against the demo site and a site that never answers; needs a display. Beside them,
// what the engine's drawing path alone costs for a strip that changes 24 times a second: a
// transparent 280 x 20 view whose page paints a canvas like the player's at that rate.
#include "ProcessCpu.h"
#include "TestSupport.h"

#include "app/WebEngineStart.h"
#include "components/TsfFlashPlayer.h"
#include "content/SiteAddresses.h"

#include <QApplication>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cstdio>
#include <iterator>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace test_support;
using State = TsfFlashPlayer::PlayerState;

namespace {

constexpr int kSettleMs = 5000;
constexpr int kSeconds = 10;

// The demo banner's block crossing the strip, drawn as the player's canvas renderer draws it.
const QString kCanvasAt24 = uR"(<!DOCTYPE html><html><body style="margin:0">
<canvas id="strip" width="280" height="20"></canvas><script>
const canvas = document.getElementById("strip").getContext("2d");
let frame = 0;
setInterval(() => {
    frame = (frame + 1) % 48;
    canvas.clearRect(0, 0, 280, 20);
    canvas.fillStyle = "#006699";
    canvas.fillRect(0, 2, 120, 16);
    canvas.fillStyle = "#ff8000";
    canvas.fillRect(124 + frame * 3, 4, 16, 12);
}, 1000 / 24);
</script></body></html>)"_s;
const QString kCanvasCase = u"canvas"_s;

const char *stateName(State state)
{
    switch (state) {
    case State::NoPlayer:
        return "no player";
    case State::Starting:
        return "starting";
    case State::Loading:
        return "loading";
    case State::Playing:
        return "playing";
    case State::Failed:
        return "failed";
    }
    return "?";
}

} // namespace

int main(int argc, char **argv)
{
    const WebEngineSetup webEngine = prepareWebEngine();
    QApplication app(argc, argv);
    webEngine.finish();

    // A site that takes the connection and never answers, in the measured process.
    constexpr quint16 kStallingPort = 18575;
    QTcpServer stalling;
    const QString neverAnswered = u"http://127.0.0.1:%1/banner.swf"_s.arg(kStallingPort);
    const struct {
        const char *name;
        QString movie; // none: the window without a strip
        int settleMs;
    } cases[] = {
        { "window without a strip", QString(), kSettleMs },
        { "a canvas at 24 a second", kCanvasCase, kSettleMs },
        { "demo banner playing", baseUrl() + site_pages::kBanner.section(u'?', 0, 0), kSettleMs },
        { "site never answers", neverAnswered, kSettleMs },
        { "... after 25 s", neverAnswered, 25'000 },
        { "not found (404)", baseUrl() + u"test/status/404"_s, kSettleMs },
        { "empty answer", baseUrl() + u"test/bytes/0"_s, kSettleMs },
        { "64 KiB of random bytes", baseUrl() + u"test/bytes/65536"_s, kSettleMs },
    };
    const int count = int(std::size(cases));

    // Each case in a process of its own, so that no engine process of an earlier one counts.
    if (argc < 2) {
        std::printf("CPU of the process tree, %d s each after %d s unless said, each case in a "
                    "process of its own (per cent of one core)\n",
            kSeconds, kSettleMs / 1000);
        std::fflush(stdout);
        for (int index = 0; index < count; ++index) {
            QProcess one;
            one.setProcessChannelMode(QProcess::ForwardedOutputChannel);
            one.start(QCoreApplication::applicationFilePath(), { QString::number(index) });
            one.waitForFinished(-1);
        }
        return 0;
    }
    const int index = QString::fromLocal8Bit(argv[1]).toInt();
    if (index < 0 || index >= count)
        return 2;
    DemoSite site;
    if (!site.start() || !stalling.listen(QHostAddress::LocalHost, kStallingPort)) {
        std::fprintf(stderr, "strip_cpu_bench: needs the demo site's port\n");
        return 1;
    }
    QObject::connect(&stalling, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *held = stalling.nextPendingConnection())
            held->setParent(&stalling);
    });

    const auto &measured = cases[index];
    QWidget host;
    host.resize(320, 60);
    host.show();
    TsfFlashPlayer *strip = nullptr;
    if (measured.movie == kCanvasCase) {
        auto *view = new QWebEngineView(&host);
        view->page()->setBackgroundColor(Qt::transparent);
        view->setGeometry(20, 20, 280, 20);
        view->setHtml(kCanvasAt24);
        view->show();
    } else if (!measured.movie.isEmpty()) {
        strip = new TsfFlashPlayer(&host);
        strip->setGeometry(20, 20, 280, 20);
        strip->show(); // made after its window was shown
        strip->setMovie(measured.movie);
        strip->Play();
    }
    pause(measured.settleMs);
    const double percent = bench::cpuPercentOfTree(::getpid(), kSeconds);
    std::printf("  %-24s %6.2f   (%s)\n", measured.name, percent,
        strip ? stateName(strip->playerState()) : "-");
    return 0;
}
