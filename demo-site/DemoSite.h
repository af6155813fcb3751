// The demo site: static pages from the program's resources, the search page, and an access log
// of every request, one line each: method, path with query as received, status.
#pragma once

#include <QFile>
#include <QHash>
#include <QHttpServer>

class DemoSite {
public:
    // `playerFolder`: Ruffle's files, which the reference pages of the banner play it with.
    DemoSite(const QString &logPath, const QString &playerFolder);

    // Listens on 127.0.0.1:port; false when the port is taken.
    bool listen(quint16 port);
    // For the benchmarks: the mini page sends a beacon on its load event, and each one received
    // appends the moment, in nanoseconds of CLOCK_MONOTONIC, as a line to the file at `path`.
    void sendLoadBeaconsTo(const QString &path);

private:
    void addFaultRoutes();
    void addPlayerRoutes();
    void logRequest(const QHttpServerRequest &request, int status);

    QHttpServer server_;
    QFile log_;
    QFile beacons_;
    QString playerFolder_;
    QHash<QString, QByteArray> banners_; // by the kind a test names
    QString servedBanner_ = QStringLiteral("plain");
};
