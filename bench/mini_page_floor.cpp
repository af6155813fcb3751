// mini_page_floor URL: the floor the client is measured against, the least program of the same
// engine: one 700 x 394 web view, the size of the client's pane, showing the page at URL, with
// the engine set up as the client sets it up (graphics backend, no sandbox for root) and nothing
// else.
#include "app/EngineSwitches.h"
#include "app/GraphicsBackend.h"
#include "platform/Privileges.h"

#include <QApplication>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char **argv)
{
    if (runsAsSuperuser())
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    constexpr char kEngineSwitches[] = "QTWEBENGINE_CHROMIUM_FLAGS";
    const QStringList userWords = engine_switches::wordsOf(qEnvironmentVariable(kEngineSwitches));
    QApplication app(argc, argv);
    // Ahead of the user's own, as the client gives them.
    if (const QStringList ours = chooseGraphicsBackend(userWords); !ours.isEmpty())
        qputenv(kEngineSwitches, engine_switches::variableOf(ours + userWords).toLocal8Bit());
    if (argc < 2)
        return 2;
    QWebEngineView view;
    view.setWindowFlag(Qt::FramelessWindowHint);
    view.setGeometry(0, 0, 700, 394);
    view.load(QUrl(QString::fromLocal8Bit(argv[1])));
    view.show();
    return QApplication::exec();
}
