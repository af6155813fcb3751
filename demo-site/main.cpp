// zandrel-demo-site [--port N] [--log FILE] [--load-beacons FILE] [--player-folder DIR]: the
// bundled demo site on 127.0.0.1.
#include "DemoSite.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

// The order here matters: options are read, the site is built, the beacon route is added and then
// the port is opened, so the first request already finds its routes. Returns 1 when the port
// cannot be had, otherwise the event loop's exit code.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The Zandrel demo site on 127.0.0.1"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
        QStringLiteral("Port to listen on."), QStringLiteral("port"),
        QString::number(ZANDREL_DEMO_PORT));
    const QCommandLineOption logOption(QStringLiteral("log"),
        QStringLiteral("Append an access log line per request to this file."),
        QStringLiteral("file"));
    const QCommandLineOption beaconOption(QStringLiteral("load-beacons"),
        QStringLiteral("Make the mini page report its load event; append the moments here."),
        QStringLiteral("file"));
    // The default needs the application object above, since the program's folder comes from it. A
    // program in /opt/demo/bin gets /opt/demo/ruffle, with the ".." resolved by cleanPath().
    const QCommandLineOption playerOption(QStringLiteral("player-folder"),
        QStringLiteral("Ruffle's files, for the pages that play the banner as a browser shows it "
                       "(default: ruffle beside the program's folder)."),
        QStringLiteral("folder"),
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../ruffle")));
    parser.addOption(portOption);
    parser.addOption(playerOption);
    parser.addOption(logOption);
    parser.addOption(beaconOption);
    // Ends the program itself after --help or an unknown option, so the code below sees parsed
    // options.
    parser.process(app);

    DemoSite site(parser.value(logOption), parser.value(playerOption));
    if (parser.isSet(beaconOption))
        site.sendLoadBeaconsTo(parser.value(beaconOption));
    const auto port = static_cast<quint16>(parser.value(portOption).toUInt());
    if (!site.listen(port)) {
        std::fprintf(stderr, "zandrel-demo-site: cannot listen on 127.0.0.1:%u\n", unsigned(port));
        return 1;
    }
    std::printf("zandrel-demo-site: serving http://127.0.0.1:%u/\n", unsigned(port));
    // Output to a pipe or file is buffered and exec() blocks, so a script waiting for this line
    // would not see it without the flush.
    std::fflush(stdout);
    return QCoreApplication::exec();
}
