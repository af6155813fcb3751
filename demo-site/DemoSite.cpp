#include "DemoSite.h"

#include "BannerMovie.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QRegularExpression>
#include <QThread>

#include <chrono>

namespace {

using StatusCode = QHttpServerResponse::StatusCode;

QByteArray pathWithQuery(const QHttpServerRequest &request)
{
    const QUrl url = request.url();
    QByteArray text = url.path(QUrl::FullyEncoded).toUtf8();
    if (url.hasQuery())
        text += '?' + url.query(QUrl::FullyEncoded).toUtf8();
    return text;
}

// The value of kw as a form would send it: "+" is a space, then percent-decoding, then UTF-8.
QString searchKeyword(const QHttpServerRequest &request)
{
    const QByteArray query = request.url().query(QUrl::FullyEncoded).toUtf8();
    for (const QByteArray &pair : query.split('&')) {
        if (!pair.startsWith("kw="))
            continue;
        QByteArray value = pair.mid(3);
        value.replace('+', ' ');
        return QString::fromUtf8(QByteArray::fromPercentEncoding(value));
    }
    return {};
}

QByteArray searchPage(const QString &keyword)
{
    const QString shown = keyword.toHtmlEscaped();
    return QStringLiteral(
        "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
        "<title>搜索：%1 - Zandrel</title><link rel=\"stylesheet\" href=\"/site.css\"></head>"
        "<body><header><a href=\"/\">Zandrel</a></header><main>"
        "<h1>搜索结果</h1><p>关键词：<strong id=\"keyword\">%1</strong></p>"
        "<p>共找到 3 件相关商品（演示数据）。</p></main></body></html>")
        .arg(shown)
        .toUtf8();
}

QByteArray mimeTypeFor(const QString &path)
{
    if (path.endsWith(u".css"))
        return "text/css";
    if (path.endsWith(u".js"))
        return "text/javascript";
    if (path.endsWith(u".wasm"))
        return "application/wasm";
    return "text/html; charset=utf-8";
}

const QString kMiniPage = QStringLiteral("/mini_web/frame.html");
const QByteArray kLoadBeacon = "<script>addEventListener(\"load\", () => "
                               "navigator.sendBeacon(\"/bench/loaded\"));</script>";

QString resourceFor(const QString &path)
{
    // The site's folders have an index page; the demo's ".php" pages are plain files.
    QString resource = u':' + path;
    if (resource.endsWith(u'/'))
        resource += u"index.html";
    return resource;
}

} // namespace

DemoSite::DemoSite(const QString &logPath, const QString &playerFolder)
    : log_(logPath), playerFolder_(playerFolder)
{
    if (!logPath.isEmpty())
        log_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);

    server_.route(QStringLiteral("/sell/search.php"), [](const QHttpServerRequest &request) {
        return QHttpServerResponse("text/html; charset=utf-8", searchPage(searchKeyword(request)));
    });
    server_.route(QStringLiteral("/mini_web/flash.php"), [this] {
        return QHttpServerResponse("application/x-shockwave-flash", banners_.value(servedBanner_));
    });
    addFaultRoutes();
    addPlayerRoutes();
    server_.afterRequest([this](QHttpServerResponse &&response, const QHttpServerRequest &request) {
        logRequest(request, static_cast<int>(response.statusCode()));
        return std::move(response);
    });
    server_.setMissingHandler(
        [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
            const QString path = request.url().path();
            QFile file(resourceFor(path));
            if (path.contains(u"..") || !file.open(QIODevice::ReadOnly)) {
                logRequest(request, 404);
                responder.write("<!DOCTYPE html><title>404</title><h1>Not Found</h1>",
                    "text/html; charset=utf-8", QHttpServerResponder::StatusCode::NotFound);
                return;
            }
            logRequest(request, 200);
            QByteArray page = file.readAll();
            if (beacons_.isOpen() && path == kMiniPage)
                page.replace("</body>", kLoadBeacon + "</body>");
            responder.write(page, mimeTypeFor(file.fileName()));
        });
}

