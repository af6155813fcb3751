#include "DemoSite.h"

#include "BannerMovie.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QThread>

#include <chrono>

namespace {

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

DemoSite::DemoSite(const QString &logPath) : log_(logPath)
{
    if (!logPath.isEmpty())
        log_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);

    server_.route(QStringLiteral("/sell/search.php"), [](const QHttpServerRequest &request) {
        return QHttpServerResponse("text/html; charset=utf-8", searchPage(searchKeyword(request)));
    });
    server_.route(QStringLiteral("/mini_web/flash.php"),
        [this] { return QHttpServerResponse("application/x-shockwave-flash", *servedBanner_); });
    addFaultRoutes();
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
    // goes to an address in every frame, without a click; "sounding" plays a tone.
    server_.route(QStringLiteral("/test/banner/<arg>"), [this](const QString &kind) {
        servedBanner_ = kind == QStringLiteral("hostile") ? &openingBanner_
            : kind == QStringLiteral("sounding")          ? &soundingBanner_
                                                          : &banner_;
        return QHttpServerResponse("text/plain", "banner: " + kind.toUtf8());
    });
    // Answers after the given number of milliseconds (at most 5 s). The server waits with it:
    // Qt HttpServer 6.4 crashes when a deferred answer meets a connection the client has closed.
    server_.route(QStringLiteral("/test/slow/<arg>"), [](int milliseconds) {
        QThread::msleep(static_cast<unsigned long>(qBound(0, milliseconds, 5000)));
        return QHttpServerResponse("text/html; charset=utf-8",
            QByteArray("<!DOCTYPE html><title>slow</title><p>Slow page</p>"));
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
    // The banner links to the site's own promotion page.
    const QString promotion = QStringLiteral("http://127.0.0.1:%1/promo/").arg(port);
    banner_ = banner::movie(promotion);
    openingBanner_ = banner::movie(promotion, promotion + QStringLiteral("?unasked"));
    soundingBanner_ = banner::soundingMovie(promotion);
    return server_.listen(QHostAddress::LocalHost, port) == port;
}

void DemoSite::logRequest(const QHttpServerRequest &request, int status)
{
    if (!log_.isOpen())
        return;
    const QByteArray method = request.method() == QHttpServerRequest::Method::Get ? "GET" : "OTHER";
    log_.write(method + ' ' + pathWithQuery(request) + ' ' + QByteArray::number(status) + '\n');
    log_.flush();
}
