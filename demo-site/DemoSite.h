// The demo site: static pages from the program's resources, the search page, and an access log
// of every request, one line each: method, path with query as received, status.
#pragma once

#include <QFile>
#include <QHttpServer>

class DemoSite {
public:
    explicit DemoSite(const QString &logPath);

    // Listens on 127.0.0.1:port; false when the port is taken.
    bool listen(quint16 port);

private:
    void addFaultRoutes();
    void logRequest(const QHttpServerRequest &request, int status);

    QHttpServer server_;
    QFile log_;
    QByteArray banner_;
    QByteArray openingBanner_;
    bool hostileBanner_ = false;
};