// Pages that fail or take their time, for the tests of the client's web pane.
void DemoSite::addFaultRoutes()
{
    server_.route(QStringLiteral("/test/status/<arg>"), [](int status) {
        const auto code = static_cast<QHttpServerResponder::StatusCode>(status);
        return QHttpServerResponse("text/html; charset=utf-8",
            "<!DOCTYPE html><title>" + QByteArray::number(status) + "</title><h1>Status "
                + QByteArray::number(status) + "</h1>",
            code);
    });
    // The given number of bytes (at most 1 MiB) that are no movie: the same ones every time.
    server_.route(QStringLiteral("/test/bytes/<arg>"), [](int count) {
        QByteArray bytes(qBound(0, count, 1 << 20), Qt::Uninitialized);
        quint32 state = 12345;
        for (char &byte : bytes) {
            state = state * 1103515245u + 12345u;
            byte = static_cast<char>(state >> 24);
        }
        return QHttpServerResponse("application/x-shockwave-flash", bytes);
    });
    // Until "plain" is asked for, the site's banner is another at the same address: "hostile"
    // goes to an address in every frame, without a click; "sounding" plays a tone; "12fps" and
    // "60fps" are the plain one at those rates; "still" never changes; "pausing" rests for a
    // while and then moves; "empty" draws nothing.
    server_.route(QStringLiteral("/test/banner/<arg>"), [this](const QString &kind) {
        if (!banners_.contains(kind))
            return QHttpServerResponse("text/plain", "no such banner", StatusCode::NotFound);
        servedBanner_ = kind;
        return QHttpServerResponse("text/plain", "banner: " + kind.toUtf8());
    });
    // Each banner also at an address of its own.
    server_.route(QStringLiteral("/test/banners/<arg>"), [this](const QString &kind) {
        if (!banners_.contains(kind))
            return QHttpServerResponse("text/plain", "no such banner", StatusCode::NotFound);
        return QHttpServerResponse("application/x-shockwave-flash", banners_.value(kind));
    });
    // Answers after the given number of milliseconds (at most 5 s). The server waits with it:
    // Qt HttpServer 6.4 crashes when a deferred answer meets a connection the client has closed.
    // A page that shows how it was asked for: the request's Cache-Control (a browser's reload
    // says max-age=0, a reload past every cache no-cache), and a fresh number at each load.
    server_.route(QStringLiteral("/test/asked.html"), [](const QHttpServerRequest &request) {
        static int loads = 0;
        const QByteArray cacheControl = request.value("Cache-Control");
        return QHttpServerResponse("text/html; charset=utf-8",
            "<!DOCTYPE html><title>asked</title><p id=\"cache-control\">"
                + (cacheControl.isEmpty()
                        ? QByteArray("none")
                        : QString::fromLatin1(cacheControl).toHtmlEscaped().toLatin1())
                + "</p><p id=\"load\">" + QByteArray::number(++loads) + "</p>");
    });
    // A file to download rather than show.
    server_.route(QStringLiteral("/test/download/price-list.csv"), [] {
        QHttpServerResponse response("text/csv", "item,price\nphone,1299\n");
        response.setHeader("Content-Disposition", "attachment; filename=\"price-list.csv\"");
        return response;
    });
    server_.route(QStringLiteral("/test/slow/<arg>"), [](int milliseconds) {
        QThread::msleep(static_cast<unsigned long>(qBound(0, milliseconds, 5000)));
        return QHttpServerResponse("text/html; charset=utf-8",
            QByteArray("<!DOCTYPE html><title>slow</title><p>Slow page</p>"));
    });
}

// Ruffle's files and the strip's settings for it, for the pages that play the banner as a browser
// shows it: the benchmarks' browser window and the tests' reference drawing.
void DemoSite::addPlayerRoutes()
{
    server_.route(QStringLiteral("/test/player/<arg>"), [this](const QString &name) {
        static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
        QFile file(name == QStringLiteral("player-config.js")
                ? QStringLiteral(":/test/player/player-config.js")
                : playerFolder_ + u'/' + name);
        if (!plainName.match(name).hasMatch() || !file.open(QIODevice::ReadOnly))
            return QHttpServerResponse("text/plain", "not found", StatusCode::NotFound);
        return QHttpServerResponse(mimeTypeFor(name), file.readAll());
    });
}

void DemoSite::sendLoadBeaconsTo(const QString &path)
{
    beacons_.setFileName(path);
    if (!beacons_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    server_.route(QStringLiteral("/bench/loaded"), QHttpServerRequest::Method::Post, [this] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        beacons_.write(QByteArray::number(qint64(
                           std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()))
            + '\n');
        beacons_.flush();
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NoContent);
    });
}

bool DemoSite::listen(quint16 port)
{
    // The banners link to the site's own promotion page.
    const QString promotion = QStringLiteral("http://127.0.0.1:%1/promo/").arg(port);
    banners_ = {
        { QStringLiteral("plain"), banner::movie(promotion) },
        { QStringLiteral("hostile"),
            banner::movie(promotion, promotion + QStringLiteral("?unasked")) },
        { QStringLiteral("sounding"), banner::soundingMovie(promotion) },
        { QStringLiteral("12fps"), banner::movie(promotion, {}, 12) },
        { QStringLiteral("60fps"), banner::movie(promotion, {}, 60) },
        { QStringLiteral("still"), banner::stillMovie(promotion) },
        { QStringLiteral("pausing"), banner::pausingMovie(promotion) },
        { QStringLiteral("empty"), banner::emptyMovie() },
    };
    return server_.listen(QHostAddress::LocalHost, port) == port;
}

void DemoSite::logRequest(const QHttpServerRequest &request, int status)
{
    if (!log_.isOpen())
        return;
    const QByteArray method = request.method() == QHttpServerRequest::Method::Get ? "GET"
        : request.method() == QHttpServerRequest::Method::Head                    ? "HEAD"
                                                                                  : "OTHER";
    log_.write(method + ' ' + pathWithQuery(request) + ' ' + QByteArray::number(status) + '\n');
    log_.flush();
}
